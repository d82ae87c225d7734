#pragma once

#include <QList>
#include <QRectF>

#include <optional>

class QWidget;

// The screens the marking workspace places its windows on, as visible frames in bottom-left
// coordinates. The live system by default; tests hand a screen of their own size.
class MarkingWorkspaceScreens {
public:
    virtual ~MarkingWorkspaceScreens() = default;

    // The screen of the active window, else the primary screen; none without screens.
    virtual std::optional<QRectF> mainVisibleFrame() const;
    // The screen the window is on, else the main screen.
    virtual std::optional<QRectF> visibleFrameOf(const QWidget* window) const;
    virtual QList<QRectF> visibleFrames() const;
};
