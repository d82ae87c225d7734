#pragma once

#include "model/DetailedEditConfig.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The orderings of production lists and items: pure predicates (does a come before b?) that the
// tables' header sorts and the production screen's organise menus sort with, always stably.

// The mark of an item by its id, as the store holds it.
using MarkLookup = std::function<std::optional<Mark>(const QUuid&)>;

// 0-5 for the palette's colours (compared without regard to case, untrimmed), 6 for any other
// text, 7 for none or blank.
int rowColorSortRank(const std::optional<QString>& hex);

// Names as a person reads them ("Ataque 2" before "Ataque 10"), without regard to case; texts
// that differ only in case still have one fixed order.
int localizedStandardOrder(const QString& a, const QString& b);

bool listOrderByRowColor(const ProductionList& a, const ProductionList& b);
bool listOrderByName(const ProductionList& a, const ProductionList& b, bool ascending);
bool listOrderByClipCount(const ProductionList& a, const ProductionList& b, bool ascending);

bool itemOrderByPosition(const ProductionItem& a, const ProductionItem& b);
bool itemOrderByPositionThenId(const ProductionItem& a, const ProductionItem& b);
// The item's own description; an absent one counts as empty.
bool itemOrderByNote(const ProductionItem& a, const ProductionItem& b, bool ascending);
bool itemOrderByEffectiveStart(const ProductionItem& a, const ProductionItem& b, bool ascending,
                               const MarkLookup& markLookup);
bool itemOrderByEffectiveEnd(const ProductionItem& a, const ProductionItem& b, bool ascending,
                             const MarkLookup& markLookup);
bool freezeFrameOrderByOutputTime(const DetailedFreezeFrame& a, const DetailedFreezeFrame& b);

// Stable sorts by a key computed once per element: the indexes of `count` elements in their new
// order. Equal keys keep their order.
QList<qsizetype> stableOrderByText(const QStringList& keys, bool ascending);
QList<qsizetype> stableOrderByNumber(const QList<qint64>& keys, bool ascending);

// The organise menus. The sort label of an item is "Portada", "Imagen" or "Diagrama" for a
// slide and the display title for a clip; `label` gives it.
QList<QUuid> listIdsOrganizedByRowColor(const QList<ProductionList>& lists);
QList<QUuid> listIdsOrganizedByName(const QList<ProductionList>& lists, bool ascending);
QList<QUuid> itemIdsOrganizedByRowColor(const QList<ProductionItem>& items,
                                        const std::function<QString(const ProductionItem&)>& label);
QList<QUuid> itemIdsOrganizedByName(const QList<ProductionItem>& items,
                                    const std::function<QString(const ProductionItem&)>& label,
                                    bool ascending);
