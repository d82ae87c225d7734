#include "ui/QtOwnAccessible.h"

namespace {

// Set while Qt's own factories are asked for an object's accessible.
bool g_askingQt = false;

} // namespace

// The cache deletes what it holds; Qt's interface goes with the one that took its place.
QtOwnAccessible::~QtOwnAccessible()
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_qts));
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
