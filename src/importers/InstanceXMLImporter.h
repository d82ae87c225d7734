#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/CourtEnvironmentSessionV11.h"
#include "model/InstanceXMLFileType.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <stdexcept>

// Turns the XML instance export of outside video-analysis tools (coded `instance` elements with
// times, a code, labels and a court position) into an analysis of a video the user chose.
//
// One importer per file: the category and descriptor maps grow over its calls. Nothing is
// stored or shown. Threading: one thread at a time; no shared state.
class InstanceXMLImporter {
public:
    using FileType = InstanceXMLFileType;
    enum class ImportError { parseFailed, invalidData };

    // The file could not be read: missing, not a regular file, too large or unreadable.
    class ReadFailure : public std::runtime_error {
    public:
        ReadFailure(const QString& description, bool tooLarge)
            : std::runtime_error(description.toStdString()), m_tooLarge(tooLarge)
        {
        }
        bool tooLarge() const { return m_tooLarge; }

    private:
        bool m_tooLarge;
    };

    // The parser gave up; where it stopped (from 1).
    class ParseFailure : public std::runtime_error {
    public:
        ParseFailure(qint64 line, qint64 column, const QString& reason)
            : std::runtime_error(reason.toStdString()), m_line(line), m_column(column)
        {
        }
        ImportError error() const { return ImportError::parseFailed; }
        qint64 line() const { return m_line; }
        qint64 column() const { return m_column; }

    private:
        qint64 m_line;
        qint64 m_column;
    };

    // The same limit as every other document the application opens.
    static constexpr qint64 kMaximumFileBytes = 256LL * 1024 * 1024;

    // Reads the file (regular files only, at most kMaximumFileBytes); throws ReadFailure or
    // ParseFailure, leaving the importer as it was. `regulation` gives the court's size.
    AnalysisSnapshot importFile(const QString& xmlPath, const QUuid& mediaId, const Media& media,
                                BasketballCourtRegulation regulation);
    // The same over bytes already read.
    AnalysisSnapshot importData(const QByteArray& xml, const QUuid& mediaId, const Media& media,
                                BasketballCourtRegulation regulation);

    std::optional<FileType> detectedFileType() const { return m_detectedFileType; }
    const QList<Category>& categories() const { return m_categories; }
    const QList<Descriptor>& descriptors() const { return m_descriptors; }

    // The name of a player code "Name (12)": the text before the number, trimmed; none for any
    // other code. Linear in the code's length.
    static std::optional<QString> playerName(const QString& code);
    // Six upper-case hexadecimal digits, no "#".
    static QString randomHexColor();

private:
    const Category& findOrCreateCategory(const QString& name);
    const Descriptor& findOrCreateDescriptor(const QString& name);

    // Kept in order of first use; the hashes index them by trimmed name.
    QList<Category> m_categories;
    QHash<QString, qsizetype> m_categoryIndex;
    QList<Descriptor> m_descriptors;
    QHash<QString, qsizetype> m_descriptorIndex;
    std::optional<FileType> m_detectedFileType;
};
