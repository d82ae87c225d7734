#include "court/CourtSplitHooks.h"

#include <QEvent>
#include <QPointer>
#include <QSplitter>
#include <QTimer>

QSplitter* enclosingSplitter(const QWidget* widget, Qt::Orientation orientation)
{
    for (QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
         parent = parent->parentWidget()) {
        auto* splitter = qobject_cast<QSplitter*>(parent);
        if (splitter && splitter->orientation() == orientation)
            return splitter;
    }
    return nullptr;
}

void applySplitHoldingPriorities(const QWidget* widget, Qt::Orientation orientation)
{
    QSplitter* splitter = enclosingSplitter(widget, orientation);
    if (!splitter || splitter->count() < 2)
        return;
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
}

CourtVideoHorizontalSplitHoldingPriorityHook*
CourtVideoHorizontalSplitHoldingPriorityHook::sideBySide(QWidget* parent)
{
    return new CourtVideoHorizontalSplitHoldingPriorityHook(Qt::Horizontal, parent);
}

CourtVideoHorizontalSplitHoldingPriorityHook*
CourtVideoHorizontalSplitHoldingPriorityHook::stacked(QWidget* parent)
{
    return new CourtVideoHorizontalSplitHoldingPriorityHook(Qt::Vertical, parent);
}

CourtVideoHorizontalSplitHoldingPriorityHook::CourtVideoHorizontalSplitHoldingPriorityHook(
    Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_orientation(orientation)
{
    setObjectName(QStringLiteral("courtSplitHoldingPriorityHook"));
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    scheduleApply();
}

QSplitter*
CourtVideoHorizontalSplitHoldingPriorityHook::enclosingHorizontalSplitView(const QWidget* widget)
{
    return enclosingSplitter(widget, Qt::Vertical);
}

void CourtVideoHorizontalSplitHoldingPriorityHook::scheduleApply()
{
    QPointer<CourtVideoHorizontalSplitHoldingPriorityHook> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            applySplitHoldingPriorities(self, self->m_orientation);
    });
}

bool CourtVideoHorizontalSplitHoldingPriorityHook::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        scheduleApply();
    return QWidget::event(event);
}
