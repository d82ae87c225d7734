#pragma once

#include "production/ProductionScreenLogic.h"
#include "production/addclips/ManualAddClipsDebounce.h"
#include "production/addclips/ProductionAddClipsSession.h"
#include "state/RealAppStateFixture.h"

// A production over the real store in a temporary folder: one analysed video with two
// categories, two descriptors and six marks 4 s apart, and a list "Defensa" that already holds
// the last mark.
//   mark 0 Rebote  1 s  Zona            mark 3 Tiro  13 s  -
//   mark 1 Tiro    5 s  Pérdida         mark 4 Rebote 17 s -  note "contraataque"
//   mark 2 Rebote  9 s  Zona, Pérdida   mark 5 Tiro  21 s  Zona (already in the list)
class AddClipsStoreTest : public RealAppStateTest {
protected:
    void SetUp() override
    {
        RealAppStateTest::SetUp();
        media = makeMedia(QStringLiteral("Partido 7.mp4"), QDir(root).filePath("videos"));
        const Category rebote{QUuid::createUuid(), QStringLiteral("Rebote"),
                              QStringLiteral("#FF0000")};
        const Category tiro{QUuid::createUuid(), QStringLiteral("Tiro"), QStringLiteral("#0000FF")};
        const Descriptor zona{QUuid::createUuid(), QStringLiteral("Zona"), {}};
        const Descriptor perdida{QUuid::createUuid(), QStringLiteral("Pérdida"), {}};
        analysis.id = media.id;
        analysis.media = media;
        analysis.categories = {rebote, tiro};
        analysis.descriptors = {zona, perdida};
        const struct {
            const Category& category;
            QList<QUuid> descriptors;
            const char* note;
        } rows[] = {{rebote, {zona.id}, ""},
                    {tiro, {perdida.id}, ""},
                    {rebote, {zona.id, perdida.id}, ""},
                    {tiro, {}, ""},
                    {rebote, {}, "contraataque"},
                    {tiro, {zona.id}, ""}};
        int i = 0;
        for (const auto& row : rows) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.tInMs = 1000 + 4000 * i++;
            mark.tOutMs = mark.tInMs + 3000;
            mark.categoryId = row.category.id;
            mark.descriptorIds = row.descriptors;
            mark.note = QString::fromUtf8(row.note);
            analysis.marks.append(mark);
        }
        store->saveAnalysis(analysis, std::nullopt);
        AppState& s = makeState();
        s.ensureAnalysisInStore(media.id);
        s.createProductionFromAnalysis(media.id);
        listId =
            *s.listEditor().createManualList(QStringLiteral("Defensa"), {analysis.marks[5].id});
        settle();
    }

    // What the production screen hands the flow for the list, from the store.
    ProductionAddClipsRequest requestFromStore() const
    {
        ProductionAddClipsRequest request;
        request.listName = QStringLiteral("Defensa");
        request.marks = state->marks();
        request.categories = state->categories();
        request.descriptors = state->descriptors();
        request.mediaItems = state->mediaItems();
        for (const ProductionItem& item : listItems()) {
            if (item.markId)
                request.alreadyInListMarkIds.insert(*item.markId);
        }
        return request;
    }

    QList<ProductionItem> listItems() const
    {
        for (const ProductionList& list : state->productionLists()) {
            if (list.id == listId)
                return itemsInListOrder(list.items);
        }
        return {};
    }

    // The marks of the list's clips, by mark number (0 ... 5), in list order.
    QList<int> listMarkNumbers() const
    {
        QList<int> numbers;
        for (const ProductionItem& item : listItems())
            numbers.append(markNumber(item.markId.value_or(QUuid())));
        return numbers;
    }

    int markNumber(const QUuid& id) const
    {
        for (int i = 0; i < analysis.marks.size(); ++i) {
            if (analysis.marks[i].id == id)
                return i;
        }
        return -1;
    }

    QList<int> markNumbers(const QList<QUuid>& ids) const
    {
        QList<int> numbers;
        for (const QUuid& id : ids)
            numbers.append(markNumber(id));
        return numbers;
    }

    Media media;
    AnalysisSnapshot analysis;
    QUuid listId;
};
