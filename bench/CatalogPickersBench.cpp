// What the user waits for in the play library's pickers: the option lists of the season, team and
// group pickers over a library of 5,000 plays (each with its own values) on top of 5,000 values
// stored per kind, recomputed whenever the filter panel redraws, and the menu filled as it opens.
// The goal is 5 ms per picker. The sort of the option lists is measured both ways: collation keys
// made once per value (what the catalogue does) and the collator asked at every comparison.

#include "diagram/catalog/PlayLibraryCatalogPickers.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"
#include "WidgetBenchMain.h"

#include <QCollator>
#include <QMenu>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kValues = 5000;
// Makes the values of each fixture new to the process, for the first-time measures.
int g_generation = 0;

QString value(const char* prefix, int i)
{
    // Mixed case and spacing, as typed by hand.
    return QStringLiteral("%1 %2 %3%4")
        .arg(QString::fromLatin1(prefix))
        .arg(g_generation)
        .arg(i)
        .arg(i % 3 ? "" : " ");
}

struct CatalogFixture {
    QTemporaryDir folder;
    NotificationCenter center;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<PersistenceManager> store;
    std::unique_ptr<PlayLibraryMetadataCatalog> catalog;
    QList<Play> plays;
    QString season = QStringLiteral("__quillmere_filter_all__");
    QString team = season;
    QString group = season;
    QString name;

    CatalogFixture()
    {
        defaults = std::make_unique<UserDefaults>(folder.filePath("defaults.ini"));
        store = std::make_unique<PersistenceManager>(folder.filePath("data"),
                                                     folder.filePath("internal"), *defaults, center);
        using Kind = PlayLibraryMetadataCatalog::Kind;
        QStringList seasons, teams, groups;
        for (int i = 0; i < kValues; ++i) {
            seasons << value("Temporada", i);
            teams << value("Equipo", i);
            groups << value("Grupo", i);
        }
        defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::season), seasons);
        defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::team), teams);
        defaults->setStringList(PlayLibraryMetadataCatalog::settingsKey(Kind::group), groups);
        catalog = std::make_unique<PlayLibraryMetadataCatalog>(*defaults, *store);
        for (int i = 0; i < kValues; ++i) {
            Play play;
            play.id = QUuid::createUuid();
            play.name = QStringLiteral("Jugada %1").arg(i);
            play.season = value("temporada", kValues / 2 + i);
            play.team = value("EQUIPO", kValues / 2 + i);
            play.group = value("grupo", kValues / 2 + i);
            plays.append(play);
        }
    }
};

// The panel's redraw: three option lists from the catalogue and the plays, handed to the pickers.
void BM_FilterPanelOptionLists(benchmark::State& bench)
{
    CatalogFixture fixture;
    PlayLibraryPlayFilterPanel panel(
        *fixture.catalog, fixture.plays,
        {UiBinding<QString>::of(fixture.season), UiBinding<QString>::of(fixture.team),
         UiBinding<QString>::of(fixture.group), UiBinding<QString>::of(fixture.name)},
        {});
    for (auto _ : bench)
        panel.refresh();
    bench.counters["options_per_picker"] = double(
        fixture.catalog->optionsForPlays(PlayLibraryMetadataCatalog::Kind::team, fixture.plays)
            .size());
}
BENCHMARK(BM_FilterPanelOptionLists)->Unit(benchmark::kMillisecond);

// The first time the values are seen: the panel opening over a library it never showed.
void BM_FilterPanelOptionListsFirstTime(benchmark::State& bench)
{
    for (auto _ : bench) {
        bench.PauseTiming();
        ++g_generation;
        auto fixture = std::make_unique<CatalogFixture>();
        bench.ResumeTiming();
        auto panel = std::make_unique<PlayLibraryPlayFilterPanel>(
            *fixture->catalog, fixture->plays,
            PlayLibraryPlayFilterPanel::Filters{
                UiBinding<QString>::of(fixture->season), UiBinding<QString>::of(fixture->team),
                UiBinding<QString>::of(fixture->group), UiBinding<QString>::of(fixture->name)},
            std::function<void(PlayLibraryMetadataCatalog::Kind)>{});
        benchmark::DoNotOptimize(panel->picker(PlayLibraryMetadataCatalog::Kind::team));
        bench.PauseTiming();
        panel.reset();
        fixture.reset();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_FilterPanelOptionListsFirstTime)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening one picker's menu: every option an entry, the selection checked.
void BM_PickerMenuFill(benchmark::State& bench)
{
    CatalogFixture fixture;
    PlayLibraryMetadataMenuPicker::Config config;
    config.allLabel = QStringLiteral("Todos");
    config.selection = QStringLiteral("Equipo 42");
    config.options =
        fixture.catalog->optionsForPlays(PlayLibraryMetadataCatalog::Kind::team, fixture.plays);
    config.createTitle = QStringLiteral("diagram.nuevo.equipo");
    PlayLibraryCatalogMenuPicker picker(config, PlayDiagramHeaderFieldStyle::classification);
    for (auto _ : bench) {
        picker.rebuildMenu();
        benchmark::DoNotOptimize(picker.menu()->actions().size());
    }
}
BENCHMARK(BM_PickerMenuFill)->Unit(benchmark::kMillisecond);

// The two ways to sort one merged list of 10,000 values (5,000 after merging).
QStringList mergedValues()
{
    CatalogFixture fixture;
    QStringList merged = fixture.catalog->storedTeams();
    for (const Play& play : fixture.plays)
        merged << play.team;
    return merged;
}

void BM_NormalizeWithSortKeys(benchmark::State& bench)
{
    const QStringList merged = mergedValues();
    for (auto _ : bench)
        benchmark::DoNotOptimize(PlayLibraryMetadataCatalog::normalizedValues(merged));
}
BENCHMARK(BM_NormalizeWithSortKeys)->Unit(benchmark::kMillisecond);

void BM_NormalizeComparingEachStep(benchmark::State& bench)
{
    const QStringList merged = mergedValues();
    for (auto _ : bench) {
        // The same de-duplication, then the collator at every comparison.
        QStringList kept;
        QSet<QString> seen;
        for (const QString& value : merged) {
            const QString trimmed = value.trimmed();
            if (trimmed.isEmpty() || seen.contains(trimmed.toLower()))
                continue;
            seen.insert(trimmed.toLower());
            kept << trimmed;
        }
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(kept.begin(), kept.end(), [&](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        });
        benchmark::DoNotOptimize(kept);
    }
}
BENCHMARK(BM_NormalizeComparingEachStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
