// What the coach waits for in the play library table with 5,000 plays: one keystroke in the
// name filter (goal: 16 ms) and a click on a column header that sorts the rows again (goal:
// 50 ms), each until the table is laid out again.

#include "diagram/mode/DiagramModeHost.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "playbook/PlayLibrarySidebarView.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"
#include "WidgetBenchMain.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPlays = 5000;

struct TableFixture {
    QTemporaryDir folder;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    QList<PlayLibraryEntry> entries;
    QString season = diagramFilterAll;
    QString team = diagramFilterAll;
    QString group = diagramFilterAll;
    QString name;

    TableFixture()
    {
        defaults = std::make_unique<UserDefaults>(folder.filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(folder.filePath("data"),
                                                     folder.filePath("internal"), *defaults, center);
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *store);
        const QUuid library = QUuid::createUuid();
        for (int i = 0; i < kPlays; ++i) {
            Play play;
            play.id = QUuid::createUuid();
            play.name = QStringLiteral("Jugada %1 %2").arg(i * 7919 % kPlays).arg(i % 2 ? "zona" : "ataque");
            play.season = QStringLiteral("20%1").arg(18 + i % 7);
            play.team = QStringLiteral("Equipo %1").arg(i % 40);
            play.group = QStringLiteral("Grupo %1").arg(i % 25);
            play.steps = {PlayStep::makeEmpty()};
            entries.append(PlayLibraryEntry::fromPlay(library, play));
        }
    }

    PlayDiagramLibrarySidebarConfig config()
    {
        PlayDiagramLibrarySidebarConfig c;
        c.metadataCatalog = catalog.get();
        c.defaults = defaults.get();
        c.entries = entries;
        c.seasonFilter = UiBinding<QString>::of(season);
        c.teamFilter = UiBinding<QString>::of(team);
        c.groupFilter = UiBinding<QString>::of(group);
        c.nameFilter = UiBinding<QString>::of(name);
        return c;
    }
};

// Types "z" and takes it back, alternately, and lets the table lay itself out.
template <class Table> void typeInNameFilter(benchmark::State& state, Table& table, QLineEdit* field)
{
    table.resize(500, 800);
    table.show();
    QCoreApplication::processEvents();
    bool typed = false;
    for (auto _ : state) {
        if (typed)
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClick(field, Qt::Key_Z);
        typed = !typed;
        QCoreApplication::processEvents();
    }
}

void BM_LibraryTableNameKeystroke(benchmark::State& state)
{
    TableFixture fixture;
    PlayLibrarySidebarView table(fixture.config());
    typeInNameFilter(state, table, table.nameField());
}
BENCHMARK(BM_LibraryTableNameKeystroke)->Unit(benchmark::kMillisecond);

// Clicks the season header and the name header in turn.
void clickHeaders(benchmark::State& state, QWidget& table, QHeaderView* header)
{
    table.resize(500, 800);
    table.show();
    QCoreApplication::processEvents();
    int turn = 0;
    for (auto _ : state) {
        const int section = turn++ % 2 ? 3 : 0;
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
        QCoreApplication::processEvents();
    }
}

void BM_LibraryTableHeaderSort(benchmark::State& state)
{
    TableFixture fixture;
    PlayLibrarySidebarView table(fixture.config());
    clickHeaders(state, table, table.table()->horizontalHeader());
}
BENCHMARK(BM_LibraryTableHeaderSort)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
