// What the analyst waits for in the marking panels, over the real store and on-disk store in a
// temporary folder, with 5,000 marks of one video:
// - painting one lane of the graphic timeline (5,000 marks on each of three lanes) after its
//   marks changed, against drawing its dots one ellipse each, and a playhead tick of the three
//   lanes;
// - resetting the actions table to 2,000 actions;
// - the court panel while the video plays (derived lists kept) against a filter change;
// - one keystroke in the trim editor's note with the actions window, the timeline and the court
//   window open: the keystroke's own work, and the work it leaves queued on the event loop.

#include "app/AppPlayLibraryPlugIns.h"
#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "court/CourtChartFilterState.h"
#include "marking/MarkingActionClipsTable.h"
#include "marking/MarkingActionPanel.h"
#include "marking/MarkingCourtShotChartPanel.h"
#include "marking/MarkingGraphicTimelineLane.h"
#include "marking/MarkingGraphicTimelinePanel.h"
#include "marking/MarkingGraphicTimelineState.h"
#include "marking/MarkingTrimModalCurationInfoSection.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "state/StoreOnDisk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMarks = 5000;
constexpr int kTableActions = 2000;
constexpr qint64 kVideoMs = 90 * 60 * 1000;

// The store, session and view model wired as the window wires them, on a 90-minute video
// known by its media record (no player: nothing here waits for one).
struct Workspace {
    QTemporaryDir folder;
    NotificationCenter notifications;
    UserDefaults defaults{folder.filePath("defaults.ini")};
    StoreOnDisk disk{folder.filePath("data"), folder.filePath("internal"), defaults, notifications};
    std::unique_ptr<AppState> store;
    MarkingViewModel model;
    std::unique_ptr<MarkingWorkspaceSession> session;

    explicit Workspace(int markCount)
    {
        AppStateServices services;
        services.storage = &disk.storage;
        services.userDefaults = &defaults;
        services.notifications = &notifications;
        store = std::make_unique<AppState>(services);
        session = std::make_unique<MarkingWorkspaceSession>(defaults, notifications);
        model.onPersist = [this](const PersistenceEvent& event) {
            store->setLatestMarkingState(model.makeViewState());
            store->applyPersistenceEvent(event, model.makeViewState());
            session->resolvePendingSystemDiagramLink(*store);
        };
        Media media;
        media.id = QUuid::createUuid();
        media.videoFilename = "Partido.mp4";
        media.fps = 25;
        media.durationMs = kVideoMs;
        store->setMediaItems({media});
        store->setCurrentMedia(media);

        const QUuid ataque = QUuid::createUuid();
        const QUuid tiro = QUuid::createUuid();
        const QUuid rebote = QUuid::createUuid();
        store->setCategories({Category{ataque, "Ataque", "#CC3300"}});
        store->setDescriptors(
            {Descriptor{tiro, "Tiro", "#0066CC"}, Descriptor{rebote, "Rebote", "#009933"}});
        MarkList marks;
        marks.reserve(markCount);
        for (int i = 0; i < markCount; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = media.id;
            mark.tInMs = qint64(i) * (kVideoMs - 5000) / markCount;
            mark.tOutMs = mark.tInMs + 4000;
            mark.categoryId = ataque;
            mark.descriptorIds = {tiro, rebote};
            mark.author = "Quillmere";
            if (i % 3 == 0) {
                mark.courtNormX = (i % 97) / 97.0;
                mark.courtNormY = (i % 89) / 89.0;
            }
            marks.append(mark);
        }
        store->setMarks(marks);
        model.restoreFromMarks(store->marks(), store->categories(), store->descriptors());
    }
};

void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void BM_TimelineLanePaint_5000Marks(benchmark::State& state)
{
    Workspace workspace(kMarks);
    MarkingGraphicTimelinePanel panel(*workspace.session, *workspace.store);
    panel.resize(1400, 600);
    panel.show();
    settle();
    MarkingGraphicTimelineTrackView* track = panel.tracks().first();
    const QList<Mark> marks = track->marks();
    QPixmap target(track->size());
    qint64 duration = kVideoMs;
    for (auto _ : state) {
        // New marks for the lane: its dots are drawn anew.
        state.PauseTiming();
        duration = duration == kVideoMs ? kVideoMs + 1000 : kVideoMs;
        track->setLane(track->lane(), duration);
        state.ResumeTiming();
        track->render(&target);
    }
    state.counters["lanes"] = double(panel.tracks().size());
    state.counters["dots_per_lane"] = double(marks.size());
}

// The other side: the same lane's dots drawn one ellipse each, as a plain paint would.
void BM_TimelineLanePaintPlainDots_5000Marks(benchmark::State& state)
{
    Workspace workspace(kMarks);
    MarkingGraphicTimelinePanel panel(*workspace.session, *workspace.store);
    panel.resize(1400, 600);
    panel.show();
    settle();
    MarkingGraphicTimelineTrackView* track = panel.tracks().first();
    const QList<Mark> marks = track->marks();
    QImage target(track->size(), QImage::Format_ARGB32_Premultiplied);
    const QColor color(0xCC, 0x33, 0x00);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        for (const Mark& mark : marks) {
            const double x =
                MarkingGraphicTimelineTrackView::dotX(mark.tInMs, kVideoMs, track->width());
            painter.drawEllipse(QPointF(x, track->height() / 2.0), 4.5, 4.5);
        }
    }
}

void BM_TimelinePlayheadTick_3Lanes(benchmark::State& state)
{
    Workspace workspace(kMarks);
    MarkingGraphicTimelinePanel panel(*workspace.session, *workspace.store);
    panel.resize(1400, 600);
    panel.show();
    settle();
    panel.repaint();
    int i = 0;
    for (auto _ : state) {
        const double before = workspace.session->timelineProgressValue();
        const double after = (++i % 1000) / 1000.0;
        workspace.session->setTimelineProgressValue(after);
        panel.tickPlayhead();
        // What the tick asks to redraw: the strips under the old and the new line, each lane.
        for (MarkingGraphicTimelineTrackView* track : panel.tracks()) {
            const double w = track->width();
            const int from = qFloor(MarkingGraphicTimelineTrackView::playheadX(before, w)) - 2;
            const int to = qCeil(MarkingGraphicTimelineTrackView::playheadX(after, w)) + 2;
            track->repaint(QRect(from, 0, 5, track->height()));
            track->repaint(QRect(to - 5, 0, 5, track->height()));
        }
    }
    state.counters["lanes"] = double(panel.tracks().size());
}

void BM_ClipsTableReset_2000Actions(benchmark::State& state)
{
    Workspace workspace(kTableActions);
    MarkingActionClipsTable table(workspace.model, MarkingActionClipsTableKind::actionPanel, {});
    table.resize(800, 600);
    table.show();
    QList<qsizetype> all;
    for (qsizetype i = 0; i < kTableActions; ++i)
        all.append(i);
    QList<qsizetype> most = all.mid(1);
    table.setRowIndices(all);
    settle();
    int i = 0;
    for (auto _ : state) {
        table.setRowIndices(i++ % 2 ? all : most);
        table.viewport()->repaint();
    }
}

void BM_CourtPanelPlaybackTick(benchmark::State& state)
{
    Workspace workspace(kMarks);
    MarkingCourtShotChartPanel panel(*workspace.session, workspace.model, *workspace.store);
    panel.resize(1500, 900);
    panel.show();
    settle();
    int i = 0;
    for (auto _ : state) {
        workspace.session->setTimelineProgressValue((i++ % 1000) / 1000.0);
        benchmark::DoNotOptimize(panel.chartShotMarkIds().size());
        benchmark::DoNotOptimize(panel.shotCount());
        settle();
    }
    state.counters["list_builds"] = double(panel.derivedListBuilds());
}

void BM_CourtPanelFilterChange(benchmark::State& state)
{
    Workspace workspace(kMarks);
    MarkingCourtShotChartPanel panel(*workspace.session, workspace.model, *workspace.store);
    panel.resize(1500, 900);
    panel.show();
    settle();
    const QUuid tiro = workspace.store->descriptors().first().id;
    int i = 0;
    for (auto _ : state) {
        panel.filters()->setDescriptorOrFilter(i++ % 2 ? CourtIdSet{tiro} : CourtIdSet{});
        benchmark::DoNotOptimize(panel.shotCount());
    }
}

struct NoteWorkspace : Workspace {
    MarkingActionPanel actions{*session, model, *store};
    MarkingGraphicTimelinePanel timeline{*session, *store};
    MarkingCourtShotChartPanel court{*session, model, *store};
    MarkingTrimModalCurationInfoSection notes{model, *session, *store, {}};

    NoteWorkspace() : Workspace(kMarks)
    {
        for (QWidget* window :
             std::initializer_list<QWidget*>{&actions, &timeline, &court, &notes}) {
            window->resize(1000, 600);
            window->show();
        }
        model.selectAction(kMarks / 2);
        notes.setTitles({"Ataque"}, {"Tiro", "Rebote"});
        settle();
    }
};

void BM_NoteKeystroke_5000Marks(benchmark::State& state)
{
    NoteWorkspace workspace;
    QString text;
    for (auto _ : state) {
        text += (text.size() % 6 == 5) ? QChar(u' ') : QChar(char16_t(u'a' + text.size() % 26));
        workspace.notes.editNote(text);
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
}

void BM_NoteKeystrokeWithQueuedWork_5000Marks(benchmark::State& state)
{
    NoteWorkspace workspace;
    QString text;
    for (auto _ : state) {
        text += QChar(char16_t(u'a' + text.size() % 26));
        workspace.notes.editNote(text);
        settle(); // the redraws and reactions it queued, not the debounced save
    }
}

} // namespace

BENCHMARK(BM_TimelineLanePaint_5000Marks)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_TimelineLanePaintPlainDots_5000Marks)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_TimelinePlayheadTick_3Lanes)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_ClipsTableReset_2000Actions)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_CourtPanelPlaybackTick)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_CourtPanelFilterChange)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_NoteKeystroke_5000Marks)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_NoteKeystrokeWithQueuedWork_5000Marks)->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installPlayLibraryPlugIns(); // as the application does at start
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
