#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "support/QtPrinting.h"
#include "ui/ModalConfirmSheet.h"
#include "ui/ModalNameEntrySheet.h"
#include "ui/ModalSheet.h"
#include "ui/ModalSheetFrame.h"
#include "ui/RenameModal.h"
#include "ui/UiStyle.h"
#include "ui/UiTimings.h"
#include "ui/UiTintedButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the order in which a sheet's outcome arrives.
struct CallLog {
    QStringList entries;
    void watch(ModalSheet& sheet)
    {
        QObject::connect(&sheet, &QDialog::finished, [this] { entries << "finished"; });
    }
};

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::standard().setString(kLanguagePreferenceKey, "english");
        parent.resize(800, 600);
        parent.show();
    }
    void TearDown() override { UserDefaults::standard().remove(kLanguagePreferenceKey); }

    std::unique_ptr<ModalNameEntrySheet> nameSheet(const QStringList& existing,
                                                   const QString& initial)
    {
        auto sheet = std::make_unique<ModalNameEntrySheet>(
            "production.duplicar.analisis", std::optional<QString>("Copy of “A”"),
            "production.nombre.de.la.copia", "app.duplicar", existing, initial,
            [this](const QString& name) { log.entries << "confirm:" + name; },
            [this] { log.entries << "cancel"; }, &parent);
        log.watch(*sheet);
        return sheet;
    }

    std::unique_ptr<RenameModal> renameSheet(const QString& current, const QStringList& existing)
    {
        auto sheet = std::make_unique<RenameModal>(
            current, existing, [this](const QString& name) { log.entries << "confirm:" + name; },
            [this] { log.entries << "cancel"; }, &parent);
        log.watch(*sheet);
        return sheet;
    }

    static bool primaryEnabled(const ModalTextEntrySheet& sheet)
    {
        return sheet.footer()->primaryButton()->isEnabled();
    }
    static QString shownMessage(const ModalTextEntrySheet& sheet)
    {
        return sheet.messageLabel()->isVisibleTo(const_cast<ModalTextEntrySheet*>(&sheet))
                   ? sheet.messageLabel()->text()
                   : QString();
    }
    static QColor messageColor(const ModalTextEntrySheet& sheet)
    {
        return sheet.messageLabel()->palette().color(QPalette::WindowText);
    }

    QWidget parent;
    CallLog log;
};

} // namespace

TEST_F(SheetTest, NameEntryChecksTheNameWhileTyping)
{
    struct Row {
        const char* typed;
        bool canConfirm;
        const char* warning;
    };
    const QStringList existing = {"Partido", " Leading", "Ñandú"};
    const Row rows[] = {
        {"", false, ""},
        {"   \n ", false, ""},
        {"Nuevo", true, ""},
        {"  Partido  ", false, "An item with that name already exists"},
        {"partido", true, ""},
        {"Leading", true, ""},
        // Canonically equivalent texts count as equal.
        {"N\xCC\x83"
         "andu\xCC\x81",
         false, "An item with that name already exists"},
    };
    auto sheet = nameSheet(existing, "");
    for (const Row& row : rows) {
        sheet->setText(QString::fromUtf8(row.typed));
        EXPECT_EQ(sheet->canConfirm(), row.canConfirm) << row.typed;
        EXPECT_EQ(primaryEnabled(*sheet), row.canConfirm) << row.typed;
        EXPECT_EQ(shownMessage(*sheet), QString::fromUtf8(row.warning)) << row.typed;
        if (*row.warning) {
            EXPECT_EQ(messageColor(*sheet), uiSystemOrange());
        }
    }
    EXPECT_TRUE(log.entries.isEmpty());
}

TEST_F(SheetTest, NameEntryReturnSubmitsOnlyAValidNameAndClosesFirst)
{
    auto sheet = nameSheet({"Partido"}, "Partido");
    sheet->present();
    EXPECT_FALSE(primaryEnabled(*sheet));
    EXPECT_EQ(shownMessage(*sheet), QStringLiteral("An item with that name already exists"));
    QTest::keyClick(sheet->textField(), Qt::Key_Return);
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_TRUE(sheet->isVisible());

    sheet->textField()->clear();
    QTest::keyClicks(sheet->textField(), "  Otro nombre ");
    QTest::keyClick(sheet->textField(), Qt::Key_Return);
    EXPECT_EQ(log.entries, (QStringList{"finished", "confirm:Otro nombre"}));
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(SheetTest, NameEntrySafetyNetShowsRedMessagesUntilTheNextEdit)
{
    auto sheet = nameSheet({"Partido"}, "   ");
    sheet->submit();
    EXPECT_EQ(shownMessage(*sheet), QStringLiteral("The name can't be empty"));
    EXPECT_EQ(messageColor(*sheet), uiSystemRed());
    sheet->setText("Partido");
    sheet->submit();
    EXPECT_EQ(sheet->errorMessage(), QStringLiteral("app.ya.existe.un.elemento.con.ese.nombre"));
    EXPECT_EQ(messageColor(*sheet), uiSystemRed());
    sheet->setText("Partido 2");
    EXPECT_FALSE(sheet->errorMessage());
    EXPECT_EQ(shownMessage(*sheet), QString());
    EXPECT_TRUE(log.entries.isEmpty());
}

TEST_F(SheetTest, CancelCallsBackBeforeClosing)
{
    auto names = nameSheet({}, "x");
    names->present();
    QTest::mouseClick(names->footer()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(log.entries, (QStringList{"cancel", "finished"}));

    log.entries.clear();
    auto rename = renameSheet("A", {});
    rename->present();
    QTest::keyClick(rename->textField(), Qt::Key_Escape);
    EXPECT_EQ(log.entries, (QStringList{"cancel", "finished"}));
}

TEST_F(SheetTest, ConfirmSheetClosesBeforeConfirmingAndCallsBackBeforeCancelling)
{
    QStringList entries;
    const auto make = [&](std::optional<ModalButtonRole> role) {
        auto sheet = std::make_unique<ModalConfirmSheet>(
            "production.eliminar.analisis", QString(400, u'w').replace(10, 1, " "),
            "exclamationmark.triangle", uiSystemOrange(), "app.eliminar", role,
            [&] { entries << "confirm"; }, [&] { entries << "cancel"; }, &parent);
        QObject::connect(sheet.get(), &QDialog::finished, [&] { entries << "finished"; });
        return sheet;
    };
    auto sheet = make(ModalButtonRole::destructive);
    sheet->present();
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Delete analysis"));
    EXPECT_LE(sheet->width(), 400);
    EXPECT_TRUE(sheet->messageLabel()->wordWrap());
    EXPECT_EQ(sheet->footer()->primaryButton()->text(), QStringLiteral("Delete"));
    EXPECT_EQ(uiProminentFill(sheet->footer()->primaryButton()), uiSystemRed());
    QTest::mouseClick(sheet->footer()->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(entries, (QStringList{"finished", "confirm"}));

    entries.clear();
    auto plain = make(std::nullopt);
    plain->present();
    EXPECT_NE(uiProminentFill(plain->footer()->primaryButton()), uiSystemRed());
    QTest::keyClick(plain.get(), Qt::Key_Escape);
    EXPECT_EQ(entries, (QStringList{"cancel", "finished"}));
}

TEST_F(SheetTest, RenameTreatsAnUnchangedNameAsCancel)
{
    struct Row {
        const char* typed;
        bool canSave;
        const char* warning;
        QStringList outcome;
    };
    const QStringList existing = {"Partido", "Otro"};
    const Row rows[] = {
        {"Partido", true, "", {"finished", "cancel"}},
        {"Partido ", true, "", {"finished", "cancel"}},
        {"   ", false, "", {}},
        {"Otro", false, "An item with that name already exists", {}},
        {"otro", true, "", {"finished", "confirm:otro"}},
        {"  Nuevo  ", true, "", {"finished", "confirm:Nuevo"}},
    };
    for (const Row& row : rows) {
        log.entries.clear();
        auto sheet = renameSheet("Partido", existing);
        sheet->present();
        EXPECT_EQ(sheet->newName(), QStringLiteral("Partido"));
        sheet->textField()->selectAll();
        QTest::keyClicks(sheet->textField(), QString::fromUtf8(row.typed));
        EXPECT_EQ(sheet->canSave(), row.canSave) << row.typed;
        EXPECT_EQ(primaryEnabled(*sheet), row.canSave) << row.typed;
        EXPECT_EQ(shownMessage(*sheet), QString::fromUtf8(row.warning)) << row.typed;
        QTest::keyClick(sheet->textField(), Qt::Key_Return);
        EXPECT_EQ(log.entries, row.outcome) << row.typed;
    }
    // The current name is never flagged, even when the list holds it.
    auto sheet = renameSheet("Partido", existing);
    EXPECT_TRUE(sheet->canSave());
    EXPECT_EQ(shownMessage(*sheet), QString());
    sheet->setText("");
    sheet->save();
    EXPECT_EQ(shownMessage(*sheet), QStringLiteral("The name can't be empty"));
}

TEST_F(SheetTest, TheFieldTakesTheFocusShortlyAfterShowing)
{
    auto sheet = renameSheet("Partido", {});
    sheet->present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
    sheet->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->textField()->hasFocus(); }, 2000));
    EXPECT_EQ(uiTimings().sheetFocusDelayMs, 100);
}

TEST_F(SheetTest, FooterButtonsFollowTheirInputs)
{
    int primary = 0;
    int secondary = 0;
    ModalFooterConfig config;
    config.onCancel = [] {};
    config.secondaryButtons = {{"Más", [&] { ++secondary; }}, {"Más", [&] { ++secondary; }}};
    config.primaryTitle = QStringLiteral("app.abrir");
    config.onPrimary = [&] { ++primary; };
    config.primaryDisabled = true;
    ModalFooter footer(config, &parent);
    ASSERT_TRUE(footer.primaryButton());
    EXPECT_EQ(footer.primaryButton()->text(), QStringLiteral("Open"));
    EXPECT_EQ(footer.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(footer.secondaryButtons().size(), 2);
    footer.show();
    QTest::mouseClick(footer.primaryButton(), Qt::LeftButton);
    EXPECT_EQ(primary, 0);
    footer.setPrimaryDisabled(false);
    QTest::mouseClick(footer.primaryButton(), Qt::LeftButton);
    QTest::mouseClick(footer.secondaryButtons()[1], Qt::LeftButton);
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(secondary, 1);
    // Return presses the focused button, else the primary one.
    for (QPushButton* button : footer.findChildren<QPushButton*>())
        EXPECT_TRUE(button->autoDefault());
    EXPECT_TRUE(footer.primaryButton()->isDefault());

    config.cancelOnlyTrailing = true;
    ModalFooter trailing(config, &parent);
    EXPECT_FALSE(trailing.primaryButton());
    EXPECT_TRUE(trailing.secondaryButtons().isEmpty());

    config.cancelOnlyTrailing = false;
    config.onPrimary = {};
    EXPECT_FALSE(ModalFooter(config, &parent).primaryButton());
    config.onPrimary = [] {};
    config.primaryTitle.reset();
    EXPECT_FALSE(ModalFooter(config, &parent).primaryButton());
}

TEST_F(SheetTest, HeaderShowsKeysInTheChosenLanguageAndOtherTextsAsGiven)
{
    const ModalHeader keyed("production.editar.nombre", std::nullopt);
    EXPECT_EQ(keyed.titleLabel()->text(), QStringLiteral("Edit name"));
    EXPECT_FALSE(keyed.subtitleLabel());
    const ModalHeader spaced("production.editar nombre", QStringLiteral("app.no.such.key"));
    EXPECT_EQ(spaced.titleLabel()->text(), QStringLiteral("production.editar nombre"));
    EXPECT_EQ(spaced.subtitleLabel()->text(), QStringLiteral("app.no.such.key"));
    EXPECT_TRUE(spaced.subtitleLabel()->wordWrap());
}

TEST_F(SheetTest, SheetLayoutKeepsItsWidthAndLeastHeight)
{
    ModalSheetLayout free(400, std::nullopt);
    auto* label = new QLabel("x");
    free.addContent(label);
    EXPECT_EQ(free.minimumWidth(), 400);
    EXPECT_EQ(free.maximumWidth(), 400);
    EXPECT_EQ(free.sizeHint().height(), label->sizeHint().height() + 48);

    ModalSheetLayout tall(400, 400);
    auto* small = new QLabel("x");
    tall.addContent(small);
    tall.resize(tall.sizeHint().expandedTo(tall.minimumSize()));
    tall.show();
    EXPECT_EQ(tall.height(), 400);
    EXPECT_NEAR(small->geometry().center().y(), 200, 2);
}

TEST_F(SheetTest, ReturnPressesThePrimaryButtonUnlessItDestroys)
{
    struct Row {
        const char* name;
        std::optional<QString> primary;
        std::optional<ModalButtonRole> role;
        bool cancelOnly;
        const char* expectedDefault; // "primary", "cancel" or "none"
    };
    const Row rows[] = {
        {"save", QString("app.guardar"), std::nullopt, false, "primary"},
        {"delete", QString("app.eliminar"), ModalButtonRole::destructive, false, "none"},
        {"close only", std::nullopt, std::nullopt, true, "cancel"},
    };
    for (const Row& row : rows) {
        ModalFooterConfig config;
        config.primaryTitle = row.primary;
        config.primaryRole = row.role;
        config.onPrimary = [] {};
        config.cancelOnlyTrailing = row.cancelOnly;
        ModalFooter footer(config);
        QPushButton* primary = footer.primaryButton();
        const QString actual = primary && primary->isDefault()        ? "primary"
                               : footer.cancelButton()->isDefault() ? "cancel"
                                                                    : "none";
        EXPECT_EQ(actual, QString(row.expectedDefault)) << row.name;
        // A focused button takes Return in every case.
        EXPECT_TRUE(footer.cancelButton()->autoDefault()) << row.name;
    }
}

// Return typed in a sheet's field presses what the footer made the default, once the footer is
// inside its sheet: built before it, the sheet knew no default and gave Return to Cancel, the
// first button in its focus chain.
TEST_F(SheetTest, ReturnInAFieldOfASheetPressesItsDefaultButton)
{
    struct Row {
        const char* name;
        std::optional<ModalButtonRole> role;
        const char* expected;
    };
    const Row rows[] = {
        {"save", std::nullopt, "primary"},
        {"delete", ModalButtonRole::destructive, "cancel"},
    };
    for (const Row& row : rows) {
        QString pressed;
        ModalSheet sheet;
        auto* layout = new ModalSheetLayout(400, std::nullopt);
        auto* field = new QLineEdit(layout);
        layout->addContent(field);
        ModalFooterConfig config;
        config.primaryTitle = QStringLiteral("app.guardar");
        config.primaryRole = row.role;
        config.onPrimary = [&pressed] { pressed = QStringLiteral("primary"); };
        config.onCancel = [&pressed] { pressed = QStringLiteral("cancel"); };
        layout->addContent(new ModalFooter(config, layout));
        sheet.setSheetLayout(layout);
        sheet.present();
        QApplication::processEvents();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(pressed, QString(row.expected)) << row.name;
    }
}

TEST_F(SheetTest, ASheetIsTitledByItsHeaderAndMovesWithItsWindow)
{
    ModalConfirmSheet sheet("production.eliminar.analisis", "Gone for good.",
                            "exclamationmark.triangle", uiSystemOrange(), "app.eliminar",
                            ModalButtonRole::destructive, [] {}, [] {}, &parent);
    sheet.present();
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Delete analysis"));
    // The window is still being placed when the sheet appears: the sheet keeps its place on it.
    const QPoint before = sheet.pos();
    parent.move(parent.pos() + QPoint(40, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(sheet.pos(), before + QPoint(40, 30));
    sheet.dismiss();
}

// Where a sheet goes over its window: centred over the content, on the part of it the screen
// shows, hanging from its top left where too big; never over the title bar or the menu.
TEST(SheetPlacement, OverTheContentTheScreenShows)
{
    const QRect screen(0, 0, 1920, 1080);
    const struct {
        const char* name;
        QSize sheet;
        QRect content;
        QPoint expected;
    } rows[] = {
        {"centred", {400, 300}, {100, 150, 1200, 800}, {500, 400}},
        {"taller than the content", {400, 900}, {100, 150, 1200, 800}, {500, 150}},
        {"wider than the content", {1400, 300}, {100, 150, 1200, 800}, {100, 400}},
        {"content running off the screen's foot", {400, 300}, {100, 580, 1200, 800}, {500, 780}},
        {"content running off the screen's left", {400, 300}, {-500, 100, 1000, 600}, {0, 250}},
        {"content off every screen", {400, 300}, {2000, 100, 600, 400}, {2100, 150}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(sheetPlaceOverContent(row.sheet, row.content, screen),
                  QRect(row.expected, row.sheet))
            << row.name;
    }
}

// Over a main window the content is its central widget: the sheet stays below the menu and
// follows the window as it changes size.
TEST_F(SheetTest, ASheetLiesOverItsMainWindowsContent)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("File"));
    auto* content = new QWidget(&window);
    window.setCentralWidget(content);
    window.setGeometry(40, 40, 700, 340);
    window.show();
    ModalConfirmSheet sheet(
        "production.eliminar.analisis", "Gone for good.", "exclamationmark.triangle",
        uiSystemOrange(), "app.eliminar", ModalButtonRole::destructive, [] {}, [] {}, &window);
    sheet.present();
    QCoreApplication::processEvents();
    const auto contentOnScreen = [&] {
        return QRect(content->mapToGlobal(QPoint(0, 0)), content->size());
    };
    EXPECT_EQ(sheet.geometry(), sheetPlaceOverContent(sheet.size(), contentOnScreen(),
                                                      window.screen()->availableGeometry()));
    EXPECT_GE(sheet.geometry().top(), contentOnScreen().top());
    window.resize(560, 480);
    QCoreApplication::processEvents();
    EXPECT_TRUE(contentOnScreen().contains(sheet.geometry()))
        << sheet.geometry().y() << " " << contentOnScreen().y();
    EXPECT_EQ(sheet.geometry().center().x(), contentOnScreen().center().x());
    sheet.dismiss();
}
