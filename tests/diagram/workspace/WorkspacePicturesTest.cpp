#include "marking/MarkingStoreFixture.h"

#include "../EditorToolsTestHost.h"
#include "diagram/catalog/CopyPlayStartPickerSheet.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/workspace/DiagramWorkspaceModePicker.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "support/RealDisplay.h"
#include "support/TestVideos.h"

#include <QHBoxLayout>
#include <QTest>
#include <QToolButton>

namespace {

QString picturePath(const QString& name)
{
    QDir().mkpath(TestEnvironment::testCacheFolder());
    return QDir(TestEnvironment::testCacheFolder()).filePath(name);
}

// Pictures of the catalogue manager, the copy-start picker and the review layout with a marking
// pane on a generated video, for a person to look at.
class WorkspacePicturesDisplay : public MarkingStoreFixture {};

TEST_F(WorkspacePicturesDisplay, ManagerCopyStartAndReviewLayout)
{
    QM_REQUIRE_REAL_DISPLAY();
    players.real = true;
    TestVideoSpec spec;
    spec.width = 640;
    spec.height = 360;
    spec.durationSeconds = 10;
    const QString video = TestVideos::path(spec);
    ASSERT_FALSE(video.isEmpty());
    openVideo(video);
    session->attachPlayerObservers(*store);
    ASSERT_TRUE(waitUntil([&] { return session->isVideoReadyForPlayback(); }));
    const CategoryList categories{Category{QUuid::createUuid(), "Ataque", "#C0392B"}};
    const DescriptorList descriptors{Descriptor{QUuid::createUuid(), "Bloqueo directo", "#1E8449"},
                                     Descriptor{QUuid::createUuid(), "Tiro metido", "#7D3C98"}};
    store->setCategories(categories);
    store->setDescriptors(descriptors);
    MarkList marks{makeTestMark(categories[0].id, 2000, 4000, {descriptors[0].id, descriptors[1].id}),
                   makeTestMark(categories[0].id, 6000, 8000)};
    for (Mark& mark : marks)
        mark.mediaId = store->currentMedia()->id;
    store->setMarks(marks);
    model.restoreFromMarks(store->marks(), store->categories(), store->descriptors());
    model.selectAction(0);
    session->seekPlayerToSeconds(2.0, *store);

    // The library and its catalogue.
    PlayLibraryMetadataCatalog catalog(*defaults, *persistence);
    PlaybookDocument library = persistence->defaultPlaybookLibrary();
    const QStringList teams{"Senior", "Junior", "Cadete", "Senior", "senior"};
    const QStringList groups{"Ataque", "Defensa", "Transiciones", "Ataque", ""};
    for (int i = 0; i < teams.size(); ++i) {
        Play play = editorViewPlay(1);
        play.id = QUuid::createUuid();
        play.name = QStringList{"Cuernos", "Pick and roll", "Zona 2-3", "PICK 2", "Salida"}[i];
        play.season = "25/26";
        play.team = teams[i];
        play.group = groups[i];
        library.plays.append(play);
    }
    persistence->savePlaybook(library);
    catalog.registerValue("Infantil", PlayLibraryMetadataCatalog::Kind::team);

    PlayLibraryMetadataManagerSheet manager(catalog, persistence->playLibraryEntries(),
                                            PlayLibraryMetadataCatalog::Kind::team, [] {}, [] {});
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    QCoreApplication::processEvents();
    EXPECT_TRUE(manager.grab().toImage().save(picturePath("catalog-manager.png")));

    CopyPlayStartPickerSheet copyStart(catalog, library.plays, [] {}, [](const Play&) {});
    copyStart.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&copyStart));
    QCoreApplication::processEvents();
    EXPECT_TRUE(copyStart.grab().toImage().save(picturePath("copy-start-picker.png")));

    EditorViewHost editor(editorViewPlay(3), true);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    DiagramWorkspaceMode mode = DiagramWorkspaceMode::draw;
    row->addWidget(PlayDiagramWorkspaceView::libraryToggleButton(false, [] {}));
    row->addWidget(new DiagramWorkspaceModePicker(UiBinding<DiagramWorkspaceMode>::of(mode)));
    row->addStretch(1);
    row->addWidget(PlayDiagramWorkspaceView::videoToggleButton(false, [] {}));
    bool collapsed = false;
    PlayDiagramWorkspaceView::Options options;
    options.videoPane = {PlayDiagramWorkspaceVideoPane::Marking{
        session.get(), &model, PlayDiagramEditorContext::mark(marks[0].id)}};
    options.videoCollapsed = UiBinding<bool>::of(collapsed);
    options.videoReviewLayout = true;
    PlayDiagramWorkspaceView workspace(*store, std::move(options), header, editor.view.release());
    workspace.resize(1280, 800);
    workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
    // The split settles once the window manager has given the window its size.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return workspace.splitter()->sizes().value(0) == 372; }, 30000))
        << workspace.splitter()->sizes().value(0);
    EXPECT_TRUE(workspace.grab().toImage().save(picturePath("workspace-review-layout.png")));
}

} // namespace
