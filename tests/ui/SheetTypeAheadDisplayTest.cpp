// Keys typed as a sheet opens, while the window manager has not yet given it the keyboard (held
// still here, as a busy machine holds it): they reach the sheet's field in the order typed,
// before and after the manager goes on, as the characters typed whatever the keyboard map was and
// became meanwhile; a sheet closed before it got the keyboard takes them with it, and the window
// under it gets only what is typed afterwards.

#include "support/HeldWindowManager.h"
#include "support/RealDisplay.h"
#include "support/XTestInput.h"
#include "ui/ModalNameEntrySheet.h"
#include "ui/SheetTypeAhead.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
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

// A name typed with xdotool, and what it makes. xdotool types a character off the keyboard map
// by giving a spare key that character for the key's press and release and taking it back right
// after, as on-screen keyboards do: by the time the sheet has the keyboard, the key means another
// character or none.
struct Typing {
    const char* what;
    const char* layout;          // the display's keyboard layout meanwhile; none keeps it
    QList<QStringList> commands; // xdotool's, each with its arguments but its delay
    QString name;
    bool onTheMap = false;  // every key typed is on the display's keyboard map
    bool confirmed = false; // by the Return typed last
};

QList<Typing> typings()
{
    const auto text = [](const char* text) {
        return QStringList{QStringLiteral("type"), QString::fromUtf8(text)};
    };
    const auto keys = [](const QStringList& names) { return QStringList{"key"} + names; };
    return {
        {"characters off the keyboard map",
         nullptr,
         {text("ñandú «ü» á 🏀")},
         QStringLiteral("ñandú «ü» á 🏀")},
        {"a Spanish layout's own ñ, and á and ú by its dead acute",
         "es",
         {keys({"shift+ntilde", "a", "n", "d", "dead_acute", "u", "space", "ntilde", "dead_acute",
                "a"})},
         QStringLiteral("Ñandú ñá"),
         true},
        {"Backspace and a Shift-letter after characters off the map",
         nullptr,
         {text("ñandúx"), keys({"BackSpace", "shift+s"})},
         QStringLiteral("ñandúS")},
        {"an arrow, Backspace and Return after characters off the map",
         nullptr,
         {text("ñandú"), keys({"Left", "BackSpace", "Return"})},
         QStringLiteral("ñanú"),
         false,
         true},
    };
}

// Each name typed into a sheet that a real key on a button opens: at once after the key, as the
// sheet opens, or, where `ahead` is false, once the sheet has had the keyboard for 2.5 s.
//
// xdotool lends a character's key for a quarter of its delay, and a program reads the map as the
// server tells of each change: a busy machine reads it later than the 3 ms of a delay of 12 now
// and then, and the character is lost to any program; a delay of 100 lends the key 25 ms. Typed
// into a shown sheet, the keys are read by Qt's platform alone, which reads each change once for
// every keyboard device and misses even those 25 ms now and then: there only names on the map
// are typed.
class SheetTypingDisplay : public SheetTypeAheadDisplay {
protected:
    void typeEachName(bool ahead)
    {
        QPushButton button(QStringLiteral("Nuevo playbook"), &m_window);
        m_window.layout()->addWidget(&button);
        QPointer<ModalNameEntrySheet> sheet;
        QObject::connect(&button, &QPushButton::clicked, [&] { sheet = openSheet(); });
        for (const Typing& typing : typings()) {
            if (!ahead && !typing.onTheMap)
                continue;
            SCOPED_TRACE(typing.what);
            std::optional<KeyboardLayout> layout;
            if (typing.layout)
                layout.emplace(QString::fromLatin1(typing.layout));
            button.setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return button.hasFocus(); }, 10000));
            QList<QStringList> commands;
            for (QStringList command : typing.commands) {
                command.insert(1, QStringLiteral("--delay"));
                command.insert(2, QStringLiteral("100"));
                commands.append(command);
            }
            auto manager =
                ahead ? std::make_unique<HeldWindowManager>(QCoreApplication::applicationPid())
                      : nullptr;
            ASSERT_TRUE(!ahead || manager->held()) << "no window manager of this display to hold";
            // The key that opens the sheet and, typing ahead, the name at once, as a coach
            // types them.
            const QStringList open{QStringLiteral("key"), QStringLiteral("space")};
            ASSERT_NO_FATAL_FAILURE(xdotoolBeside(ahead ? open + commands.takeFirst() : open));
            ASSERT_TRUE(sheet);
            if (!ahead) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(sheet, 20000));
                ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->textField()->hasFocus(); }, 10000));
                QTest::qWait(2500);
            }
            for (const QStringList& command : commands)
                ASSERT_NO_FATAL_FAILURE(xdotoolBeside(command));
            if (ahead) {
                // All of it came while the sheet was not on screen.
                QTest::qWait(200);
                EXPECT_FALSE(sheet->isActiveWindow());
                EXPECT_EQ(sheet->textField()->text(), QString());
                manager.reset();
            }
            const auto field = [&] { return sheet ? sheet->textField()->text() : QString(); };
            if (typing.confirmed) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return m_confirmed.has_value(); }, 20000))
                    << "the sheet holds «" << field().toStdString() << "»";
                EXPECT_EQ(m_confirmed.value_or(QString()), typing.name);
                m_confirmed.reset();
            } else {
                EXPECT_TRUE(QTest::qWaitFor([&] { return field() == typing.name; }, 20000))
                    << "the sheet holds «" << field().toStdString() << "»";
                // Nothing more comes.
                QTest::qWait(300);
                EXPECT_EQ(field(), typing.name);
                sheet->dismiss();
            }
            EXPECT_EQ(m_under->text(), QString());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet; }, 10000));
            ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window, 20000));
        }
    }
};

TEST_F(SheetTypingDisplay, ANameTypedAsTheSheetOpensArrivesAsTypedWhateverTheKeyboardMap)
{
    typeEachName(true);
}

// As Qt's platform reads keys typed into a shown sheet, which the sheet keeps none of.
TEST_F(SheetTypingDisplay, ANameTypedOnceTheSheetHasTheKeyboardArrivesAsTyped)
{
    typeEachName(false);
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
