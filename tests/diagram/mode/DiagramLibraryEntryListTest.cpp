#include "diagram/mode/DiagramLibraryEntryList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

Play play(const QString& name, double updatedAt, const QString& group = {})
{
    Play made;
    made.id = QUuid::createUuid();
    made.name = name;
    made.group = group;
    made.steps = {PlayStep::makeEmpty()};
    made.createdAt = Date{1000.0};
    made.updatedAt = Date{updatedAt};
    return made;
}

PlaybookDocument library()
{
    PlaybookDocument document =
        PlaybookDocument::create(QStringLiteral("Biblioteca"), Date{1000.0});
    document.plays = {play("Cuernos", 3000),        play("Flex", 2000),   play("alfa", 2000),
                      play("Alfa", 2000),           play("Zipper", 1000), play("Iverson", 4000),
                      play("Stack", 1500, "Ataque")};
    for (int i = 0; i < 40; ++i)
        document.plays.append(play(QStringLiteral("Serie %1").arg(i), 500 + i));
    return document;
}

QStringList names(const QList<PlayLibraryEntry>& entries)
{
    QStringList list;
    for (const PlayLibraryEntry& entry : entries)
        list.append(entry.playName);
    return list;
}

} // namespace

TEST(DiagramLibraryEntryListTest, RowsComeLatestFirstThenByNameThenInThePlaybooksOrder)
{
    PlaybookDocument document = library();
    document.plays.resize(7);
    EXPECT_EQ(names(DiagramLibraryEntryList::build(document)),
              QStringList({"Iverson", "Cuernos", "alfa", "Alfa", "Flex", "Stack", "Zipper"}));
}

// Each change is made to the plays a list was made from; the updated list must be the one a
// full build gives, whether the update moved a few rows or built them all again.
TEST(DiagramLibraryEntryListTest, AnUpdateGivesTheListAFullBuildGives)
{
    struct Row {
        const char* what;
        std::function<void(QList<Play>&)> change;
        // How the plays differ from library() before the list is first made.
        std::function<void(QList<Play>&)> prepare = [](QList<Play>&) {};
    };
    const Row rows[] = {
        {"nothing", [](QList<Play>&) {}},
        {"a rename moves the play by name",
         [](QList<Play>& plays) { plays[4].name = QStringLiteral("Aaa"); }},
        {"a save stamps the play latest",
         [](QList<Play>& plays) {
             plays[4].name = QStringLiteral("Zulu");
             plays[4].updatedAt = Date{9000};
         }},
        {"an older stamp moves it down", [](QList<Play>& plays) { plays[5].updatedAt = Date{1}; }},
        {"a tie on date and name falls to the playbook's order",
         [](QList<Play>& plays) { plays[1].name = QStringLiteral("ALFA"); }},
        {"only the group changes",
         [](QList<Play>& plays) { plays[6].group = QStringLiteral("Defensa"); }},
        {"the steps and links are counted",
         [](QList<Play>& plays) {
             plays[0].steps.append(PlayStep::makeEmpty());
             plays[2].links.append(PlayLink{PlayLinkKind::mark, QUuid::createUuid(), std::nullopt});
         }},
        {"several plays change at once",
         [](QList<Play>& plays) {
             plays[0].updatedAt = Date{1200};
             plays[3].name = QStringLiteral("Beta");
             plays[10].updatedAt = Date{5000};
         }},
        {"more plays change than are moved one by one",
         [](QList<Play>& plays) {
             for (qsizetype i = 7; i < plays.size(); ++i)
                 plays[i].name = QStringLiteral("Otra %1").arg(plays.size() - i);
         }},
        {"a play is added",
         [](QList<Play>& plays) { plays.insert(2, play(QStringLiteral("Nueva"), 2500)); }},
        {"a play is removed", [](QList<Play>& plays) { plays.removeAt(3); }},
        {"two plays swap places", [](QList<Play>& plays) { plays.swapItemsAt(0, 5); }},
        {"a play whose id is written twice",
         [](QList<Play>& plays) { plays[1].group = QStringLiteral("Defensa"); },
         [](QList<Play>& plays) {
             plays[1].id = plays[2].id;
             plays[1].name = QStringLiteral("alfa");
         }},
    };
    for (const Row& row : rows) {
        DiagramLibraryEntryList list;
        PlaybookDocument document = library();
        row.prepare(document.plays);
        const QList<PlayLibraryEntry> shown = list.update(document, {});
        ASSERT_EQ(shown, DiagramLibraryEntryList::build(document)) << row.what;
        row.change(document.plays);
        EXPECT_EQ(list.update(document, shown), DiagramLibraryEntryList::build(document))
            << row.what;
    }
}

TEST(DiagramLibraryEntryListTest, AListChangedByItsHolderOrAnotherLibraryIsBuiltAgain)
{
    DiagramLibraryEntryList list;
    const PlaybookDocument document = library();
    QList<PlayLibraryEntry> shown = list.update(document, {});
    // Unchanged plays give back the very list.
    EXPECT_TRUE(list.update(document, shown).isSharedWith(shown));

    shown.removeFirst();
    EXPECT_EQ(list.update(document, shown), DiagramLibraryEntryList::build(document));

    PlaybookDocument other = document;
    other.id = QUuid::createUuid();
    shown = list.update(document, shown);
    const QList<PlayLibraryEntry> rows = list.update(other, shown);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first().playbookId, other.id);
}
