#pragma once

#include "app/ShellImporters.h"
#include "importers/ChalkvaneImporter.h"
#include "importers/NACPreImportService.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// The window's importers over the importer library and the store's iPad logger conversion.
// The flows hand one Chalkvane input to several calls in a row (kind, video name, import), so
// the last one read is kept rather than parsed again. Destroying it (quitting) ends a running
// presentation check, import or video folder walk and waits for it to leave.
class OutsideFileImporters : public ShellImporters {
public:
    explicit OutsideFileImporters(NACPreImportService::Options presentationOptions = {});
    ~OutsideFileImporters() override;

    XmlImport importInstanceXml(const QString& xmlPath, const Media& media,
                                BasketballCourtRegulation regulation) override;
    std::optional<QString> chalkvaneVideoFilename(const QByteArray& data) override;
    ChalkvanePayloadKind chalkvanePayloadKind(const QByteArray& data) override;
    AnalysisSnapshot importChalkvaneAnalysis(const QByteArray& data, const Media& media) override;
    AnalysisSnapshot rebaseSnapshotOnNewMedia(const AnalysisSnapshot& snapshot,
                                              const QString& videoFilename) override;
    std::optional<IPadLoggerPayload> decodeIPadLoggerPayload(const QByteArray& data) override;
    void convertIPadLoggerPayload(
        const IPadLoggerPayload& payload, const std::optional<QString>& videoPath,
        VideoChooser chooser, QObject* context,
        std::function<void(std::optional<AnalysisSnapshot>)> completion) override;
    void checkPresentation(const QString& prePath) override;
    void cancelPresentationImport() override;
    ProductionSnapshot importPresentation(const QString& prePath, const QString& name) override;
    QMap<QString, QString> indexVideoFiles(const QMap<QString, QString>& filenames,
                                           const QString& folder) override;
    ProductionSnapshot importPresentationWithVideos(const QString& prePath, const QString& name,
                                                    const std::optional<QString>& folder) override;

private:
    ChalkvaneDocument chalkvaneDocument(const QByteArray& data);

    // Counts the worker calls that quitting must wait for, and gives each job its cancellation:
    // the calls one job makes on its thread (the import and its folder walk) share one, and a job
    // that begins while a cancelled one is still ending gets its own.
    class Running {
    public:
        explicit Running(OutsideFileImporters& owner);
        ~Running();
        NACPreImportService::Options options() const;
        const std::atomic_bool* cancelled() const { return m_cancellation->cancelledFlag(); }

    private:
        OutsideFileImporters& m_owner;
        std::shared_ptr<NACImportCancellation> m_cancellation;
    };
    struct Job {
        std::shared_ptr<NACImportCancellation> cancellation;
        int depth = 0;
    };

    NACPreImportService::Options m_presentationOptions;
    bool m_quitting = false;
    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_running = 0;
    std::map<std::thread::id, Job> m_jobs;
    QByteArray m_lastChalkvaneData;
    ChalkvaneDocument m_lastChalkvaneDocument;
};
