#pragma once

#include "diagram/linked/LinkedClipStoreFixture.h"
#include "export/ProbedVideo.h"
#include "playbook/PlayDiagramVideoExportResult.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// The real store with analyses whose marks the play's links name, a private system temporary
// folder (so that what an export leaves there can be seen), and a destination that already
// holds an older file.
class PlayVideoExportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldTemporary = qgetenv("TMPDIR");
        m_temporary = TestEnvironment::makeTempFolder(QStringLiteral("system-temp"));
        qputenv("TMPDIR", m_temporary.toUtf8());
        m_output = TestEnvironment::makeTempFolder(QStringLiteral("play-video-out"));
        destination = QDir(m_output).filePath(QStringLiteral("Jugada.mp4"));
        LinkedClipStoreFixture::writeBytes(destination, kOldBytes);
    }

    void TearDown() override { qputenv("TMPDIR", m_oldTemporary); }

    // A mark link to [inMs, outMs) of the video, written into an analysis of its own.
    PlayLink linkTo(const QString& video, qint64 inMs, qint64 outMs)
    {
        const Mark mark = LinkedClipStoreFixture::mark(QUuid::createUuid(), inMs, outMs);
        store.writeAnalysis(LinkedClipStoreFixture::analysis(video, {mark}));
        return PlayLink{PlayLinkKind::mark, mark.id, std::nullopt};
    }

    // A file that is there but holds no video: it resolves, and its export fails.
    QString brokenVideo() { return store.videoFile(QStringLiteral("Roto.mp4")); }

    // What the exports left in the system's temporary folder.
    QStringList leftInTemporaryFolder() const
    {
        return QDir(m_temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QString temporaryFolder() const { return m_temporary; }

    bool destinationIsOld() const
    {
        QFile file(destination);
        return file.open(QIODevice::ReadOnly) && file.readAll() == kOldBytes;
    }

    // Runs an asynchronous export to its end on this thread's event loop.
    template <typename Start>
    PlayDiagramVideoExportResult runToEnd(Start start)
    {
        std::optional<PlayDiagramVideoExportResult> result;
        QEventLoop loop;
        QObject context;
        start(&context, [&](PlayDiagramVideoExportResult ended) {
            EXPECT_FALSE(result.has_value()) << "done twice";
            result = ended;
            loop.quit();
        });
        QTimer::singleShot(240'000, &loop, &QEventLoop::quit);
        if (!result)
            loop.exec();
        EXPECT_TRUE(result.has_value()) << "the export did not end";
        return result.value_or(PlayDiagramVideoExportResult{});
    }

    static OverlayStyleSettings withoutCaptions()
    {
        OverlayStyleSettings style;
        style.includeCategory = style.includeDescriptors = style.includeNotes = false;
        return style;
    }

    inline static const QByteArray kOldBytes = QByteArrayLiteral("the older export");
    // One frame of the exported 30 frames a second: how far a probed length may be off.
    static constexpr double kFrame = 1.0 / 30.0;

    LinkedClipStoreFixture store;
    QString destination;

private:
    QByteArray m_oldTemporary;
    QString m_temporary;
    QString m_output;
};
