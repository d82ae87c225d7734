#include "AppOnScreen.h"
#include "app/HomeCards.h"
#include "app/MainWindowPlacement.h"
#include "app/QuillmereApp.h"
#include "app/StartScreen.h"
#include "editor/EditorPanes.h"
#include "editor/EditorScreen.h"
#include "editor/EditorSelectionModal.h"
#include "editor/EditorTimelineView.h"
#include "model/EditorProjectSnapshot.h"
#include "support/CoachView.h"
#include "support/RealDisplay.h"
#include "support/SmallScreenRun.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheet.h"
#include "ui/ModalSheetFrame.h"

#include <QPushButton>

#include <optional>

// The video editor's preview on a real display under a window manager, opened as a coach opens
// it (the home's «Editor de vídeo», a stored project, a clip of an analysis): in the window's
// default size and maximized on the display the display tests run on, and maximized on a small
// laptop's 1366 × 768, the picture shows whole on the screen, fitted and centred in the preview,
// and no section of the screen lies over another.

namespace {

// 640 × 360 (square pixels) of green framed by a magenta border a fifteenth of its height thick.
constexpr QSize kBorderedSize{640, 360};
constexpr int kBorderPx = 24;

bool isBorder(QRgb pixel)
{
    return qRed(pixel) > 170 && qBlue(pixel) > 170 && qGreen(pixel) < 90;
}

bool isFill(QRgb pixel)
{
    return qGreen(pixel) > 80 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

QString borderedVideo()
{
    return TestVideos::derived(
        QStringLiteral("bordered-16x9.mp4"), TestVideos::path({320, 240, 25.0, 4.0}),
        {"-vf",
         QStringLiteral("scale=%1:%2,setsar=1,drawbox=x=0:y=0:w=iw:h=ih:color=0x008000:t=fill,"
                        "drawbox=x=0:y=0:w=iw:h=ih:color=0xFF00FF:t=%3")
             .arg(kBorderedSize.width())
             .arg(kBorderedSize.height())
             .arg(kBorderPx),
         "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"});
}

// Where the bordered picture lies in a grab of the screen, within `area`, and how much of each of
// its four edges shows.
struct PictureOnScreen {
    QRect frame; // the border's outer bounds; empty when no border shows
    struct Edge {
        const char* name;
        double shown; // the share of the edge's length where the border shows
    };
    QList<Edge> edges;
    bool filledInside = false;
};

PictureOnScreen findPicture(const QImage& shot, const QRect& area)
{
    PictureOnScreen found;
    const QRect within = area & shot.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (isBorder(shot.pixel(x, y)))
                found.frame |= QRect(x, y, 1, 1);
        }
    }
    const QRect frame = found.frame;
    if (frame.width() < 20 || frame.height() < 20)
        return found;
    // Along the middle of each band of the border, between the corners.
    const int inset = std::max(2, frame.height() * kBorderPx / kBorderedSize.height() / 2);
    const auto share = [&](QPoint from, QPoint step, int length) {
        int shown = 0;
        for (int i = 0; i < length; ++i)
            shown += isBorder(shot.pixel(from + step * i)) ? 1 : 0;
        return length > 0 ? double(shown) / length : 0.0;
    };
    const int across = frame.width() - 4 * inset;
    const int down = frame.height() - 4 * inset;
    found.edges = {
        {"top", share(QPoint(frame.left() + 2 * inset, frame.top() + inset), {1, 0}, across)},
        {"bottom", share(QPoint(frame.left() + 2 * inset, frame.bottom() - inset), {1, 0}, across)},
        {"left", share(QPoint(frame.left() + inset, frame.top() + 2 * inset), {0, 1}, down)},
        {"right", share(QPoint(frame.right() - inset, frame.top() + 2 * inset), {0, 1}, down)}};
    found.filledInside = isFill(shot.pixel(frame.center()));
    return found;
}

struct WindowLook {
    bool smallScreen;
    bool maximized;
};

void PrintTo(const WindowLook& look, std::ostream* out)
{
    *out << (look.maximized ? "maximized" : "the default window")
         << (look.smallScreen ? " at 1366 x 768" : " at 1920 x 1080");
}

std::string windowLookName(const ::testing::TestParamInfo<WindowLook>& info)
{
    return std::string(info.param.maximized ? "Maximized" : "DefaultWindow") +
           (info.param.smallScreen ? "At1366" : "At1920");
}

class EditorPreviewDisplay : public ::testing::TestWithParam<WindowLook> {
protected:
    // False when the test has nothing left to do here: it ran on the small screen, or there is no
    // display.
    bool onTheScreen() { return onTheScreenOfItsSize(GetParam().smallScreen); }

    // An analysis of the bordered video and a project whose one clip is two seconds of it.
    void fillHome()
    {
        const QString video = borderedVideo();
        ASSERT_FALSE(video.isEmpty());
        UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                         true);
        // The window starts at its default size whatever an earlier test left it at.
        UserDefaults::standard().setBool(MainWindowPlacement::maximizedKey, false);
        PersistenceManager& persistence = PersistenceManager::shared();
        AnalysisSnapshot analysis;
        analysis.media.id = QUuid::createUuid();
        analysis.id = analysis.media.id;
        analysis.media.videoFilename = QStringLiteral("Bordes.mp4");
        analysis.media.videoPath = QUrl::fromLocalFile(video);
        analysis.media.fps = 25;
        analysis.media.durationMs = 4000;
        persistence.saveAnalysis(analysis, std::nullopt);
        EditorProjectSnapshot project;
        project.id = QUuid::createUuid();
        project.name = QStringLiteral("Bordes");
        EditorTrack track;
        track.id = QUuid::createUuid();
        EditorClip clip;
        clip.id = QUuid::createUuid();
        clip.mediaId = analysis.media.id;
        clip.positionMs = 0;
        clip.tInMs = 1000;
        clip.tOutMs = 3000;
        track.clips.append(clip);
        project.videoTracks.append(track);
        persistence.saveEditorProject(project);
        m_projectFile = persistence.editorProjectFileURL(project);
        m_clipId = clip.id;
    }

    void maximize(MainWindow& window)
    {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return window.frameGeometry().width() >= AppOnScreen::available().width() - 2 &&
                       window.frameGeometry().height() >= AppOnScreen::available().height() - 2;
            },
            10000))
            << "openbox left the window at " << rectText(window.frameGeometry());
        ASSERT_TRUE(AppOnScreen::waitForStillFrames([&] { return window.frameGeometry(); }));
    }

    // The home's card, the project in the picker, a production sheet dismissed: the editor.
    EditorScreen* openTheProject(MainWindow& window)
    {
        StatCard* card = window.content()->startScreen()->statsGrid()->editorCard();
        EXPECT_TRUE(card && card->isVisible());
        if (!card)
            return nullptr;
        QTest::mouseClick(card, Qt::LeftButton);
        ModalSelectableRow* row = nullptr;
        EditorSelectionModal* picker = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                picker = window.findChild<EditorSelectionModal*>();
                if (!picker || !picker->isVisible())
                    return false;
                for (ModalSelectableRow* each : picker->rowViews()) {
                    if (each->property("qmPath").toString() == m_projectFile)
                        row = each;
                }
                return row != nullptr;
            },
            10000))
            << "no picker with the project";
        if (!row)
            return nullptr;
        QTest::mouseClick(row, Qt::LeftButton);
        QTest::mouseClick(picker->footer()->primaryButton(), Qt::LeftButton);
        EditorScreen* screen = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                screen = window.findChild<EditorScreen*>();
                return screen && screen->isVisible();
            },
            20000))
            << "the editor did not open";
        if (!screen)
            return nullptr;
        // Without a production's lists in the store it asks for a production file as it shows.
        if (ModalSheet* sheet = screen->productionSheet()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }, 10000));
            QPushButton* cancel = nullptr;
            for (ModalFooter* footer : sheet->findChildren<ModalFooter*>())
                cancel = footer->cancelButton();
            EXPECT_TRUE(cancel);
            if (!cancel)
                return nullptr;
            QTest::mouseClick(cancel, Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->productionSheet(); }, 10000));
        }
        return screen;
    }

    QString m_projectFile;
    QUuid m_clipId;
};

} // namespace

TEST_P(EditorPreviewDisplay, AClipsPictureShowsWholeAndNoSectionLiesOverAnother)
{
    if (!onTheScreen())
        return;
    ASSERT_NO_FATAL_FAILURE(fillHome());
    QuillmereApp app;
    MainWindow& window = app.window();
    AppOnScreen::waitForFramedWindow(window);
    if (GetParam().maximized)
        ASSERT_NO_FATAL_FAILURE(maximize(window));
    else
        ASSERT_EQ(window.size(), QSize(1280, 800));
    EditorScreen* screen = openTheProject(window);
    ASSERT_TRUE(screen);

    // The clip, clicked in the timeline, shows in the preview.
    const std::optional<QRectF> block = screen->timeline()->blockRect(m_clipId);
    ASSERT_TRUE(block);
    QTest::mouseClick(screen->timeline()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      block->center().toPoint());
    EditorPreviewPane* preview = screen->preview();
    const auto grab = [&] { return window.screen()->grabWindow(0).toImage(); };
    PictureOnScreen picture;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            picture = findPicture(grab(), globalRect(preview));
            return picture.filledInside;
        },
        20000))
        << "the preview at " << rectText(globalRect(preview)) << " shows no picture";
    AppOnScreen::processEventsFor(500);
    const QImage shot = grab();
    CoachView::savePicture(
        shot.copy(window.frameGeometry()),
        QString::fromStdString("editor-preview-" + windowLookName({GetParam(), 0})));
    picture = findPicture(shot, globalRect(preview));

    for (const QString& fault : CoachView::sectionsLaidOver(window))
        ADD_FAILURE() << fault.toStdString();
    const QRect pane = globalRect(preview);
    const QRect frame = picture.frame;
    SCOPED_TRACE("the preview at " + rectText(pane) + ", the picture at " + rectText(frame));
    ASSERT_EQ(picture.edges.size(), 4);
    for (const PictureOnScreen::Edge& edge : picture.edges)
        EXPECT_GE(edge.shown, 0.98)
            << "the " << edge.name << " edge shows " << int(edge.shown * 100) << " %";
    EXPECT_NEAR(double(frame.width()) / frame.height(),
                double(kBorderedSize.width()) / kBorderedSize.height(), 0.03);
    // Fitted in the pane, and centred in it.
    EXPECT_TRUE(std::abs(frame.width() - pane.width()) <= 2 ||
                std::abs(frame.height() - pane.height()) <= 2);
    EXPECT_LE(std::abs(frame.center().x() - pane.center().x()), 2);
    EXPECT_LE(std::abs(frame.center().y() - pane.center().y()), 2);
    // Where the window has room, the preview keeps its own height.
    if (!GetParam().smallScreen && GetParam().maximized) {
        EXPECT_EQ(pane.height(), EditorPreviewPane::preferredHeight);
    }
    window.close();
}

INSTANTIATE_TEST_SUITE_P(, EditorPreviewDisplay,
                         ::testing::Values(WindowLook{false, false}, WindowLook{false, true},
                                           WindowLook{true, true}),
                         windowLookName);
