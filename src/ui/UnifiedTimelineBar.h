#pragma once

#include <QImage>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

// The scrub bar of every video transport: an optional current-time text, a track filled up to
// the position with marker ticks, a knob and a hover line, and an optional total-time text.
// Position and markers are fractions of the whole. A drag reports onBegin once, onScrub for the
// press and every move, then at release onScrub once more and onEnd with the same fraction; the
// bar never changes `progress` itself, but draws the dragged fraction while a drag lasts.
class UnifiedTimelineBar : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onBegin;
        std::function<void(double)> onScrub;
        std::function<void(double)> onEnd;
    };

    explicit UnifiedTimelineBar(QWidget* parent = nullptr);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    double progress() const { return m_progress; }
    void setProgress(double progress);
    void setCurrentTimeText(const std::optional<QString>& text);
    void setDurationText(const std::optional<QString>& text);
    const QList<double>& markers() const { return m_markers; }
    void setMarkers(const QList<double>& markers);

    // State of the shown bar.
    const std::optional<double>& cursorX() const { return m_cursorX; }
    bool isDragging() const { return m_isDragging; }
    double dragProgress() const { return m_dragProgress; }

    // The track area in the bar's coordinates, and its usable width.
    QRectF trackRect() const;
    double usableWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double applyPosition(double x);
    int textWidth(const std::optional<QString>& text) const;
    void paintMarkers(QPainter& painter, const QRectF& track);

    double m_progress = 0;
    std::optional<QString> m_currentTimeText;
    std::optional<QString> m_durationText;
    QList<double> m_markers;
    Callbacks m_callbacks;
    std::optional<double> m_cursorX;
    bool m_isDragging = false;
    bool m_pressed = false;
    double m_dragProgress = 0;
    // The ticks drawn once per change of the markers or of the track's size.
    QImage m_markerCache;
    bool m_markerCacheValid = false;
};

// A thin vertical line with a dot on top that timelines draw over their track at a playhead or
// a point of interest. It covers its parent, draws at positions in the parent's coordinates and
// takes no clicks; a change of prominence fades over a short time.
class TimelinePlayheadTick : public QWidget {
    Q_OBJECT
public:
    explicit TimelinePlayheadTick(QWidget* parent = nullptr);

    void setPosition(double x, double trackY, double trackHeight);
    bool isProminent() const { return m_prominent; }
    void setProminent(bool prominent);
    double currentOpacity() const { return m_opacity; }

    static double opacityFor(bool prominent) { return prominent ? 0.65 : 0.28; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_x = 0;
    double m_trackY = 0;
    double m_trackHeight = 0;
    bool m_prominent = false;
    double m_opacity = opacityFor(false);
    QVariantAnimation m_fade;
};

// Paints a tick at (x, trackY) for timelines that draw themselves.
void paintTimelinePlayheadTick(QPainter& painter, double x, double trackY, double trackHeight,
                               double opacity);
