#pragma once

#include "EditorFixture.h"

#include "editor/EditorScreen.h"
#include "editor/EditorTimelineView.h"
#include "platform/media/MediaPlayer.h"
#include "state/MediaAppStatePlayer.h"
#include "support/TestVideos.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

// The editor over real players on generated counter videos (no picture output, frames read
// back).

namespace editor_real_player {

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return waitUntilSeen(condition, timeoutMs);
}

// The editor screen over the same players, driven through its buttons and its timeline.
class EditorScreenRealPlayer : public ::testing::Test {
protected:
    Media mediaOf(const TestVideoSpec& spec)
    {
        const QString path = TestVideos::path(spec);
        EXPECT_FALSE(path.isEmpty());
        Media media = editorTestMedia(QFileInfo(path).fileName(), spec.fps,
                                      qint64(spec.durationSeconds * 1000));
        media.videoPath = QUrl::fromLocalFile(path);
        return media;
    }
    void show(const QList<EditorClip>& clips, const QList<Media>& media)
    {
        EditorViewInputs inputs;
        inputs.project.id = QUuid::createUuid();
        inputs.project.name = QStringLiteral("Montaje");
        inputs.project.videoTracks = {editorTestTrack(clips)};
        inputs.mediaItems = media;
        inputs.productionLists.append(ProductionList{});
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

    MediaAppStatePlayerFactory players{MpvCoreSettings{false, false}};
    std::unique_ptr<QWidget> window;
    EditorScreen* screen = nullptr;
};

} // namespace editor_real_player
