// The preview's edit sheet (one clip, stepping, several clips, the way to the detailed editor)
// and its freeze-frame editor.

#include "PreviewTestSupport.h"

#include "export/FreezeFrameEditorSheet.h"
#include "production/EditItemCategoryModal.h"
#include "support/TestVideos.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

TEST_F(PreviewView, TheEditSheetSavesThroughThePreview)
{
    showView();
    view->controller().openEditItemCategory();
    QCoreApplication::processEvents();
    QPointer<EditItemCategoryModal> sheet = view->editSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_NE(sheet->effectsRow(), nullptr) << "one clip: the way to the detailed editor";
    sheet->nameField()->setText(QStringLiteral("  Contraataque "));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    ASSERT_EQ(calls.nameNotes.size(), 1);
    EXPECT_EQ(calls.nameNotes.first().name, "Contraataque");
    EXPECT_FALSE(view->controller().showingEditItemCategory());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(view->editSheet(), nullptr);
}

TEST_F(PreviewView, SteppingInTheEditSheetStartsAFreshSheetOnTheNextClip)
{
    showView();
    DazudadurePreviewController& c = view->controller();
    c.openEditItemCategory();
    QCoreApplication::processEvents();
    QPointer<EditItemCategoryModal> first = view->editSheet();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->previousButton()->isEnabled());
    EXPECT_EQ(first->indexLabel()->text(), c.editIndexLabel().value_or("-"));
    const QString firstLabel = first->indexLabel()->text();
    const QString firstName = first->nameField()->text();

    // Untouched texts write nothing (the item keeps its derived name and the mark's note).
    QTest::mouseClick(first->nextButton(), Qt::LeftButton);
    EXPECT_TRUE(calls.nameNotes.isEmpty());
    EXPECT_EQ(c.selectedItemIds(), QSet<QUuid>{list.items[1].id});
    EditItemCategoryModal* second = view->editSheet();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first.data());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(second->previousButton()->isEnabled());
    EXPECT_EQ(second->indexLabel()->text(), c.editIndexLabel().value_or("-"));
    EXPECT_NE(second->indexLabel()->text(), firstLabel);

    // A changed note on the way back is written for the clip it belongs to.
    second->noteField()->setText(QStringLiteral("Buen bloqueo"));
    QTest::mouseClick(second->previousButton(), Qt::LeftButton);
    ASSERT_EQ(calls.nameNotes.size(), 1);
    EXPECT_EQ(calls.nameNotes[0].itemId, list.items[1].id);
    EXPECT_EQ(calls.nameNotes[0].note, "Buen bloqueo");
    ASSERT_NE(view->editSheet(), nullptr);
    EXPECT_EQ(view->editSheet()->nameField()->text(), firstName);

    // Escape cancels: nothing written, the sheet gone, focus handed back to the table.
    const int nonce = c.tableFocusNonce();
    QTest::keyClick(view->editSheet(), Qt::Key_Escape);
    EXPECT_EQ(calls.nameNotes.size(), 1);
    EXPECT_FALSE(c.showingEditItemCategory());
    EXPECT_EQ(view->editSheet(), nullptr);
    EXPECT_EQ(c.tableFocusNonce(), nonce + 1);
}

TEST_F(PreviewView, TheBulkSheetSetsOneNameForEveryChosenClip)
{
    showView();
    const QList<QUuid> ids{list.items[0].id, list.items[2].id, list.items[3].id};
    view->controller().openBulkEditItemCategory(ids);
    QCoreApplication::processEvents();
    EditItemCategoryModal* sheet = view->editSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->noteField(), nullptr);
    EXPECT_EQ(sheet->nextButton(), nullptr);
    EXPECT_EQ(sheet->effectsRow(), nullptr);
    sheet->nameField()->setText(QStringLiteral("Transición"));
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    ASSERT_EQ(calls.bulkNames.size(), 1);
    EXPECT_EQ(calls.bulkNames[0].first, ids);
    EXPECT_EQ(calls.bulkNames[0].second, "Transición");
    EXPECT_TRUE(calls.nameNotes.isEmpty());
    EXPECT_EQ(view->editSheet(), nullptr);
}

TEST_F(PreviewView, TheEffectsRowSavesAndOpensTheDetailedEditor)
{
    showView();
    DazudadurePreviewController& c = view->controller();
    c.openEditItemCategory();
    QCoreApplication::processEvents();
    EditItemCategoryModal* sheet = view->editSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->nameField()->setText(QStringLiteral("Pick and roll"));
    QSignalSpy opened(&c, &DazudadurePreviewController::detailedEditRequested);
    QTest::mouseClick(sheet->effectsRow(), Qt::LeftButton);
    ASSERT_EQ(calls.nameNotes.size(), 1);
    EXPECT_EQ(calls.nameNotes[0].name, "Pick and roll");
    EXPECT_EQ(view->editSheet(), nullptr);
    EXPECT_FALSE(c.showingEditItemCategory());
    EXPECT_TRUE(opened.wait(2000));
}

TEST_F(PreviewView, TheFreezeFrameCommandIsOfferedOnlyWithAnEditor)
{
    showView();
    EXPECT_TRUE(view->freezeFrameButton()->isHidden());
}

TEST_F(PreviewView, AFrameDrawnInTheFreezeFrameEditorIsSavedToTheClip)
{
    // The real editor sheet over a generated 25 fps video: the frame at the playhead is captured
    // and the saved drawing becomes a freeze frame of the clip's detailed edit. At the out point
    // (where the preview rests when the clip has played) the picture is the clip's last frame,
    // the one the hold there shows, while the freeze stays at the out point.
    TestVideoSpec spec;
    spec.durationSeconds = 6.0;
    spec.width = 640;
    spec.height = 360;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    inputs.mediaItems.first().videoPath = QUrl::fromLocalFile(video);
    state->setProductionMediaResolvedPaths({});
    inputs.initialItemId = list.items[1].id; // 1 ... 4 s
    FreezeFrameEditorSheetPresenter editors;
    presenters.freezeFrameEditor = &editors;
    showView();
    QToolButton* button = view->freezeFrameButton();
    ASSERT_FALSE(button->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 5000));
    struct Row {
        const char* name;
        double playheadSeconds;
        int frame;
        qint64 outputMs;
    };
    const Row rows[] = {
        {"within the clip", 2.0, 50, 1000},
        {"resting at the clip's end", 4.0, 99, 3000},
        {"past the clip", 4.5, 99, 3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        player().time = row.playheadSeconds;
        QTest::mouseClick(button, Qt::LeftButton);
        QPointer<ModalSheet> sheet = view->freezeFrameEditorSheet();
        ASSERT_TRUE(sheet);
        auto* editor = sheet->findChild<FreezeFrameEditorView*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->model().pictureSize(), QSizeF(640, 360));
        EXPECT_EQ(TestVideos::frameNumberInImage(editor->model().picture()), row.frame);
        EXPECT_FALSE(button->isEnabled()) << "one editor at a time";
        const auto edits = calls.detailedEdits.size();
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        ASSERT_EQ(calls.detailedEdits.size(), edits + 1);
        const auto& saved = calls.detailedEdits.last().second;
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->freezeFrames.size(), 1);
        EXPECT_EQ(saved->freezeFrames[0].outputTimeMs, row.outputMs);
        EXPECT_TRUE(saved->freezeFrames[0].capturedImageData);
        EXPECT_FALSE(view->controller().isModalPresented());
        EXPECT_TRUE(button->isEnabled());
    }
}
