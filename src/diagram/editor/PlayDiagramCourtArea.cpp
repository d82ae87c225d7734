#include "diagram/editor/PlayDiagramCourtArea.h"

#include "diagram/playback/PlayDiagramStepCaptionBar.h"

#include <QNativeGestureEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

PlayDiagramCourtArea::PlayDiagramCourtArea(QWidget* stage, PlayDiagramStepCaptionBar* captionBar,
                                           UiBinding<double> zoomPercent,
                                           std::optional<double> fixedCourtWidth, QWidget* parent)
    : QScrollArea(parent), m_stage(stage), m_captionBar(captionBar),
      m_zoomPercent(std::move(zoomPercent)), m_fixedCourtWidth(fixedCourtWidth)
{
    setObjectName(QStringLiteral("courtArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    m_content = new QWidget;
    m_frame = new QWidget(m_content);
    m_frame->setObjectName(QStringLiteral("courtFrame"));
    m_stage->setParent(m_frame);
    m_captionBar->setParent(m_content);
    setWidget(m_content);
    viewport()->grabGesture(Qt::PinchGesture);
    relayout();
}

void PlayDiagramCourtArea::relayout()
{
    const QSize view = viewport()->size();
    const PlayDiagramZoomableCourtPlacement placement =
        zoomableCourtPlacement(QSizeF(view), m_fixedCourtWidth, m_zoomPercent.value());
    m_side = placement.side;
    const int side = int(std::lround(m_side));
    // The stage fills the zoomed frame; a fixed court keeps its own side inside it.
    m_frame->setFixedSize(side, side);
    m_stage->setFixedSize(side, side);
    m_stage->move(0, 0);
    if (placement.captionBeside) {
        placeCaptionBeside(side, int(std::lround(placement.captionWidth)));
        return;
    }
    const int captionHeight = m_captionBar->heightForWidth(side);
    const int contentWidth = std::max(view.width(), side + 24);
    const int contentHeight = std::max(view.height(), side + 8 + captionHeight);
    m_content->resize(contentWidth, contentHeight);
    const int top = std::max(0, (contentHeight - side - 8 - captionHeight) / 2);
    m_frame->move((contentWidth - side) / 2, top);
    m_captionBar->setGeometry((contentWidth - side) / 2, top + side + 8, side, captionHeight);
}

void PlayDiagramCourtArea::placeCaptionBeside(int side, int captionWidth)
{
    const QSize view = viewport()->size();
    const int gap = int(zoomableCourtCaptionGap);
    const int contentWidth = std::max(view.width(), side + gap + captionWidth + 24);
    // The court stays in the middle while the bar fits in the room on its right; otherwise the
    // two are centred together.
    int left = (contentWidth - side) / 2;
    const int roomRight = contentWidth - left - side - gap - 12;
    if (roomRight >= int(zoomableCourtCaptionBesideMinimumWidth))
        captionWidth = std::min(captionWidth, roomRight);
    else
        left = (contentWidth - side - gap - captionWidth) / 2;
    const int captionHeight = m_captionBar->heightForWidth(captionWidth);
    const int contentHeight = std::max(view.height(), std::max(side, captionHeight) + 8);
    m_content->resize(contentWidth, contentHeight);
    const int top = std::max(0, (contentHeight - side) / 2);
    m_frame->move(left, top);
    m_captionBar->setGeometry(left + side + gap, std::max(top, top + side - captionHeight),
                              captionWidth, captionHeight);
}

void PlayDiagramCourtArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void PlayDiagramCourtArea::pinchChanged(double magnification)
{
    if (m_reviewing)
        return;
    m_zoomPercent.write(m_pinch.changed(m_zoomPercent.value(), magnification));
    relayout();
    emit zoomChanged();
}

void PlayDiagramCourtArea::pinchEnded()
{
    m_pinch.ended();
}

bool PlayDiagramCourtArea::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::BeginNativeGesture:
            m_gestureMagnification = 1.0;
            return true;
        case Qt::ZoomNativeGesture:
            m_gestureMagnification *= 1.0 + gesture->value();
            pinchChanged(m_gestureMagnification);
            return true;
        case Qt::EndNativeGesture:
            pinchEnded();
            return true;
        default:
            break;
        }
    }
    return QScrollArea::event(event);
}

bool PlayDiagramCourtArea::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
            // Each notch is a short pinch of its own.
            pinchChanged(std::pow(1.1, wheel->angleDelta().y() / 120.0));
            pinchEnded();
            return true;
        }
    }
    return QScrollArea::viewportEvent(event);
}
