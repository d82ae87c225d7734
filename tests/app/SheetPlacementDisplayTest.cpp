#include "AppOnScreen.h"
#include "KeysOnScreen.h"
#include "app/QuillmereApp.h"
#include "export/ClipsExportSheet.h"
#include "export/ExportProgressModal.h"
#include "support/RealDisplay.h"
#include "support/SettledFrames.h"
#include "support/XTestInput.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <utility>

// Under openbox, a montage's export keeps its sheets over the window's content, below its title
// bar and its menu, as the X server has them: the export sheet, the progress sheet over it while
// the export runs and once it ended (when it changes size), and both when the window manager moves
// the window or a sheet.

namespace {

// The window's content (below its menu) where the X server has the window.
QRect contentOnServer(MainWindow& window)
{
    const QWidget* content = window.centralWidget();
    return QRect(windowOnServer(window).topLeft() + content->mapTo(&window, QPoint(0, 0)),
                 content->size());
}

class SheetPlacementDisplay : public ProgramOnScreen {
public:
    // Once the window and the sheet stand still on the server.
    void expectOverTheContent(const QWidget& sheet, const std::string& what)
    {
        MainWindow& window = app->window();
        ASSERT_TRUE(AppOnScreen::waitForStillFrames(
            [&] { return std::pair(contentOnServer(window), windowOnServer(sheet)); }));
        const QRect content = contentOnServer(window);
        const QRect on = windowOnServer(sheet);
        EXPECT_TRUE(content.contains(on))
            << what << " at " << rectText(on) << " (Qt says " << rectText(sheet.geometry())
            << "), the content at " << rectText(content);
    }

    // The window's content a little taller than the export sheet (as tall as it grows once an
    // export ran): a sheet centred on the window's frame would lie over its menu.
    void fitTheWindowToTheSheet(const ClipsExportSheet& sheet)
    {
        MainWindow& window = app->window();
        const int chrome = window.height() - window.centralWidget()->height();
        window.resize(window.width(), sheet.height() + chrome + 16);
        ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return windowOnServer(window); }));
        ASSERT_LT(window.centralWidget()->height(), sheet.height() + 40)
            << "the window manager kept the window's height";
    }

    ClipsExportSheet* shownExportSheet()
    {
        for (ClipsExportSheet* sheet : app->window().findChildren<ClipsExportSheet*>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    ClipsExportSheet* openTheExportSheet()
    {
        clickOn(AppOnScreen::button(app->window(), "export"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownExportSheet() != nullptr; }, 10000));
        return shownExportSheet();
    }
};

} // namespace

// Each round exports the list again: the window manager's placements vary from one showing to the
// next, and a sheet went astray one round in a few.
TEST_F(SheetPlacementDisplay, AMontagesExportKeepsItsSheetsOverTheWindowsContent)
{
    QM_REQUIRE_REAL_DISPLAY();
    start();
    openAProductionToExport();
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ClipsExportSheet* sheet = openTheExportSheet();
        ASSERT_TRUE(sheet);
        expectOverTheContent(*sheet, "the export sheet");
        clickInDialog(*sheet, sheet->modeCard(ExportMode::montage));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sheet->model().state().exportMode == ExportMode::montage; }, 10000));
        clickInDialog(*sheet, sheet->exportButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->progressModal() != nullptr; }, 10000));
        ExportProgressModal* progress = sheet->progressModal();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(progress));
        if (progress->fields().inProgress)
            expectOverTheContent(*progress, "the running export's progress sheet");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !progress->fields().inProgress; }, 60000));
        expectOverTheContent(*sheet, "the export sheet under the finished export");
        expectOverTheContent(*progress, "the finished export's sheet");
        if (round == 0) {
            // The window made snug for the rounds to come, the sheets follow it.
            fitTheWindowToTheSheet(*sheet);
            expectOverTheContent(*sheet, "the export sheet in the shorter window");
            expectOverTheContent(*progress, "the finished export's sheet in the shorter window");
            // The manager moves the window, then puts a sheet in the screen's corner.
            const QPoint at = windowOnServer(app->window()).topLeft();
            xdotool({QStringLiteral("windowmove"), QString::number(app->window().winId()),
                     QString::number(at.x() - 120), QString::number(at.y() + 30)});
            expectOverTheContent(*sheet, "the export sheet after the window moved");
            expectOverTheContent(*progress, "the finished export's sheet after the window moved");
            xdotool({QStringLiteral("windowmove"), QString::number(progress->winId()),
                     QStringLiteral("0"), QStringLiteral("0")});
            expectOverTheContent(*progress, "the finished export's sheet moved to the corner");
        }
        clickInDialog(*progress, progress->okButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownExportSheet() == nullptr; }, 10000));
    }
}
