#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QScreen;
class QWidget;

// Window frames as the settings keep them: the origin at the bottom left of the primary screen,
// y growing upwards, title bar included (decision 14). Stored frames and the geometry that
// places windows stay in these coordinates; the conversion to Qt's top-left coordinates happens
// here, once, when a frame is read from or written to a window.
class StoredWindowFrame {
public:
    // Sides below this are too small to grab: such a stored frame is refused.
    static constexpr double minimumUsableSide = 48.0;
    // Sides above this are no window's: such a stored frame is refused.
    static constexpr double maximumUsableSide = 100000.0;
    // The visible frame assumed when the system has no screen at all.
    static QRectF fallbackVisibleFrame() { return QRectF(0, 0, 1440, 900); }

    // --- Pure conversions: `primaryTopLeft` is the primary screen's geometry in Qt's
    // coordinates. The conversion is its own inverse.
    static QRectF toTopLeft(const QRectF& bottomLeft, const QRectF& primaryTopLeft);
    static QRectF toBottomLeft(const QRectF& topLeft, const QRectF& primaryTopLeft);

    // --- Stored data: one JSON object {"originX", "originY", "width", "height"}.
    // None for bytes that are not such an object, non-finite numbers, or a side below
    // `minimumSide` or above maximumUsableSide.
    static std::optional<QRectF> decode(const QByteArray& data,
                                        double minimumSide = minimumUsableSide);
    // Empty for a frame with a non-finite number: such a frame is never stored.
    static QByteArray encode(const QRectF& frame);
    static bool isUsable(const QRectF& frame, double minimumSide = minimumUsableSide);

    // A stored frame brought onto a screen: onto the visible frame it overlaps most, or onto
    // `fallback` when it overlaps none (a monitor that was unplugged), shrunk to that visible
    // frame and moved inside it.
    static QRectF placeOnScreen(const QRectF& frame, const QList<QRectF>& visibleFrames,
                                const QRectF& fallback);
    // Width and height at most the visible frame's, the origin moved inside it.
    static QRectF clampInto(const QRectF& frame, const QRectF& visible);

    // --- The live system, in bottom-left coordinates.
    // The screen of the active window, else the primary screen; null without screens.
    static QScreen* mainScreen();
    // The screen a window is on, else the main screen.
    static QScreen* screenOf(const QWidget* window);
    static QRectF visibleFrame(const QScreen* screen);
    static QList<QRectF> visibleFrames();
    // The window's frame, title bar included.
    static QRectF frameOf(const QWidget* window);
    // Places the window so that its frame, title bar included, is `frame`.
    static void setFrame(QWidget* window, const QRectF& frame);

    // A window whose frame one part of the program lays out for a while (the marking workspace,
    // its main viewer): what else keeps the window in place leaves it alone meanwhile, so that
    // the window manager does not answer its requests after the layout's.
    static void setLaidOutByWorkspace(QWidget* window, bool laidOut);
    static bool isLaidOutByWorkspace(const QWidget* window);

private:
    static QRectF primaryGeometry();
};
