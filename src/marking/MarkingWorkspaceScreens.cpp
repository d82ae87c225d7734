#include "marking/MarkingWorkspaceScreens.h"

#include "ui/StoredWindowFrame.h"

#include <QScreen>

std::optional<QRectF> MarkingWorkspaceScreens::mainVisibleFrame() const
{
    QScreen* screen = StoredWindowFrame::mainScreen();
    if (!screen)
        return std::nullopt;
    return StoredWindowFrame::visibleFrame(screen);
}

std::optional<QRectF> MarkingWorkspaceScreens::visibleFrameOf(const QWidget* window) const
{
    QScreen* screen = StoredWindowFrame::screenOf(window);
    if (!screen)
        return std::nullopt;
    return StoredWindowFrame::visibleFrame(screen);
}

QList<QRectF> MarkingWorkspaceScreens::visibleFrames() const
{
    return StoredWindowFrame::visibleFrames();
}

QRectF MarkingWorkspaceScreens::frameOf(const QWidget* window) const
{
    return StoredWindowFrame::frameOf(window);
}

void MarkingWorkspaceScreens::setFrame(QWidget* window, const QRectF& frame) const
{
    StoredWindowFrame::setFrame(window, frame);
}
