// The add-clips flow over a season: 20,000 marks over 30 videos, 40 categories spelt three ways
// across the analyses, 120 descriptors. Target: the index rebuilt within 20 ms once a keystroke's
// debounce ends (search applied, selection pruned), and within 20 ms for a filter toggle.

#include "production/addclips/ProductionAddClipsSession.h"

#include <QApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

ProductionAddClipsRequest season()
{
    ProductionAddClipsRequest request;
    request.listName = QStringLiteral("Temporada");
    QRandomGenerator random(7);
    for (int v = 0; v < 30; ++v) {
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = QStringLiteral("Jornada %1.mp4").arg(v + 1);
        media.durationMs = 100 * 60000;
        request.mediaItems.append(media);
    }
    const QStringList spellings{QStringLiteral("Sistema %1"), QStringLiteral(" sistema %1"),
                                QStringLiteral("SÍSTEMA %1")};
    for (int c = 0; c < 120; ++c)
        request.categories.append({QUuid::createUuid(), spellings[c % 3].arg(c / 3), "#3366CC"});
    for (int d = 0; d < 120; ++d)
        request.descriptors.append(
            {QUuid::createUuid(), QStringLiteral("Jugador %1 García").arg(d % 40), "#CC6633"});
    const QStringList authors{"Rivas", "López", "Martín", "Ana"};
    for (int i = 0; i < 20000; ++i) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = request.mediaItems[random.bounded(30)].id;
        mark.tInMs = qint64(random.bounded(95 * 60000));
        mark.tOutMs = mark.tInMs + 6000;
        mark.categoryId = request.categories[random.bounded(120)].id;
        mark.descriptorIds = {request.descriptors[random.bounded(120)].id,
                              request.descriptors[random.bounded(120)].id};
        mark.author = authors[random.bounded(4)];
        mark.note = i % 5 == 0 ? QStringLiteral("Buena defensa en ayuda") : QString();
        request.marks.append(mark);
        if (i % 50 == 0)
            request.productionDisplayNamesByMarkId.insert(mark.id, {QStringLiteral("Clip %1").arg(i)});
    }
    return request;
}

void searchAppliedAfterDebounce(benchmark::State& state)
{
    ProductionAddClipsSession session(season(), nullptr, nullptr);
    const QStringList texts{QStringLiteral("lópez sistema 1"), QStringLiteral("ayuda 12:")};
    int i = 0;
    for (auto _ : state) {
        session.setSearchText(texts[i++ % 2]);
        session.confirmAllVisible(); // applies the text at once, as the debounce's end does
        benchmark::DoNotOptimize(session.lanes().size());
    }
}
BENCHMARK(searchAppliedAfterDebounce)->Unit(benchmark::kMillisecond);

void categoryToggle(benchmark::State& state)
{
    ProductionAddClipsSession session(season(), nullptr, nullptr);
    for (auto _ : state) {
        session.toggleCategoryFilter(QStringLiteral("sistema 3"));
        benchmark::DoNotOptimize(session.lanes().size());
    }
}
BENCHMARK(categoryToggle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
