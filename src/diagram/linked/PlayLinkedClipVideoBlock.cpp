#include "diagram/linked/PlayLinkedClipVideoBlock.h"

#include "platform/media/PlayerSurface.h"

#include "platform/media/MediaPlayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <limits>

PlayLinkedClipVideoBlock::PlayLinkedClipVideoBlock(Heights heights, std::function<void()> onTap,
                                                   QWidget* parent)
    : QWidget(parent), m_heights(heights), m_onTap(std::move(onTap)),
      m_surface(new PlayerSurface(this))
{
    setObjectName(QStringLiteral("linkedClipVideoBlock"));
    setMinimumHeight(m_heights.minHeight);
    if (!m_heights.expandsVertically && m_heights.maxHeight)
        setMaximumHeight(*m_heights.maxHeight);
    setSizePolicy(QSizePolicy::Expanding, m_heights.expandsVertically ? QSizePolicy::Expanding
                                                                      : QSizePolicy::Preferred);
    // The picture's clicks are taken here, so that one click taps once.
    m_surface->installEventFilter(this);
    placeSurface();
}

void PlayLinkedClipVideoBlock::setPlayer(MediaPlayer* player)
{
    m_surface->setPlayer(player);
}

void PlayLinkedClipVideoBlock::setAspectRatio(double aspectRatio)
{
    if (!(aspectRatio > 0.0) || aspectRatio == m_aspectRatio)
        return;
    m_aspectRatio = aspectRatio;
    placeSurface();
}

QSize PlayLinkedClipVideoBlock::sizeHint() const
{
    return {int(m_heights.idealHeight * m_aspectRatio), m_heights.idealHeight};
}

// The picture keeps its aspect on black; the bars around it stay this widget's, so their clicks
// reach mouseReleaseEvent.
void PlayLinkedClipVideoBlock::placeSurface()
{
    const QSizeF area = size();
    if (area.isEmpty()) {
        m_surface->setGeometry(rect());
        return;
    }
    QSizeF fitted(area.width(), area.width() / m_aspectRatio);
    if (fitted.height() > area.height())
        fitted = QSizeF(area.height() * m_aspectRatio, area.height());
    const QPointF origin((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2);
    m_surface->setGeometry(QRectF(origin, fitted).toAlignedRect());
}

void PlayLinkedClipVideoBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSurface();
}

void PlayLinkedClipVideoBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(box, Qt::black);
}

bool PlayLinkedClipVideoBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface || event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton && m_onTap)
        m_onTap();
    return true;
}

void PlayLinkedClipVideoBlock::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onTap)
        m_onTap();
}
