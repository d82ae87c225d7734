#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QList>
#include <QString>

#include <optional>

class PersistenceManager;

// The names the application shows for a production item.

// The one shared name of an item: its title override, else its category name override (both
// trimmed, when not blank), else its mark's category name, else its outside file's name without
// extension, else the caller's fallback.
QString productionItemDisplayTitle(const ProductionItem& item, const std::optional<Mark>& mark,
                                   const QList<Category>& categories, const QString& fallback);

// The items table's name of a slide by its kind ("—" for a clip); `diagramTitle` is what
// diagramItemTableTitle gave.
QString productionItemTableTitle(const ProductionItem& item,
                                 const std::optional<QString>& diagramTitle);

// The name of the play a diagram item shows, read through the store and kept in its playbook
// cache (emptied whenever a playbook is saved or deleted). None when it is no diagram, an id is
// missing or the play is not found; a play not found is looked for again next time. Main thread.
std::optional<QString> diagramItemTableTitle(const ProductionItem& item, PersistenceManager& store);
