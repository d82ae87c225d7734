#pragma once

#include "diagram/workspace/PlayDiagramWorkspaceLayout.h"

#include <QWidget>

#include <optional>

class QSplitter;

// Small invisible widgets placed inside a side-by-side QSplitter that set what the splitter's
// own API leaves to code: which of its first two panes gives way first on a resize (the pane
// with the lower holding priority takes the change) and where its first divider sits. Each
// update does its work on the next turn of the event loop, once the splitter is laid out; work
// that finds no splitter, fewer than two panes or a hook already gone does nothing.

// The side-by-side splitter above `widget`, or null.
QSplitter* playDiagramEnclosingSplitter(const QWidget* widget);

// Stretch factors that make the pane of the lower priority take resizes (both when equal).
void applyPlayDiagramHoldingPriorities(QSplitter* splitter,
                                       const PlayDiagramSplitHoldingPriorities& priorities);

class PlayDiagramSplitHook : public QWidget {
    Q_OBJECT
public:
    explicit PlayDiagramSplitHook(QWidget* parent);
    // Schedules the hook's work for the next event-loop turn.
    virtual void updateHook() = 0;

signals:
    // After scheduled work ran (whether or not it changed anything).
    void applied();
};

class PlayDiagramWorkspaceSplitPriorityHook final : public PlayDiagramSplitHook {
    Q_OBJECT
public:
    PlayDiagramWorkspaceSplitPriorityHook(bool reviewLayout, bool equalLayout, QWidget* parent);
    void setLayoutFlags(bool reviewLayout, bool equalLayout);
    void updateHook() override;
    // The priorities set by the last run that found a splitter.
    std::optional<PlayDiagramSplitHoldingPriorities> lastApplied() const { return m_lastApplied; }

private:
    bool m_review;
    bool m_equal;
    std::optional<PlayDiagramSplitHoldingPriorities> m_lastApplied;
};

// Sidebar (first pane) 460, the rest 540.
class PlayDiagramPlaysSidebarSplitPriorityHook final : public PlayDiagramSplitHook {
    Q_OBJECT
public:
    explicit PlayDiagramPlaysSidebarSplitPriorityHook(QWidget* parent);
    void updateHook() override;
};

// Places divider 0 while active: at the diagram target width (the position hook) or at half the
// split's width (the equal hook); again only once the width has changed by 24 or more since, so
// a divider the user dragged stays put. Deactivating forgets the placement.
class PlayDiagramWorkspaceSplitPositionHook : public PlayDiagramSplitHook {
    Q_OBJECT
public:
    PlayDiagramWorkspaceSplitPositionHook(double diagramTargetWidth, double diagramMinWidth,
                                          double diagramMaxWidth, bool isActive, QWidget* parent);
    void setActive(bool isActive);
    bool isActive() const { return m_active; }
    void updateHook() override;
    const PlayDiagramSplitPlacementMemory& memory() const { return m_memory; }
    int placementCount() const { return m_placements; }

protected:
    virtual double positionForWidth(double width) const;

private:
    double m_target;
    double m_min;
    double m_max;
    bool m_active;
    PlayDiagramSplitPlacementMemory m_memory;
    int m_placements = 0;
};

class PlayDiagramWorkspaceEqualSplitPositionHook final
    : public PlayDiagramWorkspaceSplitPositionHook {
    Q_OBJECT
public:
    PlayDiagramWorkspaceEqualSplitPositionHook(bool isActive, QWidget* parent);

protected:
    double positionForWidth(double width) const override { return width * 0.5; }
};
