#pragma once

#include "model/PlayDiagramCourtCanvasFrame.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QObject>

class QTimer;

#include <functional>
#include <memory>
#include <optional>

// What the slide player needs of the diagram playback controller: stopping, timed transitions
// from step to step that advance the caller's step index, and the frame in between while one
// runs. The diagram workspace's controller is plugged in by app (setSlideDiagramPlaybackFactory);
// until then a stand-in moves the step on at the end of each timed transition, with no frame in
// between. Main thread only.
class SlideDiagramPlayback : public QObject {
    Q_OBJECT
public:
    using StepIndex = UiBinding<int>;

    explicit SlideDiagramPlayback(QObject* parent = nullptr) : QObject(parent) {}

    virtual bool isPlaying() const = 0;
    virtual void setIsPlaying(bool value) = 0;
    virtual bool isTransitioning() const = 0;
    virtual void setLoopPlayback(bool value) = 0;
    virtual void setPlaybackSpeed(double value) = 0;

    // Not playing, no transition, progress 0.
    virtual void stop() = 0;
    // From the step at the index to the next; at the last step playing stops (or loops).
    virtual void playNextTransition(int stepCount, const StepIndex& stepIndex) = 0;
    virtual std::optional<PlayDiagramAnimationFrame>
    currentAnimationFrame(const QList<PlayStep>& steps, int stepIndex) const = 0;

signals:
    void isPlayingChanged(bool value);
    void isTransitioningChanged(bool value);
    void transitionProgressChanged(double value);
};

using SlideDiagramPlaybackFactory = std::function<std::unique_ptr<SlideDiagramPlayback>()>;
// The factory slide players use when given none: the plugged-in one, else the stand-in's.
SlideDiagramPlaybackFactory slideDiagramPlaybackFactory();
void setSlideDiagramPlaybackFactory(SlideDiagramPlaybackFactory factory);

// The stand-in: transitions of 0.65 / speed seconds (speed held to 0.1875...0.75), ticking every
// 16 ms against a monotonic clock.
class SteppedSlideDiagramPlayback final : public SlideDiagramPlayback {
    Q_OBJECT
public:
    using Clock = std::function<double()>; // seconds

    explicit SteppedSlideDiagramPlayback(Clock clock = {}, QObject* parent = nullptr);

    bool isPlaying() const override { return m_isPlaying; }
    void setIsPlaying(bool value) override;
    bool isTransitioning() const override { return m_isTransitioning; }
    void setLoopPlayback(bool value) override { m_loopPlayback = value; }
    void setPlaybackSpeed(double value) override { m_playbackSpeed = value; }
    double transitionProgress() const { return m_transitionProgress; }

    void stop() override;
    void playNextTransition(int stepCount, const StepIndex& stepIndex) override;
    std::optional<PlayDiagramAnimationFrame> currentAnimationFrame(const QList<PlayStep>&,
                                                                   int) const override
    {
        return std::nullopt;
    }

    // One tick of the running transition (the timer's; tests call it after moving their clock).
    void tick();

private:
    void setTransitioning(bool value);
    void cancelTransition();

    Clock m_clock;
    QTimer* m_timer;
    bool m_isPlaying = false;
    bool m_isTransitioning = false;
    bool m_loopPlayback = false;
    double m_playbackSpeed = 0.375;
    double m_transitionProgress = 0.0;
    struct Transition {
        int fromIndex = 0;
        int stepCount = 0;
        StepIndex stepIndex;
        double startSeconds = 0.0;
        double lengthSeconds = 1.0;
    };
    std::optional<Transition> m_transition;
};
