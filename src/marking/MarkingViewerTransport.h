#pragma once

#include "ui/UnifiedTimelineBar.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;

// A round transport button: a symbol (and an optional small label under it) in white on a
// filled circle.
class MarkingTransportButton : public QAbstractButton {
    Q_OBJECT
public:
    MarkingTransportButton(const QString& symbol, double margin, const QColor& fill,
                           double symbolSize, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    const QString& label() const { return m_label; }
    void setLabel(const QString& label);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    QString m_label;
    double m_margin;
    QColor m_fill;
    double m_symbolSize;
};

// What the transport shows.
struct MarkingViewerTransportState {
    bool canSelectPrevious = false;
    bool canSelectNext = false;
    bool playing = false;
    bool muted = false;
    QString reverseSpeedLabel = QStringLiteral("×1");
    QString forwardSpeedLabel = QStringLiteral("×1");
    // Button-panel editing: the row and the bar are disabled and drawn at half opacity.
    bool disabled = false;
    double progress = 0.0;
    QString currentTimeText = QStringLiteral("00:00");
    QString durationText = QStringLiteral("00:00");
};

// The viewer's transport panel: the row of buttons over the scrub bar, on a dark rounded card.
class MarkingViewerTransportPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> previousAction;
        std::function<void()> frameBack;
        std::function<void()> reverseSpeed;
        std::function<void()> playPause;
        std::function<void()> forwardSpeed;
        std::function<void()> frameForward;
        std::function<void()> nextAction;
        std::function<void()> mute;
        UnifiedTimelineBar::Callbacks scrub;
    };

    explicit MarkingViewerTransportPanel(Actions actions, QWidget* parent = nullptr);

    void setState(const MarkingViewerTransportState& state);
    void retranslate();

    QWidget* row() const { return m_row; }
    UnifiedTimelineBar* scrubBar() const { return m_bar; }
    MarkingTransportButton* previousButton() const { return m_previous; }
    MarkingTransportButton* frameBackButton() const { return m_frameBack; }
    MarkingTransportButton* reverseButton() const { return m_reverse; }
    MarkingTransportButton* playPauseButton() const { return m_playPause; }
    MarkingTransportButton* forwardButton() const { return m_forward; }
    MarkingTransportButton* frameForwardButton() const { return m_frameForward; }
    MarkingTransportButton* nextButton() const { return m_next; }
    MarkingTransportButton* muteButton() const { return m_mute; }
    double rowOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MarkingTransportButton* addButton(const QString& name, const QString& symbol, double margin,
                                      const QColor& fill, double symbolSize,
                                      const std::function<void()>& action);

    Actions m_actions;
    QWidget* m_row = nullptr;
    UnifiedTimelineBar* m_bar = nullptr;
    QGraphicsOpacityEffect* m_rowOpacity = nullptr;
    QGraphicsOpacityEffect* m_barOpacity = nullptr;
    MarkingTransportButton* m_previous = nullptr;
    MarkingTransportButton* m_frameBack = nullptr;
    MarkingTransportButton* m_reverse = nullptr;
    MarkingTransportButton* m_playPause = nullptr;
    MarkingTransportButton* m_forward = nullptr;
    MarkingTransportButton* m_frameForward = nullptr;
    MarkingTransportButton* m_next = nullptr;
    MarkingTransportButton* m_mute = nullptr;
};

// A line of text on a dark rounded card, as wide as its place: the viewer says with it that
// the video is not ready, has no known duration or cannot be played.
class MarkingViewerStatusLine : public QWidget {
    Q_OBJECT
public:
    explicit MarkingViewerStatusLine(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class QLabel* m_label = nullptr;
};
