#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "support/QtPrinting.h"
#include "ui/ModalManageableRow.h"
#include "ui/ModalStates.h"
#include "ui/TransitionOverlays.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Clicks through the window, so the widget under the point takes the click.
void clickWindowAt(QWidget& window, const QPoint& point)
{
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
}

QStringList menuEntries(QMenu& menu)
{
    QStringList entries;
    for (QAction* action : menu.actions())
        entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return entries;
}

} // namespace

TEST(TransitionOverlay, CoversTheWindowAndTakesItsClicks)
{
    QWidget window;
    window.resize(400, 300);
    auto* button = new QPushButton("Press", &window);
    button->setGeometry(10, 10, 100, 30);
    int presses = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++presses; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    clickWindowAt(window, QPoint(50, 25));
    EXPECT_EQ(presses, 1);

    auto* overlay = new QuillmereTransitionLoadingOverlay("app.cargando", std::nullopt, &window);
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_FALSE(overlay->card()->subtitleLabel());
    clickWindowAt(window, QPoint(50, 25));
    EXPECT_EQ(presses, 1);
    window.resize(500, 400);
    EXPECT_EQ(overlay->geometry(), window.rect());
    const QPoint cardCentre = overlay->card()->geometry().center();
    EXPECT_NEAR(cardCentre.x(), 250, 2);
    EXPECT_NEAR(cardCentre.y(), 200, 2);

    delete overlay;
    clickWindowAt(window, QPoint(50, 25));
    EXPECT_EQ(presses, 2);
}

TEST(VideoTapOverlay, RunsWhileEnabledAndSwallowsEveryClick)
{
    QWidget window;
    window.resize(300, 200);
    auto* beneath = new QPushButton("video", &window);
    beneath->setGeometry(window.rect());
    int beneathClicks = 0;
    QObject::connect(beneath, &QPushButton::clicked, [&] { ++beneathClicks; });
    int taps = 0;
    auto* overlay = new VideoTapPlayPauseOverlay([&] { ++taps; }, &window);
    overlay->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    clickWindowAt(window, QPoint(100, 100));
    EXPECT_EQ(taps, 1);
    overlay->setTapEnabled(false);
    clickWindowAt(window, QPoint(100, 100));
    clickWindowAt(window, QPoint(120, 100));
    EXPECT_EQ(taps, 1);
    overlay->setTapEnabled(true);
    clickWindowAt(window, QPoint(100, 100));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(beneathClicks, 0);
}

TEST(ModalManageableRow, ShowsTheMenuEntriesItIsGiven)
{
    UserDefaults::standard().setString(kLanguagePreferenceKey, "english");
    const auto noop = [] {};
    struct Row {
        ManageableRowActions actions;
        QStringList entries;
    };
    const Row rows[] = {
        {{}, {}},
        {{{}, {}, {}, noop}, {"Delete"}},
        {{{}, noop, {}, noop}, {"Rename", "|", "Delete"}},
        {{noop, noop, noop, noop}, {"Edit", "Rename", "Duplicate", "|", "Delete"}},
        {{{}, noop, noop, {}}, {"Rename", "Duplicate"}},
    };
    for (const Row& row : rows) {
        ModalManageableRow item("Partido 1", QStringLiteral("AY"), false, noop, row.actions);
        EXPECT_EQ(item.hasMenu(), !row.entries.isEmpty());
        if (row.entries.isEmpty()) {
            EXPECT_FALSE(item.openMenu());
            const QRect full(0, 0, 300, 40);
            EXPECT_EQ(manageableRowSelectRect(full, false), full);
            continue;
        }
        QMenu* menu = item.openMenu();
        ASSERT_TRUE(menu);
        EXPECT_EQ(menuEntries(*menu), row.entries);
        menu->close();
    }
    UserDefaults::standard().remove(kLanguagePreferenceKey);
}

TEST(ModalManageableRow, SelectsOnAClickAndRunsAMenuEntryWithoutSelecting)
{
    int selected = 0;
    int renamed = 0;
    ModalManageableRow row("app.guardados", std::nullopt, false, [&] { ++selected; },
                           {{}, [&] { ++renamed; }, {}, {}});
    EXPECT_NE(row.content().title, QStringLiteral("app.guardados"));
    EXPECT_EQ(ModalManageableRow("Mi archivo.ay", std::nullopt, false, {}).content().title,
              QStringLiteral("Mi archivo.ay"));
    EXPECT_LT(row.sizeHint().height(),
              ModalManageableRow("t", QStringLiteral("s"), false, {}).sizeHint().height());
    row.resize(300, row.sizeHint().height());
    row.show();
    QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(50, row.height() / 2));
    EXPECT_EQ(selected, 1);
    QMenu* menu = row.openMenu();
    ASSERT_TRUE(menu);
    menu->actions().first()->trigger();
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(selected, 1);
    EXPECT_FALSE(row.content().isSelected);
}
