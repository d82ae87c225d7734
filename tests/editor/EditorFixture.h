#pragma once

#include "editor/EditorView.h"
#include "support/FakeAppStatePlayer.h"
#include "support/QtPrinting.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// Scripted players, one per file asked for, kept so tests can drive the ones made.
class FakeEditorPlayerFactory : public AppStatePlayerFactory {
public:
    std::shared_ptr<AppStatePlayer> makePlayer(const QUrl& videoUrl) override
    {
        auto player = std::make_shared<FakeAppStatePlayer>();
        player->url = videoUrl;
        player->status = AppStatePlayer::ItemStatus::readyToPlay;
        player->completeSeeksAtOnce = true;
        made.append(player);
        return player;
    }
    void prepareToMakePlayer() override { ++prepared; }
    FakeAppStatePlayer& last() { return *made.last(); }
    QList<std::shared_ptr<FakeAppStatePlayer>> made;
    int prepared = 0;
};

// A file of that name in a folder of the test run: the editor shows only clips whose file is
// there.
inline QString editorTestVideoFile(const QString& file)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(file);
    if (!QFileInfo::exists(path)) {
        QFile made(path);
        EXPECT_TRUE(made.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    return path;
}

// What the editor reads of a clip's file: a placeholder file (empty) reads as a video that says
// nothing of itself, a real file as what it holds.
inline EditorVideoFileRead editorTestVideoRead(const QString& path)
{
    if (QFileInfo(path).size() > 0)
        return editorReadVideoFile(path);
    EditorVideoFileRead read;
    read.picture = true;
    return read;
}

inline Media editorTestMedia(const QString& file, double fps = 30, qint64 durationMs = 30000)
{
    Media media;
    media.id = QUuid::createUuid();
    media.videoFilename = file;
    media.videoPath = QUrl::fromLocalFile(editorTestVideoFile(file));
    media.fps = fps;
    media.durationMs = durationMs;
    return media;
}

inline EditorClip editorTestClip(const Media& media, qint64 positionMs, qint64 inMs, qint64 outMs,
                                 double speed = 1.0)
{
    EditorClip clip;
    clip.id = QUuid::createUuid();
    clip.mediaId = media.id;
    clip.positionMs = positionMs;
    clip.tInMs = inMs;
    clip.tOutMs = outMs;
    clip.speed = speed;
    return clip;
}

inline EditorTrack editorTestTrack(QList<EditorClip> clips,
                                   EditorTrackKind kind = EditorTrackKind::video)
{
    EditorTrack track;
    track.id = QUuid::createUuid();
    track.kind = kind;
    track.clips = std::move(clips);
    return track;
}

// An editor over scripted players; every project it saves is recorded.
class EditorFixture : public ::testing::Test {
protected:
    void makeEditor(const QList<EditorTrack>& videoTracks, const QList<Media>& media = {},
                    const QList<EditorTrack>& audioTracks = {})
    {
        EditorViewInputs inputs;
        inputs.project.id = QUuid::createUuid();
        inputs.project.name = QStringLiteral("Montaje");
        inputs.project.videoTracks = videoTracks;
        inputs.project.audioTracks = audioTracks;
        inputs.mediaItems = media;
        inputs.onSave = [this](const EditorProjectSnapshot& project) { saved.append(project); };
        inputs.onBack = [this] { ++backs; };
        inputs.readVideoFile = editorTestVideoRead;
        editor = std::make_unique<EditorView>(inputs, &factory);
    }
    // Runs the queued steps (new players, ticks).
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    FakeAppStatePlayer& player() { return factory.last(); }
    const EditorClip& clipAt(int track, int index) const
    {
        return editor->currentProject().videoTracks[track].clips[index];
    }

    FakeEditorPlayerFactory factory;
    std::unique_ptr<EditorView> editor;
    QList<EditorProjectSnapshot> saved;
    int backs = 0;
};
