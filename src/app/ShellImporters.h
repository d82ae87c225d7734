#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/CourtEnvironmentSessionV11.h"
#include "model/InstanceXMLFileType.h"
#include "model/ProductionSnapshot.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QObject;
struct IPadLoggerPayload;

// A failure of an importer; what() is the description shown to the user.
class ShellImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString description() const { return QString::fromUtf8(what()); }
};

// The importers of other tools' files as the window's import flows call them
// (OutsideFileImporters; tests bring fakes).
class ShellImporters {
public:
    enum class ChalkvanePayloadKind { legacyMarkFile, partialSnapshot, ownAnalysisDocument };

    struct XmlImport {
        AnalysisSnapshot snapshot;
        std::optional<InstanceXMLFileType> detectedFileType;
    };

    struct IPadLoggerPayload {
        QByteArray data;
        QString version;
        std::optional<QString> videoFilename;
        // The decoded payload, when the importer keeps it for the conversion.
        std::shared_ptr<const ::IPadLoggerPayload> decoded;
    };

    // Asks the user for a video, suggesting a name; none when cancelled.
    using VideoChooser =
        std::function<std::optional<QString>(const std::optional<QString>& suggestedName)>;

    virtual ~ShellImporters() = default;

    // The analysis of an XML export for the loaded video; throws ShellImportError.
    virtual XmlImport importInstanceXml(const QString& xmlPath, const Media& media,
                                    BasketballCourtRegulation regulation) = 0;

    // The video named inside a Chalkvane file, if any.
    virtual std::optional<QString> chalkvaneVideoFilename(const QByteArray& data) = 0;
    virtual ChalkvanePayloadKind chalkvanePayloadKind(const QByteArray& data) = 0;
    // Throws ShellImportError.
    virtual AnalysisSnapshot importChalkvaneAnalysis(const QByteArray& data,
                                                     const Media& media) = 0;
    // A copy on a fresh media of that video name, with its marks moved onto it.
    virtual AnalysisSnapshot rebaseSnapshotOnNewMedia(const AnalysisSnapshot& snapshot,
                                                      const QString& videoFilename) = 0;

    // Decodes an iPad logger payload; none when it does not decode.
    virtual std::optional<IPadLoggerPayload> decodeIPadLoggerPayload(const QByteArray& data) = 0;
    // Converts the payload for a video, asking the chooser once more when no video was given;
    // the completion runs later on the main thread with the analysis, or none.
    virtual void
    convertIPadLoggerPayload(const IPadLoggerPayload& payload,
                             const std::optional<QString>& videoPath, VideoChooser chooser,
                             QObject* context,
                             std::function<void(std::optional<AnalysisSnapshot>)> completion) = 0;

    // A short look at a chosen ".pre" file before the videos folder is asked for; runs on a
    // worker thread. Throws ShellImportError when the file is no presentation or cannot be read.
    virtual void checkPresentation(const QString& prePath);
    // From any thread: the presentation check or import running ends (its tool asked to stop,
    // then killed) and fails; the next one starts afresh.
    virtual void cancelPresentationImport();
    // Reads a ".pre" presentation database; runs on a worker thread. Throws ShellImportError.
    virtual ProductionSnapshot importPresentation(const QString& prePath, const QString& name) = 0;
    // Paths of the named videos found in the folder or below it (regular files only).
    virtual QMap<QString, QString> indexVideoFiles(const QMap<QString, QString>& filenames,
                                                   const QString& folder) = 0;
    // The presentation with the paths of its videos found in the folder, when one was chosen
    // (absent when none is found); runs on a worker thread. Throws ShellImportError.
    virtual ProductionSnapshot importPresentationWithVideos(const QString& prePath,
                                                            const QString& name,
                                                            const std::optional<QString>& folder);
};
