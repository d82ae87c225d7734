#include "diagram/workspace/PlayDiagramWorkspaceSplitHooks.h"

#include "court/CourtSplitHooks.h"

#include <QPointer>
#include <QSplitter>
#include <QTimer>

#include <algorithm>
#include <cmath>

QSplitter* playDiagramEnclosingSplitter(const QWidget* widget)
{
    return enclosingSplitter(widget, Qt::Horizontal);
}

void applyPlayDiagramHoldingPriorities(QSplitter* splitter,
                                       const PlayDiagramSplitHoldingPriorities& priorities)
{
    if (!splitter || splitter->count() < 2)
        return;
    const bool equal = priorities.first == priorities.second;
    splitter->setStretchFactor(0, equal || priorities.first < priorities.second ? 1 : 0);
    splitter->setStretchFactor(1, equal || priorities.second < priorities.first ? 1 : 0);
}

PlayDiagramSplitHook::PlayDiagramSplitHook(QWidget* parent) : QWidget(parent)
{
    setFixedSize(1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

// --- Priorities -------------------------------------------------------------------------------

PlayDiagramWorkspaceSplitPriorityHook::PlayDiagramWorkspaceSplitPriorityHook(bool reviewLayout,
                                                                             bool equalLayout,
                                                                             QWidget* parent)
    : PlayDiagramSplitHook(parent), m_review(reviewLayout), m_equal(equalLayout)
{
    setObjectName(QStringLiteral("workspaceSplitPriorityHook"));
}

void PlayDiagramWorkspaceSplitPriorityHook::setLayoutFlags(bool reviewLayout, bool equalLayout)
{
    m_review = reviewLayout;
    m_equal = equalLayout;
}

void PlayDiagramWorkspaceSplitPriorityHook::updateHook()
{
    const auto priorities = playDiagramWorkspaceHoldingPriorities(m_review, m_equal);
    QPointer<PlayDiagramWorkspaceSplitPriorityHook> self(this);
    QTimer::singleShot(0, this, [self, priorities] {
        if (!self)
            return;
        QSplitter* splitter = playDiagramEnclosingSplitter(self);
        if (splitter && splitter->count() >= 2) {
            applyPlayDiagramHoldingPriorities(splitter, priorities);
            self->m_lastApplied = priorities;
        }
        emit self->applied();
    });
}

PlayDiagramPlaysSidebarSplitPriorityHook::PlayDiagramPlaysSidebarSplitPriorityHook(QWidget* parent)
    : PlayDiagramSplitHook(parent)
{
    setObjectName(QStringLiteral("playsSidebarSplitPriorityHook"));
}

void PlayDiagramPlaysSidebarSplitPriorityHook::updateHook()
{
    QPointer<PlayDiagramPlaysSidebarSplitPriorityHook> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        applyPlayDiagramHoldingPriorities(playDiagramEnclosingSplitter(self),
                                          playDiagramPlaysSidebarHoldingPriorities());
        emit self->applied();
    });
}

// --- Positions --------------------------------------------------------------------------------

PlayDiagramWorkspaceSplitPositionHook::PlayDiagramWorkspaceSplitPositionHook(
    double diagramTargetWidth, double diagramMinWidth, double diagramMaxWidth, bool isActive,
    QWidget* parent)
    : PlayDiagramSplitHook(parent), m_target(diagramTargetWidth), m_min(diagramMinWidth),
      m_max(diagramMaxWidth), m_active(isActive)
{
    setObjectName(QStringLiteral("workspaceSplitPositionHook"));
}

void PlayDiagramWorkspaceSplitPositionHook::setActive(bool isActive)
{
    m_active = isActive;
}

double PlayDiagramWorkspaceSplitPositionHook::positionForWidth(double width) const
{
    return playDiagramSplitTargetPosition(width, m_target, m_min, m_max);
}

void PlayDiagramWorkspaceSplitPositionHook::updateHook()
{
    if (!m_active) {
        m_memory.lastAppliedActive = false;
        return;
    }
    QPointer<PlayDiagramWorkspaceSplitPositionHook> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        QSplitter* splitter = playDiagramEnclosingSplitter(self);
        if (splitter && splitter->count() >= 2) {
            const double width = splitter->width();
            const auto position = playDiagramSplitPlacement(
                self->m_memory, width, [&](double w) { return self->positionForWidth(w); });
            if (position) {
                // Sizes exclude the handle; the first pane's size is the divider's position.
                const int total = splitter->width() - splitter->handleWidth();
                const int first = std::clamp(int(std::lround(*position)), 0, std::max(0, total));
                QList<int> sizes = splitter->sizes();
                sizes[0] = first;
                sizes[1] = std::max(0, total - first);
                for (qsizetype i = 2; i < sizes.size(); ++i)
                    sizes[i] = 0;
                splitter->setSizes(sizes);
                ++self->m_placements;
            }
        }
        emit self->applied();
    });
}

PlayDiagramWorkspaceEqualSplitPositionHook::PlayDiagramWorkspaceEqualSplitPositionHook(
    bool isActive, QWidget* parent)
    : PlayDiagramWorkspaceSplitPositionHook(0, 0, 0, isActive, parent)
{
    setObjectName(QStringLiteral("workspaceEqualSplitPositionHook"));
}
