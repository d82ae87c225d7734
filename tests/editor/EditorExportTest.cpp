#include "EditorFixture.h"

#include "app/FileManagerRevealer.h"
#include "editor/EditorExport.h"
#include "editor/EditorExportSheets.h"
#include "editor/EditorScreen.h"
#include "export/ClipsExportFolderServices.h"
#include "export/FFmpegRunner.h"
#include "export/ProbedVideo.h"
#include "export/ProductionItemExport.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/media/FrameGrabber.h"
#include "support/ExportReadBack.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <numeric>

// The editor's movie through the export engine and read back with the ffmpeg programs, and the
// two sheets of the export.

namespace {

Media mediaAt(const QString& path, double fps = 25, qint64 durationMs = 8000)
{
    Media media = editorTestMedia(QFileInfo(path).fileName(), fps, durationMs);
    media.videoPath = QUrl::fromLocalFile(path);
    return media;
}

QString videoX()
{
    TestVideoSpec spec;
    spec.durationSeconds = 8;
    spec.withAudio = true;
    return TestVideos::path(spec);
}

QString videoY()
{
    TestVideoSpec spec;
    spec.durationSeconds = 5;
    spec.withAudio = true;
    spec.width = 240; // 4:3 among others
    spec.height = 180;
    return TestVideos::path(spec);
}

class RecordingRevealer : public ExportFileRevealer {
public:
    void reveal(const QString& path) override { revealed.append(path); }
    QStringList revealed;
};

class EditorExportTest : public EditorFixture {
protected:
    void SetUp() override
    {
        folder = TestEnvironment::makeTempFolder(QStringLiteral("editor-export"));
        setDefaultExportFileRevealer(&revealer);
    }
    void TearDown() override { setDefaultExportFileRevealer(nullptr); }
    RecordingRevealer revealer;
    // Starts the export and records every progress value until the sheet closes.
    QList<double> exportAndWait(const QString& path)
    {
        QList<double> values;
        QObject::connect(editor.get(), &EditorView::exportChanged, editor.get(), [&] {
            const double value = std::round(editor->exportProgress() * 1000) / 1000;
            if (editor->exportInProgress() && (values.isEmpty() || values.last() != value))
                values.append(value);
            statuses.append(editor->exportStatusMessage());
        });
        editor->startExport(path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->exportInProgress(); }, 120000));
        EXPECT_FALSE(editor->exportRunning());
        return values;
    }
    // The screen as the window shows it, in `window`, over the scripted players.
    EditorScreen* showScreen(QWidget& window, const EditorViewInputs& inputs)
    {
        EditorScreenServices services;
        services.playerFactory = &factory;
        auto* column = new QVBoxLayout(&window);
        auto* screen = new EditorScreen(inputs, services, &window);
        column->addWidget(screen);
        window.resize(1280, 900);
        window.show();
        return screen;
    }
    // Exports the project through the screen's header button and its sheets, to `output`; the
    // progress sheet's last text, once it has closed.
    QString exportThroughTheScreen(const EditorViewInputs& inputs, const QString& output)
    {
        QWidget window;
        EditorScreen* screen = showScreen(window, inputs);
        screen->setSavePanel(
            [&](QWidget*, const QString&, const QString&, auto done) { done(output); });
        screen->findChild<QPushButton*>("editorExportButton")->click();
        if (!QTest::qWaitFor([&] { return screen->exportSheet() != nullptr; }, 2000))
            return QStringLiteral("no export sheet");
        qobject_cast<ExportDialogView*>(screen->exportSheet())->chooseButton()->click();
        if (!QTest::qWaitFor([&] { return screen->progressSheet() != nullptr; }, 2000))
            return QStringLiteral("no progress sheet");
        auto* progress = qobject_cast<ExportProgressView*>(screen->progressSheet());
        if (!QTest::qWaitFor([&] { return screen->editor().exportProgress() >= 1.0; }, 60000))
            return QStringLiteral("the export did not end");
        QTest::qWait(1);
        const QString status = progress->statusLabel()->text();
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen->progressSheet() == nullptr; }, 5000));
        return status;
    }
    QString folder;
    QStringList statuses;
};

} // namespace

TEST_F(EditorExportTest, SequenceIsTimelineOrderWithTheEarlierTrackFirstOnATie)
{
    const Media m = editorTestMedia("m.mp4");
    const EditorClip a = editorTestClip(m, 5000, 0, 1000);
    const EditorClip b = editorTestClip(m, 1000, 0, 1000);
    const EditorClip c = editorTestClip(m, 5000, 0, 1000);
    const EditorClip audio = editorTestClip(m, 0, 0, 1000);
    EditorProjectSnapshot project;
    project.videoTracks = {editorTestTrack({a}), editorTestTrack({b, c})};
    project.audioTracks = {editorTestTrack({audio}, EditorTrackKind::audio)};
    QList<QUuid> ids;
    for (const EditorClip& clip : timelineVideoClips(project))
        ids.append(clip.id);
    EXPECT_EQ(ids, (QList<QUuid>{b.id, a.id, c.id}));
}

TEST_F(EditorExportTest, ReplacesTheFileWithTheClipsBackToBackAndCountsWhatWasLeftOut)
{
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    const QString x = videoX();
    const QString y = videoY();
    ASSERT_FALSE(x.isEmpty());
    ASSERT_FALSE(y.isEmpty());
    const Media mx = mediaAt(x);
    const Media my = mediaAt(y);
    Media gone = editorTestMedia("gone.mp4");
    gone.videoPath = QUrl::fromLocalFile(QDir(folder).filePath("gone.mp4"));
    const Media nowhere = editorTestMedia("nowhere.mp4"); // not among the media
    EditorClip fast = editorTestClip(my, 50000, 0, 3000, 2.0);
    makeEditor({editorTestTrack({editorTestClip(mx, 10000, 2000, 5000), fast,
                                 editorTestClip(nowhere, 70000, 0, 3000)})},
               {mx, my, gone},
               {editorTestTrack({editorTestClip(mx, 0, 0, 4000)}, EditorTrackKind::audio)});
    const QString output = QDir(folder).filePath("Montaje.mp4");
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old movie");
    old.close();

    const QList<double> progress = exportAndWait(output);
    EXPECT_EQ(progress, (QList<double>{0, 0.1, 0.333, 0.567, 0.8, 1.0}));
    // The sheet names the file, as the folder may not open.
    EXPECT_EQ(editor->exportStatusMessage(),
              QStringLiteral("Export completed; 1 clip left out for lack of video\n"
                             "Saved as “Montaje.mp4” in “") +
                  folder + QStringLiteral("”"));
    const std::optional<qint64> duration = probeDurationMs(output);
    ASSERT_TRUE(duration.has_value());
    EXPECT_NEAR(double(*duration), 6000.0, 45.0);
    const QList<int> counters = ExportReadBack::frameCounters(output);
    ASSERT_GE(counters.size(), 76);
    EXPECT_EQ(counters[0], 50) << "X's frame at 2.0 s";
    EXPECT_EQ(counters[75], 0) << "Y's first frame at 3.0 s";
    EXPECT_EQ(counters[74], 124) << "X's last frame before the join";
    EXPECT_TRUE(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "no working folder left";
}

TEST_F(EditorExportTest, ProgressStepsForOneAndForFourClips)
{
    const QString x = videoX();
    ASSERT_FALSE(x.isEmpty());
    const Media mx = mediaAt(x);
    {
        SCOPED_TRACE("one clip");
        makeEditor({editorTestTrack({editorTestClip(mx, 0, 0, 500)})}, {mx});
        EXPECT_EQ(exportAndWait(QDir(folder).filePath("one.mp4")),
                  (QList<double>{0, 0.1, 0.8, 1.0}));
        EXPECT_EQ(editor->exportStatusMessage(),
                  localizedAppString("editor.export.completada") + u'\n' +
                      localizedAppFormat("editor.export.guardado.como.fmt", {"one.mp4", folder}));
    }
    {
        SCOPED_TRACE("four clips, one ending before it starts and one past the file's end");
        // Whole frames at 25 fps, so the pieces add up exactly.
        makeEditor({editorTestTrack({editorTestClip(mx, 0, 0, 480), editorTestClip(mx, 1000, 900, 900),
                                     editorTestClip(mx, 2000, 7520, 20000),
                                     editorTestClip(mx, 3000, 120, 600)})},
                   {mx});
        const QString path = QDir(folder).filePath("four.mp4");
        EXPECT_EQ(exportAndWait(path), (QList<double>{0, 0.1, 0.275, 0.45, 0.625, 0.8, 1.0}));
        const std::optional<qint64> duration = probeDurationMs(path);
        ASSERT_TRUE(duration.has_value());
        EXPECT_NEAR(double(*duration), 1440.0, 45.0) << "0.48 + 0 + 0.48 (cut at the end) + 0.48";
    }
}

TEST_F(EditorExportTest, StopsHoldTheirTextAndCancelLeavesNothing)
{
    {
        SCOPED_TRACE("no video clips: the text is shown at 1.0 before the sheet closes");
        const Media m = editorTestMedia("m.mp4");
        makeEditor({}, {m}, {editorTestTrack({editorTestClip(m, 0, 0, 1000)}, EditorTrackKind::audio)});
        EXPECT_FALSE(editor->canExport());
        editor->startExport(QDir(folder).filePath("none.mp4"));
        EXPECT_TRUE(editor->exportInProgress());
        EXPECT_EQ(editor->exportProgress(), 1.0);
        EXPECT_EQ(editor->exportStatusMessage(), localizedAppString("editor.export.sin.clips"));
        QTest::qWait(EditorView::kExportHoldMs / 2);
        EXPECT_TRUE(editor->exportInProgress());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->exportInProgress(); }, 5000));
    }
    {
        SCOPED_TRACE("cancel stops the job");
        TestVideoSpec spec;
        spec.durationSeconds = 30;
        spec.withAudio = true;
        spec.width = 640;
        spec.height = 480;
        const Media m = mediaAt(TestVideos::path(spec), 25, 30000);
        makeEditor({editorTestTrack({editorTestClip(m, 0, 0, 30000), editorTestClip(m, 30000, 0, 30000)})},
                   {m});
        const QString path = QDir(folder).filePath("cancelled.mp4");
        editor->startExport(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->exportProgress() >= 0.1; }, 10000));
        EXPECT_FALSE(editor->canExport());
        editor->requestExportDismissal();
        EXPECT_TRUE(editor->exportInProgress()) << "a dismissal below 1.0 is ignored";
        editor->cancelExport();
        EXPECT_FALSE(editor->exportInProgress());
        EXPECT_FALSE(editor->canExport()) << "no second export while the first stops";
        editor->startExport(path);
        EXPECT_FALSE(editor->exportInProgress());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->exportRunning(); }, 60000));
        EXPECT_TRUE(editor->canExport());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(revealer.revealed.isEmpty());
        EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                        .filter("cancelled")
                        .isEmpty());
    }
}

TEST_F(EditorExportTest, APicturelessClipIsBlackUnderItsSoundAndASoundlessOneSilent)
{
    TestVideoSpec withSound;
    withSound.withAudio = true;
    const QString soundOnly = TestVideos::derived("editor-sound-only.m4a", TestVideos::path(withSound),
                                                  {"-vn", "-c:a", "aac"});
    TestVideoSpec mute;
    const QString silent = TestVideos::path(mute);
    const QString x = videoX();
    ASSERT_FALSE(soundOnly.isEmpty());
    const Media mx = mediaAt(x);
    const Media ms = mediaAt(soundOnly);
    const Media mm = mediaAt(silent);
    makeEditor({editorTestTrack({editorTestClip(mx, 0, 0, 1000), editorTestClip(ms, 1000, 0, 1000),
                                 editorTestClip(mm, 2000, 0, 1000)})},
               {mx, ms, mm});
    const QString output = QDir(folder).filePath("sound.mp4");
    exportAndWait(output);
    EXPECT_EQ(editor->exportStatusMessage(),
              localizedAppString("editor.export.completada") + u'\n' +
                  localizedAppFormat("editor.export.guardado.como.fmt", {"sound.mp4", folder}));
    const QList<int> counters = ExportReadBack::frameCounters(output);
    ASSERT_EQ(counters.size(), 75);
    const QList<int> firstSecond(counters.begin(), counters.begin() + 25);
    const QList<int> black(counters.begin() + 25, counters.begin() + 50);
    const QList<int> third(counters.begin() + 50, counters.end());
    QList<int> ascending(25);
    std::iota(ascending.begin(), ascending.end(), 0);
    EXPECT_EQ(firstSecond, ascending);
    EXPECT_EQ(black, QList<int>(25, 0)) << "no counter copied";
    FrameGrabber grabber(output);
    const QImage middle = grabber.grab(1.5);
    ASSERT_FALSE(middle.isNull());
    int brightest = 0;
    for (int y = 0; y < middle.height(); y += 7) {
        for (int x = 0; x < middle.width(); x += 7)
            brightest = std::max(brightest, qGray(middle.pixel(x, y)));
    }
    EXPECT_LT(brightest, 24) << "no picture: black";
    EXPECT_EQ(third, ascending);
    EXPECT_GT(ProbedVideo::peakLevel(output, 1.1, 1.9), 0.05) << "the sound under the black";
    EXPECT_LT(ProbedVideo::peakLevel(output, 2.1, 2.9), 0.01) << "silence under the mute video";
}

TEST_F(EditorExportTest, TheMovieKeepsTheFirstPicturesRate)
{
    const struct {
        double nominal;
        int numerator, denominator;
    } rates[] = {{29.97, 30000, 1001}, {30000.0 / 1001, 30000, 1001}, {24000.0 / 1001, 24000, 1001},
                 {59.94, 60000, 1001}, {25, 25, 1},   {30, 30, 1},   {29.5, 30, 1},
                 {0, 30, 1},           {-1, 30, 1},   {std::nan(""), 30, 1}, {INFINITY, 30, 1}};
    for (const auto& r : rates) {
        SCOPED_TRACE(r.nominal);
        const ExportFrameRate rate = exportFrameRate(r.nominal);
        EXPECT_EQ(rate.numerator, r.numerator);
        EXPECT_EQ(rate.denominator, r.denominator);
    }
    TestVideoSpec ntsc;
    ntsc.fps = 29.97;
    ntsc.durationSeconds = 2;
    ntsc.withAudio = true;
    const Media mn = mediaAt(TestVideos::path(ntsc), 29.97, 2000);
    const Media mx = mediaAt(videoX());
    makeEditor({editorTestTrack({editorTestClip(mn, 0, 0, 1001), editorTestClip(mx, 2000, 0, 1001)})},
               {mn, mx});
    const QString output = QDir(folder).filePath("ntsc.mp4");
    exportAndWait(output);
    EXPECT_NEAR(ExportReadBack::frameRate(output), 30000.0 / 1001, 1e-3);
    const QList<int> counters = ExportReadBack::frameCounters(output);
    ASSERT_EQ(counters.size(), 60) << "30 frames of 1001 ms each";
    EXPECT_EQ(counters[29], 29);
    EXPECT_EQ(counters[30], 0) << "the 25 fps clip's first frame";
    EXPECT_EQ(counters[59], 24) << "its frame shown at 0.968 s";
}

TEST_F(EditorExportTest, AFullDiskFailsNamingTheFolderAndKeepsTheOldFile)
{
    if (!locateFFprobe())
        GTEST_SKIP() << "no ffprobe";
    const QString noise = TestVideos::incompressibleNoise();
    ASSERT_FALSE(noise.isEmpty());
    const Media mx = mediaAt(videoX());
    const Media mn = mediaAt(noise, 25, 4000);
    // The noise first: the movie takes its size, and no way of writing keeps it under the limit.
    makeEditor({editorTestTrack({editorTestClip(mn, 0, 0, 4000), editorTestClip(mx, 4000, 0, 400)})},
               {mx, mn});
    const QString output = QDir(folder).filePath("full.mp4");
    QFile old(output);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old movie");
    old.close();
    {
        const ScopedFileSizeLimit fullDisk(2 * 1024 * 1024);
        ASSERT_TRUE(fullDisk.isActive());
        exportAndWait(output);
    }
    EXPECT_EQ(editor->exportStatusMessage(),
              localizedAppFormat("editor.export.error.fmt",
                                 {localizedAppFormat("production.export.disco.lleno.fmt",
                                                     {QDir::toNativeSeparators(folder)})}));
    QFile kept(output);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old movie");
    EXPECT_TRUE(revealer.revealed.isEmpty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << "no working folder left";
}

TEST_F(EditorExportTest, AnUnwritableDestinationFailsClearly)
{
    const QString x = videoX();
    const Media mx = mediaAt(x);
    makeEditor({editorTestTrack({editorTestClip(mx, 0, 0, 500)})}, {mx});
    exportAndWait(QDir(folder).filePath("missing-folder/out.mp4"));
    EXPECT_TRUE(editor->exportStatusMessage().startsWith(
        localizedAppFormat("editor.export.error.fmt", {QString()})))
        << editor->exportStatusMessage().toStdString();
}

TEST_F(EditorExportTest, SheetsProposeTheNameAndShowTheProgress)
{
    EXPECT_EQ(ExportDialogView::proposedFileName("Partido 3"), "Partido 3.mp4");
    EXPECT_EQ(ExportDialogView::proposedFileName(""), ".mp4");
    QStringList calls;
    QString proposed, openedAt;
    ExportDialogView dialog(
        "Partido 3", [&](const QString& path) { calls << "export " + path; },
        [&] { calls << "cancel"; }, nullptr, "/home/coach/Videos");
    std::optional<QString> answer;
    dialog.setSavePanel([&](QWidget*, const QString& folder, const QString& name, auto done) {
        openedAt = folder;
        proposed = name;
        done(answer);
    });
    dialog.chooseButton()->click();
    EXPECT_EQ(proposed, "Partido 3.mp4");
    EXPECT_EQ(openedAt, "/home/coach/Videos");
    answer = "/tmp/x.mp4";
    dialog.chooseButton()->click();
    dialog.cancelButton()->click();
    EXPECT_EQ(calls, (QStringList{"cancel", "export /tmp/x.mp4", "cancel"}));

    int cancels = 0, dismissals = 0;
    ExportProgressView progress([&] { ++cancels; }, [&] { ++dismissals; });
    const struct {
        double value;
        const char* percent;
        bool cancel;
    } cases[] = {{0, "0%", true}, {0.999, "99%", true}, {0.275, "27%", true}, {1.0, "100%", false}};
    for (const auto& c : cases) {
        progress.setProgress(c.value, "Procesando");
        EXPECT_EQ(progress.percentLabel()->text(), c.percent);
        EXPECT_EQ(progress.cancelButton()->isVisibleTo(&progress), c.cancel) << c.value;
    }
    EXPECT_EQ(progress.statusLabel()->text(), "Procesando");
    progress.reject();
    EXPECT_EQ(dismissals, 1);
    progress.setProgress(0.5, "");
    progress.cancelButton()->click();
    EXPECT_EQ(cancels, 1);
}

namespace {

// "Partido 3": one clip of `media`'s first 480 ms.
EditorViewInputs oneClipProject(const Media& media)
{
    EditorViewInputs inputs;
    inputs.readVideoFile = editorTestVideoRead;
    inputs.project.id = QUuid::createUuid();
    inputs.project.name = QStringLiteral("Partido 3");
    inputs.project.videoTracks = {editorTestTrack({editorTestClip(media, 0, 0, 480)})};
    inputs.mediaItems = {media};
    inputs.productionLists.append(ProductionList{});
    return inputs;
}

} // namespace

TEST_F(EditorExportTest, TheScreenRunsTheExportFromItsHeaderButton)
{
    const QString x = videoX();
    const Media mx = mediaAt(x);
    const EditorViewInputs inputs = oneClipProject(mx);
    QWidget window;
    EditorScreen* screen = showScreen(window, inputs);
    const QString output = QDir(folder).filePath("Partido 3.mp4");
    QString proposed;
    screen->setSavePanel([&](QWidget*, const QString&, const QString& name, auto done) {
        proposed = name;
        done(output);
    });
    QTest::qWait(1);
    screen->findChild<QPushButton*>("editorExportButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->exportSheet() != nullptr; }, 2000));
    auto* dialog = qobject_cast<ExportDialogView*>(screen->exportSheet());
    ASSERT_NE(dialog, nullptr);
    dialog->chooseButton()->click();
    EXPECT_EQ(proposed, "Partido 3.mp4");
    EXPECT_FALSE(screen->editor().showingExportDialog());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->progressSheet() != nullptr; }, 2000));
    EXPECT_FALSE(screen->findChild<QPushButton*>("editorExportButton")->isEnabled());
    auto* progress = qobject_cast<ExportProgressView*>(screen->progressSheet());
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->editor().exportProgress() >= 1.0; }, 60000));
    QTest::qWait(1);
    EXPECT_EQ(progress->percentLabel()->text(), "100%");
    EXPECT_FALSE(progress->cancelButton()->isVisibleTo(progress));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->progressSheet() == nullptr; }, 5000));
    EXPECT_TRUE(QFile::exists(output));
    EXPECT_EQ(revealer.revealed, QStringList{output});
    EXPECT_TRUE(screen->findChild<QPushButton*>("editorExportButton")->isEnabled());
}

TEST_F(EditorExportTest, TheAlertThatTheFolderDidNotOpenWaitsForItsAnswer)
{
    // The application's revealer, with an opener that finds no program to open the folder.
    const QString opener = QDir(folder).filePath(QStringLiteral("opener"));
    {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 3\n");
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    QWidget window;
    FileManagerRevealer folderRevealer([&] { return &window; }, opener,
                                       QStringLiteral("com.quillmere.Test.NoFileManager"));
    setDefaultExportFileRevealer(&folderRevealer);
    const Media mx = mediaAt(videoX());
    const EditorViewInputs inputs = oneClipProject(mx);
    EditorScreen* screen = showScreen(window, inputs);
    const QString output = QDir(folder).filePath("Partido 3.mp4");
    screen->setSavePanel(
        [&](QWidget*, const QString&, const QString&, auto done) { done(output); });
    QTest::qWait(1);
    screen->findChild<QPushButton*>("editorExportButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->exportSheet() != nullptr; }, 2000));
    qobject_cast<ExportDialogView*>(screen->exportSheet())->chooseButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return folderRevealer.notOpenedAlert() != nullptr; }, 60000));
    ASSERT_NE(screen->progressSheet(), nullptr) << "the alert came while the sheet was up";
    QPointer<QMessageBox> alert = folderRevealer.notOpenedAlert();

    // The sheet closes after its last message; the alert stays up until it is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->progressSheet() == nullptr; }, 5000));
    QTest::qWait(50);
    ASSERT_FALSE(alert.isNull());
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), alert.data());
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("Partido 3.mp4")));
    QTest::keyClick(alert.data(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alert.isNull(); }, 2000));
}

TEST_F(EditorExportTest, ClipsStartingAtOrPastTheirVideosEndAreLeftOutAndNamed)
{
    const Media mx = mediaAt(videoX());
    const Media my = mediaAt(videoY(), 25, 5000);
    const QString x = mx.videoFilename;
    // Of the 8 s video X: a second within it, one at its end, one 440 s past it; of the 5 s
    // video Y a clip that only ends past its end, written up to it.
    const QList<EditorClip> some = {
        editorTestClip(mx, 0, 2000, 3000), editorTestClip(mx, 1000, 8000, 9000),
        editorTestClip(mx, 2000, 448000, 449000), editorTestClip(my, 3000, 4500, 6000)};
    const QList<EditorClip> none = {editorTestClip(mx, 0, 8000, 9000)};
    const struct {
        QuillmereLanguagePreference language;
        QList<EditorClip> clips;
        QString status;
        std::optional<double> movieMs;
    } cases[] = {
        {QuillmereLanguagePreference::english, some,
         QString("Export completed. 2 clips were left out, as they start at or after the end of "
                 "their video: “Clip 2 (%1)”, “Clip 3 (%1)”.")
             .arg(x),
         1500},
        {QuillmereLanguagePreference::spanish, some,
         QString("Exportación completada. No se exportaron 2 clips porque empiezan en el final "
                 "de su vídeo o después: «Clip 2 (%1)», «Clip 3 (%1)».")
             .arg(x),
         1500},
        {QuillmereLanguagePreference::english, none,
         QString("Export failed: 1 clip was left out, as it starts at or after the end of its "
                 "video: “Clip 1 (%1)”.")
             .arg(x),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.toStdString());
        ScopedInterfaceLanguage language(c.language);
        EditorViewInputs inputs;
        inputs.readVideoFile = editorTestVideoRead;
        inputs.project.id = QUuid::createUuid();
        inputs.project.name = QStringLiteral("Partido");
        inputs.project.videoTracks = {editorTestTrack(c.clips)};
        inputs.mediaItems = {mx, my};
        inputs.productionLists.append(ProductionList{});
        const QString output = QDir(folder).filePath("Partido.mp4");
        QFile::remove(output);
        // A written movie is named under the result.
        const QString saved =
            !c.movieMs ? QString()
            : c.language == QuillmereLanguagePreference::english
                ? QStringLiteral("\nSaved as “Partido.mp4” in “%1”").arg(folder)
                : QStringLiteral("\nGuardado como «Partido.mp4» en «%1»").arg(folder);
        EXPECT_EQ(exportThroughTheScreen(inputs, output), c.status + saved);
        if (c.movieMs) {
            EXPECT_NEAR(double(probeDurationMs(output).value_or(0)), *c.movieMs, 60.0);
        } else {
            EXPECT_FALSE(QFile::exists(output));
        }
    }
}

// A movie of none of its clips, as their video files are gone or do not open (cut short,
// overwritten, a text file): the export fails saying they are missing, not that the tracks hold no
// clips; with some left out the movie is written and says how many.
TEST_F(EditorExportTest, ClipsWhoseVideoFilesAreMissingAreSaidMissing)
{
    const Media mx = mediaAt(videoX());
    const auto fileOf = [&](const QString& name, const QByteArray& bytes) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return mediaAt(path);
    };
    QFile match(mx.videoPath->toLocalFile());
    EXPECT_TRUE(match.open(QIODevice::ReadOnly));
    const QByteArray bytes = match.readAll();
    const Media cutShort = fileOf("cortado.mp4", bytes.left(bytes.size() / 2));
    const Media junk = fileOf("basura.mp4", QByteArray(bytes.size(), '\x5a'));
    const Media text = fileOf("notas.mp4", "Notas del partido\n");
    Media gone = editorTestMedia("movido.mp4");
    gone.videoPath = QUrl::fromLocalFile(QDir(folder).filePath("movido.mp4"));
    const QString x = mx.videoFilename;
    const struct {
        const char* name;
        QuillmereLanguagePreference language;
        QList<EditorClip> clips;
        QString status;
    } cases[] = {
        {"cut short, overwritten, a text file",
         QuillmereLanguagePreference::english,
         {editorTestClip(cutShort, 0, 0, 1000), editorTestClip(junk, 1000, 0, 1000),
          editorTestClip(text, 2000, 0, 1000)},
         "Export failed: 3 clips were left out, as their video files are missing."},
        {"moved",
         QuillmereLanguagePreference::spanish,
         {editorTestClip(gone, 0, 0, 1000)},
         "Error al exportar: No se exportó 1 clip porque falta su archivo de vídeo."},
        {"moved, and one past its video's end",
         QuillmereLanguagePreference::english,
         {editorTestClip(gone, 0, 0, 1000), editorTestClip(mx, 1000, 9000, 10000)},
         QString("Export failed: 1 clip was left out, as its video file is missing. 1 clip was "
                 "left out, as it starts at or after the end of its video: “Clip 2 (%1)”.")
             .arg(x)},
        {"one of two",
         QuillmereLanguagePreference::english,
         {editorTestClip(junk, 0, 0, 1000), editorTestClip(mx, 1000, 0, 480)},
         QString("Export completed; 1 clip left out for lack of video\nSaved as “Partido.mp4” in "
                 "“%1”")
             .arg(folder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedInterfaceLanguage language(c.language);
        EditorViewInputs inputs = oneClipProject(mx);
        inputs.project.name = QStringLiteral("Partido");
        inputs.project.videoTracks = {editorTestTrack(c.clips)};
        inputs.mediaItems = {mx, cutShort, junk, text, gone};
        const QString output = QDir(folder).filePath("Partido.mp4");
        QFile::remove(output);
        EXPECT_EQ(exportThroughTheScreen(inputs, output), c.status);
        EXPECT_EQ(QFile::exists(output), c.status.contains(u'\n'));
    }
}
