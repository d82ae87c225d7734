#include "platform/media/PlayerSurface.h"

#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLTextureBlitter>
#include <QPainter>

PlayerSurface::PlayerSurface(QWidget* parent) : QOpenGLWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlayerSurface::prepareHostWindow(QWidget* window)
{
    if (!window || window->testAttribute(Qt::WA_WState_Created))
        return;
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return;
    if (!MpvRenderHost::openGLAvailable())
        return;
    // An OpenGL child, never shown, makes the window's first native window one that OpenGL
    // widgets can draw into.
    auto* primer = new QOpenGLWidget(window);
    primer->setObjectName(QStringLiteral("playerSurfaceHostPrimer"));
    primer->setAttribute(Qt::WA_DontShowOnScreen);
    primer->hide();
}

PlayerSurface::~PlayerSurface()
{
    // ~QOpenGLWidget destroys the context after this object is gone: it must not call back.
    disconnect(m_contextConnection);
    detachHost();
    releaseGL();
}

void PlayerSurface::setPlayer(MediaPlayer* player)
{
    if (player == m_player)
        return;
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
    m_frameConnection =
        connect(m_host, &MpvRenderHost::frameReady, this, qOverload<>(&PlayerSurface::update));
    // A player deleted while shown leaves black, not its last picture.
    m_destroyedConnection =
        connect(m_host, &QObject::destroyed, this, qOverload<>(&PlayerSurface::update));
    reportSize();
}

void PlayerSurface::detachHost()
{
    disconnect(m_frameConnection);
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

void PlayerSurface::initializeGL()
{
    m_blitter = std::make_unique<QOpenGLTextureBlitter>();
    m_blitter->create();
    // A move to another window makes a new context: the blitter goes with the old one.
    disconnect(m_contextConnection);
    m_contextConnection =
        connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &PlayerSurface::releaseGL);
}

void PlayerSurface::releaseGL()
{
    if (!m_blitter)
        return;
    makeCurrent();
    m_blitter.reset();
    doneCurrent();
}

QRectF PlayerSurface::fittedRect(QSizeF frame, QSizeF area) const
{
    const QSizeF fitted = frame.scaled(area, Qt::KeepAspectRatio);
    return QRectF(
        QPointF((area.width() - fitted.width()) / 2.0, (area.height() - fitted.height()) / 2.0),
        fitted);
}

void PlayerSurface::paintGL()
{
    QOpenGLFunctions* gl = context()->functions();
    gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    if (!m_host || !m_host->hasFrame())
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize viewport = (QSizeF(size()) * ratio).toSize();
    const QRectF target = fittedRect(QSizeF(m_host->frameSize()), QSizeF(viewport));
    if (m_blitter && QOpenGLContext::areSharing(context(), m_host->context())) {
        gl->glViewport(0, 0, viewport.width(), viewport.height());
        m_blitter->bind();
        m_blitter->blit(m_host->frameTexture(),
                        QOpenGLTextureBlitter::targetTransform(target, QRect(QPoint(), viewport)),
                        QOpenGLTextureBlitter::OriginBottomLeft);
        m_blitter->release();
        return;
    }
    const QImage frame = m_host->frameImage(); // makes the host's context current
    makeCurrent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF logical(target.topLeft() / ratio, target.size() / ratio);
    painter.drawImage(logical, frame);
}

void PlayerSurface::resizeEvent(QResizeEvent* event)
{
    QOpenGLWidget::resizeEvent(event);
    reportSize();
}

void PlayerSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QOpenGLWidget::mouseReleaseEvent(event);
}
