#pragma once

#include "diagram/playback/PlayDiagramPlaybackClock.h"
#include "model/PlayDiagramCourtCanvasFrame.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

// Plays a diagram step by step: animates the transition from the caller's current step to the
// next over 0.65 / speed seconds, advances the caller's step index when it completes, chains the
// next one while playing and loops when asked. It owns neither the play nor the step index: each
// call gets the step count and the index as a binding (getter and setter).
//
// Main thread only. A transition ticks every 16 ms against a monotonic clock; progress comes from
// the elapsed time, so late ticks never slow the animation. Every stop, step or new transition
// advances a generation counter, and a tick of an older generation ends without touching
// anything.
class PlayDiagramPlaybackController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setIsPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isTransitioning READ isTransitioning WRITE setIsTransitioning NOTIFY
                   isTransitioningChanged)
    Q_PROPERTY(double transitionProgress READ transitionProgress WRITE setTransitionProgress NOTIFY
                   transitionProgressChanged)
    Q_PROPERTY(bool loopPlayback READ loopPlayback WRITE setLoopPlayback NOTIFY loopPlaybackChanged)
    Q_PROPERTY(
        double playbackSpeed READ playbackSpeed WRITE setPlaybackSpeed NOTIFY playbackSpeedChanged)

public:
    using StepIndex = UiBinding<int>;

    explicit PlayDiagramPlaybackController(QObject* parent = nullptr);
    // With the caller's clock (tests tick it by hand).
    PlayDiagramPlaybackController(std::unique_ptr<PlayDiagramPlaybackClock> clock,
                                  QObject* parent = nullptr);
    ~PlayDiagramPlaybackController() override;

    // The offered speeds, 0.5x to 2x; 0.375 is normal speed.
    static const QList<double>& speedOptions();
    static constexpr double normalSpeed = 0.375;
    // 0.65 / speed held to 0.1875...0.75 (a speed that is not a number counts as the slowest).
    static double transitionSeconds(double speed);

    bool isPlaying() const { return m_isPlaying; }
    bool isTransitioning() const { return m_isTransitioning; }
    double transitionProgress() const { return m_transitionProgress; }
    bool loopPlayback() const { return m_loopPlayback; }
    double playbackSpeed() const { return m_playbackSpeed; }
    void setIsPlaying(bool value);
    void setIsTransitioning(bool value);
    void setTransitionProgress(double value);
    void setLoopPlayback(bool value);
    void setPlaybackSpeed(double value);

    void stop();
    void cancelTransition();
    void togglePlayback(int stepCount, const StepIndex& stepIndex);
    void stepBackward(const StepIndex& stepIndex);
    void stepForward(int stepCount, const StepIndex& stepIndex);
    void playNextTransition(int stepCount, const StepIndex& stepIndex);

    // The frame between step stepIndex and the next while a transition runs; none otherwise.
    std::optional<PlayDiagramAnimationFrame> currentAnimationFrame(const QList<PlayStep>& steps,
                                                                   int stepIndex) const;

signals:
    void isPlayingChanged(bool value);
    void isTransitioningChanged(bool value);
    void transitionProgressChanged(double value);
    void loopPlaybackChanged(bool value);
    void playbackSpeedChanged(double value);

private:
    struct Transition {
        quint64 generation = 0;
        int fromIndex = 0;
        int stepCount = 0;
        StepIndex stepIndex;
        double startSeconds = 0.0;
        double durationSeconds = 1.0;
    };

    void tick();
    bool transitionIsCurrent() const;
    void completeTransition();

    std::unique_ptr<PlayDiagramPlaybackClock> m_clock;
    bool m_isPlaying = false;
    bool m_isTransitioning = false;
    double m_transitionProgress = 0.0;
    bool m_loopPlayback = false;
    double m_playbackSpeed = normalSpeed;
    std::optional<Transition> m_transition; // the running transition task
    quint64 m_transitionGeneration = 0;
};
