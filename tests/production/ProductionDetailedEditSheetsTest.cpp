// The detailed-edit modal over the sheets it is opened from, with the application's presenters
// and the real store in a temporary folder: real key presses go to the window on top.

#include "DazudadureTestSupport.h"
#include "export/DetailedEditModal.h"
#include "production/EditItemCategoryModal.h"
#include "production/ProductionScreenSheetPresenters.h"
#include "production/ProductionSheetTestPresenters.h"
#include "production/preview/DazudadurePreviewView.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DetailedEditOverSheets : public DazudadureScreenTest {
protected:
    ProductionScreenPresenters& screenPresenters() override
    {
        if (!sheets) {
            sheets = std::make_unique<ProductionSheetTestPresenters>(
                *state, *store, *defaults, [this]() -> QWidget* { return screen.get(); });
        }
        return *sheets;
    }

    void SetUp() override
    {
        DazudadureScreenTest::SetUp();
        // An empty video file: the clip loads without a player.
        const QString video = media.videoPath->toLocalFile();
        QDir().mkpath(QFileInfo(video).absolutePath());
        QFile file(video);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void TearDown() override
    {
        screen.reset();
        sheets.reset();
        DazudadureScreenTest::TearDown();
    }

    // Runs the event loop until the modal is up (it opens after the sheet under it has gone).
    DetailedEditModal* waitForModal()
    {
        QElapsedTimer clock;
        clock.start();
        while (!sheets->detailedEditModal() && clock.elapsed() < 3000)
            QTest::qWait(20);
        DetailedEditModal* modal = sheets->detailedEditModal();
        if (modal) {
            QApplication::setActiveWindow(modal);
            QTest::qWait(50);
        }
        return modal;
    }

    // Escape as the window system delivers it: to the modal's window, through every filter.
    static void pressEscape(QWidget* window)
    {
        ASSERT_TRUE(window->windowHandle());
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<ProductionScreenSheetPresenters> sheets;
};

// From the production screen's «Editar clip» sheet: its effects entry opens the preview on the
// detailed editor; Escape there closes the editor only, and the preview stays on its clip.
TEST_F(DetailedEditOverSheets, EscapeInTheEditorFromTheScreensSheetClosesOnlyTheEditor)
{
    const QList<QUuid> ids = itemIds(listId);
    screen->editItem(ids[1]);
    auto* sheet = qobject_cast<EditItemCategoryModal*>(screen->presentedSheet());
    ASSERT_TRUE(sheet && sheet->effectsRow());
    QTest::mouseClick(sheet->effectsRow(), Qt::LeftButton);
    QPointer<DetailedEditModal> modal = waitForModal();
    ASSERT_TRUE(modal);
    auto* preview = screen->findChild<DazudadurePreviewView*>();
    ASSERT_TRUE(preview);
    ASSERT_TRUE(preview->isVisible());

    pressEscape(modal);
    EXPECT_TRUE(!modal || !modal->isVisible());
    EXPECT_FALSE(sheets->detailedEditModal());
    ASSERT_TRUE(screen->findChild<DazudadurePreviewView*>());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(screen->previewContext());
    EXPECT_EQ(preview->controller().firstSelectedId(), ids[1]);
}

// From the clip preview's «Editar clip» sheet: Escape in the editor closes the editor only, and
// the sheet it was opened from is back, with what it had taken; a second Escape closes that sheet.
TEST_F(DetailedEditOverSheets, EscapeInTheEditorFromThePreviewsSheetClosesOnlyTheEditor)
{
    const QList<QUuid> ids = itemIds(listId);
    screen->openPreview(ids[2], DazudadurePreviewClipAction::none);
    auto* preview = screen->findChild<DazudadurePreviewView*>();
    ASSERT_TRUE(preview);
    preview->controller().openEditItemCategory(ids[2]);
    QCoreApplication::processEvents();
    EditItemCategoryModal* sheet = preview->editSheet();
    ASSERT_TRUE(sheet && sheet->effectsRow());
    sheet->nameField()->setText(QStringLiteral("Salida"));
    QTest::mouseClick(sheet->effectsRow(), Qt::LeftButton);
    QPointer<DetailedEditModal> modal = waitForModal();
    ASSERT_TRUE(modal);

    pressEscape(modal);
    EXPECT_TRUE(!modal || !modal->isVisible());
    EXPECT_FALSE(sheets->detailedEditModal());
    ASSERT_TRUE(screen->findChild<DazudadurePreviewView*>());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->controller().firstSelectedId(), ids[2]);
    // What the sheet under the editor had taken stays, and the sheet shows it again.
    EXPECT_EQ(itemWithId(list(listId)->items, ids[2])->displayCategoryName,
              QStringLiteral("Salida"));
    QPointer<EditItemCategoryModal> back = preview->editSheet();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isVisible());
    EXPECT_TRUE(preview->controller().showingEditItemCategory());
    EXPECT_EQ(back->nameField()->text(), QStringLiteral("Salida"));
    ASSERT_TRUE(back->effectsRow());

    pressEscape(back);
    EXPECT_TRUE(!back || !back->isVisible());
    EXPECT_FALSE(preview->editSheet());
    EXPECT_FALSE(preview->controller().isModalPresented());
    EXPECT_TRUE(preview->isVisible());
}

} // namespace
