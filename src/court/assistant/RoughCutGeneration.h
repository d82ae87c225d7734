#pragma once

#include "court/roughcut/RoughCutScan.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <memory>

class AppState;
class RoughCutMarkingHost;
class RoughCutScanJob;

// The texts of a finished run, and how many marks it made.
struct RoughCutRunEnd {
    QString status;
    int markCount = 0;
};

// One generation run: the scan on a worker, then the cut times turned into marks of the media
// that was scanned. It outlives the assistant that started it (the marks are still made and the
// session's flags set) and is deleted when it ends; quitting the application cancels and joins
// its scan.
class RoughCutGeneration : public QObject {
    Q_OBJECT
public:
    // Starts at once. `mediaId` is the current media as the run starts.
    RoughCutGeneration(AppState& store, std::shared_ptr<RoughCutMarkingHost> host,
                       const QUuid& mediaId, RoughCutScanRequest request);
    ~RoughCutGeneration() override;

    // The result of a scan applied to the store and the session (the assistant's
    // applyRoughCutResult): marks, flags and the status text.
    static RoughCutRunEnd applyRoughCutResult(AppState& store, RoughCutMarkingHost* host,
                                              const QUuid& scannedMediaId,
                                              const RoughCutScanResult& result);
    static QString failureStatus(const RoughCutScanFailure& failure);

signals:
    void ended(const RoughCutRunEnd& end);

private:
    void finish(const RoughCutScanOutcome& outcome);

    QPointer<AppState> m_store;
    std::shared_ptr<RoughCutMarkingHost> m_host;
    QUuid m_mediaId;
    RoughCutScanJob* m_job;
};
