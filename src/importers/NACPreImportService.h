#pragma once

#include "model/ProductionSnapshot.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <atomic>
#include <memory>
#include <string>
#include <vector>
#include <mutex>
#include <stdexcept>

class ExternalProgram;

// A failure of a presentation import, with the text shown to the user.
class NACImportError : public std::runtime_error {
public:
    // notAPresentation carries the file's name as its message.
    enum class Case {
        mdbJsonFailed,
        jsonParseFailed,
        mdbJsonNotFound,
        noListsImported,
        notAPresentation
    };

    NACImportError(Case which, const QString& table = {}, const QString& message = {});

    Case which() const { return m_case; }
    const QString& table() const { return m_table; }
    const QString& message() const { return m_message; }
    // The localised description.
    QString errorDescription() const;

private:
    Case m_case;
    QString m_table;
    QString m_message;
};

// Stops a running import or check from another thread (the user cancelling, the application
// quitting): the running mdb-json is asked to end, then killed, and the import fails. One object
// is one job: once cancelled it stays so.
class NACImportCancellation {
public:
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    // For a step of the same job that takes a flag (the videos folder walk).
    const std::atomic_bool* cancelledFlag() const { return &m_cancelled; }

private:
    friend class NACTableRun;
    std::mutex m_mutex;
    ExternalProgram* m_running = nullptr;
    std::atomic_bool m_cancelled{false};
};

// Reads a NAC ".pre" presentation database through the outside program mdb-json (tables
// "PreBase" and "pre") and turns it into a new production: one list per presentation list, one
// clip item per row, with ids derived from the presentation's own numbers and names, so that a
// second import of the same file gives the same ids. Nothing is written anywhere.
//
// Threading: importPresentation blocks for the two program runs; call it from a worker thread.
namespace NACPreImportService {

struct Options {
    // A program name looked up on PATH, then /usr/bin, /usr/local/bin, /opt/homebrew/bin.
    QString program = QStringLiteral("mdb-json");
    // Per table; a program that takes longer is ended.
    int tableTimeoutMs = 2 * 60 * 1000;
    NACImportCancellation* cancellation = nullptr;
};

// Output lines longer than this are skipped; a table whose output is larger fails.
inline constexpr qsizetype kMaximumLineBytes = 1024 * 1024;
inline constexpr qint64 kMaximumOutputBytes = 256LL * 1024 * 1024;
// Error text of the program shown to the user: its end, where the reason usually is.
inline constexpr qsizetype kMaximumMessageCharacters = 2000;

// Throws NACImportError; the production's customName is `name`.
ProductionSnapshot importPresentation(const QString& prePath, const QString& name,
                                      const Options& options = {});

// A short look at a file before anything else is asked: its list table is read and must give a
// list. Throws notAPresentation for an empty file, one the tool cannot open as a database and a
// database without the list table; otherwise the errors of importPresentation. At most
// kCheckTimeoutMs, since the window waits for it.
void checkPresentation(const QString& prePath, const Options& options = {});
inline constexpr int kCheckTimeoutMs = 15 * 1000;

// One table's rows, cut to the columns the import reads. Exposed for the tests and benches.
// One row, cut to the columns its reader asked for (a null value for a missing column, which
// every reader treats alike).
class Row {
public:
    using Columns = std::shared_ptr<const QList<std::string>>;

    Row() = default;
    static Row fromObject(Json& object, const Columns& columns);
    const Json* find(const char* column) const;

private:
    Columns m_columns;
    std::vector<Json> m_values;
};
// Splits mdb-json's output as it arrives: one JSON object per line (LF or CR LF), anything else
// skipped.
class RowReader {
public:
    explicit RowReader(QList<std::string> columns);
    void append(const QByteArray& chunk);
    // The last line, without a line feed.
    void finish();
    qint64 bytesRead() const { return m_bytesRead; }
    QList<Row> takeRows() { return std::move(m_rows); }

private:
    void readLine(const char* begin, qsizetype length);

    Row::Columns m_columns;
    QByteArray m_pending;
    bool m_skippingLongLine = false;
    qint64 m_bytesRead = 0;
    QList<Row> m_rows;
};

QList<Row> parseJsonLines(const QByteArray& output, const QList<std::string>& columns);
qint64 intValue(const Row& row, const char* column, qint64 fallback);
QString stringValue(const Row& row, const char* column);
double doubleValue(const Row& row, const char* column);

// The version 5 id of one thing of a presentation (kind "list", "mark", "item", "category" or
// "video" and its key); the address prefix never changes, since it decides every id.
QUuid stableId(const QString& kind, const QString& key);
inline const QString kStableIdPrefix = QStringLiteral("https://quillmere.app");

// The production of already-read rows; throws noListsImported.
ProductionSnapshot convertPresentation(const QList<Row>& lists, const QList<Row>& clips,
                                       const QString& name);

} // namespace NACPreImportService
