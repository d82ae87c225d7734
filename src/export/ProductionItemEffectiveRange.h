#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <optional>

// The plain effective in and out points of an item, without the video's length: what the clips
// table shows and sorts by. Pure; any thread.

// With a mark: an in override of at least 1, else the mark's in point (at least 0). Without a
// mark: the in override (at least 0), else 0.
qint64 productionItemEffectiveStartMs(const ProductionItem& item, const std::optional<Mark>& mark);

// Never less than the start + 500: the out override, else the mark's out point; without either,
// the start + 30000.
qint64 productionItemEffectiveEndMs(const ProductionItem& item, const std::optional<Mark>& mark);
