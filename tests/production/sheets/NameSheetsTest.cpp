#include "production/addclips/CreateListNameModal.h"
#include "production/sheets/ProductionNameModal.h"
#include "ui/ModalSheetFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Calls {
    std::optional<QString> confirmed;
    std::optional<bool> continueToTimeline;
    int cancelled = 0;
    bool sheetVisibleAtConfirm = true;
};

bool warningShown(const ModalTextEntrySheet& sheet)
{
    return !sheet.messageLabel()->isHidden() && !sheet.messageLabel()->text().isEmpty();
}

// Typed text → can create, warning shown. Saved names: "Final", " Espacios ", "Camión".
TEST(ProductionNameModal, AcceptsOnlyNewNonBlankNames)
{
    struct Case {
        const char* typed;
        bool canCreate;
        bool warning;
    };
    const Case cases[] = {
        {"", false, false},
        {"   \n ", false, false},
        {"Final", false, true},
        {"  Final  ", false, true},
        {"final", true, false},
        {"Espacios", true, false}, // the saved names are not trimmed
        {"Cami\u006F\u0301n", false, true}, // a decomposed accent is the same name
        {"Nueva", true, false},
    };
    for (const Case& c : cases) {
        ProductionNameModal sheet({"Final", " Espacios ", "Cami\u00F3n"}, {}, {});
        sheet.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(sheet.canCreate(), c.canCreate) << c.typed;
        EXPECT_EQ(warningShown(sheet), c.warning) << c.typed;
        EXPECT_EQ(sheet.footer()->primaryButton()->isEnabled(), c.canCreate) << c.typed;
    }
}

TEST(ProductionNameModal, CreateClosesFirstAndHandsTheTrimmedName)
{
    QWidget window;
    Calls calls;
    ProductionNameModal* sheet = nullptr;
    sheet = new ProductionNameModal(
        {"Final"},
        [&](const QString& name) {
            calls.confirmed = name;
            calls.sheetVisibleAtConfirm = sheet->isVisible();
        },
        [&] { ++calls.cancelled; }, &window);
    window.show();
    sheet->present();
    sheet->setText(QStringLiteral("  Final  "));
    QTest::keyClick(sheet->textField(), Qt::Key_Return);
    EXPECT_FALSE(calls.confirmed); // Return with a taken name does nothing
    EXPECT_TRUE(sheet->isVisible());
    sheet->setText(QStringLiteral("  Semifinal \n"));
    QTest::keyClick(sheet->textField(), Qt::Key_Return);
    EXPECT_EQ(calls.confirmed, QStringLiteral("Semifinal"));
    EXPECT_FALSE(calls.sheetVisibleAtConfirm);
    EXPECT_EQ(calls.cancelled, 0);
}

TEST(ProductionNameModal, CancelReportsBeforeClosing)
{
    QWidget window;
    Calls calls;
    ProductionNameModal* sheet = nullptr;
    sheet = new ProductionNameModal(
        {}, [&](const QString& name) { calls.confirmed = name; },
        [&] {
            ++calls.cancelled;
            calls.sheetVisibleAtConfirm = sheet->isVisible();
        },
        &window);
    window.show();
    sheet->present();
    sheet->footer()->cancelButton()->click();
    EXPECT_EQ(calls.cancelled, 1);
    EXPECT_TRUE(calls.sheetVisibleAtConfirm);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(calls.confirmed);
}

TEST(CreateListNameModal, ConfirmsWithTheChosenWayOn)
{
    struct Case {
        const char* typed;
        bool pressEmpty; // "Crear vacía" instead of Return
        std::optional<QString> name;
        bool continueToTimeline;
        bool warning;
    };
    const Case cases[] = {
        {"  Ataque 2  ", false, QStringLiteral("Ataque 2"), true, false},
        {"Ataque", false, std::nullopt, false, true},
        {"Ataque", true, std::nullopt, false, true},
        {"ataque", true, QStringLiteral("ataque"), false, false},
        {"   ", true, std::nullopt, false, false},
        {"   ", false, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        Calls calls;
        CreateListNameModal sheet(
            {"Ataque", " Defensa"},
            [&](const QString& name, bool next) {
                calls.confirmed = name;
                calls.continueToTimeline = next;
            },
            [&] { ++calls.cancelled; });
        sheet.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(warningShown(sheet), c.warning) << c.typed;
        if (c.pressEmpty)
            sheet.footer()->secondaryButtons().first()->click();
        else
            QTest::keyClick(sheet.textField(), Qt::Key_Return);
        EXPECT_EQ(calls.confirmed, c.name) << c.typed;
        if (c.name) {
            EXPECT_EQ(calls.continueToTimeline, c.continueToTimeline) << c.typed;
        }
        EXPECT_EQ(calls.cancelled, 0);
    }
}

TEST(CreateListNameModal, AnExistingNameWithABlankDoesNotBlockTheName)
{
    CreateListNameModal sheet({" Defensa"}, {}, {});
    sheet.setText(QStringLiteral("Defensa"));
    EXPECT_TRUE(sheet.canConfirm());
    EXPECT_TRUE(sheet.footer()->primaryButton()->isEnabled());
    sheet.setText(QString());
    EXPECT_FALSE(sheet.footer()->primaryButton()->isEnabled());
    // "Crear vacía" stays enabled and does nothing while the name cannot be confirmed.
    EXPECT_TRUE(sheet.footer()->secondaryButtons().first()->isEnabled());
}

} // namespace
