// The court shot chart with a busy match: 5,000 marks of which 2,000 are shots, 150
// descriptors. Targets: a snapshot with a two-word search under 15 ms (it is rebuilt on every
// keystroke), a hover repaint in heat-map mode under 4 ms (grid and blurred layer cached), a new
// heat-map layer at pixel ratio 2 under 50 ms and the PNG export, written to disk, under 400 ms.

#include "WidgetBenchMain.h"

#include "court/BasketballCourtShotChartView.h"
#include "court/CourtChartCard.h"
#include "court/CourtChartSnapshot.h"
#include "court/CourtHeatmap.h"
#include "court/CourtShotChartCanvas.h"
#include "court/CourtShotChartImageSaver.h"
#include "court/CourtShotListColumn.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <clocale>

namespace {

struct Match {
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    QHash<QUuid, QString> mediaNames;
    QHash<QUuid, QStringList> listNames;
};

const Match& busyMatch()
{
    static const Match match = [] {
        Match m;
        QRandomGenerator random(42);
        for (int i = 0; i < 20; ++i)
            m.categories.append(
                {QUuid::createUuid(), QStringLiteral("Sistema %1").arg(i), "#3366CC"});
        const QStringList outcomes{"metido", "fallado", "+2", "-1", "Tiro libre"};
        for (int i = 0; i < 150; ++i) {
            const QString name =
                i < 5 ? outcomes[i] : QStringLiteral("Jugador %1 Garc\u00EDa").arg(i);
            m.descriptors.append({QUuid::createUuid(), name, "#CC6633"});
        }
        const QUuid media = QUuid::createUuid();
        m.mediaNames.insert(media, QStringLiteral("Final de Copa"));
        const QStringList authors{"Rivas", "L\u00F3pez", "Mart\u00EDn", "Ana"};
        for (int i = 0; i < 5000; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media;
            mark.tInMs = qint64(random.bounded(90 * 60000));
            mark.tOutMs = mark.tInMs + 6000;
            mark.categoryId = m.categories[random.bounded(20)].id;
            mark.descriptorIds = {m.descriptors[random.bounded(5)].id,
                                  m.descriptors[5 + random.bounded(145)].id};
            mark.author = authors[random.bounded(4)];
            mark.note = i % 3 == 0 ? QStringLiteral("Bloqueo y continuaci\u00F3n") : QString();
            if (i % 5 < 2) {
                mark.courtNormX = random.generateDouble();
                mark.courtNormY = random.generateDouble();
            }
            if (i % 7 == 0)
                m.listNames.insert(mark.id, {QStringLiteral("Ataques"), QStringLiteral("Clips")});
            m.marks.append(mark);
        }
        return m;
    }();
    return match;
}

CourtChartSnapshot snapshotOf(const QString& search)
{
    const Match& m = busyMatch();
    return CourtChartSnapshot::build(m.marks, {}, {}, {}, m.descriptors, m.categories, search,
                                     m.mediaNames, m.listNames);
}

void snapshotWithTwoWordSearch(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshotOf(QStringLiteral("garc\u00EDa rivas")));
    state.counters["shots"] = double(snapshotOf({}).filteredShotCount);
}
BENCHMARK(snapshotWithTwoWordSearch)->Unit(benchmark::kMillisecond);

void snapshotWithFilters(benchmark::State& state)
{
    const Match& m = busyMatch();
    const CourtIdSet categories{m.categories[0].id, m.categories[3].id};
    const CourtIdSet anyOf{m.descriptors[0].id, m.descriptors[7].id};
    for (auto _ : state) {
        benchmark::DoNotOptimize(CourtChartSnapshot::build(m.marks, categories, anyOf, {},
                                                           m.descriptors, m.categories, {},
                                                           m.mediaNames, m.listNames));
    }
}
BENCHMARK(snapshotWithFilters)->Unit(benchmark::kMillisecond);

void newHeatmapLayerAtRatio2(benchmark::State& state)
{
    const CourtChartSnapshot snapshot = snapshotOf({});
    for (auto _ : state)
        benchmark::DoNotOptimize(renderHeatmapLayer(snapshot.samples, 420, 2.0));
}
BENCHMARK(newHeatmapLayerAtRatio2)->Unit(benchmark::kMillisecond);

// What a hover costs in heat-map mode: the highlight moves, and the court (from the cached layer)
// and the rows of the shot list are painted again at pixel ratio 2. The court is painted too
// although only the list shows the highlight in this mode: an upper bound.
void hoverRepaintInHeatmapMode(benchmark::State& state)
{
    const Match& m = busyMatch();
    const CourtChartSnapshot snapshot = snapshotOf({});
    BasketballCourtShotChartView view;
    view.setMarks(m.marks);
    view.setTaxonomy(m.categories, m.descriptors);
    view.setChartSnapshot(snapshot);
    view.setChartDisplayMode(CourtShotChartDisplayMode::heatmap);
    view.show();
    QCoreApplication::processEvents();
    QWidget* court = view.canvas();
    QWidget* rows = view.shotList()->scrollArea()->viewport();
    QImage courtImage(court->size() * 2, QImage::Format_ARGB32_Premultiplied);
    courtImage.setDevicePixelRatio(2.0);
    QImage rowsImage(rows->size() * 2, QImage::Format_ARGB32_Premultiplied);
    rowsImage.setDevicePixelRatio(2.0);
    court->render(&courtImage); // the first paint makes the layer
    int i = 0;
    for (auto _ : state) {
        view.highlightOnHover(snapshot.samples[++i % snapshot.samples.size()].id, true);
        court->render(&courtImage);
        rows->render(&rowsImage);
    }
}
BENCHMARK(hoverRepaintInHeatmapMode)->Unit(benchmark::kMillisecond);

// The same paint of the court card alone, with and without the cache: the cost the cache saves.
void courtCardPaint(benchmark::State& state)
{
    const CourtChartSnapshot snapshot = snapshotOf({});
    const bool cached = state.range(0) != 0;
    CourtHeatmapLayerCache cache;
    QImage target(896, 896, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2.0);
    for (auto _ : state) {
        QPainter painter(&target);
        CourtChartCard::Content content;
        content.mode = CourtShotChartDisplayMode::heatmap;
        content.samples = &snapshot.samples;
        content.heatmapCache = cached ? &cache : nullptr;
        content.pixelRatio = 2.0;
        CourtChartCard::paint(painter, {0, 0}, content);
    }
}
BENCHMARK(courtCardPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void pngExportToDisk(benchmark::State& state)
{
    const Match& m = busyMatch();
    QTemporaryDir folder;
    CourtShotChartExportComposite composite;
    composite.samples = snapshotOf({}).samples;
    composite.categories = m.categories;
    composite.descriptors = m.descriptors;
    composite.mode =
        state.range(0) ? CourtShotChartDisplayMode::heatmap : CourtShotChartDisplayMode::scatter;
    CourtShotChartImageSaver saver;
    saver.setFileChooser([&](const CourtShotChartImageSaver::SaveRequest&) {
        return std::optional<QString>(folder.filePath(QStringLiteral("pista.png")));
    });
    for (auto _ : state) {
        if (saver.save(composite) != CourtShotChartImageSaver::Result::saved)
            state.SkipWithError("the export failed");
    }
}
BENCHMARK(pngExportToDisk)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
