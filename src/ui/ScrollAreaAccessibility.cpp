#include "ui/ScrollAreaAccessibility.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace {

class ScrollAreaAccessible : public QAccessibleWidget {
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea* area)
        : QAccessibleWidget(area, QAccessible::Client)
    {
    }

    bool isValid() const override { return QAccessibleWidget::isValid() && area()->viewport(); }

    int childCount() const override { return int(shownParts().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QWidgetList parts = shownParts();
        if (index < 0 || index >= parts.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(parts.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(shownParts().indexOf(static_cast<QWidget*>(child->object())));
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!isValid() || !area()->isVisible())
            return nullptr;
        for (QWidget* part : shownParts()) {
            if (QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(part);
        }
        return nullptr;
    }

private:
    QAbstractScrollArea* area() const { return static_cast<QAbstractScrollArea*>(widget()); }

    QWidgetList shownParts() const
    {
        QWidgetList parts;
        if (!QAccessibleWidget::isValid())
            return parts;
        if (QWidget* viewport = area()->viewport())
            parts.append(viewport);
        // A bar is read through the container that holds it with its added widgets.
        for (const QScrollBar* bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()}) {
            if (bar && bar->isVisible() && bar->parentWidget())
                parts.append(bar->parentWidget());
        }
        if (QWidget* corner = area()->cornerWidget(); corner && corner->isVisible())
            parts.append(corner);
        return parts;
    }
};

// Only the classes Qt answers with its generic scroll area: item views, text edits and the
// others with an interface of their own are found by their own class names first.
QAccessibleInterface* scrollAreaAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("QAbstractScrollArea") &&
        className != QLatin1String("QScrollArea"))
        return nullptr;
    auto* area = qobject_cast<QAbstractScrollArea*>(object);
    return area ? new ScrollAreaAccessible(area) : nullptr;
}

} // namespace

void installScrollAreaAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(scrollAreaAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
