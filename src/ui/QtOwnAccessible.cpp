#include "ui/QtOwnAccessible.h"

#include <algorithm>

namespace {

// Set while Qt's own factories are asked for an object's accessible.
bool g_askingQt = false;

} // namespace

// The cache deletes what it holds; Qt's interface goes with the one that took its place.
QtOwnAccessible::~QtOwnAccessible()
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_qts));
}

void* QtOwnTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return m_qtsText ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    if (type == QAccessible::EditableTextInterface)
        return m_qtsEditable ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
    return qts()->interface_cast(type);
}

int QtOwnTextAccessible::rangeStart(int offset) const
{
    return std::clamp(offset, 0, characterCount());
}

QAccessibleInterface* qtsOwnAccessible(QObject* object)
{
    if (g_askingQt)
        return nullptr;
    g_askingQt = true;
    QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(object);
    g_askingQt = false;
    return qts;
}
