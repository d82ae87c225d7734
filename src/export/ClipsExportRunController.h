#pragma once

#include "export/ClipsExportSheetModel.h"
#include "export/MontageConcatenation.h"
#include "export/MontageExportRun.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class AppState;
class ExportOverlayImages;
class PersistenceManager;

// Delays of the export run, in one place so tests can shorten them.
struct ClipsExportRunTimings {
    int startPauseMs = 150; // from the progress sheet's first showing to the first item
    int progressCreepIntervalMs = kMontageProgressCreepIntervalMs;
};
ClipsExportRunTimings& clipsExportRunTimings();

// What the run needs beyond the sheet, the store and its files (slide contents, older edit
// files).
struct ClipsExportRunServices {
    const ExportOverlayImages* overlayImages = nullptr; // the styled pictures when null
    QString temporaryRoot; // where the montage keeps its pieces; the system's when empty
};

// Starts and follows one export run of a sheet: the start's checks and progress state on the
// main thread, the items written on a worker thread (clips or montage), every result written
// back into the sheet's model on the main thread. A cancel stops the file being written at once
// and leaves no partial file. Destroying the controller during a run cancels it; the worker ends
// on its own.
class ClipsExportRunController : public QObject {
    Q_OBJECT
public:
    ClipsExportRunController(ClipsExportSheetModel& model, AppState& store,
                             PersistenceManager& persistence, ClipsExportRunServices services,
                             QObject* parent = nullptr);
    ~ClipsExportRunController() override;

    // The Export button: refuses without a folder or items, else shows the progress and starts.
    void startExport();
    // The progress sheet's cancel: sets the flag and stops the file being written.
    void requestCancellation();
    bool isRunning() const { return m_running; }

signals:
    void runEnded();

private:
    void beginMode();
    void runClipsMode();
    void runMontageMode();
    ItemExportContext makeContext() const;
    // Writes a slide piece or file under the run's options (contents looked up here, now).
    std::function<std::optional<qint64>(const ProductionItem&, const QString&, int)>
    slideWriter() const;
    // Worker progress handed to the main thread, for as long as the controller lives.
    static std::function<void(double)> progressOnMainThread(QPointer<ClipsExportRunController> self);
    void setProgress(double value);
    void setJoining(bool joining);
    void endRun(ExportRunOutcome outcome, const QString& message,
                std::optional<double> progress, const std::optional<QString>& completion,
                const QList<ExportRelinkRequest>& relinkRequests);

    ClipsExportSheetModel& m_model;
    AppState& m_store;
    PersistenceManager& m_persistence;
    ClipsExportRunServices m_services;
    bool m_running = false;
    ExportCancellationPtr m_session; // also the model's, which may go first
    QTimer m_startPause;
    QTimer m_creep;
};
