#include "AppOnScreen.h"
#include "KeysOnScreen.h"
#include "app/ContentTypes.h"
#include "app/QuillmereApp.h"
#include "export/ClipsExportSheet.h"
#include "export/ExportProgressModal.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "support/RealDisplay.h"
#include "support/TestEnvironment.h"
#include "support/XTestInput.h"
#include "ui/FileSelectionTypes.h"
#include "ui/ModalConfirmSheet.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// Under a window manager, whatever closes a message or a sheet that has the keyboard (a key, its
// button, the sheet under it closing with it) gives the keyboard back to the program's window,
// with the focus widget it had: its shortcuts answer at once, without a click.

namespace {

struct Closing {
    const char* name;
    std::function<void(QWidget& dialog)> close;
};

Closing byKey(const char* name, const char* key)
{
    return {name, [key](QWidget&) { xdotool({QStringLiteral("key"), QString::fromLatin1(key)}); }};
}

// Where the X server has the window: a frameless sheet's own idea of its place on the screen (its
// geometry, mapToGlobal) is now and then off under openbox, the screen's corner or its last place.
QPoint windowOnScreen(const QWidget& window)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, xcb_window_t(window.winId()), screen->root, 0, 0),
        nullptr);
    const QPoint at = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    std::free(reply);
    return at;
}

// A click on a control of a dialog, once the dialog stands still.
void clickInDialog(const QWidget& dialog, const QWidget* control)
{
    ASSERT_TRUE(control);
    ASSERT_TRUE(AppOnScreen::waitForStillFrames(
        [&] { return std::pair(windowOnScreen(dialog), control->geometry()); }));
    clickAt(windowOnScreen(dialog) + control->mapTo(&dialog, control->rect().center()));
}

Closing byButton(const char* name, std::function<QWidget*(QWidget& dialog)> button)
{
    return {name, [button](QWidget& dialog) { clickInDialog(dialog, button(dialog)); }};
}

const Closing escape = byKey("Escape", "Escape");
const Closing returnKey = byKey("Return", "Return");

template <typename Dialog> bool is(QWidget* window)
{
    return qobject_cast<Dialog*>(window) != nullptr;
}

class DialogFocusReturnDisplay : public ProgramOnScreen {
public:
    void TearDown() override
    {
        m_closer.reset();
        ProgramOnScreen::TearDown();
    }

    void start()
    {
        m_closed = false;
        ProgramOnScreen::start();
    }

    // Closes the dialog that `isTheDialog` tells once it has the keyboard, from whatever event
    // loop runs then (a file panel runs its own), and notes the focus widget its window keeps.
    void closeOnceItHasTheKeyboard(std::function<bool(QWidget*)> isTheDialog, Closing closing)
    {
        m_closer = std::make_unique<QTimer>();
        m_closer->setInterval(50);
        QObject::connect(m_closer.get(), &QTimer::timeout, m_closer.get(),
                         [this, isTheDialog, closing] {
                             QWidget* active = QApplication::activeWindow();
                             if (!active || !isTheDialog(active))
                                 return;
                             m_closer->stop();
                             m_keptFocus = app->window().focusWidget();
                             m_closedTitle = titleOf(active);
                             closing.close(*active);
                             m_closed = true;
                         });
        m_closer->start();
    }

    // The program's window has the keyboard back, its focus widget as it kept it, and Ctrl+Q
    // typed at once ends the program.
    void expectTheKeyboardBack()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_closed; }, 120000))
            << "the dialog never had the keyboard";
        MainWindow& window = app->window();
        EXPECT_EQ(settledActiveWindow(), &window)
            << titleOf(QApplication::activeWindow()) << " has the keyboard after " << m_closedTitle
            << " closed";
        EXPECT_TRUE(m_keptFocus);
        EXPECT_EQ(QApplication::focusWidget(), m_keptFocus.data());
        expectCtrlQQuits(window);
    }

    // A production whose one list holds a title card, opened from the home as its file; its
    // export is written into a folder of the test's.
    void openAProductionToExport()
    {
        const QString path = AppOnScreen::writeTitleCardProduction();
        ExportPreferences preferences = app->appState().exportPreferences();
        preferences.defaultDestinationPath = TestEnvironment::makeTempFolder("exports");
        preferences.defaultResolution = ExportResolution::sd;
        app->appState().setExportPreferences(preferences);
        controller().openProductionFileFromHome(path);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return AppOnScreen::button(app->window(), "export") != nullptr; }, 20000));
    }

    const std::string& closedTitle() const { return m_closedTitle; }

private:
    std::unique_ptr<QTimer> m_closer;
    QPointer<QWidget> m_keptFocus;
    std::string m_closedTitle;
    bool m_closed = false;
};

} // namespace

// The message that ends an export is a sheet over the export's own sheet: both close together.
TEST_F(DialogFocusReturnDisplay, TheFinishedExportsMessageGivesTheKeyboardBackToTheWindow)
{
    QM_REQUIRE_REAL_DISPLAY();
    const Closing closings[] = {
        escape,
        returnKey,
        byButton(
            "its Ok button",
            [](QWidget& dialog) { return static_cast<ExportProgressModal&>(dialog).okButton(); }),
    };
    const QString completed =
        localizedAppString(QStringLiteral("production.exportacion.completada"));
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.name);
        start();
        openAProductionToExport();
        // Reached by Tab, as the window's focus widget.
        QAbstractButton* exportButton = AppOnScreen::button(app->window(), "export");
        exportButton->setFocus(Qt::TabFocusReason);
        clickOn(exportButton);
        ClipsExportSheet* sheet = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (sheet = app->window().findChild<ClipsExportSheet*>()) != nullptr; },
            10000));
        sheet->exportButton()->click();
        closeOnceItHasTheKeyboard(
            [&](QWidget* window) {
                auto* message = qobject_cast<ExportProgressModal*>(window);
                return message && !message->fields().inProgress;
            },
            closing);
        expectTheKeyboardBack();
        EXPECT_EQ(closedTitle(), completed.toStdString());
        app.reset();
    }
}

TEST_F(DialogFocusReturnDisplay, EveryKindOfMessageAndSheetGivesTheKeyboardBackToTheWindow)
{
    QM_REQUIRE_REAL_DISPLAY();
    const auto about = [](DialogFocusReturnDisplay& t) {
        t.app->window().findChild<QAction*>(QStringLiteral("aboutAction"))->trigger();
    };
    const auto confirmDeletion = [](DialogFocusReturnDisplay& t) {
        t.controller().setAnalysisToDelete(IdentifiedMediaId{t.analysis.id});
    };
    const auto editorPicker = [](DialogFocusReturnDisplay&) {
        xdotool(
            {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+e")});
    };
    // The analyses' picker closes as its panel opens.
    const auto newAnalysisPanel = [](DialogFocusReturnDisplay& t) {
        t.controller().setFileSelectionType(FileSelectionType::analysis);
        QWidget* sheet = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                sheet = t.app->window().findChild<QWidget*>(QStringLiteral("fileSelectionModal"));
                return sheet && QApplication::activeWindow() == sheet;
            },
            10000));
        clickInDialog(
            *sheet, sheet->findChild<QWidget*>(QStringLiteral("option:production.nuevo.analisis")));
    };
    const struct {
        const char* kind;
        std::function<void(DialogFocusReturnDisplay&)> open;
        std::function<bool(QWidget*)> isTheDialog;
        Closing closing;
    } rows[] = {
        {"the About alert", about, is<QMessageBox>, escape},
        {"the About alert", about, is<QMessageBox>, returnKey},
        {"the About alert", about, is<QMessageBox>,
         byButton(
             "its Ok button",
             [](QWidget& box) { return static_cast<QMessageBox&>(box).button(QMessageBox::Ok); })},
        {"the sheet confirming a deletion", confirmDeletion, is<ModalConfirmSheet>, escape},
        {"the sheet confirming a deletion", confirmDeletion, is<ModalConfirmSheet>,
         byButton("its Cancel button",
                  [](QWidget& sheet) {
                      return static_cast<ModalConfirmSheet&>(sheet).footer()->cancelButton();
                  })},
        {"the sheet confirming a deletion", confirmDeletion, is<ModalConfirmSheet>,
         byButton("its Delete button",
                  [](QWidget& sheet) {
                      return static_cast<ModalConfirmSheet&>(sheet).footer()->primaryButton();
                  })},
        {"the editor's project picker, opened by its key", editorPicker, is<ModalSheet>, escape},
        {"the open panel of a new analysis", newAnalysisPanel, is<QFileDialog>, escape},
        {"the open panel of a new analysis", newAnalysisPanel, is<QFileDialog>,
         byButton("its Cancel button",
                  [](QWidget& panel) {
                      return panel.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
                  })},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + ", closed by " + row.closing.name);
        start();
        ASSERT_EQ(settledActiveWindow(), &app->window());
        closeOnceItHasTheKeyboard(row.isTheDialog, row.closing);
        row.open(*this);
        expectTheKeyboardBack();
        app.reset();
    }
}
