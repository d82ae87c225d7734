#pragma once

#include "model/JsonCoding.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "support/QtPrinting.h"

#include <QHash>

// Items, marks and lookups for the production tables' tests.
struct TableFixture {
    Category attack{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#FF3B30")};
    Descriptor transition{QUuid::createUuid(), QStringLiteral("Transición"),
                          QStringLiteral("#34C759")};
    Descriptor press{QUuid::createUuid(), QStringLiteral("Presión"), QStringLiteral("#FF9F0A")};
    Media video{QUuid::createUuid(), QStringLiteral("Partido 3.mp4")};
    QHash<QUuid, Mark> marks;

    Mark& addMark(qint64 inMs, qint64 outMs, QList<QUuid> descriptorIds = {}, QString note = {})
    {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = video.id;
        mark.categoryId = attack.id;
        mark.tInMs = inMs;
        mark.tOutMs = outMs;
        mark.descriptorIds = std::move(descriptorIds);
        mark.note = std::move(note);
        return marks[mark.id] = mark;
    }

    static ProductionItem item(ProductionItemKind kind = ProductionItemKind::clip,
                               qint64 position = 0)
    {
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.kind = kind;
        item.position = position;
        return item;
    }

    ProductionItem clipOf(const Mark& mark, qint64 position = 0) const
    {
        ProductionItem clip = item(ProductionItemKind::clip, position);
        clip.markId = mark.id;
        return clip;
    }

    MarkLookup lookup() const
    {
        const QHash<QUuid, Mark> copy = marks;
        return [copy](const QUuid& id) -> std::optional<Mark> {
            const auto found = copy.constFind(id);
            return found == copy.constEnd() ? std::nullopt : std::optional<Mark>(*found);
        };
    }

    ProductionItemsTableLookups lookups() const
    {
        ProductionItemsTableLookups result;
        result.markLookup = lookup();
        result.categories = {attack};
        result.descriptors = {transition, press};
        result.mediaItems = {video};
        result.noCategoryText = QStringLiteral("Sin categoría");
        result.rebuildIndexes();
        return result;
    }
};
