#pragma once

#include "model/AnalysisSnapshot.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// The shapes of Chalkvane mark files this importer accepts.
enum class ChalkvanePayloadKind {
    legacyMarks,     // an object around an array of marks, or the bare array
    partialSnapshot, // {"snapshot": {media, marks, lists, categories, descriptors}}
};

// The bytes of one Chalkvane file, parsed and decoded once: detection, the video name and the
// conversion all read this. Reading never fails; bytes that are no Chalkvane file (the
// application's own analysis files included) give no kind.
class ChalkvaneDocument {
public:
    static ChalkvaneDocument read(const QByteArray& data);

    std::optional<ChalkvanePayloadKind> kind() const { return m_kind; }
    std::optional<QString> videoFilename() const;

    struct Content;

private:
    friend class ChalkvaneImporter;
    std::optional<ChalkvanePayloadKind> m_kind;
    std::shared_ptr<const Content> m_content;
};

// Turns Chalkvane files into an analysis of a video the caller has opened. Reads no file,
// shows nothing, keeps nothing between calls; any thread.
class ChalkvaneImporter {
public:
    enum class ImportError { invalidFormat, parseFailed };

    class Failure : public std::runtime_error {
    public:
        explicit Failure(ImportError error)
            : std::runtime_error("The data is no Chalkvane file"), m_error(error)
        {
        }
        ImportError error() const { return m_error; }

    private:
        ImportError m_error;
    };

    // Throws Failure(invalidFormat) for bytes that are no Chalkvane file.
    static AnalysisSnapshot importAnalysis(const QByteArray& data, const Media& media);
    static AnalysisSnapshot importAnalysis(const ChalkvaneDocument& document, const Media& media);
    static std::optional<ChalkvanePayloadKind> detectPayloadKind(const QByteArray& data);
    static std::optional<QString> extractVideoFilename(const QByteArray& data);
    // The analysis on a new media record of that video name (the old extension kept when the
    // name has none), its marks moved onto it.
    static AnalysisSnapshot rebaseSnapshotOnNewMedia(const AnalysisSnapshot& snapshot,
                                                     const QString& videoFilename);
    static QString resolveVideoFilename(const QString& name, const AnalysisSnapshot& snapshot,
                                        const QString& extension);

private:
    // The categories of a legacy import, by trimmed name, in order of first use.
    QList<Category> m_categories;
    QHash<QString, qsizetype> m_categoryIndex;

    const Category& categoryNamed(const QString& trimmedName);
};
