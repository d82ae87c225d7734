#pragma once

// The real application over a temporary home for the marking workspace's benchmarks: a 1080p
// video made with the ffmpeg program, analyses of a given number of marks on it, the panel the
// coach taps, the application's parts the benchmarks drive, and the waits, key presses, openings
// and returns home they are made of.

#include "app/AppMarkingWorkspace.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/QuillmereApp.h"
#include "BenchFfmpeg.h"
#include "BenchMachine.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <ctime>
#include <functional>

namespace markingbench {

constexpr int kVideoSeconds = 120;

inline QString g_video;
inline QuillmereApp* g_app = nullptr;


inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

inline bool makeVideo(const QString& path)
{
    return runFfmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=1920x1080:rate=30:duration=%1").arg(kVideoSeconds),
         QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
         QStringLiteral("ultrafast"), QStringLiteral("-g"), QStringLiteral("60"),
         QStringLiteral("-keyint_min"), QStringLiteral("60"), QStringLiteral("-sc_threshold"),
         QStringLiteral("0"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path});
}

// Runs the event loop for `ms`, sleeping whenever nothing is to be done.
inline void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        waitMs(5);
    return condition();
}

// The panel the coach taps: the start button on "I", two categories on "A" and "D".
inline void writePanel()
{
    ButtonLayoutSnapshot panel;
    const auto add = [&](const QString& title, ButtonType type, double x, const QString& key) {
        ButtonDefinition button;
        button.id = QUuid::createUuid();
        button.title = title;
        button.type = type;
        button.frame = CGRectCodable{x, 40, 150, 50};
        button.backgroundColor = QStringLiteral("#336699");
        button.foregroundColor = QStringLiteral("#FFFFFF");
        button.shortcut = key;
        panel.buttons.append(button);
    };
    add(QStringLiteral("Inicio"), ButtonType::master, 20, QStringLiteral("I"));
    add(QStringLiteral("Ataque"), ButtonType::category, 190, QStringLiteral("A"));
    add(QStringLiteral("Defensa"), ButtonType::category, 360, QStringLiteral("D"));
    panel.createdAt = Date{1.0};
    const QString path = PersistenceManager::shared().buttonLayoutFileURL(QStringLiteral("default"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray::fromStdString(panel.toJson().dump()));
}

// An analysis of `count` marks over the whole video on its own copy of the video.
inline QUuid writeAnalysis(int count)
{
    const QString video =
        QFileInfo(g_video).absolutePath() + QStringLiteral("/Partido %1.mp4").arg(count);
    if (!QFile::exists(video))
        QFile::link(g_video, video);
    AnalysisSnapshot snapshot;
    snapshot.media.id = QUuid::createUuid();
    snapshot.id = snapshot.media.id;
    snapshot.media.videoFilename = QFileInfo(video).fileName();
    snapshot.media.videoPath = QUrl::fromLocalFile(video);
    snapshot.media.durationMs = kVideoSeconds * 1000;
    snapshot.media.fps = 30;
    snapshot.media.createdAt = Date{700000000.0};
    const Category attack{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#E53935")};
    const Category defence{QUuid::createUuid(), QStringLiteral("Defensa"),
                           QStringLiteral("#1E88E5")};
    const Descriptor fault{QUuid::createUuid(), QStringLiteral("Falta"), QStringLiteral("#AF52DE")};
    snapshot.categories = {attack, defence};
    snapshot.descriptors = {fault};
    snapshot.buttonLayoutName = QStringLiteral("default");
    // The last mark starts between key frames, so the resume point needs an exact seek.
    const qint64 spanMs = (kVideoSeconds - 10) * 1000;
    for (int i = 0; i < count; ++i) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = snapshot.media.id;
        mark.tInMs = qint64(i) * spanMs / count + 733;
        mark.tOutMs = mark.tInMs + 4000;
        mark.categoryId = i % 2 ? defence.id : attack.id;
        if (i % 7 == 0)
            mark.descriptorIds = {fault.id};
        mark.author = QStringLiteral("Quillmere");
        mark.createdAt = Date{700000000.0 + i};
        snapshot.marks.append(mark);
    }
    PersistenceManager::shared().saveAnalysis(snapshot, std::nullopt);
    return snapshot.media.id;
}

inline ContentController& controller()
{
    return g_app->window().content()->controller();
}

inline AppMarkingWorkspace& workspace()
{
    return static_cast<AppMarkingWorkspace&>(controller().marking());
}

inline AppState& store()
{
    return g_app->appState();
}

inline void pressKey(Qt::Key key)
{
    QWindow* window = g_app->window().windowHandle();
    QTest::keyPress(window, key);
    QTest::keyRelease(window, key);
}

// Opens the analysis as the home screen's click does and waits until its video stands at the
// resume point.
inline void openAndSettle(const QUuid& mediaId)
{
    store().reloadAnalysisStore();
    controller().openAnalysisFromHome(mediaId);
    waitUntil([] {
        const auto& player = store().player();
        return player && player->currentItemStatus() == AppStatePlayer::ItemStatus::readyToPlay &&
               !store().isAwaitingResumeFrame();
    });
    waitMs(1500);
}

inline void leaveToHome()
{
    controller().returnToStartFromMarking();
    waitMs(300);
    store().drainPendingSaves();
    // The workspace's windows closed by leaving go now, as they do once the application's own
    // loop turns: closed from outside any event loop, no nested loop would ever delete them, and
    // each opening would find the earlier ones' panels still following the store.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace markingbench
