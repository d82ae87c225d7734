#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class MarkingTransportGlyphButton;
class QLabel;
class UnifiedTimelineBar;

// The transport bar under a column's video: the timeline with its two clocks, seven round
// buttons (previous clip, frame back, reverse speed, play/pause, forward speed, frame forward,
// next clip), the clip's title at the leading edge and the mute button at the trailing edge. It
// keeps no playback state: the column sets its values and decides what each callback runs.
class PlayLinkedClipPlaybackControls : public QWidget {
    Q_OBJECT
public:
    struct Values {
        double clipProgress = 0;
        qint64 clipCurrentOffsetMs = 0;
        qint64 clipDurationMs = 0;
        QString clipTitle;
        bool isPlaying = false;
        bool isMuted = true;
        QString speedReverseLabel = QStringLiteral("×1");
        QString speedForwardLabel = QStringLiteral("×1");
        bool canGoPreviousClip = false;
        bool canGoNextClip = false;
    };
    struct Callbacks {
        std::function<void()> onBeginScrub;
        std::function<void(double)> onSeekRatio;
        std::function<void()> onPreviousClip;
        std::function<void()> onFrameStepBackward;
        std::function<void()> onSpeedReverse;
        std::function<void()> onPlayPause;
        std::function<void()> onSpeedForward;
        std::function<void()> onFrameStepForward;
        std::function<void()> onNextClip;
        std::function<void()> onMuteToggle;
    };

    explicit PlayLinkedClipPlaybackControls(Callbacks callbacks, QWidget* parent = nullptr);

    void setValues(const Values& values);
    const Values& values() const { return m_values; }

    // "mm:ss" of whole seconds; minutes go on past 59.
    static QString clockText(qint64 ms);

    UnifiedTimelineBar* timeline() const { return m_timeline; }
    MarkingTransportGlyphButton* previousButton() const { return m_previous; }
    MarkingTransportGlyphButton* frameBackButton() const { return m_frameBack; }
    MarkingTransportGlyphButton* reverseButton() const { return m_reverse; }
    // Play on a white circle while paused, pause on a red one while playing.
    MarkingTransportGlyphButton* playPauseButton() const
    {
        return m_values.isPlaying ? m_pauseButton : m_playPause;
    }
    MarkingTransportGlyphButton* forwardButton() const { return m_forward; }
    MarkingTransportGlyphButton* frameForwardButton() const { return m_frameForward; }
    MarkingTransportGlyphButton* nextButton() const { return m_next; }
    MarkingTransportGlyphButton* muteButton() const { return m_mute; }
    QLabel* titleLabel() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MarkingTransportGlyphButton* addButton(const QString& symbol, const QString& name,
                                           const std::function<void()>* callback);
    void placeOverlays();

    Callbacks m_callbacks;
    Values m_values;
    UnifiedTimelineBar* m_timeline;
    QWidget* m_buttonRow;
    QLabel* m_title;
    MarkingTransportGlyphButton* m_previous = nullptr;
    MarkingTransportGlyphButton* m_frameBack = nullptr;
    MarkingTransportGlyphButton* m_reverse = nullptr;
    MarkingTransportGlyphButton* m_playPause = nullptr;
    MarkingTransportGlyphButton* m_pauseButton = nullptr;
    MarkingTransportGlyphButton* m_forward = nullptr;
    MarkingTransportGlyphButton* m_frameForward = nullptr;
    MarkingTransportGlyphButton* m_next = nullptr;
    MarkingTransportGlyphButton* m_mute = nullptr;
};
