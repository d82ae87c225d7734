#include "EditorFixture.h"

#include "editor/EditorPanes.h"
#include "editor/EditorProductionSelector.h"
#include "editor/EditorScreen.h"
#include "editor/EditorTimelineView.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/PlayerSurface.h"
#include "storage/PersistenceManager.h"
#include "support/CoachView.h"
#include "support/PaintedTexts.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestEnvironment.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

// The screen offscreen over scripted players: its sizes, its keys, drops on the timeline and
// trims with the pointer.

namespace {

class EditorScreenTest : public ::testing::Test {
protected:
    void show(const QList<EditorTrack>& videoTracks, const QList<Media>& media,
              QSize size = {1280, 900}, bool withProductionLists = true)
    {
        EditorViewInputs inputs;
        inputs.readVideoFile = editorTestVideoRead;
        inputs.project.id = QUuid::createUuid();
        inputs.project.name = QStringLiteral("Montaje");
        inputs.project.videoTracks = videoTracks;
        inputs.mediaItems = media;
        if (withProductionLists)
            inputs.productionLists.append(ProductionList{});
        inputs.onSave = [this](const EditorProjectSnapshot& project) { saved.append(project); };
        EditorScreenServices services;
        services.playerFactory = &factory;
        services.persistence = persistence;
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        field = new QLineEdit(window.get());
        column->addWidget(field);
        screen = new EditorScreen(inputs, services, window.get());
        column->addWidget(screen, 1);
        window->resize(size);
        window->show();
        window->activateWindow();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    EditorView& editor() { return screen->editor(); }
    QWidget* viewport() { return screen->timeline()->viewport(); }
    QWidget* child(const char* name) { return screen->findChild<QWidget*>(QString::fromLatin1(name)); }

    FakeEditorPlayerFactory factory;
    PersistenceManager* persistence = nullptr; // the store the production picker reads
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    EditorScreen* screen = nullptr;
    QList<EditorProjectSnapshot> saved;
};

const Media kVideo = editorTestMedia(QStringLiteral("v.mp4"));

} // namespace

// Where the window holds them the sizes are the screen's own; where it is too short the preview
// gives way first, its picture fitted whole and centred in what is left, and nothing lies over
// anything.
TEST_F(EditorScreenTest, ItsOwnSizesWhereTheWindowHoldsThemElseThePreviewGivesWay)
{
    struct Case {
        QSize window;
        bool room;
    };
    for (const Case& c : {Case{{1280, 900}, true}, Case{{1600, 1200}, true},
                          Case{{1280, 800}, false}, Case{{900, 500}, false}}) {
        SCOPED_TRACE(QString("%1x%2").arg(c.window.width()).arg(c.window.height()).toStdString());
        show({editorTestTrack({})}, {kVideo}, c.window);
        ASSERT_EQ(window->size(), c.window);
        const QWidget* preview = child("editorPreview");
        const QWidget* section = child("editorTimelineSection");
        const QWidget* bar = child("editorPlaybackBar");
        EXPECT_EQ(child("editorLibrary")->width(), 250);
        EXPECT_EQ(bar->height(), 80);
        if (c.room) {
            EXPECT_EQ(preview->height(), 400);
            EXPECT_GE(section->height(), 300);
        } else {
            EXPECT_LT(preview->height(), 400);
            EXPECT_GT(preview->height(), 0);
            EXPECT_EQ(section->height(), 300);
        }
        EXPECT_EQ(bar->mapTo(screen, QPoint(0, bar->height())).y(), screen->height());
        EXPECT_TRUE(CoachView::sectionsLaidOver(*window).isEmpty())
            << CoachView::sectionsLaidOver(*window).join(u'\n').toStdString();
        const QRect picture = screen->preview()->surface()->geometry();
        EXPECT_TRUE(picture.width() == preview->width() || picture.height() == preview->height())
            << "the picture at " << picture.width() << " x " << picture.height();
        EXPECT_LE((picture.center() - preview->rect().center()).manhattanLength(), 1);
    }
}

TEST_F(EditorScreenTest, KeysOnlyForTheMainWindowWithoutSheetsOrTextFields)
{
    show({editorTestTrack({editorTestClip(kVideo, 0, 0, 5000)})}, {kVideo});
    ASSERT_TRUE(screen->isKeyMonitorInstalled());
    editor().selectClipForPreview(editor().currentProject().videoTracks[0].clips[0]);
    settle();
    editor().pausePreview();
    FakeAppStatePlayer& player = factory.last();

    field->setFocus();
    QTest::keyClick(field, Qt::Key_L);
    EXPECT_EQ(player.rate(), 0);
    EXPECT_EQ(field->text(), QStringLiteral("l")) << "a focused field keeps its keys";

    screen->timeline()->setFocus();
    QTest::keyClick(screen->timeline(), Qt::Key_L);
    EXPECT_EQ(player.rate(), 2);
    QTest::keyClick(screen->timeline(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(player.rate(), 2);

    // A sheet over the editor takes its own keys.
    editor().setShowingExportDialog(true);
    settle();
    QWidget* sheet = QApplication::activeModalWidget();
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Space);
    QTest::keyClick(screen->timeline(), Qt::Key_Space);
    EXPECT_EQ(player.rate(), 2);
    sheet->close();
    settle();
    EXPECT_FALSE(editor().showingExportDialog());

    QTest::keyClick(screen->timeline(), Qt::Key_Space);
    EXPECT_EQ(player.rate(), 0);
    screen->hide();
    EXPECT_FALSE(screen->isKeyMonitorInstalled());
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_EQ(player.rate(), 0);
}

TEST_F(EditorScreenTest, AProjectWithoutListsOpensTheProductionSelector)
{
    const QString root = TestEnvironment::makeTempFolder(QStringLiteral("editor-screen"));
    UserDefaults defaults(root + "/defaults.ini");
    NotificationCenter notifications;
    PersistenceManager store(root + "/data", root + "/internal", defaults, notifications);
    persistence = &store;
    show({editorTestTrack({})}, {kVideo}, {1280, 900}, false);
    EXPECT_TRUE(editor().showingProductionSelector());
    ASSERT_TRUE(qobject_cast<EditorProductionSelectorModal*>(QApplication::activeModalWidget()));
    QApplication::activeModalWidget()->close();
    settle();
    EXPECT_FALSE(editor().showingProductionSelector());
    window.reset();
}

TEST_F(EditorScreenTest, ABlockDroppedOnAnotherRow)
{
    const EditorClip clip = editorTestClip(kVideo, 0, 0, 3000);
    const EditorClip other = editorTestClip(kVideo, 0, 0, 1000);
    show({editorTestTrack({clip}), editorTestTrack({other})}, {kVideo});
    const auto drop = [this](QPointF at, const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        QDropEvent release(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &release);
        settle();
        return release.isAccepted();
    };
    // The second video row, 125 points into its lane: 2500 ms at zoom 1.
    const double secondRowY = kEditorRulerHeight + kEditorVideoRowHeight + 30;
    EXPECT_TRUE(drop({kEditorTrackLabelWidth + 125, secondRowY},
                     clip.id.toString(QUuid::WithoutBraces).toUpper()));
    ASSERT_EQ(editor().currentProject().videoTracks[1].clips.size(), 2);
    EXPECT_EQ(editor().currentProject().videoTracks[1].clips[1].id, clip.id);
    EXPECT_EQ(editor().currentProject().videoTracks[1].clips[1].positionMs, 2500);
    EXPECT_TRUE(editor().currentProject().videoTracks[0].clips.isEmpty());
    const qsizetype saves = saved.size();
    EXPECT_TRUE(drop({kEditorTrackLabelWidth + 10, secondRowY}, QStringLiteral("not an id")));
    EXPECT_TRUE(drop({kEditorTrackLabelWidth + 10, secondRowY}, QString(1 << 20, u'A')));
    EXPECT_EQ(saved.size(), saves) << "foreign text moves nothing";
    // Below the last row there is no lane: refused.
    const double belowY = kEditorRulerHeight + 2 * kEditorVideoRowHeight + 10;
    EXPECT_FALSE(drop({kEditorTrackLabelWidth + 10, belowY},
                      clip.id.toString(QUuid::WithoutBraces).toUpper()));
}

TEST_F(EditorScreenTest, ATrimDragFollowsThePointer)
{
    const EditorClip clip = editorTestClip(kVideo, 0, 10000, 15000);
    show({editorTestTrack({clip})}, {kVideo});
    const std::optional<QRectF> block = screen->timeline()->blockRect(clip.id);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->width(), 250);
    const QPoint start(int(block->right() - 3), int(block->center().y()));
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_EQ(screen->timeline()->trimmedClipId(), clip.id);
    for (int i = 1; i <= 10; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(5 * i, 0)),
                         viewport()->mapToGlobal(QPointF(start + QPoint(5 * i, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
    }
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(50, 0));
    EXPECT_EQ(editor().currentProject().videoTracks[0].clips[0].tOutMs, 16000);
    EXPECT_FALSE(screen->timeline()->trimmedClipId());
    EXPECT_EQ(saved.last().videoTracks[0].clips[0].tOutMs, 16000);

    // The start handle, dragged far left: stops at 0.
    const QPoint left(int(screen->timeline()->blockRect(clip.id)->left() + 3), start.y());
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, left);
    QMouseEvent far(QEvent::MouseMove, QPointF(left - QPoint(2000, 0)),
                    viewport()->mapToGlobal(QPointF(left - QPoint(2000, 0))), Qt::NoButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &far);
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, left - QPoint(2000, 0));
    EXPECT_EQ(editor().currentProject().videoTracks[0].clips[0].tInMs, 0);
}

TEST_F(EditorScreenTest, AClickPreviewsAndZoomRepaints)
{
    const EditorClip clip = editorTestClip(kVideo, 0, 0, 4000);
    show({editorTestTrack({clip})}, {kVideo});
    const QRectF block = *screen->timeline()->blockRect(clip.id);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, block.center().toPoint());
    settle();
    ASSERT_EQ(factory.made.size(), 1);
    EXPECT_EQ(editor().selectedEditorClip()->id, clip.id);
    EXPECT_TRUE(screen->preview()->surface()->isVisible());
    QTest::mouseClick(qobject_cast<QWidget*>(child("editorZoomIn")), Qt::LeftButton);
    EXPECT_EQ(screen->timeline()->blockRect(clip.id)->width(), 250);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("editorZoomText"))->text(),
              QStringLiteral("Zoom: 125%"));
}

TEST_F(EditorScreenTest, EachTransportButtonDoesItsCommandOnAClick)
{
    // One file at 30 fps: x 0–2 s from 0 s, y 2–4 s from 10 s.
    const Media video = editorTestMedia(QStringLiteral("v.mp4"), 30);
    const EditorClip x = editorTestClip(video, 0, 0, 2000);
    const EditorClip y = editorTestClip(video, 2000, 10000, 12000);
    show({editorTestTrack({x, y})}, {video});
    editor().selectClipForPreview(x);
    settle();
    editor().pausePreview();
    FakeAppStatePlayer& player = factory.last();
    player.time = 1.0;
    const struct {
        const char* button;
        std::function<bool()> done;
    } clicks[] = {
        {"editorPlay", [&] { return editor().isPlaying() && player.rate() == 1; }},
        {"editorForward", [&] { return player.rate() == 2; }},
        {"editorReverse", [&] { return player.rate() == 1; }},
        {"editorReverse", [&] { return player.rate() == -2; }},
        {"editorStepForward",
         [&] {
             return !editor().isPlaying() &&
                    std::abs(player.seeks.last().seconds - (1.0 + 1.0 / 30)) < 1e-9;
         }},
        {"editorStepBack",
         [&] { return std::abs(player.seeks.last().seconds - 1.0) < 1e-9; }},
        {"editorNextClip", [&] { return editor().selectedEditorClip()->id == y.id; }},
        {"editorPreviousClip", [&] { return editor().selectedEditorClip()->id == x.id; }},
        {"editorPlay", [&] { return editor().isPlaying(); }},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.button);
        auto* button = screen->findChild<QToolButton*>(QString::fromLatin1(click.button));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(click.done());
    }
}

TEST_F(EditorScreenTest, HugeTimesPaintWithoutOverflow)
{
    QList<EditorClip> clips;
    for (int i = 0; i < 5000; ++i)
        clips.append(editorTestClip(kVideo, qint64(i) * 700, 0, 1000 + i % 3));
    clips.append(editorTestClip(kVideo, std::numeric_limits<qint64>::max() / 2, 0,
                                std::numeric_limits<qint64>::max()));
    clips.append(editorTestClip(kVideo, -5000, 9000, 100));
    show({editorTestTrack(clips)}, {kVideo});
    for (int i = 0; i < 8; ++i)
        editor().zoomIn();
    QScrollBar* bar = screen->timeline()->horizontalScrollBar();
    for (const int value : {0, bar->maximum() / 2, bar->maximum()}) {
        bar->setValue(value);
        screen->timeline()->viewport()->repaint();
    }
    EXPECT_GT(bar->maximum(), 0);
}

TEST_F(EditorScreenTest, AScreenThatGoesWhileShownReleasesItsPlayer)
{
    const EditorClip clip = editorTestClip(kVideo, 0, 0, 4000);
    show({editorTestTrack({clip})}, {kVideo});
    editor().selectClipForPreview(clip);
    settle();
    std::weak_ptr<FakeAppStatePlayer> player = factory.made.last();
    factory.made.clear();
    delete screen;
    screen = nullptr;
    EXPECT_TRUE(player.expired());
    QTest::keyClick(window.get(), Qt::Key_Space); // no monitor left behind
}

namespace {

// Collects the parts of a widget that get painted.
class PaintedRegion : public QObject {
public:
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

TEST_F(EditorScreenTest, EditsRepaintTheirBlocksAndLeaveNothingStale)
{
    const EditorClip a = editorTestClip(kVideo, 0, 0, 3000);
    const EditorClip b = editorTestClip(kVideo, 4000, 0, 2000);
    const EditorClip fast = editorTestClip(kVideo, 1000, 0, 2500, 3.0);
    // Far on, so that the edits below leave the project's length (and the ruler) alone.
    const EditorClip tail = editorTestClip(kVideo, 60000, 0, 1000);
    show({editorTestTrack({a, b, tail}), editorTestTrack({fast})}, {kVideo});
    // What the window shows against the timeline painted afresh.
    const auto showsTheProject = [this] {
        settle();
        const QRect area(viewport()->mapTo(window.get(), QPoint(0, 0)), viewport()->size());
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(window->winId(), area.x(), area.y(), area.width(),
                                              area.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage fresh = viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return !shown.isNull() && shown == fresh;
    };
    ASSERT_TRUE(showsTheProject());
    PaintedRegion painted;
    viewport()->installEventFilter(&painted);

    // A trim under way (its handle lit), each move, and the release.
    const QRectF block = *screen->timeline()->blockRect(a.id);
    const QPoint start(int(block.right() - 3), int(block.center().y()));
    QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, start);
    EXPECT_TRUE(showsTheProject());
    for (const int dx : {20, 35, -60}) {
        painted.region = {};
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(dx, 0)),
                         viewport()->mapToGlobal(QPointF(start + QPoint(dx, 0))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        settle();
        EXPECT_FALSE(painted.region.isEmpty());
        EXPECT_LT(painted.region.boundingRect().width(), viewport()->width() / 4)
            << "a trim repaints its block, not the timeline";
        EXPECT_TRUE(showsTheProject()) << dx;
    }
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, start + QPoint(-60, 0));
    EXPECT_TRUE(showsTheProject());

    // Moves along a row and onto another, a new track, a duplicate, a trim of the start.
    editor().moveClip(b.id, 5200, 0);
    EXPECT_TRUE(showsTheProject());
    editor().moveClip(b.id, 300, 1);
    EXPECT_TRUE(showsTheProject());
    editor().moveClip(fast.id, 2000, 2);
    EXPECT_TRUE(showsTheProject());
    editor().duplicateClip(a.id);
    EXPECT_TRUE(showsTheProject());
    editor().trimClipStart(b.id, 700);
    EXPECT_TRUE(showsTheProject());
    // The project grows (ruler and lanes change), and the zoom.
    editor().moveClip(tail.id, 90000, 0);
    EXPECT_TRUE(showsTheProject());
    editor().zoomIn();
    EXPECT_TRUE(showsTheProject());
    editor().trimClipEnd(a.id, 2000);
    EXPECT_TRUE(showsTheProject());
    viewport()->removeEventFilter(&painted);
}

// The timeline names its tracks in the interface's language.
TEST_F(EditorScreenTest, TheTracksAreNamedInTheInterfacesLanguage)
{
    show({editorTestTrack({editorTestClip(kVideo, 0, 0, 4000)})}, {kVideo});
    const struct {
        QuillmereLanguagePreference language;
        const char* video;
    } rows[] = {{QuillmereLanguagePreference::spanish, "Vídeo 1"},
                {QuillmereLanguagePreference::english, "Video 1"}};
    for (const auto& row : rows) {
        ScopedInterfaceLanguage language(row.language);
        const QStringList texts = paintedTexts(*viewport());
        EXPECT_TRUE(texts.contains(QString::fromUtf8(row.video))) << texts.join(u'|').toStdString();
    }
}
