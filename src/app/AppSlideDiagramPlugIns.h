#pragma once

#include "export/SlideDiagramAnimationWriter.h"
#include "production/slides/SlideDiagramPlayback.h"

class PlayDiagramPlaybackController;

// The diagram exports and the diagram playback stand behind the slides' interfaces: export and
// production may not reach the diagram folder, so app puts these in their place.

// Animated diagram slides written by the diagram animation export (eased frames between the
// steps, the play's name on its plate).
class PlayDiagramSlideAnimationWriter final : public SlideDiagramAnimationWriter {
public:
    SlideDiagramAnimationResult write(const SlideDiagramAnimationRequest& request,
                                      const std::atomic<bool>* cancel,
                                      const std::function<void(double)>& progress) override;
};

// Diagram slides played by the diagram workspace's playback controller, frames in between
// included.
class PlayDiagramSlidePlayback final : public SlideDiagramPlayback {
    Q_OBJECT
public:
    explicit PlayDiagramSlidePlayback(QObject* parent = nullptr);
    ~PlayDiagramSlidePlayback() override;

    bool isPlaying() const override;
    void setIsPlaying(bool value) override;
    bool isTransitioning() const override;
    void setLoopPlayback(bool value) override;
    void setPlaybackSpeed(double value) override;
    void stop() override;
    void playNextTransition(int stepCount, const StepIndex& stepIndex) override;
    std::optional<PlayDiagramAnimationFrame> currentAnimationFrame(const QList<PlayStep>& steps,
                                                                   int stepIndex) const override;

    PlayDiagramPlaybackController& controller() const { return *m_controller; }

private:
    PlayDiagramPlaybackController* m_controller;
};

// Plugs the writer, the playback and the play-name plate of the diagram exports into the slides.
// Called once at start, before any slide is played or exported.
void installSlideDiagramPlugIns();
