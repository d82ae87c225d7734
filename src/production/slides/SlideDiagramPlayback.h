#pragma once

#include "model/PlayDiagramCourtCanvasFrame.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QObject>

class PlayDiagramPlaybackController;
class PlayDiagramSystemPlaybackClock;

#include <functional>
#include <memory>
#include <optional>

// What the slide player needs of the diagram playback controller: stopping, timed transitions
// from step to step that advance the caller's step index, and the frame in between while one
// runs. Slide players get the controller's (PlayDiagramSlidePlayback) unless a test plugs in
// another (setSlideDiagramPlaybackFactory). Main thread only.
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
// The factory slide players use when given none: the plugged-in one, else the controller's.
SlideDiagramPlaybackFactory slideDiagramPlaybackFactory();
void setSlideDiagramPlaybackFactory(SlideDiagramPlaybackFactory factory);

// Diagram slides played by the diagram workspace's playback controller (transitions of 0.65 /
// speed seconds, speed held to 0.1875...0.75, ticking every 16 ms against a monotonic clock),
// frames in between included.
class PlayDiagramSlidePlayback final : public SlideDiagramPlayback {
    Q_OBJECT
public:
    using Clock = std::function<double()>; // seconds; the monotonic clock when empty

    explicit PlayDiagramSlidePlayback(Clock clock = {}, QObject* parent = nullptr);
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
    // One tick of the running transition (the timer's; tests call it after moving their clock).
    void tick();

private:
    PlayDiagramSystemPlaybackClock* m_clock; // the controller's
    PlayDiagramPlaybackController* m_controller;
};
