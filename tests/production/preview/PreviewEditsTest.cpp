// The preview's sheets: what the name sheet writes, bulk names, deletions, detailed-edit
// commits, the export list and the effective edit the preview plays.

#include "PreviewTestSupport.h"

#include "export/DetailedEditExportPlan.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

class PreviewEdits : public PreviewTest {
protected:
    QList<QUuid> idsAt(std::initializer_list<int> indexes) const
    {
        QList<QUuid> ids;
        for (int i : indexes)
            ids.append(list.items[i].id);
        return ids;
    }
};

TEST_F(PreviewEdits, TheSheetWritesOnlyWhatTheUserChanged)
{
    openPreview();
    preview->openEditItemCategory();
    ASSERT_TRUE(preview->showingEditItemCategory());
    EXPECT_EQ(preview->editCategoryName(), "Ataque"); // derived from the mark's category
    struct Row {
        QString name;
        QString note;
        int calls;
        std::optional<QString> sentName;
        std::optional<QString> sentNote;
    };
    const QString seedName = preview->editCategoryName();
    const QString seedNote = preview->editNote();
    const Row rows[] = {
        {seedName, seedNote, 0, {}, {}},                             // untouched: nothing written
        {seedName + "  ", "\n" + seedNote, 0, {}, {}},               // spaces are no change
        {seedName, "Buen bloqueo", 1, std::nullopt, "Buen bloqueo"}, // the name keeps its value
        {"  Contraataque \n", seedNote, 1, "Contraataque", std::nullopt},
        {" \n ", seedNote, 1, std::nullopt, std::nullopt}, // a blank name is absent
    };
    for (const Row& row : rows) {
        calls.nameNotes.clear();
        preview->openEditItemCategory();
        preview->confirmItemEdit(row.name, row.note);
        ASSERT_EQ(calls.nameNotes.size(), row.calls) << row.name.toStdString();
        if (row.calls) {
            EXPECT_EQ(calls.nameNotes.first().name, row.sentName);
            EXPECT_EQ(calls.nameNotes.first().note, row.sentNote);
        }
        EXPECT_FALSE(preview->showingEditItemCategory());
    }
}

TEST_F(PreviewEdits, SteppingSavesOnlyChangesAndReseedsFromTheStore)
{
    openPreview();
    state->listEditor().updateProductionItemCategoryName(
        list.id, list.items[1].id, QStringLiteral("Bloqueo"), QStringLiteral("Nota guardada"));
    preview->openEditItemCategory();
    const int nonce = preview->tableFocusNonce();
    preview->navigateItemEdit(+1, preview->editCategoryName(), preview->editNote());
    EXPECT_TRUE(calls.nameNotes.isEmpty()); // the first clip was not touched
    EXPECT_EQ(preview->selectedItemIds(), QSet<QUuid>{list.items[1].id});
    EXPECT_EQ(preview->editCategoryName(), "Bloqueo");
    EXPECT_EQ(preview->editNote(), "Nota guardada");
    preview->navigateItemEdit(+1, QStringLiteral("Bloqueo alto"), preview->editNote());
    ASSERT_EQ(calls.nameNotes.size(), 1);
    EXPECT_EQ(calls.nameNotes.first().itemId, list.items[1].id);
    EXPECT_EQ(calls.nameNotes.first().note, "Nota guardada");
    // Previous on the first clip does nothing and saves nothing.
    preview->setSelectedItemIds({list.items[0].id});
    preview->navigateItemEdit(-1, QStringLiteral("Otro"), {});
    EXPECT_EQ(calls.nameNotes.size(), 1);
    preview->cancelItemEdit();
    EXPECT_EQ(preview->tableFocusNonce(), nonce + 1);
}

TEST_F(PreviewEdits, BulkEditSetsTheNameOfEveryClipInOneChange)
{
    openPreview();
    const QList<QUuid> ids = idsAt({0, 1, 2});
    preview->openBulkEditItemCategory(ids);
    ASSERT_TRUE(preview->isBulkEdit());
    preview->confirmItemEdit(QStringLiteral("Defensa"), QStringLiteral("nota del primero"));
    ASSERT_EQ(calls.bulkNames.size(), 1);
    EXPECT_EQ(calls.bulkNames.first().first, ids);
    EXPECT_EQ(calls.bulkNames.first().second, "Defensa");
    EXPECT_TRUE(calls.nameNotes.isEmpty()); // no note reaches any clip
    // An untouched name writes nothing.
    preview->openBulkEditItemCategory(ids);
    preview->confirmItemEdit(preview->editCategoryName(), {});
    EXPECT_EQ(calls.bulkNames.size(), 1);
}

TEST_F(PreviewEdits, BulkEditThroughTheStoreKeepsEachNote)
{
    extraCallbacks.append([this](DazudadurePreviewCallbacks& c) {
        c.onSetDisplayCategoryNameForItems = [this](const QUuid& listId, const QList<QUuid>& ids,
                                                    const std::optional<QString>& name) {
            state->setDisplayCategoryNameForItems(listId, ids, name);
        };
    });
    state->listEditor().updateProductionItemCategoryName(list.id, list.items[1].id, std::nullopt,
                                                         QStringLiteral("Solo mía"));
    openPreview();
    const qint64 revision = state->productionListsRevision();
    preview->openBulkEditItemCategory(idsAt({0, 1}));
    preview->confirmItemEdit(QStringLiteral("Defensa"), {});
    EXPECT_EQ(state->productionListsRevision(), revision + 1); // stored once
    const QList<ProductionItem> items = preview->previewItems();
    EXPECT_EQ(items[0].displayCategoryName, "Defensa");
    EXPECT_EQ(items[1].displayCategoryName, "Defensa");
    EXPECT_EQ(items[1].clipDescription, "Solo mía");
    EXPECT_FALSE(items[0].clipDescription);
}

TEST_F(PreviewEdits, DeletingSeveralClipsIsOneChangeAndMovesTheSelection)
{
    openPreview();
    preview->setCheckedItemIds({list.items[2].id, list.items[3].id});
    preview->requestDeleteItems(idsAt({2, 3}));
    EXPECT_EQ(preview->deleteConfirmationMessage(),
              localizedAppFormat(QStringLiteral("production.se.eliminara.n.clips.lista.fmt"), {2}));
    preview->confirmDeleteItems();
    ASSERT_EQ(calls.deletions.size(), 1);
    EXPECT_EQ(calls.deletions.first(), idsAt({2, 3}));
    EXPECT_EQ(preview->selectedItemIds(), QSet<QUuid>{list.items[1].id}); // the new last clip
    EXPECT_TRUE(preview->checkedItemIds().isEmpty());
    // Deleting every clip leaves nothing selected.
    preview->requestDeleteItems(idsAt({0, 1, 2, 3}));
    preview->confirmDeleteItems();
    EXPECT_TRUE(preview->selectedItemIds().isEmpty());
}

TEST_F(PreviewEdits, OneUndoBringsEveryDeletedClipBack)
{
    extraCallbacks.append([this](DazudadurePreviewCallbacks& c) {
        c.onDeleteItems = [this](const QUuid& listId, const QList<QUuid>& ids) {
            state->listEditor().deleteProductionItems(listId, ids);
        };
    });
    openPreview();
    preview->requestDeleteItems(idsAt({1, 2}));
    preview->confirmDeleteItems();
    EXPECT_EQ(preview->previewItems().size(), 2);
    EXPECT_TRUE(state->listEditor().undoLastProductionAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->previewItems().size(), 4);
}

TEST_F(PreviewEdits, DeleteMessageOfAClipNoLongerInTheList)
{
    openPreview();
    preview->requestDeleteItems({QUuid::createUuid()});
    EXPECT_EQ(preview->deleteConfirmationMessage(),
              localizedAppString(QStringLiteral("production.se.eliminara.clip.lista")));
    preview->cancelDeleteItems();
    EXPECT_TRUE(preview->itemIdsToDelete().isEmpty());
}

TEST_F(PreviewEdits, AnEmptiedDetailedEditAlsoRemovesTheOlderFile)
{
    openPreview();
    const QUuid id = list.items[0].id;
    preview->commitDetailedEdit(DetailedEditConfig{}, id);
    ASSERT_EQ(calls.detailedEdits.size(), 1);
    EXPECT_FALSE(calls.detailedEdits.first().second);
    EXPECT_EQ(calls.legacyRemovals, QList<QUuid>{id});
    DetailedEditConfig slow;
    slow.slowMotion = SlowMotionConfig{500, 1500, SlowMotionFactor::half, 0, false, false, false};
    preview->commitDetailedEdit(slow, id);
    EXPECT_EQ(calls.legacyRemovals.size(), 1); // a real edit leaves the file to the store
    EXPECT_TRUE(preview->currentItems().first().detailedEdit);
    preview->clearDetailedEdit(id);
    EXPECT_EQ(calls.legacyRemovals.size(), 2);
    EXPECT_FALSE(preview->currentItems().first().detailedEdit);
}

TEST_F(PreviewEdits, TheEffectiveEditKeepsItsFlagAndReadsTheOlderFileOnlyWithoutAnEdit)
{
    int legacyReads = 0;
    const LegacyDetailedEditLoader legacy = [&legacyReads](const QUuid&) {
        ++legacyReads;
        DetailedEditConfig old;
        old.slowMotion = SlowMotionConfig{0, 1000, SlowMotionFactor::half, 0, false, false, false};
        return std::optional<DetailedEditConfig>(old);
    };
    ProductionItem item;
    item.id = QUuid::createUuid();
    DetailedEditConfig replay;
    replay.slowMotion = SlowMotionConfig{0, 1000, SlowMotionFactor::half, 0, true, false, false};
    item.detailedEdit = replay;
    const auto effective = effectiveDetailedEdit(item, legacy);
    ASSERT_TRUE(effective);
    EXPECT_FALSE(effective->slowMotion->showReplayBadge); // the user switched it off
    item.detailedEdit = DetailedEditConfig{};
    EXPECT_FALSE(effectiveDetailedEdit(item, legacy));
    EXPECT_EQ(legacyReads, 0);
    item.detailedEdit.reset();
    EXPECT_TRUE(effectiveDetailedEdit(item, legacy));
    EXPECT_EQ(legacyReads, 1);
}

TEST_F(PreviewEdits, TheDetailedEditorWorksOnTheTrimmedRangeAndHandsThePlayerBack)
{
    inputs.initialItemId = list.items[1].id;
    openPreview();
    preview->handleTrimStartChanged(1200.4);
    preview->openDetailedEdit();
    ASSERT_TRUE(preview->detailedEditContext());
    EXPECT_EQ(preview->detailedEditContext()->clipIn, 1200);
    EXPECT_EQ(preview->detailedEditContext()->clipOut, 4000);
    EXPECT_FALSE(players.made.first()->hasCurrentItem());
    const int nonce = preview->tableFocusNonce();
    preview->detailedEditDismissed();
    EXPECT_EQ(players.made.size(), 2); // a new player, paused at the in point
    EXPECT_DOUBLE_EQ(player().seeks.last().seconds, 1.2);
    EXPECT_DOUBLE_EQ(player().rate(), 0);
    EXPECT_EQ(preview->tableFocusNonce(), nonce + 1);
}

TEST_F(PreviewEdits, ExportListsAreNamedAfterTheSelection)
{
    openPreview();
    auto one = preview->exportListForSelection();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->name, list.name + " — " + preview->clipLabel(list.items[0]));
    EXPECT_EQ(one->id, list.id);
    preview->setSelectedItemIds({list.items[0].id, list.items[2].id});
    const auto two = preview->exportListForSelection();
    ASSERT_TRUE(two);
    EXPECT_EQ(two->name, list.name + " — 2 clips seleccionados");
    EXPECT_EQ(two->items.size(), 2);
    preview->setSelectedItemIds({});
    EXPECT_FALSE(preview->exportListForSelection());
}

TEST_F(PreviewEdits, EntryActionsRunOnce)
{
    inputs.initialClipAction = DazudadurePreviewClipAction::openClipEditor;
    openPreview();
    EXPECT_TRUE(preview->showingEditItemCategory());
    preview->cancelItemEdit();
    preview->disappear();
    preview->appear();
    EXPECT_FALSE(preview->showingEditItemCategory());
}

TEST_F(PreviewEdits, AFrameDrawnAtThePlayheadBecomesAFreezeFrameOfTheClip)
{
    // Clip 1 runs 1 ... 4 s; the frame at 2.5 s lands 1.5 s into the main pass, after the
    // replay when one comes first.
    DetailedEditConfig replayFirst;
    replayFirst.slowMotion =
        SlowMotionConfig{2600, 2900, SlowMotionFactor::half, 0, true, false, false};
    struct Row {
        const char* name;
        std::optional<DetailedEditConfig> stored;
        qint64 eventMs;
        qint64 expectedOutputMs;
    };
    const Row rows[] = {
        {"no edit", std::nullopt, 2500, 1500},
        {"a time before the clip counts as its in point", std::nullopt, 200, 0},
        {"replay before", replayFirst, 2500, 4500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        calls.detailedEdits.clear();
        if (row.stored)
            giveDetailedEdit(1, *row.stored);
        inputs.initialItemId = list.items[1].id;
        openPreview();
        player().time = 2.5;
        ASSERT_TRUE(preview->canOpenFreezeFrameEditor());
        preview->openFreezeFrameEditor();
        ASSERT_TRUE(preview->freezeFrameEditorRequest());
        EXPECT_TRUE(preview->isModalPresented()) << "the preview's keys wait for the editor";
        EXPECT_FALSE(preview->canOpenFreezeFrameEditor());
        EXPECT_DOUBLE_EQ(preview->freezeFrameEditorRequest()->timeSeconds, 2.5);
        EXPECT_EQ(preview->freezeFrameEditorRequest()->markId, *list.items[1].markId);
        FreezeFrameEvent event;
        event.id = QUuid::createUuid();
        event.markId = *list.items[1].markId;
        event.timestampMs = row.eventMs;
        event.durationMs = 2000;
        event.canvasSize = {640, 360};
        event.objects.append(FreezeFrameObject{});
        event.objects.last().position = {320, 180};
        preview->saveFreezeFrameFromEditor(event);
        EXPECT_FALSE(preview->freezeFrameEditorRequest());
        ASSERT_EQ(calls.detailedEdits.size(), 1);
        const auto& saved = calls.detailedEdits.first().second;
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->slowMotion, row.stored ? row.stored->slowMotion : std::nullopt);
        ASSERT_EQ(saved->freezeFrames.size(), 1);
        EXPECT_EQ(saved->freezeFrames[0].id, event.id);
        EXPECT_EQ(saved->freezeFrames[0].outputTimeMs, row.expectedOutputMs);
        EXPECT_EQ(saved->freezeFrames[0].durationMs, 2000);
        EXPECT_DOUBLE_EQ(saved->freezeFrames[0].objects[0].position.x, 0.5); // unit coordinates
        EXPECT_TRUE(preview->currentItem()->detailedEdit);
        preview.reset();
    }
}

TEST_F(PreviewEdits, AFreezeFrameDrawnAgainKeepsItsPlaceAndTheOthers)
{
    DetailedEditConfig edit;
    for (const qint64 at : {2000, 500}) {
        DetailedFreezeFrame freeze;
        freeze.id = QUuid::createUuid();
        freeze.outputTimeMs = at;
        freeze.durationMs = 1000;
        edit.freezeFrames.append(freeze);
    }
    giveDetailedEdit(1, edit);
    inputs.initialItemId = list.items[1].id;
    openPreview();
    // Playing into the first hold, then drawing: the held frame is the one edited.
    preview->togglePlayPause();
    preview->checkDetailedFreezeTrigger(1.5);
    ASSERT_TRUE(preview->activeDetailedFreeze());
    ASSERT_EQ(preview->activeDetailedFreeze()->id, edit.freezeFrames[1].id);
    preview->openFreezeFrameEditor();
    ASSERT_TRUE(preview->freezeFrameEditorRequest());
    ASSERT_TRUE(preview->freezeFrameEditorRequest()->existingFreeze);
    EXPECT_EQ(preview->freezeFrameEditorRequest()->existingFreeze->id, edit.freezeFrames[1].id);
    EXPECT_DOUBLE_EQ(preview->freezeFrameEditorRequest()->timeSeconds, 1.5);
    EXPECT_FALSE(preview->activeDetailedFreeze()) << "the hold's resume must not play behind it";
    EXPECT_DOUBLE_EQ(player().rate(), 0);
    FreezeFrameEvent event = edit.freezeFrames[1].toFreezeFrameEvent(*list.items[1].markId);
    event.timestampMs = 1490; // the captured frame's own time
    event.durationMs = 3000;
    preview->saveFreezeFrameFromEditor(event);
    ASSERT_EQ(calls.detailedEdits.size(), 1);
    const auto& saved = *calls.detailedEdits.first().second;
    ASSERT_EQ(saved.freezeFrames.size(), 2);
    EXPECT_EQ(saved.freezeFrames[0].id, edit.freezeFrames[1].id); // sorted by output time
    EXPECT_EQ(saved.freezeFrames[0].outputTimeMs, 500);
    EXPECT_EQ(saved.freezeFrames[0].durationMs, 3000);
    EXPECT_EQ(saved.freezeFrames[1].id, edit.freezeFrames[0].id);
}

TEST_F(PreviewEdits, ACancelledFreezeFrameEditorWritesNothing)
{
    openPreview();
    const int nonce = preview->tableFocusNonce();
    preview->openFreezeFrameEditor();
    ASSERT_TRUE(preview->freezeFrameEditorRequest());
    preview->cancelFreezeFrameEditor();
    EXPECT_FALSE(preview->freezeFrameEditorRequest());
    EXPECT_FALSE(preview->isModalPresented());
    EXPECT_TRUE(calls.detailedEdits.isEmpty());
    EXPECT_EQ(preview->tableFocusNonce(), nonce + 1);
    // A slide or a missing video offers no frame to draw on.
    missingPaths.insert(media.videoPath->toLocalFile());
    preview.reset();
    openPreview();
    EXPECT_FALSE(preview->canOpenFreezeFrameEditor());
    preview->openFreezeFrameEditor();
    EXPECT_FALSE(preview->freezeFrameEditorRequest());
}
