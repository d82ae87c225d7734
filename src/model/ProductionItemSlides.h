#pragma once

#include "model/ProductionItem.h"

// The card a title-card item is drawn with: its own, else one titled by the item's title
// override, its category name or "Portada" (a present but empty text counts), with the crest and
// nothing else set.
ProductionTitleCardConfig resolvedTitleCardConfig(const ProductionItem& item);
