#include "diagram/editor/PlayDiagramStrokeHandleOverlay.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QToolTip>

PlayDiagramStrokeHandleOverlay::PlayDiagramStrokeHandleOverlay(QWidget* canvas) : QWidget(canvas)
{
    setObjectName(QStringLiteral("strokeHandleOverlay"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(canvas->rect());
    canvas->installEventFilter(this);
    refresh();
}

void PlayDiagramStrokeHandleOverlay::setSelection(const PlayDiagramSelection& selection)
{
    m_selection = selection;
}

void PlayDiagramStrokeHandleOverlay::setAnchors(const PlayDiagramStrokeHandleAnchors& anchors)
{
    m_anchors = anchors;
    refresh();
}

void PlayDiagramStrokeHandleOverlay::setHandleSize(double handleSize)
{
    m_handleSize = handleSize;
    refresh();
}

void PlayDiagramStrokeHandleOverlay::setHitSize(double hitSize)
{
    m_hitSize = hitSize;
    refresh();
}

QRectF PlayDiagramStrokeHandleOverlay::handleRect(PlayDiagramStrokeHandleKind kind) const
{
    const auto anchor = m_anchors.point(kind);
    if (!anchor)
        return {};
    // Centred in its layout square, which is centred on the anchor: the handle's own square is
    // what takes presses.
    const QRectF layoutSquare(anchor->x() - m_hitSize / 2, anchor->y() - m_hitSize / 2, m_hitSize,
                              m_hitSize);
    return QRectF(layoutSquare.center().x() - m_handleSize / 2,
                  layoutSquare.center().y() - m_handleSize / 2, m_handleSize, m_handleSize);
}

std::optional<PlayDiagramStrokeHandleKind>
PlayDiagramStrokeHandleOverlay::handleAt(QPointF point) const
{
    const QList<PlayDiagramStrokeHandleKind> kinds = allPlayDiagramStrokeHandleKinds();
    for (auto it = kinds.crbegin(); it != kinds.crend(); ++it) {
        const QRectF square = handleRect(*it);
        if (!square.isEmpty() && point.x() >= square.left() && point.x() < square.right() &&
            point.y() >= square.top() && point.y() < square.bottom())
            return *it;
    }
    return std::nullopt;
}

void PlayDiagramStrokeHandleOverlay::refresh()
{
    // Only the handles' squares belong to the overlay; presses elsewhere fall to the canvas.
    QRegion region;
    for (const auto kind : allPlayDiagramStrokeHandleKinds()) {
        const QRectF square = handleRect(kind);
        if (!square.isEmpty())
            region += square.toAlignedRect();
    }
    if (region.isEmpty())
        region = QRegion(-10, -10, 1, 1); // an empty mask would mean "no mask"
    setMask(region);
    update();
}

void PlayDiagramStrokeHandleOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor window = uiColor(UiColor::windowBackground, palette());
    const QColor primary = uiColor(UiColor::primary, palette());
    for (const auto kind : allPlayDiagramStrokeHandleKinds()) {
        const QRectF square = handleRect(kind);
        if (square.isEmpty())
            continue;
        QPainterPath shape;
        switch (kind) {
        case PlayDiagramStrokeHandleKind::start: {
            shape.addRoundedRect(square.adjusted(0.75, 0.75, -0.75, -0.75), 1.5, 1.5);
            painter.fillPath(shape, window);
            painter.strokePath(shape, QPen(primary, 1.5));
            break;
        }
        case PlayDiagramStrokeHandleKind::end:
            shape.addRoundedRect(square, 1.5, 1.5);
            painter.fillPath(shape, uiColor(UiColor::accent, palette()));
            break;
        case PlayDiagramStrokeHandleKind::mid: {
            shape.addRoundedRect(square.adjusted(0.75, 0.75, -0.75, -0.75), 1.5, 1.5);
            painter.fillPath(shape, uiColorWithOpacity(window, 0.85));
            QPen dashed(uiSystemOrange(), 1.5, Qt::CustomDashLine, Qt::FlatCap);
            dashed.setDashPattern({2 / 1.5, 2 / 1.5});
            painter.strokePath(shape, dashed);
            break;
        }
        case PlayDiagramStrokeHandleKind::bar:
            shape.addEllipse(square.adjusted(0.5, 0.5, -0.5, -0.5));
            painter.fillPath(shape, uiSystemOrange());
            painter.strokePath(shape, QPen(uiColorWithOpacity(primary, 0.35), 1));
            break;
        }
    }
}

void PlayDiagramStrokeHandleOverlay::mousePressEvent(QMouseEvent* event)
{
    m_dragging = event->button() == Qt::LeftButton ? handleAt(event->position()) : std::nullopt;
    if (!m_dragging) {
        event->ignore();
        return;
    }
    event->accept();
    // The drag starts at distance 0: the press itself is its first change.
    if (onDragBegan)
        onDragBegan();
    if (onDragChanged)
        onDragChanged(*m_dragging, event->position());
}

void PlayDiagramStrokeHandleOverlay::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    if (onDragBegan)
        onDragBegan();
    if (onDragChanged)
        onDragChanged(*m_dragging, event->position());
    event->accept();
}

void PlayDiagramStrokeHandleOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        event->ignore();
        return;
    }
    m_dragging.reset();
    if (onDragEnded)
        onDragEnded();
    event->accept();
}

bool PlayDiagramStrokeHandleOverlay::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto kind = handleAt(help->pos())) {
            QToolTip::showText(help->globalPos(), localizedAppString(tooltipKey(*kind)), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

bool PlayDiagramStrokeHandleOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // Same origin and size as the canvas, always.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
