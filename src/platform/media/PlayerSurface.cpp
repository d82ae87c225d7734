#include "platform/media/PlayerSurface.h"

#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

// The frame fitted into the area on whole device pixels, so that a frame rendered at the size it
// is shown is copied as it is, without resampling.
QRect fittedRect(QSize frame, QSize area)
{
    const QSize fitted = frame.scaled(area, Qt::KeepAspectRatio);
    return QRect(QPoint((area.width() - fitted.width()) / 2, (area.height() - fitted.height()) / 2),
                 fitted);
}

} // namespace

PlayerSurface::PlayerSurface(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted, black around the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PlayerSurface::~PlayerSurface()
{
    detachHost();
}

void PlayerSurface::prepareHostWindow(QWidget*) {}

void PlayerSurface::setPlayer(MediaPlayer* player)
{
    if (player == m_player)
        return;
    // The frames the old player rendered while this thread was late (the last ones of a clip
    // at a cut into another file) are painted before it goes.
    if (m_host) {
        m_host->adoptWaitingFrames();
        if (m_framePending && isVisible())
            repaint();
    }
    detachHost();
    m_player = player;
    attachHost();
    update();
}

void PlayerSurface::attachHost()
{
    m_host = m_player ? m_player->renderHost() : nullptr;
    if (!m_host)
        return;
    m_frameConnection = connect(m_host, &MpvRenderHost::frameReady, this, [this] {
        m_framePending = true;
        update();
    });
    // A frame that came while the main thread was late is painted, not skipped.
    m_replacingConnection = connect(m_host, &MpvRenderHost::frameReplacing, this, [this] {
        if (m_framePending && isVisible())
            repaint();
    });
    // A player deleted while shown leaves black, not its last picture.
    m_destroyedConnection =
        connect(m_host, &QObject::destroyed, this, qOverload<>(&PlayerSurface::update));
    reportSize();
}

void PlayerSurface::detachHost()
{
    disconnect(m_frameConnection);
    disconnect(m_replacingConnection);
    disconnect(m_destroyedConnection);
    if (m_host)
        m_host->removeView(this);
    m_host = nullptr;
}

void PlayerSurface::reportSize()
{
    if (m_host)
        m_host->setViewSize(this, (QSizeF(size()) * devicePixelRatioF()).toSize());
}

void PlayerSurface::paintPicture(QPainter& painter)
{
    const QRect area = rect();
    const QImage frame = m_host && m_host->hasFrame() ? m_host->frameImage(this) : QImage();
    if (frame.isNull()) {
        painter.fillRect(area, Qt::black);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize devicePixels = (QSizeF(area.size()) * ratio).toSize();
    QRect target = fittedRect(frame.size(), devicePixels);
    // A picture made for this size may round one pixel apart from the fit: it is copied as it
    // is rather than resampled.
    if (std::abs(target.width() - frame.width()) <= 1 &&
        std::abs(target.height() - frame.height()) <= 1 && frame.width() <= devicePixels.width() &&
        frame.height() <= devicePixels.height())
        target = QRect(QPoint((devicePixels.width() - frame.width()) / 2,
                              (devicePixels.height() - frame.height()) / 2),
                       frame.size());
    // Only the bands around the picture are filled: the picture covers the rest.
    const QRectF logical(QPointF(target.topLeft()) / ratio, QSizeF(target.size()) / ratio);
    const QRegion bands = QRegion(area) - logical.toAlignedRect();
    for (const QRect& band : bands)
        painter.fillRect(band, Qt::black);
    if (frame.size() != target.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(logical, frame);
}

void PlayerSurface::paintEvent(QPaintEvent*)
{
    m_framePending = false;
    QPainter painter(this);
    paintPicture(painter);
    painter.end();
    // The window puts its backing store on screen right after its widgets painted.
    emit frameSwapped();
}

QImage PlayerSurface::grabFramebuffer()
{
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    paintPicture(painter);
    painter.end();
    return image;
}

void PlayerSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    reportSize();
}

void PlayerSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
