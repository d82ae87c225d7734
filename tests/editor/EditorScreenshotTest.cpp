#include "EditorFixture.h"

#include "editor/EditorExportSheets.h"
#include "editor/EditorProductionSelector.h"
#include "editor/EditorScreen.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/TestEnvironment.h"
#include "editor/EditorTimelineView.h"
#include "support/CoachView.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTest>

// The editor screen as a coach sees it, offscreen over scripted players: empty, with 30 clips at
// zoom 1 and 4, and with a trim under way; texts whole, no control over another. scripts/pictures
// keeps the pictures (editor-empty.png, editor-30-clips-zoom-1.png, editor-30-clips-zoom-4.png,
// editor-trim.png), and the clip library, the production picker and the export under way
// (editor-library-expanded.png, editor-production-picker.png, editor-export-running.png).

namespace {

class EditorPictures : public ::testing::Test {
protected:
    void show(const QList<EditorTrack>& videoTracks, const QList<EditorTrack>& audioTracks = {})
    {
        EditorViewInputs inputs;
        inputs.readVideoFile = editorTestVideoRead;
        inputs.project.id = QUuid::createUuid();
        inputs.project.name = QStringLiteral("Montaje del partido");
        inputs.project.videoTracks = videoTracks;
        inputs.project.audioTracks = audioTracks;
        inputs.mediaItems = {video};
        inputs.productionLists.append(ProductionList{});
        EditorScreenServices services;
        services.playerFactory = &factory;
        screen = std::make_unique<EditorScreen>(inputs, services);
        screen->resize(1440, 900);
        screen->show();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    static QList<EditorTrack> thirtyClips(const Media& media)
    {
        QList<EditorClip> first;
        QList<EditorClip> second;
        for (int i = 0; i < 30; ++i) {
            const qint64 length = 1500 + 700 * (i % 5);
            EditorClip clip =
                editorTestClip(media, qint64(i) * 2600, 1000 * i, 1000 * i + length,
                               i % 7 == 3 ? 2.0 : (i % 11 == 5 ? -3.0 : 1.0));
            (i % 3 == 2 ? second : first).append(clip);
        }
        return {editorTestTrack(first), editorTestTrack(second)};
    }

    Media video = editorTestMedia(QStringLiteral("partido.mp4"), 30, 600000);
    FakeEditorPlayerFactory factory;
    std::unique_ptr<EditorScreen> screen;
};

} // namespace

TEST_F(EditorPictures, Empty)
{
    show({});
    CoachView::expectSeenWhole(*screen, QStringLiteral("editor-empty"));
}

TEST_F(EditorPictures, ThirtyClipsAtZoomOneAndFour)
{
    show(thirtyClips(video), {editorTestTrack({}, EditorTrackKind::audio)});
    screen->editor().selectClipForPreview(screen->editor().currentProject().videoTracks[0].clips[2]);
    settle();
    CoachView::expectSeenWhole(*screen, QStringLiteral("editor-30-clips-zoom-1"));
    for (int i = 0; i < 12; ++i)
        screen->editor().zoomIn();
    settle();
    CoachView::expectSeenWhole(*screen, QStringLiteral("editor-30-clips-zoom-4"));
}

TEST_F(EditorPictures, ATrimUnderWay)
{
    show(thirtyClips(video));
    const EditorClip clip = screen->editor().currentProject().videoTracks[0].clips[1];
    QWidget* lane = screen->timeline()->viewport();
    const QRectF block = *screen->timeline()->blockRect(clip.id);
    const QPoint start(int(block.right() - 3), int(block.center().y()));
    QTest::mousePress(lane, Qt::LeftButton, Qt::NoModifier, start);
    const QPointF at = start + QPoint(40, 0);
    QMouseEvent move(QEvent::MouseMove, at, lane->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(lane, &move);
    settle();
    EXPECT_EQ(screen->timeline()->trimmedClipId(), clip.id);
    CoachView::expectSeenWhole(*screen, QStringLiteral("editor-trim"));
    QTest::mouseRelease(lane, Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

TEST_F(EditorPictures, TheLibraryWithAListOpen)
{
    show({});
    ProductionSnapshot production;
    Category attack{QUuid::createUuid(), QStringLiteral("Transición ofensiva"), "#FF0000"};
    production.categories = {attack};
    ProductionList first{QUuid::createUuid(), QStringLiteral("Primer cuarto"), {}, {}, {}, {}};
    for (int i = 0; i < 5; ++i) {
        Mark mark;
        mark.id = QUuid::createUuid();
        mark.mediaId = video.id;
        mark.tInMs = 1000 * i;
        mark.tOutMs = 1000 * i + 4000;
        mark.categoryId = attack.id;
        if (i == 1)
            mark.note = QStringLiteral("Buena lectura defensiva tras el bloqueo directo, con ayuda del lado débil");
        production.marks.append(mark);
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.markId = mark.id;
        item.position = i;
        if (i == 2)
            item.titleOverride = QStringLiteral("Pick and roll");
        first.items.append(item);
    }
    ProductionItem card;
    card.id = QUuid::createUuid();
    card.position = 5;
    card.kind = ProductionItemKind::titleCard;
    first.items.append(card);
    ProductionList second{QUuid::createUuid(), QStringLiteral("Defensa"), {}, {}, {}, {}};
    production.manualLists = {first, second};
    screen->editor().setShowingProductionSelector(false);
    screen->editor().loadProductionFile(production);
    screen->editor().toggleListExpansion(first.id);
    settle();
    CoachView::expectSeenWhole(*screen, QStringLiteral("editor-library-expanded"));
}

TEST_F(EditorPictures, TheProductionPickerAndTheExportUnderWay)
{
    const QString root = TestEnvironment::makeTempFolder(QStringLiteral("editor-pictures"));
    NotificationCenter notifications;
    UserDefaults defaults(QDir(root).filePath("defaults.ini"));
    PersistenceManager store(QDir(root).filePath("data"), QDir(root).filePath("internal"), defaults,
                             notifications);
    QDir().mkpath(store.productionFolder());
    for (const char* name : {"Partido 3", "Final de liga", "amistoso"}) {
        ProductionSnapshot snapshot;
        snapshot.customName = QString::fromUtf8(name);
        snapshot.manualLists = {ProductionList{QUuid::createUuid(), "L", {}, {}, {}, {}}};
        QFile file(QDir(store.productionFolder()).filePath(QString::fromUtf8(name) + ".pr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dumpJsonDocument(snapshot.toJson()));
    }
    EditorProductionSelectorModal picker(store, {}, {});
    picker.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker.isLoading(); }, 10000));
    picker.selectFile(picker.availableFiles()[1].path);
    settle();
    CoachView::expectSeenWhole(picker, QStringLiteral("editor-production-picker"));

    ExportProgressView progress({}, {});
    progress.setProgress(0.45, localizedAppFormat(QStringLiteral("editor.export.procesando.clip.fmt"),
                                                  {2, 4}));
    progress.show();
    settle();
    CoachView::expectSeenWhole(progress, QStringLiteral("editor-export-running"));
}
