#pragma once

#include "diagram/playback/PlayDiagramAnimationExporter.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

// One animation export run off the main thread. Progress (every 15 frames and at the end) and
// the final state arrive on the main thread by queued calls. Started once; cancel() may be
// called at any time, and a job deleted while it runs is cancelled and reports nothing.
class PlayDiagramAnimationExportJob : public QObject {
    Q_OBJECT
public:
    enum class State { idle, running, finished, failed, cancelled };

    explicit PlayDiagramAnimationExportJob(PlayDiagramAnimationRequest request,
                                           QObject* parent = nullptr);
    ~PlayDiagramAnimationExportJob() override;

    void start();
    void cancel();

    State state() const { return m_state; }
    double progress() const { return m_progress; }
    const std::optional<PlayDiagramExportError>& error() const { return m_error; }
    const PlayDiagramAnimationRequest& request() const { return m_request; }

signals:
    void progressChanged(double fraction);
    // error is none on success.
    void finished(std::optional<PlayDiagramExportError> error);

private:
    struct Shared {
        std::atomic<bool> cancelRequested{false};
    };

    void complete(std::optional<PlayDiagramExportError> error);

    PlayDiagramAnimationRequest m_request;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    State m_state = State::idle;
    double m_progress = 0.0;
    std::optional<PlayDiagramExportError> m_error;
};
