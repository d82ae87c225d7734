#include "CatalogTestFixture.h"

#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "diagram/catalog/PlayLibraryCatalogViewFactory.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

TEST(CatalogPickerOptions, DisplayedOptionsAndSelectionText)
{
    struct Row {
        QStringList options;
        QString selection;
        QStringList shown;
        QString text;
    };
    const Row rows[] = {
        {{"A", "B"}, "c", {"A", "B", "c"}, "c"},
        {{"A", "C"}, "b", {"A", "b", "C"}, "b"},
        {{"A"}, "a", {"A"}, "a"},
        {{"A"}, "", {"A"}, "Elegir"},
        {{}, "", {}, "Elegir"},
        {{"A", "B"}, kAll, {"A", "B"}, "Todas"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(playLibraryPickerDisplayedOptions(row.options, row.selection), row.shown)
            << row.selection.toStdString();
        EXPECT_EQ(playLibraryPickerSelectionText(row.selection, QStringLiteral("Todas")), row.text)
            << row.selection.toStdString();
    }
    // Without an all label the all value is just a value.
    EXPECT_EQ(playLibraryPickerSelectionText(kAll, std::nullopt), kAll);
}

class CatalogPickerTest : public CatalogFixture {
protected:
    std::unique_ptr<PlayLibraryCatalogMenuPicker> picker(QStringList options, QString selection,
                                                         std::optional<QString> allLabel,
                                                         bool manage)
    {
        PlayLibraryMetadataMenuPicker::Config config;
        config.label = QStringLiteral("diagram.equipo");
        config.allLabel = std::move(allLabel);
        config.selection = std::move(selection);
        config.options = std::move(options);
        config.createTitle = QStringLiteral("diagram.nuevo.equipo");
        config.onSelect = [this](const QString& value) { chosen << value; };
        config.onCreateNew = [this] { ++creates; };
        if (manage)
            config.onManage = [this] { ++manages; };
        auto made = std::make_unique<PlayLibraryCatalogMenuPicker>(
            std::move(config), PlayDiagramHeaderFieldStyle::classification);
        made->rebuildMenu();
        return made;
    }

    QStringList chosen;
    int creates = 0;
    int manages = 0;
};

TEST_F(CatalogPickerTest, MenuEntriesFollowOptionsSelectionAndActions)
{
    const QString create = L("diagram.nuevo.equipo");
    const QString manage = L("diagram.gestionar");
    struct Row {
        QStringList options;
        QString selection;
        std::optional<QString> allLabel;
        bool manage;
        QStringList entries;
        QString button;
    };
    const Row rows[] = {
        {{"A", "B"}, "c", std::nullopt, false, {"A", "B", "✓c", "—", create}, "c"},
        {{"A"}, "a", std::nullopt, false, {"A", "—", create}, "a"},
        {{"A"}, "", std::nullopt, false, {"A", "—", create}, "Elegir"},
        {{}, "", std::nullopt, true, {L("diagram.sin.opciones") + "(off)", "—", create, manage},
         "Elegir"},
        {{"A", "B"}, kAll, L("diagram.todos"), false, {L("diagram.todos"), "A", "B", "—", create},
         L("diagram.todos")},
        {{}, kAll, L("diagram.todos"), false, {L("diagram.todos"), "—", create},
         L("diagram.todos")},
    };
    for (const Row& row : rows) {
        auto made = picker(row.options, row.selection, row.allLabel, row.manage);
        EXPECT_EQ(entries(made->menu()), row.entries) << row.selection.toStdString();
        EXPECT_EQ(made->shownText(), row.button) << row.selection.toStdString();
    }
}

TEST_F(CatalogPickerTest, EntriesChooseCreateAndManage)
{
    auto made = picker({"Junior", "Senior"}, kAll, L("diagram.todos"), true);
    entry(made->menu(), "Senior")->trigger();
    EXPECT_EQ(chosen, QStringList{"Senior"});
    EXPECT_EQ(made->shownText(), "Senior");
    made->rebuildMenu();
    EXPECT_TRUE(entry(made->menu(), "Senior")->isChecked());
    entry(made->menu(), L("diagram.todos"))->trigger();
    EXPECT_EQ(chosen.last(), kAll);
    entry(made->menu(), L("diagram.nuevo.equipo"))->trigger();
    entry(made->menu(), L("diagram.gestionar"))->trigger();
    EXPECT_EQ(creates, 1);
    EXPECT_EQ(manages, 1);
    EXPECT_EQ(made->captionLabel()->text(), L("diagram.equipo"));
}

TEST_F(CatalogPickerTest, TheFactoryMakesTheCatalogPickerAndCreateSheet)
{
    PlayLibraryCatalogViewFactory factory;
    PlayLibraryMetadataMenuPicker::Config config;
    config.options = {"A"};
    std::unique_ptr<PlayLibraryMetadataMenuPicker> made(factory.makeMenuPicker(config, nullptr));
    EXPECT_NE(dynamic_cast<PlayLibraryCatalogMenuPicker*>(made.get()), nullptr);
    EXPECT_EQ(made->shownText(), "Elegir");
    QString created;
    std::unique_ptr<ModalSheet> sheet(factory.makeCreateMetadataSheet(
        Kind::group, [] {}, [&](const QString& value) { created = value; }, nullptr));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), "createMetadataSheet");
}

class FilterPanelTest : public CatalogFixture {
protected:
    QString season = kAll;
    QString team = kAll;
    QString group = kAll;
    QString name;
    QList<PlayLibraryMetadataCatalog::Kind> managed;

    std::unique_ptr<PlayLibraryPlayFilterPanel> panel(const QList<Play>& plays, bool manage)
    {
        PlayLibraryPlayFilterPanel::Filters filters{
            UiBinding<QString>::of(season), UiBinding<QString>::of(team),
            UiBinding<QString>::of(group), UiBinding<QString>::of(name)};
        std::function<void(Kind)> onManage;
        if (manage)
            onManage = [this](Kind kind) { managed << kind; };
        return std::make_unique<PlayLibraryPlayFilterPanel>(*catalog, plays, std::move(filters),
                                                            std::move(onManage));
    }
};

TEST_F(FilterPanelTest, PickersOfferCatalogueAndPlayValuesAndWriteTheFilters)
{
    catalog->registerValue("Senior", Kind::team);
    auto made = panel({play("Cuernos", "25/26", "Cadete", "Ataque")}, true);
    PlayLibraryCatalogMenuPicker* teams = made->picker(Kind::team);
    teams->rebuildMenu();
    EXPECT_EQ(entries(teams->menu()),
              (QStringList{L("diagram.todos"), "Cadete", "Senior", "—", L("diagram.nuevo.equipo"),
                           L("diagram.gestionar")}));
    EXPECT_EQ(teams->shownText(), L("diagram.todos"));

    QSignalSpy changed(made.get(), &PlayLibraryPlayFilterPanel::filtersChanged);
    entry(teams->menu(), "Cadete")->trigger();
    EXPECT_EQ(team, "Cadete");
    EXPECT_EQ(changed.count(), 1);
    // The create entry of a filter changes nothing.
    entry(teams->menu(), L("diagram.nuevo.equipo"))->trigger();
    EXPECT_EQ(team, "Cadete");
    entry(teams->menu(), L("diagram.gestionar"))->trigger();
    EXPECT_EQ(managed, QList<Kind>{Kind::team});

    QTest::keyClicks(made->nameField(), "pick");
    EXPECT_EQ(name, "pick");
    EXPECT_EQ(changed.count(), 5);

    // A value registered elsewhere shows at once.
    catalog->registerValue("Infantil", Kind::team);
    teams->rebuildMenu();
    EXPECT_NE(entry(teams->menu(), "Infantil"), nullptr);
}

TEST_F(FilterPanelTest, WithoutAManageActionThePickersHaveNoManageEntry)
{
    auto made = panel({}, false);
    for (const Kind kind : PlayLibraryMetadataCatalog::allKinds()) {
        made->picker(kind)->rebuildMenu();
        EXPECT_EQ(entry(made->picker(kind)->menu(), L("diagram.gestionar")), nullptr);
        EXPECT_EQ(made->picker(kind)->captionLabel()->text(),
                  localizedAppString(PlayLibraryMetadataCatalog::titleKey(kind)));
    }
}

} // namespace
