#pragma once

#include <QList>
#include <QRectF>

#include <optional>

class QWidget;

// The screens the marking workspace places its windows on, as visible frames in bottom-left
// coordinates, and the frames of its main viewer. The live system by default; tests hand a
// screen of their own size, or a window manager that answers when they say.
class MarkingWorkspaceScreens {
public:
    virtual ~MarkingWorkspaceScreens() = default;

    // The screen of the active window, else the primary screen; none without screens.
    virtual std::optional<QRectF> mainVisibleFrame() const;
    // The screen the window is on, else the main screen.
    virtual std::optional<QRectF> visibleFrameOf(const QWidget* window) const;
    virtual QList<QRectF> visibleFrames() const;
    // The frame the window system reports for a window, title bar included.
    virtual QRectF frameOf(const QWidget* window) const;
    // Asks the window system for a window's frame; a window manager answers later.
    virtual void setFrame(QWidget* window, const QRectF& frame) const;
};
