#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>

#include <mutex>
#include <optional>

class PersistenceManager;
struct AnalysisFileSummary;

// What an offer's conflict rule reads of the stored analyses: their media ids and video file
// names, kept between offers. Each lookup lists the analysis folder again and reads only the
// files that are new or whose size or modification time changed, so an offer is answered
// without reading a whole season's analyses. Called on worker threads, one at a time.
class WiFiStoredAnalysisIndex {
public:
    struct Match {
        bool sameMedia = false;
        std::optional<QString> sameVideoFilename; // as stored
    };

    explicit WiFiStoredAnalysisIndex(PersistenceManager& store);
    ~WiFiStoredAnalysisIndex();

    // The same media id (as the store's hasAnalysisFile sees it), else the first stored
    // analysis, in the store's listing order, whose video name equals `comparableVideoFilename`.
    Match lookUp(const std::optional<QUuid>& mediaId,
                 const std::optional<QString>& comparableVideoFilename);
    // Reads the folder ahead of the first offer.
    void warmUp();

    // Video names compare case-insensitively without locale; composed and decomposed forms of a
    // character are one.
    static QString comparable(const QString& videoFilename);

private:
    struct Entry;
    void refresh();

    PersistenceManager& m_store;
    std::mutex m_mutex;
    QHash<QString, Entry*> m_entries; // by path
    QStringList m_order;              // the folder's listing order
};
