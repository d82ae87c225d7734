#include "diagram/editor/PlayDiagramEditorCanvas.h"

#include "model/PlayDiagramCourtCanvas.h"
#include "platform/Localization.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PlayDiagramEditorCanvas::PlayDiagramEditorCanvas(PlayDiagramEditorState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    m_state.shiftHeld = [this] {
        return ((m_modifiers | QGuiApplication::keyboardModifiers()) & Qt::ShiftModifier) != 0;
    };
}

void PlayDiagramEditorCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PlayDiagramCourtCanvas canvas;
    canvas.step = m_state.currentStep();
    if (m_state.bindings.defaultPlayerColorHex)
        canvas.defaultPlayerColorHex = m_state.bindings.defaultPlayerColorHex.value();
    if (m_state.bindings.defaultLineColorHex)
        canvas.defaultLineColorHex = m_state.bindings.defaultLineColorHex.value();
    const PlayDiagramEditorTypography typography = m_state.defaultTypography();
    canvas.typography = {typography.size, typography.weight, typography.design};
    canvas.showHandles = true;
    canvas.selectedElements = m_state.selectedElements;
    canvas.movementPreview = m_state.movementDraft;
    canvas.screenPreview = m_state.screenDraft;
    canvas.dribblePreview = m_state.dribbleDraft;
    canvas.passPreview = m_state.passDraft;
    canvas.handoffPreview = m_state.handoffHoverPreview;
    canvas.zonePreview = m_state.zoneDraft;
    canvas.pendingChainFrom = m_state.strokeChainAnchor;
    canvas.localizedLabel = [](const QString& key) { return localizedAppString(key); };
    canvas.paint(painter, QSizeF(size()));

    if (m_state.marqueeRect) {
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlphaF(0.12);
        painter.setBrush(fill);
        QPen pen(palette().color(QPalette::Highlight), 1, Qt::DashLine);
        painter.setPen(pen);
        painter.drawRect(*m_state.marqueeRect);
    }
}

void PlayDiagramEditorCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_state.canvasSize = QSizeF(size());
}

void PlayDiagramEditorCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_modifiers = event->modifiers();
    m_pressPoint = event->position();
    m_state.handleCanvasDragChanged(*m_pressPoint, *m_pressPoint, QPointF());
    update();
}

void PlayDiagramEditorCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPoint)
        return;
    m_modifiers = event->modifiers();
    m_state.handleCanvasDragChanged(event->position(), *m_pressPoint,
                                    event->position() - *m_pressPoint);
    update();
}

void PlayDiagramEditorCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressPoint)
        return;
    m_modifiers = event->modifiers();
    const QPointF start = *m_pressPoint;
    m_pressPoint.reset();
    m_state.handleCanvasDragEnded(event->position(), start, event->position() - start);
    update();
}

void PlayDiagramEditorCanvas::keyPressEvent(QKeyEvent* event)
{
    if (m_state.isEditingLocked()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        if (!m_state.selectedElements.isEmpty() && !m_state.showingTextEditor) {
            m_state.deleteSelection();
            update();
            return;
        }
    } else if (event->key() == Qt::Key_Z && (event->modifiers() & Qt::ControlModifier)) {
        m_state.performUndoRedo((event->modifiers() & Qt::ShiftModifier) != 0);
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}
