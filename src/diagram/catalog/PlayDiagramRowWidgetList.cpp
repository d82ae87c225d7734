#include "diagram/catalog/PlayDiagramRowWidgetList.h"

#include "ui/CellWidgetKeys.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface* rowWidgetListAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("PlayDiagramRowWidgetList") || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::List);
}

} // namespace

PlayDiagramRowWidgetList::PlayDiagramRowWidgetList(QWidget* parent) : QListWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(rowWidgetListAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    handCellArrowKeysToView(*this);
}
