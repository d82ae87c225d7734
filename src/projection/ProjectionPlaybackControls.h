#pragma once

#include "model/FreezeFrameEvent.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class ElidedLabel;
class ProjectionControlsRow;
class UnifiedTimelineBar;

// Clock text of a number of seconds: rounded half away from zero, never negative, "%02d:%02d"
// of whole minutes (not limited to 59) and seconds.
QString projectionClockText(double seconds);
// Tick ratios of freeze frames over a clip; all 0 when the clip has no length. Not clamped.
QList<double> projectionFreezeFrameTickRatios(const QList<FreezeFrameEvent>& frames, qint64 tInMs,
                                              qint64 tOutMs);
// "×1" unless the rate runs that way, else "×" and the whole part of the rate.
QString projectionSpeedReverseLabel(double rate);
QString projectionSpeedForwardLabel(double rate);

// A white symbol (with an optional caption under it) on a filled circle.
class ProjectionCircleButton : public QAbstractButton {
    Q_OBJECT
public:
    ProjectionCircleButton(const QString& symbol, int margin, QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);
    void setCaption(const QString& caption, int pointSize);
    void setFill(const QColor& fill);
    void setFixedSide(int side);
    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_caption;
    int m_captionSize = 8;
    int m_margin;
    int m_fixedSide = 0;
    QColor m_fill;
};

// The transport bar under the projected video: the clip's timeline with its times and freeze
// frame ticks, and one row of buttons. It holds no playback logic; it shows what `setState`
// gives and reports every action.
class ProjectionPlaybackControls : public QWidget {
    Q_OBJECT
public:
    struct State {
        double currentTime = 0;
        double clipProgress = 0;
        QList<FreezeFrameEvent> clipFreezeFrames;
        qint64 clipTIn = 0;
        qint64 clipTOut = 0;
        QString clipTitle;
        bool isPlaying = false;
        bool isMuted = false;
        QString speedReverseLabel = QStringLiteral("×1");
        QString speedForwardLabel = QStringLiteral("×1");
        bool isDrawModeActive = false;
        QString drawModeHelp;
        bool canGoPreviousClip = false;
        bool canGoNextClip = false;
        bool isSlowMotionHalf = false;
    };
    struct Actions {
        std::function<void(double)> onSeekRatio;
        std::function<void()> onPreviousClip;
        std::function<void()> onSpeedReverse;
        std::function<void()> onPlayPause;
        std::function<void()> onSpeedForward;
        std::function<void()> onNextClip;
        std::function<void(bool)> setSlowMotionHalf;
        std::function<void(bool)> onFrameStep;
        std::function<void()> onMuteToggle;
        std::function<void(bool)> setDrawModeActive;
    };

    explicit ProjectionPlaybackControls(Actions actions, QWidget* parent = nullptr);
    void setState(const State& state);
    const State& state() const { return m_state; }

    UnifiedTimelineBar* timeline() const { return m_timeline; }
    ProjectionCircleButton* button(const QString& name) const;
    QString elapsedText() const;
    QString totalText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitButtonRow();
    ProjectionCircleButton* addButton(const char* name, const QString& symbol, int margin,
                                      const QString& tooltip, std::function<void()> action);

    Actions m_actions;
    State m_state;
    UnifiedTimelineBar* m_timeline = nullptr;
    ElidedLabel* m_title = nullptr;
    ProjectionControlsRow* m_row = nullptr;
    QList<ProjectionCircleButton*> m_buttons;
    ProjectionCircleButton* m_mute = nullptr;
    QString m_elapsed;
    QString m_total;
};
