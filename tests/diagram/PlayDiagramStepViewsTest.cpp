#include "DiagramTestFixtures.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "diagram/playback/PlayDiagramSpeedLabel.h"
#include "diagram/playback/PlayDiagramStepCaptionBar.h"
#include "diagram/playback/PlayDiagramStepFilmstrip.h"
#include "diagram/playback/PlayDiagramStepGridView.h"
#include "platform/UserDefaults.h"
#include "support/CourtTextInk.h"

#include <QAbstractButton>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QToolButton* button(QWidget& parent, const char* name)
{
    return parent.findChild<QToolButton*>(QString::fromLatin1(name));
}

QStringList actionTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->text());
    return texts;
}

class FilmstripTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::standard().setString(QStringLiteral("quillmere.language.preference"),
                                           QStringLiteral("spanish"));
        strip.setStepIndexBinding(UiBinding<int>::of(index));
        strip.setLoopPlaybackBinding(UiBinding<bool>::of(loop));
        strip.setPlaybackSpeedBinding(UiBinding<double>::of(speed));
        strip.setActions({[this] { ++playPauses; },
                          {},
                          {},
                          [this] { ++scrubs; },
                          {},
                          [](int) {},
                          [](int) {},
                          [](int) {}});
        strip.resize(600, 220);
    }
    void TearDown() override
    {
        UserDefaults::standard().remove(QStringLiteral("quillmere.language.preference"));
    }

    int index = 0;
    bool loop = false;
    double speed = 0.375;
    int playPauses = 0;
    int scrubs = 0;
    PlayDiagramStepFilmstrip strip;
};

} // namespace

TEST(PlayDiagramSpeedLabel, ReadsTheSameInEveryLanguage)
{
    const std::pair<double, const char*> rows[] = {
        {0.1875, "0,5×"}, {0.28125, "0,75×"}, {0.375, "1×"}, {0.5625, "1,5×"},
        {0.75, "2×"},     {0.1, "0,5×"},      {1.0, "2×"},   {std::nan(""), "0,5×"}};
    for (const auto& [speed, label] : rows)
        EXPECT_EQ(playDiagramSpeedLabel(speed), QString::fromUtf8(label)) << speed;
}

TEST_F(FilmstripTest, TransportFollowsStepCountAndTransitions)
{
    struct Row {
        int steps;
        int index;
        bool transitioning;
        bool back, play, forward, repeat;
    };
    const Row rows[] = {
        {0, 0, false, false, false, false, false}, {1, 0, false, false, false, false, false},
        {3, 1, false, true, true, true, true},     {3, 1, true, false, true, false, true},
        {3, 2, false, true, true, false, true},
    };
    for (const Row& row : rows) {
        strip.setSteps(testPlay(row.steps).steps);
        index = row.index;
        strip.stepIndexDidChange();
        strip.setPlaybackState(row.transitioning, row.transitioning, 0.5);
        EXPECT_EQ(button(strip, "stepBackButton")->isEnabled(), row.back) << row.steps;
        EXPECT_EQ(button(strip, "playPauseButton")->isEnabled(), row.play) << row.steps;
        EXPECT_EQ(button(strip, "stepForwardButton")->isEnabled(), row.forward) << row.steps;
        EXPECT_EQ(button(strip, "repeatButton")->isEnabled(), row.repeat) << row.steps;
        EXPECT_EQ(button(strip, "speedMenuButton")->isEnabled(), row.repeat) << row.steps;
        // Thumbnails and the add tile rest while a transition runs.
        for (auto* thumb :
             strip.findChildren<QAbstractButton*>(QRegularExpression(QStringLiteral("^stepThumb"))))
            EXPECT_EQ(thumb->isEnabled(), !row.transitioning);
        EXPECT_EQ(strip.findChild<QAbstractButton*>(QStringLiteral("addStepTile"))->isEnabled(),
                  !row.transitioning);
    }
}

TEST_F(FilmstripTest, ProgressBarOnlyBeforeTheLastStep)
{
    strip.setSteps(testPlay(3).steps);
    strip.show();
    QWidget* bar = strip.findChild<QWidget*>(QStringLiteral("transitionProgressBar"));
    strip.setPlaybackState(true, true, 0.5);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->accessibleDescription(), QStringLiteral("50 por ciento"));
    index = 2;
    strip.stepIndexDidChange();
    EXPECT_FALSE(bar->isVisible());
}

// The strip is as high as its content asks at its width: the thumbnail row takes the room of its
// scroll bar only while it is wider than the strip, the names one line unless one of them needs
// two, and the progress bar keeps its room while hidden, so that what lies under the strip stays
// where it is when a transition starts.
TEST_F(FilmstripTest, TakesTheHeightItsRowNeedsAtItsWidth)
{
    struct Row {
        int steps;
        int width;
        QString longName; // the first step's title, when set
        bool scrolls;
        int captionLines;
    };
    const QList<Row> rows{
        {1, 600, {}, false, 1},
        {5, 600, {}, true, 1},
        {5, 900, {}, false, 1},
        {1, 600, QStringLiteral("Salida de presión larga de fondo"), false, 2},
    };
    QMap<int, QSet<int>> captionHeights; // by the lines the names take
    for (const Row& row : rows) {
        Play play = testPlay(row.steps);
        if (!row.longName.isEmpty())
            play.steps[0].title = row.longName;
        QWidget host;
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto& film = *new PlayDiagramStepFilmstrip(&host);
        film.setStepIndexBinding(UiBinding<int>::of(index));
        film.setSteps(play.steps);
        layout->addWidget(&film);
        layout->addStretch(1);
        host.resize(row.width, 600);
        host.show();
        QCoreApplication::processEvents();
        SCOPED_TRACE(row.steps);
        SCOPED_TRACE(row.width);
        QScrollArea* scroll = film.thumbnailScrollArea();
        const int bar = scroll->horizontalScrollBar()->sizeHint().height();
        EXPECT_EQ(scroll->horizontalScrollBar()->isVisible(), row.scrolls);
        EXPECT_EQ(scroll->height(), scroll->widget()->height() + (row.scrolls ? bar : 0));
        auto* thumb = film.findChild<QWidget*>(QStringLiteral("stepThumb0"));
        ASSERT_NE(thumb, nullptr);
        captionHeights[row.captionLines].insert(thumb->height() - 112 - 4);

        QWidget* progress = film.findChild<QWidget*>(QStringLiteral("transitionProgressBar"));
        const int rowTop = scroll->y();
        film.setPlaybackState(true, true, 0.5);
        QCoreApplication::processEvents();
        EXPECT_EQ(progress->isVisible(), row.steps > 1);
        EXPECT_EQ(scroll->y(), rowTop);
        EXPECT_EQ(scroll->height(), scroll->widget()->height() + (row.scrolls ? bar : 0));
    }
    ASSERT_EQ(captionHeights[1].size(), 1);
    ASSERT_EQ(captionHeights[2].size(), 1);
    EXPECT_NEAR(*captionHeights[2].begin(), 2 * *captionHeights[1].begin(), 1);
}

TEST_F(FilmstripTest, SpeedMenuAndRepeat)
{
    strip.setSteps(testPlay(2).steps);
    QMenu* menu = strip.speedMenu();
    EXPECT_EQ(
        actionTexts(*menu),
        (QStringList{QString::fromUtf8("0,5×"), QString::fromUtf8("0,75×"), QString::fromUtf8("1×"),
                     QString::fromUtf8("1,5×"), QString::fromUtf8("2×")}));
    EXPECT_TRUE(menu->actions()[2]->isChecked());
    menu->actions()[4]->trigger();
    EXPECT_EQ(speed, 0.75);
    EXPECT_EQ(button(strip, "speedMenuButton")->text(), QString::fromUtf8("2×"));
    EXPECT_TRUE(strip.speedMenu()->actions()[4]->isChecked());
    speed = 0.3; // not an option: nothing checked
    strip.setPlaybackSpeedBinding(UiBinding<double>::of(speed));
    for (QAction* action : strip.speedMenu()->actions())
        EXPECT_FALSE(action->isChecked());
    button(strip, "repeatButton")->click();
    EXPECT_TRUE(loop);
}

TEST_F(FilmstripTest, PickingAThumbnailAndTheStepMenu)
{
    strip.setSteps(testPlay(3).steps);
    auto* thumb = strip.findChild<QAbstractButton*>(QStringLiteral("stepThumb2"));
    thumb->click();
    EXPECT_EQ(scrubs, 1);
    EXPECT_EQ(index, 2);
    std::unique_ptr<QMenu> menu(strip.makeStepMenu(0, nullptr));
    EXPECT_EQ(actionTexts(*menu),
              (QStringList{QStringLiteral("Renombrar cuadro"), QStringLiteral("Duplicar cuadro"),
                           QStringLiteral("Eliminar cuadro")}));
    strip.setSteps(testPlay(1).steps);
    menu.reset(strip.makeStepMenu(0, nullptr));
    EXPECT_EQ(menu->actions().size(), 2); // no delete of the only step
    strip.setAllowsStepEditing(false);
    menu.reset(strip.makeStepMenu(0, nullptr));
    EXPECT_TRUE(menu->actions().isEmpty());
    EXPECT_FALSE(strip.findChild<QAbstractButton*>(QStringLiteral("addStepTile")));
}

TEST_F(FilmstripTest, ThumbnailsAreDrawnOncePerStep)
{
    PlayDiagramPlaybackController controller;
    strip.followController(&controller);
    strip.setSteps(testPlay(5).steps);
    strip.show();
    strip.grab();
    const int drawn = strip.thumbnailCache().renderCount();
    EXPECT_EQ(drawn, 5);
    for (int tick = 0; tick < 20; ++tick) {
        controller.setTransitionProgress(tick / 20.0);
        strip.grab();
    }
    controller.setIsTransitioning(true);
    strip.grab();
    EXPECT_EQ(strip.thumbnailCache().renderCount(), drawn);
}

// The strip's thumbnail of a step with a text placed at mid-court shows the text whole: its small
// face is wider than the court's half from there, and is moved onto the court.
TEST_F(FilmstripTest, AThumbnailShowsAMidCourtTextWhole)
{
    PlayStep step = PlayStep::makeEmpty();
    const PlayTextAnnotation text =
        CourtTextInk::courtText(QStringLiteral("Quedan 5 segundos"), 0.5, 0.5);
    step.texts = {text};
    strip.setThumbSize(112);
    strip.setSteps({step});
    strip.show();
    QCoreApplication::processEvents();
    auto* thumb = strip.findChild<QWidget*>(QStringLiteral("stepThumb0"));
    ASSERT_NE(thumb, nullptr);
    const int side = 112;
    const QImage picture = thumb->grab().toImage();
    const QRect ink = CourtTextInk::textInk(picture, QRect(0, 0, side, side));
    ASSERT_FALSE(ink.isEmpty());
    const double measured = CourtTextInk::measuredWidth(text, side, 0.42);
    ASSERT_GT(measured, side / 2.0) << "the case is meant to run past the court from mid-court";
    EXPECT_GT(ink.left(), 0);
    EXPECT_LT(ink.right(), side - 1) << "cut at the thumbnail's edge";
    EXPECT_GE(ink.width(), measured - 0.3 * 8 - 2);
}

TEST(PlayDiagramStepGrid, CardWidths)
{
    struct Row {
        double width;
        int columns;
        std::optional<double> preferred;
        double zoom;
        double expected;
    };
    const Row rows[] = {
        {1000, 4, std::nullopt, 100, 219}, {1000, 0, std::nullopt, 100, 960},
        {100, 1, std::nullopt, 100, 72},   {1000, 4, 100.0, 50, 72},
        {1000, 4, 100.0, 150, 150},        {1000, -3, std::nullopt, std::nan(""), 72},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(PlayDiagramStepGridView::cardContentWidth(row.width, row.columns,
                                                                   row.preferred, row.zoom),
                         row.expected)
            << row.width << " " << row.columns;
}

TEST(PlayDiagramStepGrid, PinchFromTheZoomAtItsStart)
{
    double zoom = 100;
    int index = 0;
    PlayDiagramStepGridView grid;
    grid.setSteps(testPlay(3).steps);
    grid.setStepIndexBinding(UiBinding<int>::of(index));
    grid.setZoomPercentBinding(UiBinding<double>::of(zoom));
    const auto gesture = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2,
                                  QPointF(50, 50), QPointF(50, 50), QPointF(50, 50), value,
                                  QPointF());
        QCoreApplication::sendEvent(&grid, &event);
    };
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, 0.5);
    EXPECT_DOUBLE_EQ(zoom, 150);
    gesture(Qt::ZoomNativeGesture, 2.0 / 3.0); // 1.5 x 5/3 = 2.5
    EXPECT_DOUBLE_EQ(zoom, 200);
    gesture(Qt::EndNativeGesture, 0);
    zoom = 100;
    grid.zoomPercentDidChange();
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, -0.7);
    EXPECT_DOUBLE_EQ(zoom, 40);
    gesture(Qt::EndNativeGesture, 0);
    // A new pinch starts from the zoom reached.
    gesture(Qt::BeginNativeGesture, 0);
    gesture(Qt::ZoomNativeGesture, 1.0);
    EXPECT_DOUBLE_EQ(zoom, 80);
}

TEST(PlayDiagramStepGrid, BuildsVisibleCardsAndHostsTheActiveCourt)
{
    double zoom = 100;
    int index = 1;
    int courtsBuilt = 0;
    double courtWidth = 0;
    PlayDiagramStepGridView grid;
    grid.setColumnCount(2);
    grid.setSteps(testPlay(40).steps);
    grid.setStepIndexBinding(UiBinding<int>::of(index));
    grid.setZoomPercentBinding(UiBinding<double>::of(zoom));
    grid.setActiveCourt([&](double width) {
        ++courtsBuilt;
        courtWidth = width;
        auto* court = new QWidget;
        court->setObjectName(QStringLiteral("hostCourt"));
        return court;
    });
    grid.resize(500, 600);
    grid.show();
    // The scroll bar's arrival narrows the cards once more.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QList<int> built = grid.builtCardIndexes();
    EXPECT_FALSE(built.isEmpty());
    EXPECT_LT(built.size(), 40);
    ASSERT_TRUE(grid.cardAt(1));
    EXPECT_TRUE(grid.cardAt(1)->findChild<QWidget*>(QStringLiteral("hostCourt")));
    EXPECT_GT(courtsBuilt, 0);
    EXPECT_DOUBLE_EQ(courtWidth, grid.contentWidth());
    // Clicking another card's thumbnail makes it current.
    ASSERT_TRUE(grid.cardAt(0));
    auto* thumbnail =
        grid.cardAt(0)->findChild<QAbstractButton*>(QStringLiteral("stepCardThumbnail"));
    QTest::mouseClick(thumbnail, Qt::LeftButton);
    EXPECT_EQ(index, 0);
    std::unique_ptr<QMenu> menu(grid.makeStepMenu(0, nullptr));
    EXPECT_EQ(menu->actions().size(), 2); // no rename callback: duplicate and delete
}

TEST(PlayDiagramStepCaptionBar, StylesAndLimits)
{
    PlayDiagramStepCaptionBar bar;
    bar.resize(200, 40);
    EXPECT_TRUE(bar.shownText().isEmpty());
    bar.setEditable(true);
    EXPECT_TRUE(bar.showsPlaceholder());
    EXPECT_EQ(bar.fontSize(), 14);
    PlayStepCaption small;
    small.text = QStringLiteral("   ");
    small.fontSize = 8;
    bar.setCaption(small);
    bar.setCompact(true);
    EXPECT_TRUE(bar.showsPlaceholder());
    EXPECT_EQ(bar.fontSize(), 10); // 8 x 0.85 raised to the floor
    PlayStepCaption longText;
    longText.text = QString(QStringLiteral("palabra ")).repeated(80);
    bar.setCaption(longText);
    EXPECT_EQ(bar.shownLineCount(), 2);
    bar.setCompact(false);
    EXPECT_EQ(bar.shownLineCount(), 4);
    EXPECT_GE(PlayDiagramStepCaptionBar().heightForWidth(200), 36);

    int requests = 0;
    bar.setOnRequestEdit([&] { ++requests; });
    QTest::mouseClick(&bar, Qt::LeftButton);
    EXPECT_EQ(requests, 1);
    bar.setEditable(false);
    QTest::mouseClick(&bar, Qt::LeftButton);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(bar.toolTip().isEmpty());
}
