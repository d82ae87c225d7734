// Keys typed as a sheet opens, while the window manager has not yet given it the keyboard (held
// still here, as a busy machine holds it): they reach the sheet's field in the order typed,
// before and after the manager goes on; a sheet closed before it got the keyboard takes them
// with it, and the window under it gets only what is typed afterwards.

#include "support/HeldWindowManager.h"
#include "support/RealDisplay.h"
#include "support/XTestInput.h"
#include "ui/ModalNameEntrySheet.h"
#include "ui/SheetTypeAhead.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class SheetTypeAheadDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        QM_REQUIRE_REAL_DISPLAY();
        m_window.setWindowTitle(QStringLiteral("Quillmere"));
        m_window.resize(700, 500);
        auto* layout = new QVBoxLayout(&m_window);
        m_under = new QLineEdit(&m_window);
        layout->addWidget(m_under);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window, 20000));
        m_under->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_under->hasFocus(); }, 10000));
    }

    // A name sheet over the window, opened while the manager is held.
    ModalNameEntrySheet* openSheet()
    {
        auto* sheet = new ModalNameEntrySheet(
            QStringLiteral("Nuevo playbook"), std::nullopt, QStringLiteral("Nombre"),
            QStringLiteral("Crear"), {}, QString(),
            [this](const QString& name) { m_confirmed = name; }, [] {}, &m_window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->present();
        return sheet;
    }

    // Types through the X server, as a coach's keyboard does, and lets the keys come.
    static void type(const QString& text)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
        QTest::qWait(300);
    }

    QWidget m_window;
    QLineEdit* m_under = nullptr;
    std::optional<QString> m_confirmed;
};

TEST_F(SheetTypeAheadDisplay, KeysTypedAsTheSheetOpensReachItsFieldInTheOrderTyped)
{
    auto manager = std::make_unique<HeldWindowManager>(QCoreApplication::applicationPid());
    ASSERT_TRUE(manager->held()) << "no window manager of this display to hold";
    ModalNameEntrySheet* sheet = openSheet();
    type(QStringLiteral("Ata"));
    // Not on screen yet: the keys went to the window under it, which the sheet blocks.
    EXPECT_FALSE(sheet->isActiveWindow());
    EXPECT_EQ(sheet->textField()->text(), QString());
    manager.reset();
    // Typed on at once, while the manager gives the sheet the keyboard; Return ends the name.
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
             QStringLiteral("que final")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_confirmed.has_value(); }, 20000))
        << "the sheet holds «" << sheet->textField()->text().toStdString() << "»";
    EXPECT_EQ(m_confirmed.value_or(QString()), QStringLiteral("Ataque final"));
    EXPECT_EQ(m_under->text(), QString());
}

TEST_F(SheetTypeAheadDisplay, ASheetClosedBeforeItGotTheKeyboardLeavesTheWindowOnlyLaterKeys)
{
    auto manager = std::make_unique<HeldWindowManager>(QCoreApplication::applicationPid());
    ASSERT_TRUE(manager->held()) << "no window manager of this display to hold";
    QPointer<ModalNameEntrySheet> sheet = openSheet();
    type(QStringLiteral("xyz"));
    sheet->dismiss();
    manager.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window.isActiveWindow(); }, 20000));
    type(QStringLiteral("ok"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_under->text() == QStringLiteral("ok"); }, 10000))
        << "the window's field holds «" << m_under->text().toStdString() << "»";
    // Nor does the next sheet get what was typed for that one.
    ModalNameEntrySheet* next = openSheet();
    ASSERT_TRUE(QTest::qWaitForWindowActive(next, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->textField()->hasFocus(); }, 10000));
    type(QStringLiteral("B"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !next->textField()->text().isEmpty(); }, 10000));
    EXPECT_EQ(next->textField()->text(), QStringLiteral("B"));
    next->dismiss();
}

// Which windows a sheet blocks, by the windows above each (parent, else transient parent).
TEST(SheetTypeAhead, ASheetBlocksTheWindowsOfItsWindowAndNoneOfItsOwn)
{
    QWindow window;
    QWindow child(&window);
    QWindow sheet;
    sheet.setTransientParent(&window);
    QWindow overSheet;
    overSheet.setTransientParent(&sheet);
    QWindow tool;
    tool.setTransientParent(&window);
    QWindow other;
    const struct {
        const char* what;
        const QWindow* target;
        bool blocked;
    } rows[] = {{"its window", &window, true},
                {"a child of its window", &child, true},
                {"another window of its window", &tool, true},
                {"the sheet", &sheet, false},
                {"a window over the sheet", &overSheet, false},
                {"an unrelated window", &other, false}};
    for (const auto& row : rows)
        EXPECT_EQ(sheetBlocksWindow(sheet, *row.target), row.blocked) << row.what;
}

} // namespace
