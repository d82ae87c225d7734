#pragma once

#include "RealAppStateFixture.h"

#include <QDir>

#include <algorithm>

// A production of a saved analysis, opened in the store over the real on-disk store, with
// helpers that read the production file the save queue wrote.
class ProductionListsTest : public RealAppStateTest {
protected:
    // An analysis of `markCount` marks of "<videoName>" and its production, open; its seeded
    // list "C · Ataque" holds a clip of each mark.
    AppState& openProduction(const QString& videoName = QStringLiteral("Partido.mp4"),
                             int markCount = 4)
    {
        media = makeMedia(videoName, QDir(root).filePath("videos"));
        analysis = saveAnalysisOf(media, markCount);
        AppState& s = state ? *state : makeState();
        s.ensureAnalysisInStore(media.id); // as opening an analysis's production does
        s.createProductionFromAnalysis(media.id);
        return s;
    }

    // The production file of the open production after every queued write reached the disk.
    ProductionSnapshot savedProduction()
    {
        state->drainPendingSaves();
        settle();
        const auto production = productionAt(state->activeProductionFileURL()->toLocalFile());
        EXPECT_TRUE(production.has_value());
        return production.value_or(ProductionSnapshot{});
    }

    static const ProductionList* listNamed(const QList<ProductionList>& lists, const QString& name)
    {
        const auto found = std::find_if(lists.cbegin(), lists.cend(),
                                        [&](const ProductionList& l) { return l.name == name; });
        return found == lists.cend() ? nullptr : &*found;
    }

    static QList<QUuid> idsOf(const QList<ProductionItem>& items)
    {
        QList<QUuid> ids;
        for (const ProductionItem& item : items)
            ids.append(item.id);
        return ids;
    }

    static QList<QUuid> idsOf(const QList<ProductionList>& lists)
    {
        QList<QUuid> ids;
        for (const ProductionList& list : lists)
            ids.append(list.id);
        return ids;
    }

    static QList<qint64> positionsOf(const QList<ProductionItem>& items)
    {
        QList<qint64> positions;
        for (const ProductionItem& item : items)
            positions.append(item.position);
        return positions;
    }

    // The items of a list of the store, in shown order.
    QList<ProductionItem> itemsOf(const QUuid& listId) const
    {
        for (const ProductionList& list : state->productionLists()) {
            if (list.id == listId) {
                QList<ProductionItem> items = list.items;
                sortProductionItemsByPosition(items);
                return items;
            }
        }
        return {};
    }

    const ProductionList& firstList() const { return state->productionLists().first(); }

    // The analysis file of a media, as written.
    std::optional<AnalysisSnapshot> analysisFileOf(const QUuid& mediaId)
    {
        settle();
        for (const QString& name : namesIn(analysisFolder())) {
            if (!name.endsWith(".ay"))
                continue;
            if (auto read = analysisIn(analysisPath(name)); read && read->media.id == mediaId)
                return read;
        }
        return std::nullopt;
    }

    Media media;
    AnalysisSnapshot analysis;
};
