#pragma once

// What a screen reader finds under a widget: the accessibility tree walked from it.

#include <QAccessible>
#include <QStringList>
#include <QWidget>

#include <functional>

// The names of the buttons reachable in the accessibility tree under `root`, in tree order.
inline QStringList accessibleButtonNames(QWidget* root)
{
    QStringList names;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* node,
                                                                     int depth) {
        if (!node || depth > 40)
            return;
        if (node->role() == QAccessible::Button && !node->state().invisible)
            names.append(node->text(QAccessible::Name));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(root), 0);
    return names;
}
