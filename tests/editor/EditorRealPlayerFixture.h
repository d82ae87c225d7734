#pragma once

#include "EditorFixture.h"

#include "editor/EditorScreen.h"
#include "editor/EditorTimelineView.h"
#include "model/ProductionSnapshot.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"
#include "ui/UnifiedTimelineBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

// The editor over real players on generated counter videos (frames read back; the players of
// the display suites draw their pictures as well).

namespace editor_real_player {

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return waitUntilSeen(condition, timeoutMs);
}

// An outside video whose sound runs on past its picture: 599 frames at 29.97 fps, the last one
// (598) starting at 19,953 ms, the picture ending at 19,986.6 ms, the sound and the file 19.99 s
// long.
inline QString soundPastThePicture()
{
    return TestVideos::derived(
        QStringLiteral("editor-sound-past-picture.mp4"), TestVideos::path({320, 240, 29.97, 19.97}),
        {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=19.99", "-map", "0:v",
         "-map", "1:a", "-c:v", "copy", "-c:a", "aac"});
}

// The editor's reads of its clips' files, of which a test may hold back those made ahead for a
// file and let them go later: as a slow disk answers after the clip's player was made. A read
// the editor makes on its main thread, as the clip is reached, is not held.
class HeldVideoReads {
public:
    ~HeldVideoReads() { release(); }
    // The reader the editor gets; the file held waits for release().
    std::function<EditorVideoFileRead(const QString&)> reader()
    {
        return [this](const QString& path) {
            const EditorVideoFileRead read = editorReadVideoFile(path);
            std::unique_lock lock(m_mutex);
            if (path != m_heldPath || QThread::currentThread() == qApp->thread())
                return read;
            const int serial = m_releases;
            ++m_waiting;
            m_released.wait(lock, [&] { return serial != m_releases; });
            return read;
        };
    }
    void hold(const QString& path)
    {
        std::lock_guard lock(m_mutex);
        m_heldPath = path;
    }
    bool hasHeld() const
    {
        std::lock_guard lock(m_mutex);
        return m_waiting > 0;
    }
    // Lets the held reads go and holds no more.
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_heldPath.clear();
        m_waiting = 0;
        ++m_releases;
        m_released.notify_all();
    }

private:
    // The standard library's, whose waits ThreadSanitizer sees (Qt's are not built for it).
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    QString m_heldPath;
    int m_waiting = 0;
    int m_releases = 0;
};

// The editor screen over the same players, driven through its buttons and its timeline.
class EditorScreenRealPlayer : public ::testing::Test {
protected:
    explicit EditorScreenRealPlayer(bool drawsPictures = false)
        : players(MpvCoreSettings{drawsPictures, false})
    {
    }
    Media mediaOf(const TestVideoSpec& spec)
    {
        const QString path = TestVideos::path(spec);
        EXPECT_FALSE(path.isEmpty());
        Media media = editorTestMedia(QFileInfo(path).fileName(), spec.fps,
                                      qint64(spec.durationSeconds * 1000));
        media.videoPath = QUrl::fromLocalFile(path);
        return media;
    }
    // `outsideMedia`: the project's outside videos, as a project saved after an import reopens.
    void show(const QList<EditorClip>& clips, const QList<Media>& media,
              const QList<Media>& outsideMedia = {})
    {
        EditorViewInputs inputs;
        inputs.project.id = QUuid::createUuid();
        inputs.project.name = QStringLiteral("Montaje");
        inputs.project.videoTracks = {editorTestTrack(clips)};
        inputs.project.outsideMedia = outsideMedia;
        inputs.mediaItems = media;
        inputs.productionLists.append(ProductionList{});
        inputs.readVideoFile = reads.reader();
        EditorScreenServices services;
        services.playerFactory = &players;
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        screen = new EditorScreen(inputs, services, window.get());
        column->addWidget(screen);
        window->resize(1280, 900);
        window->show();
        QCoreApplication::processEvents();
    }
    EditorView& editor() const { return screen->editor(); }
    QToolButton* button(const char* name) const
    {
        return screen->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    void clickBlock(const EditorClip& clip)
    {
        const QRectF block = *screen->timeline()->blockRect(clip.id);
        QTest::mouseClick(screen->timeline()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          block.center().toPoint());
    }
    int frameShown() const
    {
        AppStatePlayer* player = editor().previewPlayer();
        if (!player || !player->mediaPlayer() ||
            player->currentItemStatus() != AppStatePlayer::ItemStatus::readyToPlay)
            return -1;
        return TestVideos::frameNumberInImage(player->mediaPlayer()->videoFrameImage());
    }
    // The clip is previewed by a player of its own file that plays at the rate.
    bool playsAt(const EditorClip& clip, double rate) const
    {
        const AppStatePlayer* player = editor().previewPlayer();
        return editor().selectedEditorClip() && editor().selectedEditorClip()->id == clip.id &&
               player && player->rate() == rate;
    }

    HeldVideoReads reads;
    MediaAppStatePlayerFactory players;
    std::unique_ptr<QWidget> window;
    EditorScreen* screen = nullptr;
};

// Where playback stops and steps go, over the screen's keys.
class EditorTransportRealPlayer : public EditorScreenRealPlayer {
protected:
    explicit EditorTransportRealPlayer(bool drawsPictures = false)
        : EditorScreenRealPlayer(drawsPictures)
    {
    }
    // Two clips of a 50 fps video: one holds its frames 87 to 191, two its frames 298 to 427.
    void showTwoClips(bool withSound = false)
    {
        const Media video = add(mediaOf({320, 240, 50, 10.0, withSound}));
        one = editorTestClip(video, 0, 1740, 3840);
        two = editorTestClip(video, 2100, 5960, 8560);
        showClips({one, two});
    }
    Media add(const Media& media)
    {
        media_.push_back(media);
        fps[media.id] = media.fps;
        return media;
    }
    void showClips(const QList<EditorClip>& clips, const QList<Media>& outsideMedia = {})
    {
        show(clips, media_, outsideMedia);
        bar = screen->findChild<UnifiedTimelineBar*>(QStringLiteral("editorScrubBar"));
        ASSERT_NE(bar, nullptr);
    }
    // A mark of the video in a production loaded into the library, added as the row's button
    // adds it: a clip at the end of the video timeline.
    EditorClip addFromLibrary(const Media& media, qint64 inMs, qint64 outMs)
    {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = media.id;
        mark.tInMs = inMs;
        mark.tOutMs = outMs;
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = mark.id;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.items = {item};
        ProductionSnapshot production;
        production.marks = {mark};
        production.manualLists = {list};
        editor().loadProductionFile(production);
        editor().importItemAsClip(list, item);
        return editor().currentProject().videoTracks[0].clips.last();
    }
    // A drag of the scrub bar's knob to the progress, released there.
    void dragBarTo(double progress)
    {
        const QRectF track = bar->trackRect();
        const auto at = [&](double p) {
            return QPointF(track.left() + p * bar->usableWidth(), track.center().y());
        };
        const auto send = [&](QEvent::Type type, QPointF point, Qt::MouseButtons buttons) {
            QMouseEvent event(type, point, bar->mapToGlobal(point), Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(bar, &event);
        };
        const double from = bar->progress();
        send(QEvent::MouseButtonPress, at(from), Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            send(QEvent::MouseMove, at(from + (progress - from) * i / 5), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at(progress), Qt::NoButton);
    }
    void press(Qt::Key key) { QTest::keyClick(window.get(), key); }
    // Imports the file through the library's button, as a user does; the clip it made at the
    // end of the timeline, once its first frame shows.
    EditorClip importVideo(const QString& path)
    {
        screen->setOpenPanel([path](QWidget*, auto done) { done(path); });
        const qsizetype before = editor().importedMediaItems().size();
        button("editorImportVideoButton")->click();
        const bool imported = waitFor([&] {
            return editor().importedMediaItems().size() == before + 1 &&
                   editor().currentMediaURL() == QUrl::fromLocalFile(path) && frameShown() >= 0;
        });
        EXPECT_TRUE(imported) << path.toStdString();
        if (!imported)
            return {};
        const Media& media = editor().importedMediaItems().last();
        fps[media.id] = media.fps;
        return editor().currentProject().videoTracks[0].clips.last();
    }

    static int frameAt(double sourceMs, double rate)
    {
        return int(std::floor((sourceMs + 1) * rate / 1000 + 1e-9));
    }
    int firstFrame(const EditorClip& clip) const
    {
        return frameAt(double(clip.tInMs), fps.at(clip.mediaId));
    }
    int lastFrame(const EditorClip& clip) const
    {
        return frameAt(double(clip.tOutMs) - 2, fps.at(clip.mediaId));
    }
    // The editor's time, as a source time of the clip shown.
    double sourceMs() const
    {
        const EditorClip& clip = *editor().selectedEditorClip();
        return double(clip.tInMs) + editor().currentTime() - double(clip.positionMs);
    }
    // The time is where the frame shown starts (its clip's in point for a first frame that
    // starts before it), and the bar is at that time.
    bool timeIsTheFrameShown()
    {
        const std::optional<EditorClip>& clip = editor().selectedEditorClip();
        const int shown = frameShown();
        if (!clip || shown < 0)
            return false;
        const double starts = std::max(shown * 1000 / fps.at(clip->mediaId), double(clip->tInMs));
        return std::abs(sourceMs() - starts) < 0.01 &&
               bar->progress() == editor().currentTime() / editor().playbackDurationMs();
    }
    // Paused on a frame of the clip (that frame, when given), which the time and the bar show,
    // for a while: a step of reverse play still on its way would change the picture again.
    bool pausedOn(const EditorClip& clip, std::optional<int> frame = std::nullopt)
    {
        return waitUntilSteady(
            [&] {
                const std::optional<EditorClip>& selected = editor().selectedEditorClip();
                const int shown = frameShown();
                return !editor().isPlaying() && editor().previewPlayer()->rate() == 0 && selected &&
                       selected->id == clip.id && shown >= firstFrame(clip) &&
                       shown <= lastFrame(clip) && (!frame || shown == *frame) &&
                       timeIsTheFrameShown();
            },
            20000, 80);
    }
    testing::Message trace() const
    {
        const std::optional<EditorClip>& clip = editor().selectedEditorClip();
        return testing::Message() << "shown " << frameShown() << " of "
                                  << (!clip                ? "none"
                                      : clip->id == one.id ? "one"
                                      : clip->id == two.id ? "two"
                                                           : "another")
                                  << ", time " << editor().currentTime() << " (source "
                                  << (clip ? sourceMs() : 0) << "), playing "
                                  << editor().isPlaying();
    }

    QList<Media> media_;
    std::map<QUuid, double> fps;
    EditorClip one;
    EditorClip two;
    UnifiedTimelineBar* bar = nullptr;
};

} // namespace editor_real_player
