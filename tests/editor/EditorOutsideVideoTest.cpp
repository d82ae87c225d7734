#include "EditorFixture.h"

#include "editor/EditorExport.h"
#include "editor/EditorScreen.h"
#include "export/ClipsExportFolderServices.h"
#include "export/FFmpegRunner.h"
#include "model/JsonCoding.h"
#include "model/MediaHash.h"
#include "support/NamedPipe.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Videos from outside any analysis imported into the editor, probed for real.

namespace {

class NoRevealer : public ExportFileRevealer {
public:
    void reveal(const QString&) override {}
};

class EditorOutsideVideoTest : public EditorFixture {
protected:
    void SetUp() override
    {
        folder = TestEnvironment::makeTempFolder(QStringLiteral("editor-outside"));
        setDefaultExportFileRevealer(&revealer);
    }
    void TearDown() override { setDefaultExportFileRevealer(nullptr); }
    // Imports and waits for the probe's answer.
    bool import(const QString& path)
    {
        QSignalSpy finished(editor.get(), &EditorView::outsideImportFinished);
        editor->importOutsideVideo(path);
        if (finished.isEmpty() && !finished.wait(20000))
            return false;
        return finished.first().first().toBool();
    }
    QString folder;
    NoRevealer revealer;
};

} // namespace

TEST_F(EditorOutsideVideoTest, AVideoBecomesAWholeFileClipAtTheEndAndIsPreviewed)
{
    TestVideoSpec spec;
    spec.durationSeconds = 10.5; // whole frames, no sound whose padding lengthens the file
    spec.fps = 20;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    const Media other = editorTestMedia("other.mp4");
    makeEditor({editorTestTrack({editorTestClip(other, 0, 0, 3000)}),
                editorTestTrack({editorTestClip(other, 10000, 0, 2000)})},
               {other});
    ASSERT_TRUE(import(video));
    ASSERT_EQ(editor->importedMediaItems().size(), 1);
    const Media media = editor->importedMediaItems()[0];
    EXPECT_EQ(media.durationMs, 10500);
    EXPECT_EQ(media.fps, 20.0);
    EXPECT_EQ(media.videoFilename, QFileInfo(video).fileName());
    EXPECT_EQ(media.hash, mediaHashText(media.videoFilename, QFileInfo(video).size()));
    const QList<EditorClip>& first = editor->currentProject().videoTracks[0].clips;
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[1].positionMs, 12000);
    EXPECT_EQ(first[1].tInMs, 0);
    EXPECT_EQ(first[1].tOutMs, 10500);
    EXPECT_EQ(first[1].mediaId, media.id);
    ASSERT_TRUE(editor->selectedEditorClip().has_value());
    EXPECT_EQ(editor->selectedEditorClip()->id, first[1].id);
    EXPECT_EQ(editor->currentMediaURL(), QUrl::fromLocalFile(video));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(saved.last().outsideMedia.size(), 1);

    // Twice: two media of one hash, two clips back to back.
    ASSERT_TRUE(import(video));
    ASSERT_EQ(editor->importedMediaItems().size(), 2);
    EXPECT_NE(editor->importedMediaItems()[0].id, editor->importedMediaItems()[1].id);
    EXPECT_EQ(editor->importedMediaItems()[0].hash, editor->importedMediaItems()[1].hash);
    EXPECT_EQ(editor->currentProject().videoTracks[0].clips[2].positionMs, 22500);
}

TEST_F(EditorOutsideVideoTest, RatesAndFilesThatAddNothing)
{
    TestVideoSpec ntsc;
    ntsc.fps = 29.97;
    ntsc.durationSeconds = 1;
    const QString ntscVideo = TestVideos::path(ntsc);
    TestVideoSpec withSound;
    withSound.withAudio = true;
    const QString soundOnly = TestVideos::derived("editor-sound-only.m4a", TestVideos::path(withSound),
                                                  {"-vn", "-c:a", "aac"});
    const QString empty = QDir(folder).filePath("empty.mp4");
    QFile(empty).open(QIODevice::WriteOnly);
    const QString text = QDir(folder).filePath("notes.mp4");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a video at all");
    }
    NamedPipe pipe(QDir(folder).filePath("pipe.mp4"));

    makeEditor({});
    ASSERT_TRUE(import(ntscVideo));
    EXPECT_NEAR(editor->importedMediaItems()[0].fps, 29.97, 0.001);
    ASSERT_EQ(editor->currentProject().videoTracks.size(), 1) << "the first video track is made";
    EXPECT_EQ(editor->currentProject().videoTracks[0].clips[0].positionMs, 0);
    const int savesBefore = saved.size();
    for (const QString& path : {soundOnly, empty, text, QDir(folder).filePath("pipe.mp4"),
                                QDir(folder).filePath("gone.mp4"), folder}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(import(path));
        EXPECT_EQ(editor->importedMediaItems().size(), 1);
        EXPECT_EQ(editor->currentProject().videoTracks[0].clips.size(), 1);
    }
    EXPECT_EQ(saved.size(), savesBefore);
    EXPECT_FALSE(pipe.releasedAReader()) << "the probe never waited on the pipe";

    const struct {
        double seconds, fps;
        bool added;
        qint64 durationMs;
        double keptFps;
    } probes[] = {{10.5, 0, true, 10500, 30},     {2.0, 29.97, true, 2000, 29.97},
                  {std::nan(""), 25, false, 0, 0}, {INFINITY, 25, false, 0, 0},
                  {1e300, 25, false, 0, 0},        {-1, 25, false, 0, 0}};
    for (const auto& p : probes) {
        SCOPED_TRACE(p.seconds);
        const auto made = EditorView::outsideVideoFromProbe("/v/clip.mov", true, p.seconds, p.fps, 1234);
        ASSERT_EQ(made.has_value(), p.added);
        if (!made)
            continue;
        EXPECT_EQ(made->media.durationMs, p.durationMs);
        EXPECT_EQ(made->media.fps, p.keptFps);
        EXPECT_EQ(made->media.hash, mediaHashText("clip.mov", 1234));
    }
    EXPECT_FALSE(EditorView::outsideVideoFromProbe("/v/a.m4a", false, 3, 0, 1));
}

TEST_F(EditorOutsideVideoTest, AReopenedProjectStillPreviewsAndExportsItsOutsideVideo)
{
    TestVideoSpec spec;
    spec.durationSeconds = 2;
    spec.withAudio = true;
    const QString video = TestVideos::path(spec);
    makeEditor({});
    ASSERT_TRUE(import(video));
    ASSERT_FALSE(saved.isEmpty());
    // The project as the store writes and reads it, in a screen of its own.
    const EditorProjectSnapshot reopened =
        EditorProjectSnapshot::fromJson(parseJsonDocument(dumpJsonDocument(saved.last().toJson())));
    ASSERT_EQ(reopened.outsideMedia.size(), 1);
    editor.reset();
    EditorViewInputs inputs;
    inputs.readVideoFile = editorTestVideoRead;
    inputs.project = reopened;
    inputs.productionLists.append(ProductionList{});
    EditorScreenServices services;
    services.playerFactory = &factory;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* screen = new EditorScreen(inputs, services, &window);
    column->addWidget(screen);
    window.show();
    EditorView& view = screen->editor();
    const EditorClip clip = view.currentProject().videoTracks[0].clips[0];
    view.selectClipForPreview(clip);
    EXPECT_EQ(view.currentMediaURL(), QUrl::fromLocalFile(video));
    EXPECT_TRUE(view.canExport());
    const QString output = QDir(folder).filePath("reopened.mp4");
    view.startExport(output);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.exportRunning(); }, 60000));
    const std::optional<qint64> duration = probeDurationMs(output);
    ASSERT_TRUE(duration.has_value());
    EXPECT_NEAR(double(*duration), 2000.0, 45.0);

    // An older file without the list reads as before.
    Json json = reopened.toJson();
    json.erase("outsideMedia");
    EXPECT_TRUE(EditorProjectSnapshot::fromJson(json).outsideMedia.isEmpty());
    EditorProjectSnapshot none = reopened;
    none.outsideMedia.clear();
    EXPECT_FALSE(none.toJson().contains("outsideMedia"));
}

TEST_F(EditorOutsideVideoTest, TheLibraryButtonOpensThePanelAndImportsTheChosenFile)
{
    TestVideoSpec spec;
    spec.durationSeconds = 1;
    const QString video = TestVideos::path(spec);
    EditorViewInputs inputs;
    inputs.readVideoFile = editorTestVideoRead;
    inputs.project.id = QUuid::createUuid();
    inputs.project.name = "Montaje";
    inputs.productionLists.append(ProductionList{});
    EditorScreenServices services;
    services.playerFactory = &factory;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* screen = new EditorScreen(inputs, services, &window);
    column->addWidget(screen);
    window.show();
    std::optional<QString> answer;
    screen->setOpenPanel([&](QWidget*, auto done) { done(answer); });
    auto* button = screen->findChild<QToolButton*>("editorImportVideoButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    QTest::qWait(200);
    EXPECT_TRUE(screen->editor().importedMediaItems().isEmpty()) << "a cancelled panel adds nothing";
    answer = video;
    button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->editor().importedMediaItems().size() == 1; },
                                20000));
}

TEST_F(EditorOutsideVideoTest, TheOpenPanelIsTitledInTheInterfaceLanguage)
{
    const struct {
        QuillmereLanguagePreference language;
        const char* title;
    } rows[] = {
        {QuillmereLanguagePreference::spanish, "Selecciona un archivo de vídeo para importar"},
        {QuillmereLanguagePreference::english, "Choose a video file to import"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        ScopedInterfaceLanguage language(row.language);
        EditorViewInputs inputs;
        inputs.readVideoFile = editorTestVideoRead;
        inputs.project.id = QUuid::createUuid();
        inputs.productionLists.append(ProductionList{});
        EditorScreenServices services;
        services.playerFactory = &factory;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new EditorScreen(inputs, services, &window));
        window.show();
        window.findChild<QToolButton*>("editorImportVideoButton")->click();
        QPointer<QFileDialog> panel = window.findChild<QFileDialog*>();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->windowTitle(), QString::fromUtf8(row.title));
        panel->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, 20000));
    }
}
