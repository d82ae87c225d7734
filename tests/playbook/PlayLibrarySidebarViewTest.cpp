#include "playbook/PlayLibrarySidebarView.h"


#include "diagram/mode/CoreModeFixture.h"
#include "diagram/mode/DiagramModeHost.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/UserDefaults.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QStandardItemModel>
#include <QToolButton>

namespace {

using Column = PlayLibraryTableColumnKind;

QStringList names(const QList<PlayLibraryEntry>& entries)
{
    QStringList result;
    for (const PlayLibraryEntry& entry : entries)
        result.append(entry.playName);
    return result;
}

QStringList actionTitles(QMenu& menu)
{
    QStringList titles;
    for (QAction* action : menu.actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

void trigger(QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no menu item " << title.toStdString();
}

} // namespace

class PlayLibraryTableTest : public CoreModeTest {
protected:
    void SetUp() override
    {
        CoreModeTest::SetUp();
        library = QUuid::createUuid();
    }

    PlayLibraryEntry entry(const QString& name, const QString& season = {},
                           const QString& team = {}, const QString& group = {})
    {
        return PlayLibraryEntry::fromPlay(library, makePlay(name, 1000.0, season, team, group));
    }

    std::unique_ptr<PlayLibrarySidebarView> makeView(const QList<PlayLibraryEntry>& entries)
    {
        PlayDiagramLibrarySidebarConfig config;
        config.metadataCatalog = catalog.get();
        config.defaults = defaults.get();
        config.entries = entries;
        config.selectedEntryId = selectedEntryId;
        config.seasonFilter = UiBinding<QString>::of(filters.season);
        config.groupFilter = UiBinding<QString>::of(filters.group);
        config.teamFilter = UiBinding<QString>::of(filters.team);
        config.nameFilter = UiBinding<QString>::of(filters.name);
        config.onSelect = [this](const PlayLibraryEntry& e) { calls.append("select " + e.playName); };
        const auto one = [this](const QString& what) {
            return [this, what](const PlayLibraryEntry& e) { calls.append(what + " " + e.playName); };
        };
        const auto many = [this](const QString& what) {
            return [this, what](const QList<PlayLibraryEntry>& list) {
                calls.append(what + " " + names(list).join(","));
            };
        };
        config.onRename = one("rename");
        config.onDuplicate = one("duplicate");
        config.onExportVideo = one("video");
        config.onOpenExport = one("openExport");
        config.onProject = one("project");
        config.onOrganize = one("organize");
        config.onSharePlays = many("share");
        config.onSendToPlaybook = many("send");
        config.onDelete = many("delete");
        auto view = std::make_unique<PlayLibrarySidebarView>(config);
        view->resize(700, 500);
        return view;
    }

    void clickRow(PlayLibrarySidebarView& view, int row,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTableView* table = view.table();
        const QRect rect = table->visualRect(table->model()->index(row, 3));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    QUuid library;
    PlayLibrarySidebarFilters filters{diagramFilterAll, diagramFilterAll, diagramFilterAll, {}};
    std::optional<QString> selectedEntryId;
    QStringList calls;
};

TEST_F(PlayLibraryTableTest, FiltersKeepExactValuesTheAllValueAndTheTrimmedNameAnyCase)
{
    const QList<PlayLibraryEntry> entries = {entry("Zona 2-3", "2024", "Leones", "A"),
                                             entry("Cuernos", "", "Tigres", "B"),
                                             entry("zona press", "2023", "Leones", "")};
    const QString all = diagramFilterAll;
    struct Case {
        PlayLibrarySidebarFilters filters;
        QStringList shown;
    };
    for (const Case& c : {Case{{all, all, all, ""}, {"Cuernos", "Zona 2-3", "zona press"}},
                          Case{{"2024", all, all, ""}, {"Zona 2-3"}},
                          Case{{"", all, all, ""}, {"Cuernos"}},
                          Case{{all, "", all, ""}, {"zona press"}},
                          Case{{all, all, "leones", ""}, {}},
                          Case{{all, all, "Leones", "  ZONA \n"}, {"Zona 2-3", "zona press"}},
                          Case{{all, all, all, "ess"}, {"zona press"}}}) {
        filters = c.filters;
        auto view = makeView(entries);
        EXPECT_EQ(names(view->displayedRows()), c.shown) << c.filters.name.toStdString();
        EXPECT_EQ(view->countLabel()->text(), QString::number(c.shown.size()));
        EXPECT_EQ(view->emptyLabel()->isHidden(), !c.shown.isEmpty());
        if (c.shown.isEmpty()) {
            EXPECT_EQ(view->emptyLabel()->text(),
                      localizedAppString("diagram.ninguna.jugada.coincide.con.los.filtros"));
            EXPECT_FALSE(view->filterBar()->isHidden());
        }
    }
}

TEST_F(PlayLibraryTableTest, AnEmptyLibraryShowsItsOwnTextNoFilterBarAndACountOfZero)
{
    auto view = makeView({});
    EXPECT_EQ(view->emptyLabel()->text(), localizedAppString("diagram.sin.jugadas.usa.nueva.jugada"));
    EXPECT_FALSE(view->emptyLabel()->isHidden());
    EXPECT_TRUE(view->filterBar()->isHidden());
    EXPECT_TRUE(view->table()->isHidden());
    EXPECT_EQ(view->countLabel()->text(), "0");
}

TEST_F(PlayLibraryTableTest, SortKeysFormAListWhereTheFirstDecidesAndTiesKeepTheCallersOrder)
{
    const QList<PlayLibraryEntry> entries = {entry("Jugada 10", "2024"), entry("jugada 2", "2023"),
                                             entry("Base", "2024"), entry("base", "2023"),
                                             entry("Jugada 1", "2024")};
    struct Case {
        QList<PlayLibrarySortKey> order;
        QStringList sorted;
    };
    const PlayLibrarySortKey nameUp{Column::playName, Qt::AscendingOrder};
    const PlayLibrarySortKey nameDown{Column::playName, Qt::DescendingOrder};
    const PlayLibrarySortKey seasonUp{Column::season, Qt::AscendingOrder};
    const PlayLibrarySortKey seasonDown{Column::season, Qt::DescendingOrder};
    for (const Case& c : {
             Case{{nameUp}, {"Base", "base", "Jugada 1", "jugada 2", "Jugada 10"}},
             Case{{nameDown}, {"Jugada 10", "jugada 2", "Jugada 1", "Base", "base"}},
             Case{{seasonUp}, {"jugada 2", "base", "Jugada 10", "Base", "Jugada 1"}},
             Case{{seasonDown, nameUp}, {"Base", "Jugada 1", "Jugada 10", "base", "jugada 2"}},
             Case{{}, {"Jugada 10", "jugada 2", "Base", "base", "Jugada 1"}},
         })
        EXPECT_EQ(names(sortPlayLibraryEntries(entries, c.order)), c.sorted);

    // Header clicks: the clicked column goes first, a second click reverses it.
    auto view = makeView(entries);
    QHeaderView* header = view->table()->horizontalHeader();
    EXPECT_EQ(names(view->displayedRows()),
              QStringList({"Base", "base", "Jugada 1", "jugada 2", "Jugada 10"}));
    const auto clickHeader = [&](Column column) {
        const int x = header->sectionViewportPosition(int(column)) +
                      header->sectionSize(int(column)) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    view->show();
    clickHeader(Column::season);
    EXPECT_EQ(view->sortOrder(), QList<PlayLibrarySortKey>({seasonUp, nameUp}));
    EXPECT_EQ(names(view->displayedRows()),
              QStringList({"base", "jugada 2", "Base", "Jugada 1", "Jugada 10"}));
    clickHeader(Column::season);
    EXPECT_EQ(view->sortOrder(), QList<PlayLibrarySortKey>({seasonDown, nameUp}));
    EXPECT_EQ(names(view->displayedRows()).first(), "Base");
}

// The name filter shows the sorted rows that match, in the sorted order, also after the
// entries or the sort change between keystrokes.
TEST_F(PlayLibraryTableTest, FilteredRowsKeepTheSortedOrderAsEntriesAndSortChange)
{
    QList<PlayLibraryEntry> entries = {entry("Zona 2", "2024"), entry("ataque", "2023"),
                                       entry("Zona 10", "2023"), entry("zona 1", "2024"),
                                       entry("Base", "2024")};
    auto view = makeView(entries);
    view->show();
    QTest::keyClicks(view->nameField(), QStringLiteral("zon"));
    EXPECT_EQ(names(view->displayedRows()), QStringList({"zona 1", "Zona 2", "Zona 10"}));

    entries[1].playName = QStringLiteral("Zona 0");
    entries.append(entry("zona 3", "2023"));
    view->setEntries(entries);
    EXPECT_EQ(names(view->displayedRows()),
              QStringList({"Zona 0", "zona 1", "Zona 2", "zona 3", "Zona 10"}));

    QHeaderView* header = view->table()->horizontalHeader();
    const int x = header->sectionViewportPosition(int(Column::season)) +
                  header->sectionSize(int(Column::season)) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    EXPECT_EQ(names(view->displayedRows()),
              QStringList({"Zona 0", "zona 3", "Zona 10", "zona 1", "Zona 2"}));
    QTest::keyClick(view->nameField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(view->nameField(), QStringLiteral("a 1"));
    EXPECT_EQ(names(view->displayedRows()), QStringList({"Zona 10", "zona 1"}));
}

TEST_F(PlayLibraryTableTest, TheStoredFilterOrderKeepsExactWordsInOrder)
{
    struct Case {
        std::optional<QString> stored;
        std::optional<QList<Column>> order;
    };
    for (const Case& c :
         {Case{"team,,season,x", QList<Column>{Column::team, Column::season}},
          Case{"playName,season,group,team",
               QList<Column>{Column::playName, Column::season, Column::group, Column::team}},
          Case{"team,team", QList<Column>{Column::team, Column::team}},
          Case{" team,Season", std::nullopt}, Case{"", std::nullopt}, Case{std::nullopt, std::nullopt}})
        EXPECT_EQ(playLibraryStoredFilterColumnOrder(c.stored), c.order)
            << c.stored.value_or("<none>").toStdString();

    // With no customisation the stored order shows in the filter bar.
    defaults->setString(kPlayLibraryFilterColumnOrderKey, "team,,season,x");
    auto view = makeView({entry("A")});
    EXPECT_EQ(view->filterOrder(), QList<Column>({Column::team, Column::season}));
    EXPECT_EQ(defaults->string(kPlayLibraryFilterColumnOrderKey), "team,season");
}

TEST_F(PlayLibraryTableTest, ColumnIdentifiersAreFoundInEachShapeOfCustomisation)
{
    struct Case {
        const char* json;
        std::optional<QStringList> identifiers;
    };
    for (const Case& c : {
             Case{R"(["team","season"])", QStringList{"team", "season"}},
             Case{R"([])", QStringList{}},
             Case{R"([{"identifier":"x"},{"id":"team"},{"other":1}])", QStringList{"x", "team"}},
             Case{R"({"columns":[{"identifier":"playName","visible":true}]})", QStringList{"playName"}},
             Case{R"([1,["group"]])", QStringList{"group"}},
             Case{R"({"a":1})", std::nullopt},
             Case{R"("season")", std::nullopt},
         }) {
        EXPECT_EQ(findPlayLibraryColumnIdentifiers(parseJsonDocument(QByteArray(c.json))),
                  c.identifiers)
            << c.json;
    }
    using C = PlayLibraryColumnCustomization::Column;
    struct OrderCase {
        PlayLibraryColumnCustomization customization;
        QList<Column> order;
    };
    for (const OrderCase& c : {
             OrderCase{{{C{"playName", true, 160}, C{"season"}, C{"group"}, C{"team"}}},
                       {Column::playName, Column::season, Column::group, Column::team}},
             OrderCase{{{C{"team", false, {}}}}, {Column::season, Column::group, Column::playName}},
             OrderCase{{{C{"season", false}, C{"group", false}, C{"team", false}, C{"playName", false}}},
                       {Column::season, Column::group, Column::team, Column::playName}},
         })
        EXPECT_EQ(playLibraryFilterOrderFromCustomization(c.customization), c.order);
}

TEST_F(PlayLibraryTableTest, MovingAndHidingColumnsReordersTheFilterBarAndStoresOurJson)
{
    auto view = makeView({entry("A", "2024", "Leones", "G")});
    view->show();
    QHeaderView* header = view->table()->horizontalHeader();
    header->moveSection(header->visualIndex(int(Column::playName)), 0);
    EXPECT_EQ(view->filterOrder(),
              QList<Column>({Column::playName, Column::season, Column::group, Column::team}));
    EXPECT_EQ(defaults->string(kPlayLibraryFilterColumnOrderKey), "playName,season,group,team");
    const auto stored = PlayLibraryColumnCustomization::decode(
        defaults->data(kPlayLibraryColumnCustomizationKey).value_or(QByteArray()));
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->columns.size(), 4);
    EXPECT_EQ(stored->columns.first().identifier, "playName");

    // A chosen team keeps filtering once its column and picker are hidden.
    filters.team = "Tigres";
    header->setSectionHidden(int(Column::team), true);
    header->sectionResized(int(Column::team), 96, 0);
    EXPECT_EQ(view->filterOrder(), QList<Column>({Column::playName, Column::season, Column::group}));
    EXPECT_EQ(view->filterBar()->findChild<QWidget*>("playLibraryFilter.team"), nullptr);
    view->refreshFilters();
    EXPECT_TRUE(view->displayedRows().isEmpty());

    // A new table reads the layout back.
    auto again = makeView({entry("A")});
    EXPECT_EQ(again->filterOrder(), QList<Column>({Column::playName, Column::season, Column::group}));
    EXPECT_TRUE(again->table()->horizontalHeader()->isSectionHidden(int(Column::team)));
    EXPECT_EQ(again->table()->horizontalHeader()->visualIndex(int(Column::playName)), 0);
}

TEST_F(PlayLibraryTableTest, AStoredHeaderStateReadsAsNoCustomisationAndIsReplacedAtTheFirstChange)
{
    QTableView other;
    QStandardItemModel model(0, 4);
    other.setModel(&model);
    other.horizontalHeader()->moveSection(3, 0);
    defaults->setData(kPlayLibraryColumnCustomizationKey, other.horizontalHeader()->saveState());
    auto view = makeView({entry("A")});
    QHeaderView* header = view->table()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(int(Column::season)), 0);
    EXPECT_EQ(header->sectionSize(int(Column::team)), 96);
    EXPECT_EQ(view->filterOrder(), allPlayLibraryTableColumnKinds());

    header->resizeSection(int(Column::team), 80);
    const auto stored = defaults->data(kPlayLibraryColumnCustomizationKey);
    ASSERT_TRUE(stored);
    const auto customization = PlayLibraryColumnCustomization::decode(*stored);
    ASSERT_TRUE(customization) << stored->toStdString();
    EXPECT_EQ(customization->columns.value(2),
              (PlayLibraryColumnCustomization::Column{"team", true, 80}));
    // Wider than its limit, a column stops at it.
    header->resizeSection(int(Column::team), 300);
    EXPECT_EQ(header->sectionSize(int(Column::team)), 120);
}

// A column is never narrower than its title needs, whatever its own limits or a stored width
// say, and the group column gives way so that the table keeps its width; in both languages.
TEST_F(PlayLibraryTableTest, EveryColumnTitleShowsWhole)
{
    for (const auto language :
         {QuillmereLanguagePreference::spanish, QuillmereLanguagePreference::english}) {
        ScopedInterfaceLanguage shown(language);
        defaults->remove(kPlayLibraryColumnCustomizationKey);
        auto view = makeView({entry("A")});
        QHeaderView* header = view->table()->horizontalHeader();
        int total = 0;
        for (int column = 0; column < header->count(); ++column) {
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                << view->table()
                       ->model()
                       ->headerData(column, Qt::Horizontal)
                       .toString()
                       .toStdString();
            if (column != int(Column::playName))
                total += header->sectionSize(column);
        }
        EXPECT_LE(total, 68 + 140 + 96);
        const int title = header->sectionSizeHint(int(Column::season));
        header->resizeSection(int(Column::season), 52);
        EXPECT_EQ(header->sectionSize(int(Column::season)), std::max(52, title));

        defaults->setData(kPlayLibraryColumnCustomizationKey,
                          PlayLibraryColumnCustomization{{{"season", true, 52},
                                                          {"group", true, 140},
                                                          {"team", true, 96},
                                                          {"playName", true, 160}}}
                              .encode());
        auto restored = makeView({entry("A")});
        EXPECT_EQ(restored->table()->horizontalHeader()->sectionSize(int(Column::season)),
                  std::max(52, title));
    }
}

TEST_F(PlayLibraryTableTest, TheSelectionFollowsTheEditedPlayBothWays)
{
    struct SyncCase {
        QSet<QString> selection;
        std::optional<QString> edited;
        QSet<QString> after;
    };
    for (const SyncCase& c : {SyncCase{{}, "a", {"a"}}, SyncCase{{"b"}, "a", {"a"}},
                              SyncCase{{"a"}, "a", {"a"}}, SyncCase{{"b", "c"}, "a", {"a"}},
                              SyncCase{{"a", "c"}, "a", {"a", "c"}}, SyncCase{{"a"}, {}, {}},
                              SyncCase{{"a", "c"}, {}, {"a", "c"}}, SyncCase{{}, {}, {}}})
        EXPECT_EQ(playLibrarySyncedSelection(c.selection, c.edited), c.after);

    const QList<PlayLibraryEntry> entries = {entry("A"), entry("B"), entry("C")};
    selectedEntryId = entries.at(0).identity();
    auto view = makeView(entries);
    view->show();
    EXPECT_EQ(view->tableSelection(), QSet<QString>({entries.at(0).identity()}));
    clickRow(*view, 1);
    EXPECT_EQ(calls, QStringList({"select B"}));
    view->setSelectedEntryId(entries.at(1).identity());
    clickRow(*view, 2, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList({"select B"}));
    EXPECT_EQ(view->selectionBadge()->text(), localizedAppFormat("%lld seleccionadas", {2}));
    // The editor clearing its play leaves two selected rows; the deselect button calls nothing.
    view->setSelectedEntryId(std::nullopt);
    EXPECT_EQ(view->tableSelection().size(), 2);
    QTest::mouseClick(view->deselectButton(), Qt::LeftButton);
    EXPECT_TRUE(view->tableSelection().isEmpty());
    EXPECT_TRUE(view->selectionBar()->isHidden());
    EXPECT_EQ(calls, QStringList({"select B"}));
}

TEST_F(PlayLibraryTableTest, TheBadgeAndTheBarCountOnlyShownSelectedRows)
{
    const QList<PlayLibraryEntry> entries = {entry("Alfa"), entry("Beta"), entry("Gamma")};
    auto view = makeView(entries);
    view->setTableSelection({entries.at(0).identity(), entries.at(1).identity()});
    filters.name = "gam";
    view->refreshFilters();
    calls.clear();
    EXPECT_FALSE(view->selectionBar()->isHidden());
    EXPECT_EQ(view->selectionBadge()->text(), localizedAppFormat("%lld seleccionadas", {0}));
    QTest::mouseClick(view->sendButton(), Qt::LeftButton);
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(calls, QStringList({"send ", "delete "}));
    filters.name = "a";
    view->refreshFilters();
    QTest::mouseClick(view->shareButton(), Qt::LeftButton);
    EXPECT_EQ(calls.last(), "share Alfa,Beta");
}

TEST_F(PlayLibraryTableTest, TheRowMenuActsOnTheRowOrOnTheShownSelectedRows)
{
    const QList<PlayLibraryEntry> entries = {entry("Alfa"), entry("Beta"), entry("Gamma"),
                                             entry("Delta")};
    const auto id = [&](int i) { return entries.at(i).identity(); };
    const QStringList single = {
        localizedAppString("diagram.renombrar"), localizedAppString("diagram.duplicar"), "-",
        localizedAppString("diagram.exportar.video"), localizedAppString("diagram.abrir.en.exportar"),
        localizedAppString("diagram.proyectar"), localizedAppString("diagram.organizar.playbook"),
        localizedAppString("diagram.compartir.jugada"), localizedAppString("diagram.enviar.a.playbook"),
        "-", localizedAppString("app.eliminar")};
    const auto multi = [](qint64 n) {
        return QStringList{localizedAppFormat("diagram.compartir.n.jugadas.fmt", {n}),
                           localizedAppFormat("diagram.enviar.n.jugadas.a.playbook.fmt", {n}),
                           localizedAppFormat("diagram.duplicar.n.jugadas.fmt", {n}), "-",
                           localizedAppFormat("diagram.eliminar.n.jugadas.fmt", {n})};
    };
    struct Case {
        const char* what;
        QSet<QString> selection;
        QString nameFilter;
        int clicked; // index into entries
        QStringList titles;
        QString sendCall;
    };
    const Case cases[] = {
        {"an unselected row", {id(0), id(1)}, "", 2, single, "send Gamma"},
        {"one of three selected, one hidden", {id(0), id(1), id(3)}, "l", 0, multi(2),
         "send Alfa,Delta"},
        {"the only selected row", {id(1)}, "", 1, single, "send Beta"},
        {"a selected row whose partners are hidden", {id(1), id(2)}, "b", 1, single, "send Beta"},
    };
    for (const Case& c : cases) {
        calls.clear();
        filters.name = c.nameFilter;
        auto view = makeView(entries);
        view->setTableSelection(c.selection);
        calls.clear();
        std::unique_ptr<QMenu> menu(view->makeContextMenu(entries.at(c.clicked), nullptr));
        EXPECT_EQ(actionTitles(*menu), c.titles) << c.what;
        trigger(*menu, c.titles.at(c.titles.size() == single.size() ? 8 : 1));
        EXPECT_EQ(calls, QStringList({c.sendCall})) << c.what;
        EXPECT_EQ(view->tableSelection(), c.selection) << c.what;
    }

    // Duplicating three rows calls once per row, top row first.
    filters.name.clear();
    auto view = makeView(entries);
    view->setTableSelection({id(3), id(0), id(2)});
    calls.clear();
    std::unique_ptr<QMenu> menu(view->makeContextMenu(entries.at(2), nullptr));
    trigger(*menu, localizedAppFormat("diagram.duplicar.n.jugadas.fmt", {3}));
    EXPECT_EQ(calls, QStringList({"duplicate Alfa", "duplicate Delta", "duplicate Gamma"}));
}

TEST_F(PlayLibraryTableTest, ASeasonCreatedFromItsPickerBecomesTheTrimmedFilter)
{
    auto view = makeView({entry("A", "2023"), entry("B", "2025")});
    view->registerCreatedValue("  2025 ", PlayLibraryMetadataCatalog::Kind::season);
    EXPECT_EQ(filters.season, "2025");
    EXPECT_TRUE(catalog->storedSeasons().contains("2025"));
    EXPECT_EQ(names(view->displayedRows()), QStringList({"B"}));
    view->registerCreatedValue("   ", PlayLibraryMetadataCatalog::Kind::season);
    EXPECT_EQ(filters.season, "2025");
}

// The application's table, as the diagram screen gets it from its factory.
TEST_F(PlayLibraryTableTest, TheApplicationsTableStoresItsColumnsInTheJsonForm)
{
    QTableView other;
    QStandardItemModel model(0, 4);
    other.setModel(&model);
    defaults->setData(kPlayLibraryColumnCustomizationKey, other.horizontalHeader()->saveState());
    PlayDiagramLibrarySidebarConfig config;
    config.metadataCatalog = catalog.get();
    config.defaults = defaults.get();
    config.entries = {entry("A")};
    config.seasonFilter = UiBinding<QString>::of(filters.season);
    config.groupFilter = UiBinding<QString>::of(filters.group);
    config.teamFilter = UiBinding<QString>::of(filters.team);
    config.nameFilter = UiBinding<QString>::of(filters.name);
    std::unique_ptr<PlayDiagramLibrarySidebar> sidebar(
        PlayLibrarySidebarViewFactory().makeSidebar(config, nullptr));
    auto* table = sidebar->findChild<QTableView*>("playLibraryTable");
    ASSERT_NE(table, nullptr);
    table->horizontalHeader()->moveSection(table->horizontalHeader()->visualIndex(3), 0);
    const auto stored = defaults->data(kPlayLibraryColumnCustomizationKey);
    ASSERT_TRUE(stored);
    const auto customization = PlayLibraryColumnCustomization::decode(*stored);
    ASSERT_TRUE(customization);
    EXPECT_EQ(customization->columns.first().identifier, "playName");
}

TEST_F(PlayLibraryTableTest, TheHeaderMenuHidesAndShowsColumnsButKeepsTheLastOne)
{
    auto view = makeView({entry("A", "2024", "Leones", "G")});
    view->show();
    QHeaderView* header = view->table()->horizontalHeader();
    const auto openMenu = [&]() -> QMenu* {
        emit header->customContextMenuRequested(QPoint(10, 5));
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                return menu;
        }
        return nullptr;
    };
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 4);
    menu->actions().at(int(Column::season))->trigger();
    menu->close();
    EXPECT_TRUE(header->isSectionHidden(int(Column::season)));
    EXPECT_EQ(view->filterOrder(), QList<Column>({Column::group, Column::team, Column::playName}));
    for (Column column : {Column::group, Column::team}) {
        menu = openMenu();
        ASSERT_NE(menu, nullptr);
        menu->actions().at(int(column))->trigger();
        menu->close();
    }
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions().at(int(Column::playName))->isEnabled());
    menu->actions().at(int(Column::season))->trigger();
    menu->close();
    EXPECT_FALSE(header->isSectionHidden(int(Column::season)));
    EXPECT_EQ(view->filterOrder(), QList<Column>({Column::season, Column::playName}));
}
