#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QList>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

// The production screen's rules that need no widget: orders, labels, texts and the steps of
// its selection. Main thread or any; nothing here reads the store.

// A list's items in list order (position, then the ids' upper-case text).
QList<ProductionItem> itemsInListOrder(QList<ProductionItem> items);
// The list an export takes: with two or more action ids that are items of `list`, a list of
// those items in list order, under `list`'s id and colours, named "<name> (N marcadas)";
// otherwise `list` itself.
ProductionList productionExportList(const ProductionList& list, const QSet<QUuid>& actionItemIds);
// The first item with the id, or none.
std::optional<ProductionItem> itemWithId(const QList<ProductionItem>& items, const QUuid& id);
std::optional<Mark> markWithId(const QList<Mark>& marks, const std::optional<QUuid>& id);

// Width of the lists column for a body `bodyWidth` wide: 25 %, within 250...300.
int listsColumnWidth(double bodyWidth);

// The header's title: the production video's name without extension, else the trimmed custom
// name, else none.
std::optional<QString> productionHeaderTitle(const std::optional<QUuid>& productionMediaId,
                                             const QList<Media>& mediaItems,
                                             const std::optional<QString>& customName);
// The court button's help key: with court shots, without marks, or marks without coordinates.
QString productionCourtButtonHelpKey(const QList<Mark>& productionMarks);
QList<Mark> productionCourtShotMarks(const QList<Mark>& productionMarks);

// The organise label of an item: the display title of a clip (fallback "production.sin.categoria"
// text), "Portada", "Imagen" or "Diagrama" for the slides.
QString productionItemCategoryLabel(const ProductionItem& item, const std::optional<Mark>& mark,
                                    const QList<Category>& categories);

// The selection steps over the clip list C (in list order) from the current clip.
enum class ProductionSelectionStep { down, up, previous, next };
std::optional<QUuid> selectionStepTarget(const QList<ProductionItem>& orderedItems,
                                         const std::optional<QUuid>& currentId,
                                         ProductionSelectionStep step);

// The clip selected after deleting `deletedIds` from the ordered items: the clip now at the
// lowest deleted index (clamped to the last remaining), none when nothing remains.
std::optional<QUuid> selectionAfterDeletion(const QList<ProductionItem>& orderedItems,
                                            const QList<QUuid>& deletedIds);

// The delete-clips message for n ids; `singleLabel` is the label of the one clip when found.
QString productionDeleteClipsMessageText(int count, const std::optional<QString>& singleLabel);
// The one-clip label: display title (fallback "—"), then " - " and the mark's descriptor names.
QString productionItemDeletionLabel(const ProductionItem& item, const std::optional<Mark>& mark,
                                    const QList<Category>& categories,
                                    const QList<Descriptor>& descriptors);
QString productionDeleteListTitleText(const std::optional<ProductionList>& list);
QString productionDeleteListMessageText(const std::optional<ProductionList>& list);

// The clip name sheet's starting texts: the display title (fallback empty) and the item's own
// note, else its mark's, else empty.
std::pair<QString, QString> productionItemEditTexts(const ProductionItem& item,
                                                    const std::optional<Mark>& mark,
                                                    const QList<Category>& categories);
// Text handed back by a sheet: trimmed; empty gives none.
std::optional<QString> trimmedOrNone(const QString& text);

// Slide durations: an item's in seconds (3 when missing, else clamped to 1...30), and pending
// seconds in whole milliseconds (truncated, clamped to 1000...30000).
double slideDurationSeconds(const std::optional<qint64>& durationMs);
qint64 slideDurationMs(double seconds);
