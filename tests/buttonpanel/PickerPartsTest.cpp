#include "buttonpanel/ButtonPanelPickerFooter.h"
#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/FlowLayout.h"
#include "buttonpanel/PickerChrome.h"
#include "buttonpanel/PickerPaletteButton.h"
#include "buttonpanel/PickerSheets.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"
#include "ui/ModalSheetFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QList<QRect> framesOf(const FlowLayout::Arrangement& arrangement)
{
    return arrangement.frames;
}

TEST(FlowLayoutRule, WrapsLikeWordsInAParagraph)
{
    struct Row {
        const char* what;
        QList<QSize> sizes;
        int lineWidth;
        QList<QRect> frames;
        int width;
        int height;
    };
    const Row rows[] = {
        {"no children", {}, 300, {}, 300, 0},
        {"no width known",
         {{150, 50}, {150, 50}, {150, 50}},
         0,
         {{0, 0, 150, 50}, {160, 0, 150, 50}, {0, 60, 150, 50}},
         400,
         110},
        {"exactly fitting stays",
         {{100, 50}, {90, 50}},
         200,
         {{0, 0, 100, 50}, {110, 0, 90, 50}},
         200,
         50},
        {"one point over wraps",
         {{100, 50}, {91, 50}},
         200,
         {{0, 0, 100, 50}, {0, 60, 91, 50}},
         200,
         110},
        {"wider than the line sits alone",
         {{500, 40}, {50, 40}},
         200,
         {{0, 0, 500, 40}, {0, 50, 50, 40}},
         200,
         90},
        {"rows as tall as their tallest",
         {{50, 20}, {50, 60}, {300, 10}},
         200,
         {{0, 0, 50, 20}, {60, 0, 50, 60}, {0, 70, 300, 10}},
         200,
         80},
    };
    for (const Row& row : rows) {
        const auto arrangement = FlowLayout::arrange(row.sizes, row.lineWidth, 10);
        EXPECT_EQ(framesOf(arrangement), row.frames) << row.what;
        EXPECT_EQ(arrangement.lineWidth, row.width) << row.what;
        EXPECT_EQ(arrangement.height, row.height) << row.what;
    }
}

TEST(FlowLayoutRule, PlacesWidgetsAtTheirIdealSizes)
{
    QWidget host;
    auto* flow = new FlowLayout(10, &host);
    QList<QWidget*> children;
    for (int i = 0; i < 3; ++i) {
        auto* child = new QWidget(&host);
        child->setFixedSize(120, 30 + i * 10);
        flow->addWidget(child);
        children.append(child);
    }
    EXPECT_EQ(flow->sizeHint(), QSize(400, 50));
    EXPECT_EQ(flow->heightForWidth(250), 40 + 10 + 50);
    flow->setGeometry(QRect(5, 7, 250, 200));
    EXPECT_EQ(children[0]->geometry(), QRect(5, 7, 120, 30));
    EXPECT_EQ(children[1]->geometry(), QRect(135, 7, 120, 40));
    EXPECT_EQ(children[2]->geometry(), QRect(5, 57, 120, 50));
}

PickerPaletteButton::Config tileConfig(const QString& title)
{
    PickerPaletteButton::Config config;
    config.title = title;
    config.colorHex = "#FF9500";
    config.foregroundHex = "#FFFFFF";
    return config;
}

TEST(PickerPaletteButtonTile, SizesBetweenItsMinimumAndTheMaximum)
{
    const PickerPaletteButton shortTile(tileConfig("A"));
    EXPECT_EQ(shortTile.sizeHint(), QSize(128 + 20, 50));
    const PickerPaletteButton longTile(tileConfig(QString(60, u'W')));
    EXPECT_EQ(longTile.sizeHint(), QSize(188, 50));
    // A key is shown in the interface language; a play's name verbatim.
    EXPECT_EQ(PickerPaletteButton(tileConfig("marking.sistema")).shownTitle(),
              localizedAppString("marking.sistema"));
    EXPECT_EQ(PickerPaletteButton(tileConfig("Cuernos 2.0")).shownTitle(), "Cuernos 2.0");
}

TEST(PickerPaletteButtonTile, LongTitlesWrapThenShrinkThenElide)
{
    const auto single = fitPickerTileTitle("Cuernos", 148, 50);
    EXPECT_EQ(single.scale, 1.0);
    EXPECT_EQ(single.lines, QStringList{"Cuernos"});

    const auto two = fitPickerTileTitle("Cuernos flex doble", 100, 50);
    EXPECT_EQ(two.lines.size(), 2);
    EXPECT_FALSE(two.elided);

    const auto shrunk = fitPickerTileTitle("Cuernos flex doble bloqueo directo", 148, 50);
    EXPECT_LE(shrunk.lines.size(), 2);
    EXPECT_GE(shrunk.scale, 0.65);

    const auto cut =
        fitPickerTileTitle(QString("Sistema con un nombre larguísimo ").repeated(6), 148, 50);
    EXPECT_TRUE(cut.elided);
    EXPECT_DOUBLE_EQ(cut.scale, 0.65);
    ASSERT_FALSE(cut.lines.isEmpty());
    EXPECT_LE(cut.lines.size(), 2);
    EXPECT_TRUE(cut.lines.last().endsWith(QChar(0x2026)));
}

TEST(PickerPaletteButtonTile, ClicksRunTheActionAndTheMenuIsBuiltOnDemand)
{
    int clicks = 0;
    int built = 0;
    auto config = tileConfig("Zona");
    config.action = [&] { ++clicks; };
    config.contextMenu = [&](QMenu& menu) {
        ++built;
        menu.addAction("Editar");
    };
    config.showsUsedBadge = true;
    config.showsDiagramBadge = true;
    PickerPaletteButton tile(config);
    tile.show();
    EXPECT_EQ(built, 0);
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    QMenu* menu = tile.buildContextMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(menu->actions().size(), 1);

    config.contextMenu = {};
    EXPECT_FALSE(PickerPaletteButton(config).buildContextMenu());
    config.contextMenu = [](QMenu&) {};
    EXPECT_FALSE(PickerPaletteButton(config).buildContextMenu());
}

TEST(PickerNameSearch, OpensIntoAFocusedFieldAndClosingClearsTheFilter)
{
    QWidget window;
    auto* search = new ButtonPanelExpandableNameSearch(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_FALSE(search->isExpanded());
    EXPECT_FALSE(search->magnifierIsAccented());
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    EXPECT_TRUE(search->isExpanded());
    EXPECT_TRUE(search->field()->hasFocus());
    QStringList filters;
    QObject::connect(search, &ButtonPanelExpandableNameSearch::nameFilterChanged,
                     [&](const QString& filter) { filters << filter; });
    QTest::keyClicks(search->field(), "zo");
    EXPECT_EQ(filters, (QStringList{"z", "zo"}));

    // Collapsed from outside with a filter in force: the magnifier is accented.
    search->setExpanded(false);
    EXPECT_TRUE(search->magnifierIsAccented());
    search->setExpanded(true);
    QTest::mouseClick(search->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(search->isExpanded());
    EXPECT_EQ(search->nameFilter(), "");
    EXPECT_FALSE(search->magnifierIsAccented());
}

TEST(PickerChromeFrame, IsAFixedPanelWithTheContentInset)
{
    ButtonPanelPickerModalChrome chrome;
    auto* content = new QLabel("x");
    chrome.setContent(content);
    chrome.show();
    EXPECT_EQ(chrome.size(), QSize(920, 640));
    EXPECT_EQ(content->geometry().topLeft(), QPoint(28, 28));
}

TEST(PickerSheets, ThePlayerFormWaitsForThreeTextsAndHandsThemTrimmed)
{
    QStringList confirmed;
    int cancels = 0;
    PlayerFormSheet sheet(
        "marking.nuevo.jugador", "app.crear", "", " ", "PG", [&] { ++cancels; },
        [&](const QString& n, const QString& number, const QString& p) {
            confirmed << n << number << p;
        });
    EXPECT_FALSE(sheet.footer()->primaryButton()->isEnabled());
    sheet.nameField()->setText("  Ana Ruiz ");
    EXPECT_FALSE(sheet.footer()->primaryButton()->isEnabled());
    sheet.numberField()->setText(" 07a ");
    EXPECT_TRUE(sheet.footer()->primaryButton()->isEnabled());
    sheet.positionPicker()->setCurrentIndex(5);
    sheet.confirm();
    EXPECT_EQ(confirmed, (QStringList{"Ana Ruiz", "07a", "C"}));
    EXPECT_EQ(cancels, 0);

    // A stored position that is none of the six shows no option and comes back unchanged.
    confirmed.clear();
    PlayerFormSheet odd("marking.editar.jugador", "Guardar", "Eva", "5", "Base", {},
                        [&](const QString& n, const QString& number, const QString& p) {
                            confirmed << n << number << p;
                        });
    EXPECT_EQ(odd.positionPicker()->currentIndex(), -1);
    EXPECT_EQ(odd.positionPicker()->count(), 6);
    odd.confirm();
    EXPECT_EQ(confirmed, (QStringList{"Eva", "5", "Base"}));
}

TEST(PickerSheets, TheRenameSheetRefusesBlanksAndTrims)
{
    QStringList confirmed;
    int cancels = 0;
    RenameTextSheet sheet(
        "marking.editar.nombre.del.sistema", "   ", "Guardar", [&] { ++cancels; },
        [&](const QString& name) { confirmed << name; });
    EXPECT_FALSE(sheet.footer()->primaryButton()->isEnabled());
    EXPECT_EQ(sheet.footer()->primaryButton()->text(), "Guardar");
    sheet.confirm();
    EXPECT_TRUE(confirmed.isEmpty());
    sheet.nameField()->setText(" Cuernos  2 \n");
    sheet.confirm();
    EXPECT_EQ(confirmed, QStringList{"Cuernos  2"});
    EXPECT_EQ(cancels, 0);
}

DynamicPaletteEntry named(const QString& name)
{
    DynamicPaletteEntry entry;
    entry.playId = QUuid::createUuid();
    entry.displayName = name;
    entry.descriptorId = QUuid::createUuid();
    return entry;
}

QList<DynamicPaletteEntry> entries(const QStringList& names)
{
    QList<DynamicPaletteEntry> result;
    for (const QString& name : names)
        result.append(named(name));
    return result;
}

TEST(PickerFooter, SummaryTakesThreeOfEachAndMarksWhatIsLeft)
{
    struct Row {
        QStringList systems;
        QStringList players;
        QString expected;
    };
    const Row rows[] = {
        {{}, {}, ""},
        {{"A", "B"}, {"1", "2", "3", "4", "5"}, "A · B · 1 · 2 · 3 · …"},
        {{"A", "B", "C"}, {"1", "2", "3"}, "A · B · C · 1 · 2 · 3"},
        {{"A", "B", "C", "D"}, {}, "A · B · C · …"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ButtonPanelPickerFooter::summaryText(entries(row.systems), entries(row.players)),
                  row.expected);
}

TEST(PickerFooter, CountsTooltipsAndCallbacksFollowTheMemory)
{
    ButtonPanelPickerSessionMemory memory;
    int systems = 0;
    int players = 0;
    ButtonPanelPickerFooter footer(
        memory, [&] { ++systems; }, [&] { ++players; });
    footer.show();
    EXPECT_EQ(footer.systemsCount(), 0);
    EXPECT_EQ(footer.systemsButton()->toolTip(),
              formatLocalized(localizedAppString("Abrir %@"), {"sistemas"}));
    EXPECT_EQ(footer.playersButton()->toolTip(),
              formatLocalized(localizedAppString("Abrir %@"),
                              {localizedAppString("marking.jugadores.2").toLower()}));
    EXPECT_FALSE(footer.summaryLabel()->isVisible());

    memory.setUsedSystems(entries({"Cuernos", "Zona"}));
    memory.setUsedPlayers(entries({"#4 Eva"}));
    EXPECT_EQ(footer.systemsCount(), 2);
    EXPECT_EQ(footer.playersCount(), 1);
    EXPECT_EQ(
        footer.systemsButton()->toolTip(),
        formatLocalized(localizedAppString("%lld usados en este partido — abrir lista"), {2}));
    EXPECT_EQ(footer.summaryLabel()->text(), "Cuernos · Zona · #4 Eva");
    // A count of one reads in the singular.
    {
        ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
        memory.setUsedPlayers(entries({"#4 Eva"}));
        EXPECT_EQ(footer.playersButton()->toolTip(), "1 usado en este partido — abrir lista");
        memory.setUsedPlayers(entries({"#4 Eva", "#7 Ana"}));
        EXPECT_EQ(footer.playersButton()->toolTip(), "2 usados en este partido — abrir lista");
    }
    {
        ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
        memory.setUsedPlayers(entries({"#4 Eva"}));
        EXPECT_EQ(footer.playersButton()->toolTip(), "1 used in this match — open list");
    }
    QTest::mouseClick(footer.systemsButton(), Qt::LeftButton);
    QTest::mouseClick(footer.playersButton(), Qt::LeftButton);
    EXPECT_EQ(systems, 1);
    EXPECT_EQ(players, 1);
}

} // namespace
