// The add-clips flow over a season: 20,000 marks over 30 videos, 40 categories spelt three ways
// across the analyses, 120 descriptors. Target: the index rebuilt within 20 ms once a keystroke's
// debounce ends (search applied, selection pruned), and within 20 ms for a filter toggle; a lane
// of 2,000 dots painted within 4 ms; a pointer move over a lane hit-tested well within a frame.

#include "WidgetBenchMain.h"

#include "production/addclips/ProductionAddClipsSession.h"
#include "production/addclips/ProductionAnalysisTimelinePicker.h"
#include "production/addclips/ProductionTimelinePickerLogic.h"
#include "production/addclips/TimelineMarksCanvas.h"

#include <QMouseEvent>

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

// One lane of `count` dots of a 95-minute season video on a 1,000-point track, a tenth of them
// selected, a twentieth already in the list, one playing.
TimelineMarksCanvasContent laneOf(int count)
{
    QRandomGenerator random(11);
    TimelineMarksCanvasContent content;
    content.trackWidth = 1000;
    content.totalMs = 95 * 60000;
    content.colorHex = QStringLiteral("#3366CC");
    for (int i = 0; i < count; ++i) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.tInMs = qint64(random.bounded(95 * 60000));
        content.marks.append(mark);
        if (i % 10 == 0)
            content.selectedIds.insert(mark.id);
        if (i % 20 == 0)
            content.alreadyInIds.insert(mark.id);
    }
    content.playingId = content.marks[count / 2].id;
    return content;
}

// The lane widget drawn as the window does it: its paint event into a backing image of a screen
// with 1 or 2 device pixels per point.
void paintLane(benchmark::State& state)
{
    TimelineMarksCanvas canvas;
    canvas.resize(1000, 34);
    canvas.setContent(laneOf(int(state.range(0))));
    const int dpr = int(state.range(1));
    QImage image(canvas.size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        canvas.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(paintLane)->ArgsProduct({{2000, 20000}, {1, 2}})->Unit(benchmark::kMillisecond);

// A pointer move over a lane: the hover event's hit test and its report.
void hoverLane(benchmark::State& state)
{
    TimelineMarksCanvas canvas;
    canvas.resize(1000, 34);
    canvas.setContent(laneOf(int(state.range(0))));
    int reports = 0;
    canvas.onHover = [&](const std::optional<Mark>& mark) { reports += mark ? 1 : 0; };
    double x = 0;
    for (auto _ : state) {
        x = x >= 990 ? 3 : x + 7.3;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 17), QPointF(x, 17), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &move);
    }
    benchmark::DoNotOptimize(reports);
}
BENCHMARK(hoverLane)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A click on a dot in the season's timeline window: the selection changes, the window follows
// (counts, footer, the lanes in view) and repaints.
void clickADotInTheSeason(benchmark::State& state)
{
    ProductionAddClipsSession session(season(), nullptr, nullptr);
    ProductionAnalysisTimelinePicker picker(session, {});
    picker.resize(1100, 520);
    picker.show();
    const Mark mark = session.lanes().first().marks.first();
    for (auto _ : state) {
        ProductionTimelinePickerLogic::clickMark(session, mark);
        picker.repaint();
    }
}
BENCHMARK(clickADotInTheSeason)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
