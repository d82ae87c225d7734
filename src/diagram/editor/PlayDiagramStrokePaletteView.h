#pragma once

#include "model/PlayDiagramStrokeKind.h"

#include <QAbstractButton>
#include <QColor>
#include <QPainterPath>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// The miniature of a stroke kind drawn in `rect` (30 x 14 as laid out): a line with an
// arrowhead, a wave for a dribble, a dash for a pass, a bar for a screen.
void paintStrokeKindIcon(QPainter& painter, const QRectF& rect, PlayDiagramStrokeKind kind,
                         const QColor& color);
// The dribble's wave for an icon of that size (empty when too short to draw).
QPainterPath strokeKindIconWave(const QRectF& rect);

// The floating palette beside a selected stroke: one button per stroke kind (the current one
// highlighted), a divider and a close button. A kind button calls onSelect and then onDismiss;
// the close button calls onDismiss. Presses between the buttons stay on the palette.
class PlayDiagramStrokePaletteView : public QWidget {
public:
    PlayDiagramStrokePaletteView(double buttonWidth, double buttonHeight,
                                 QWidget* parent = nullptr);

    void setCurrentKind(std::optional<PlayDiagramStrokeKind> kind);
    std::optional<PlayDiagramStrokeKind> currentKind() const { return m_currentKind; }

    std::function<void(PlayDiagramStrokeKind)> onSelect;
    std::function<void()> onDismiss;

    // The kind buttons in palette order, then the close button.
    QList<QAbstractButton*> kindButtons() const { return m_kindButtons; }
    QAbstractButton* closeButton() const { return m_closeButton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::optional<PlayDiagramStrokeKind> m_currentKind;
    QList<QAbstractButton*> m_kindButtons;
    QAbstractButton* m_closeButton = nullptr;
};

// The red plus beside an offered stroke end: a 36 x 36 button centred 20 points right of and
// 20 points above the end.
class PlayDiagramStrokeExtendOverlay : public QAbstractButton {
public:
    explicit PlayDiagramStrokeExtendOverlay(QWidget* parent = nullptr);

    void setEndPoint(QPointF endPoint);
    static QPointF centreFor(QPointF endPoint) { return endPoint + QPointF(20, -20); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
