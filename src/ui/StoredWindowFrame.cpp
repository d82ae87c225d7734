#include "ui/StoredWindowFrame.h"

#include "model/CGRectCodable.h"
#include "model/JsonCoding.h"
#include "ui/WindowDecorations.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

QRectF StoredWindowFrame::toTopLeft(const QRectF& bottomLeft, const QRectF& primaryTopLeft)
{
    const double base = primaryTopLeft.y() + primaryTopLeft.height();
    return QRectF(bottomLeft.x(), base - (bottomLeft.y() + bottomLeft.height()), bottomLeft.width(),
                  bottomLeft.height());
}

QRectF StoredWindowFrame::toBottomLeft(const QRectF& topLeft, const QRectF& primaryTopLeft)
{
    return toTopLeft(topLeft, primaryTopLeft);
}

bool StoredWindowFrame::isUsable(const QRectF& frame, double minimumSide)
{
    const double values[] = {frame.x(), frame.y(), frame.width(), frame.height()};
    for (double value : values) {
        if (!std::isfinite(value) || std::fabs(value) > maximumUsableSide * 10)
            return false;
    }
    return frame.width() >= minimumSide && frame.height() >= minimumSide &&
           frame.width() <= maximumUsableSide && frame.height() <= maximumUsableSide;
}

std::optional<QRectF> StoredWindowFrame::decode(const QByteArray& data, double minimumSide)
{
    if (data.isEmpty())
        return std::nullopt;
    try {
        const CGRectCodable rect = CGRectCodable::fromJson(parseJsonDocument(data));
        const QRectF frame(rect.originX, rect.originY, rect.width, rect.height);
        if (!isUsable(frame, minimumSide))
            return std::nullopt;
        return frame;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QByteArray StoredWindowFrame::encode(const QRectF& frame)
{
    const double values[] = {frame.x(), frame.y(), frame.width(), frame.height()};
    for (double value : values) {
        if (!std::isfinite(value))
            return {};
    }
    const CGRectCodable rect{frame.x(), frame.y(), frame.width(), frame.height()};
    try {
        return dumpJsonDocument(rect.toJson());
    } catch (const std::exception&) {
        return {};
    }
}

QRectF StoredWindowFrame::clampInto(const QRectF& frame, const QRectF& visible)
{
    const double width = std::min(visible.width(), frame.width());
    const double height = std::min(visible.height(), frame.height());
    const double maxX = visible.x() + visible.width();
    const double maxY = visible.y() + visible.height();
    const double x = std::max(visible.x(), std::min(maxX - width, frame.x()));
    const double y = std::max(visible.y(), std::min(maxY - height, frame.y()));
    return QRectF(x, y, width, height);
}

QRectF StoredWindowFrame::placeOnScreen(const QRectF& frame, const QList<QRectF>& visibleFrames,
                                        const QRectF& fallback)
{
    QRectF best = fallback;
    double bestArea = 0.0;
    for (const QRectF& visible : visibleFrames) {
        const QRectF overlap = visible.intersected(frame);
        const double area = overlap.width() * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            best = visible;
        }
    }
    return clampInto(frame, best);
}

QRectF StoredWindowFrame::primaryGeometry()
{
    if (QScreen* primary = QGuiApplication::primaryScreen())
        return primary->geometry();
    return fallbackVisibleFrame();
}

QScreen* StoredWindowFrame::mainScreen()
{
    if (QWindow* active = QGuiApplication::focusWindow()) {
        if (QScreen* screen = active->screen())
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

QScreen* StoredWindowFrame::screenOf(const QWidget* window)
{
    if (window) {
        if (QScreen* screen = window->screen())
            return screen;
    }
    return mainScreen();
}

QRectF StoredWindowFrame::visibleFrame(const QScreen* screen)
{
    if (!screen)
        return fallbackVisibleFrame();
    return toBottomLeft(QRectF(screen->availableGeometry()), primaryGeometry());
}

QList<QRectF> StoredWindowFrame::visibleFrames()
{
    QList<QRectF> frames;
    for (const QScreen* screen : QGuiApplication::screens())
        frames.append(visibleFrame(screen));
    return frames;
}

namespace {

// The margins of a frame around a window, negative where the frame does not reach past it.
QMargins marginsBetween(const QRect& outer, const QRect& inner)
{
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

bool enclosesTheWindow(const QMargins& margins)
{
    return margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
}

// What the window manager puts around a shown window, asked of the window system. The widget's
// own record of its frame is renewed only when the window moves or is resized, so a record taken
// before or while the window manager framed the window stays until then: a native window made
// ahead of its showing and read at once is measured against itself (no frame, or a frame the size
// its window had before), and one read as the window manager takes it in, against a frame not
// yet sized. Such readings put the window at the frame's top left corner: none then.
QMargins ownDecorations(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!window->isVisible() || !handle || !handle->handle())
        return {};
    const QMargins reported = handle->frameMargins();
    const bool framed = reported.left() > 0 || reported.top() > 0;
    return framed && enclosesTheWindow(reported) ? reported : QMargins();
}

// The frame of a window, title bar included, in Qt's coordinates.
QRect frameGeometryOf(const QWidget* window)
{
    if (window->isVisible())
        return window->geometry().marginsAdded(ownDecorations(window));
    const QRect recorded = window->frameGeometry();
    return enclosesTheWindow(marginsBetween(recorded, window->geometry())) ? recorded
                                                                          : window->geometry();
}

} // namespace

QRectF StoredWindowFrame::frameOf(const QWidget* window)
{
    if (!window)
        return {};
    return toBottomLeft(QRectF(frameGeometryOf(window)), primaryGeometry());
}

bool windowHasOwnDecorations(const QWidget* window)
{
    return window && !ownDecorations(window).isNull();
}

QMargins windowDecorationsOf(const QWidget* window)
{
    if (!window)
        return {};
    if (const QMargins own = ownDecorations(window); !own.isNull())
        return own;
    // Before the window manager has framed it: a window manager frames windows of one type alike.
    QMargins anyType;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !windowHasOwnDecorations(other))
            continue;
        if (other->windowType() == window->windowType())
            return ownDecorations(other);
        if (anyType.isNull() && other->windowType() == Qt::Window)
            anyType = ownDecorations(other);
    }
    return anyType;
}

void StoredWindowFrame::setFrame(QWidget* window, const QRectF& frame)
{
    if (!window || !isUsable(frame, 1.0))
        return;
    // A window not yet framed is sized by the frames of shown windows of its type, so that the
    // frame saved once it is shown is the frame set here.
    const QMargins decorations = windowDecorationsOf(window);
    const QRectF topLeft = toTopLeft(frame, primaryGeometry());
    const QSize client(
        std::max(1, int(std::lround(topLeft.width())) - decorations.left() - decorations.right()),
        std::max(1, int(std::lround(topLeft.height())) - decorations.top() - decorations.bottom()));
    window->resize(client);
    // A top-level window's position is that of its frame as the widget last recorded it: the
    // contents go that far from the place given. For a native window that was never framed, or
    // whose record was taken while the window manager framed it, that is not the title bar's
    // height, and the window manager would put the title bar elsewhere than asked: the place
    // given is where the contents go, less what the widget adds.
    QPoint position(int(std::lround(topLeft.x())), int(std::lround(topLeft.y())));
    if (window->testAttribute(Qt::WA_WState_Created))
        position += QPoint(decorations.left(), decorations.top()) -
                    (window->geometry().topLeft() - window->pos());
    window->move(position);
}

namespace {

const char* const laidOutByWorkspaceProperty = "quillmereLaidOutByWorkspace";

} // namespace

void StoredWindowFrame::setLaidOutByWorkspace(QWidget* window, bool laidOut)
{
    if (window)
        window->setProperty(laidOutByWorkspaceProperty, laidOut ? QVariant(true) : QVariant());
}

bool StoredWindowFrame::isLaidOutByWorkspace(const QWidget* window)
{
    return window && window->property(laidOutByWorkspaceProperty).toBool();
}

void placeWindowWithinScreen(QWidget* window, QSize size, QSize minimum)
{
    const QRectF visible = StoredWindowFrame::visibleFrame(StoredWindowFrame::mainScreen());
    const QMargins decorations = windowDecorationsOf(window);
    const QSize decorationSize(decorations.left() + decorations.right(),
                               decorations.top() + decorations.bottom());
    window->setMinimumSize(minimum.boundedTo(visible.size().toSize() - decorationSize));
    QRectF frame(QPointF(), QSizeF(size + decorationSize));
    frame.moveCenter(visible.center());
    StoredWindowFrame::setFrame(window, StoredWindowFrame::clampInto(frame, visible));
}
