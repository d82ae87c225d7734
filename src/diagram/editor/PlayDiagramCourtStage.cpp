#include "diagram/editor/PlayDiagramCourtStage.h"

#include <algorithm>
#include <cmath>

PlayDiagramCourtStage::PlayDiagramCourtStage(QWidget* canvas, std::optional<double> fixedCourtWidth,
                                             QWidget* parent)
    : QWidget(parent), m_canvas(canvas)
{
    setObjectName(QStringLiteral("courtStage"));
    if (fixedCourtWidth && std::isfinite(*fixedCourtWidth))
        m_fixedSide = int(std::lround(std::clamp(*fixedCourtWidth, 0.0, 100000.0)));
    m_canvas->setParent(this);
    m_canvas->setMinimumSize(0, 0);
    m_canvas->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    placeCanvas();
}

QSize PlayDiagramCourtStage::sizeHint() const
{
    return m_fixedSide ? QSize(*m_fixedSide, *m_fixedSide) : QWidget::sizeHint();
}

void PlayDiagramCourtStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCanvas();
}

void PlayDiagramCourtStage::placeCanvas()
{
    if (!m_fixedSide) {
        m_canvas->setGeometry(rect());
        return;
    }
    const int side = *m_fixedSide;
    m_canvas->setGeometry((width() - side) / 2, (height() - side) / 2, side, side);
}
