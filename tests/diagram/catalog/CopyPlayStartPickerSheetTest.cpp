#include "CatalogTestFixture.h"

#include "diagram/catalog/CopyPlayStartPickerSheet.h"
#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "ui/ModalSheetFrame.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

class CopyStartTest : public CatalogFixture {
protected:
    QList<Play> candidates()
    {
        return {play("Pick and roll", "25/26", "Senior", "Ataque", 5),
                play("PICK 2", "25/26", "Junior", "", 4),
                play("Zona 2-3", "24/25", "Senior", "Defensa", 5),
                play("Salida de presión", "", "", "", 3)};
    }

    static QStringList names(const QList<Play>& plays)
    {
        QStringList shown;
        for (const Play& p : plays)
            shown << p.name;
        return shown;
    }
};

TEST_F(CopyStartTest, FiltersCompareValuesExactlyAndNamesFolded)
{
    struct Row {
        QString season, team, group, name;
        QStringList kept;
    };
    const Row rows[] = {
        {kAll, kAll, kAll, "", {"Pick and roll", "PICK 2", "Zona 2-3", "Salida de presión"}},
        {kAll, "senior", kAll, "", {}},
        {kAll, "Senior", kAll, "", {"Pick and roll", "Zona 2-3"}},
        {"25/26", kAll, kAll, "", {"Pick and roll", "PICK 2"}},
        {kAll, kAll, "Defensa", "", {"Zona 2-3"}},
        {kAll, kAll, kAll, "   \n", {"Pick and roll", "PICK 2", "Zona 2-3", "Salida de presión"}},
        {kAll, kAll, kAll, " pick ", {"Pick and roll", "PICK 2"}},
        {kAll, kAll, kAll, "presion", {"Salida de presión"}},
        {kAll, kAll, "", "", {"PICK 2", "Salida de presión"}},
        {"25/26", "Senior", "Ataque", "roll", {"Pick and roll"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(names(copyPlayStartFilteredPlays(candidates(), row.season, row.team, row.group,
                                                   row.name)),
                  row.kept)
            << row.team.toStdString() << "|" << row.name.toStdString();
}

TEST_F(CopyStartTest, RowsShowCountsTeamAndGroupAndUsarHandsThePlayBack)
{
    std::optional<Play> chosen;
    int cancels = 0;
    CopyPlayStartPickerSheet sheet(*catalog, candidates(), [&] { ++cancels; },
                                   [&](const Play& p) { chosen = p; });
    ASSERT_NE(sheet.filterPanel(), nullptr);
    EXPECT_EQ(sheet.seasonFilter(), kAll);
    EXPECT_EQ(sheet.nameFilter(), "");
    EXPECT_EQ(sheet.countLabel()->text(), "4 jugadas con inicio definido");
    EXPECT_EQ(sheet.list()->count(), 4);
    EXPECT_EQ(CopyPlayStartPickerSheet::detailText(candidates()[0]),
              "5 jugadores en inicio · Senior · Ataque");
    EXPECT_EQ(CopyPlayStartPickerSheet::detailText(candidates()[1]), "4 jugadores en inicio · Junior");
    EXPECT_EQ(CopyPlayStartPickerSheet::detailText(candidates()[3]), "3 jugadores en inicio");
    EXPECT_EQ(copyPlayStartPlayerCount(play("Vacía", "", "", "")), 0);

    // The name search follows at once, and the filter panel writes the sheet's filters.
    QTest::keyClicks(sheet.filterPanel()->nameField(), "pick");
    EXPECT_EQ(sheet.nameFilter(), "pick");
    EXPECT_EQ(sheet.list()->count(), 2);
    EXPECT_EQ(sheet.countLabel()->text(), "2 jugadas con inicio definido");
    PlayLibraryCatalogMenuPicker* teams = sheet.filterPanel()->picker(Kind::team);
    teams->rebuildMenu();
    entry(teams->menu(), "Junior")->trigger();
    EXPECT_EQ(sheet.teamFilter(), "Junior");
    ASSERT_EQ(sheet.filteredPlays().size(), 1);

    auto* use = sheet.list()->itemWidget(sheet.list()->item(0))->findChild<QPushButton*>(
        "copyStartUseButton");
    ASSERT_NE(use, nullptr);
    QTest::mouseClick(use, Qt::LeftButton);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "PICK 2");
    EXPECT_EQ(chosen->steps.first().players.size(), 4);

    // Nothing passes: the second empty text.
    QTest::keyClicks(sheet.filterPanel()->nameField(), "zz");
    EXPECT_TRUE(sheet.filteredPlays().isEmpty());
    EXPECT_TRUE(sheet.emptyLabel()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.emptyLabel()->text(),
              L("diagram.ninguna.jugada.coincide.con.los.filtros"));
    QTest::mouseClick(sheet.sheetLayout()->findChild<ModalFooter*>()->cancelButton(),
                      Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
}

TEST_F(CopyStartTest, CandidatesAreOtherPlaysWithAStartInSortOrder)
{
    QList<Play> library{play("C", "", "", "", 2), play("A", "", "", "", 5),
                        play("Vacía", "", "", "", 0), play("B", "", "", "", 1),
                        play("Editada", "", "", "", 5)};
    const qint64 orders[] = {3, 1, 0, 1, 0};
    for (int i = 0; i < library.size(); ++i)
        library[i].sortOrder = orders[i];
    Play noPlayers = play("Sin jugadores", "", "", "", 0);
    noPlayers.steps.append(PlayStep{});
    noPlayers.sortOrder = 0;
    library.append(noPlayers);
    EXPECT_EQ(names(copyPlayStartCandidates(library, library[4].id)),
              (QStringList{"A", "B", "C"}));
}

TEST_F(CopyStartTest, NoCandidatesShowOnlyTheFirstEmptyText)
{
    CopyPlayStartPickerSheet sheet(*catalog, {}, [] {}, [](const Play&) {});
    EXPECT_EQ(sheet.filterPanel(), nullptr);
    EXPECT_EQ(sheet.countLabel(), nullptr);
    EXPECT_FALSE(sheet.list()->isVisibleTo(&sheet));
    EXPECT_EQ(sheet.emptyLabel()->text(),
              L("diagram.no.hay.otras.jugadas.en.la.biblioteca.con.jugado"));
}

} // namespace
