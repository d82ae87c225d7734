// The projection screen as a user sees it: the header's title and controls, the output layout
// popover, and what the playback area shows (a message, the missing-video panel, a slide, the
// video) beside the linked play, over the real controller and store.

#include "ProjectionTestSupport.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "export/ClipVideoLoadIssue.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionItemsTableCells.h"
#include "production/tables/ProductionItemsTableModel.h"
#include "production/tables/ProductionItemsTableView.h"
#include "production/slides/ProductionStaticSlidePlaybackView.h"
#include "projection/PlayDiagramProjectionView.h"
#include "projection/ProjectionHeader.h"
#include "projection/ProjectionListViews.h"
#include "projection/ProjectionOutputWindow.h"
#include "projection/ProjectionPlaybackArea.h"
#include "projection/ProjectionPlaybackControls.h"
#include "projection/ProjectionView.h"
#include "projection/ProjectionVideoSurface.h"
#include "storage/PersistenceManager.h"
#include "ui/FullscreenWorkspace.h"
#include "ui/UiWidgets.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ProjectionScreen : public ProjectionTest {
protected:
    void TearDown() override
    {
        view.reset();
        ProjectionTest::TearDown();
    }

    ProjectionView& openView(const ProjectionHeaderButtons& buttons = {})
    {
        view = std::make_unique<ProjectionView>(inputs, services, buttons);
        view->resize(1280, 800);
        view->show();
        QCoreApplication::processEvents();
        return *view;
    }

    ProjectionViewController& c() { return view->controller(); }
    ProjectionHeader& header() { return *view->header(); }
    template <typename T = QWidget> T* child(const char* name = nullptr)
    {
        return view->findChild<T*>(name ? QString::fromLatin1(name) : QString());
    }
    QString title() { return child<ElidedLabel>("projectionTitle")->text(); }
    bool shown(const char* name) { return child(name) && child(name)->isVisibleTo(view.get()); }
    ProjectionPlaybackContent content()
    {
        view->playbackPages()->refresh();
        return view->playbackPages()->content();
    }

    std::unique_ptr<ProjectionView> view;
};

} // namespace

TEST_F(ProjectionScreen, TheTitleNamesOneListCountsSeveralAndFallsBackForAnUnofferedOne)
{
    openView();
    const QString named =
        localizedAppFormat(QStringLiteral("projection.titulo.con.nombre"), {list.name});
    EXPECT_EQ(title(), named);
    const QUuid gone = QUuid::createUuid();
    const QList<std::pair<QSet<QUuid>, QString>> cases{
        {{list.id, gone}, localizedAppFormat(QStringLiteral("projection.titulo.n.listas"), {qint64(2)})},
        {{list.id, gone, QUuid::createUuid()},
         localizedAppFormat(QStringLiteral("projection.titulo.n.listas"), {qint64(3)})},
        {{gone}, named}, // a list no longer offered: the handed-in list names the screen
        {{list.id}, named}};
    for (const auto& [lists, expected] : cases) {
        c().setSelectedLists(lists);
        EXPECT_EQ(title(), expected) << lists.size();
    }
}

TEST_F(ProjectionScreen, WithoutAListTheTitleIsTheScreensName)
{
    inputs.productionList.reset();
    inputs.productionLists.reset();
    savedProduction(); // the production's file is on disk before the screen lists it
    view = std::make_unique<ProjectionView>(inputs, services);
    view->show(); // the listing starts; its result arrives on a later turn
    // The picker row: a spinner while the productions are listed, then the pop-up.
    EXPECT_TRUE(shown("projectionProductionsLoading"));
    EXPECT_FALSE(shown("projectionProductionPicker"));
    EXPECT_EQ(title(), localizedAppString("projection.modo"));
    EXPECT_FALSE(shown("projectionOutputWindowButton"));
    EXPECT_TRUE(shown("projectionBack"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !c().isLoadingProductions(); }, 5000));
    ASSERT_FALSE(c().availableProductions().isEmpty());
    EXPECT_TRUE(shown("projectionProductionPicker"));
    EXPECT_FALSE(shown("projectionProductionsLoading"));
    EXPECT_FALSE(shown("projectionNoProductions"));
}

TEST_F(ProjectionScreen, TheHeaderOffersTheProjectionControlsOnlyWithItemsToProject)
{
    ProjectionHeaderButtons buttons;
    buttons.makeHelpButton = [](QWidget* parent) {
        auto* button = new QPushButton(parent);
        button->setObjectName(QStringLiteral("appHelp"));
        return button;
    };
    buttons.makePreferencesButton = [](QWidget* parent) {
        auto* button = new QPushButton(parent);
        button->setObjectName(QStringLiteral("appPreferences"));
        return button;
    };
    int backs = 0;
    inputs.onBack = [&] { ++backs; };
    openView(buttons);
    const QList<const char*> always{"appHelp", "appPreferences", "projectionShortcutsButton",
                                    "projectionBack"};
    const QList<const char*> projecting{"projectionListsPanelButton",
                                        "projectionOutputWindowButton", "projectionOutputLayout"};
    const QList<const char*> linked{"projectionShowLinkedDiagram", "projectionAnimateDiagramSteps"};
    for (const char* name : always + projecting)
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name : linked)
        EXPECT_FALSE(shown(name)) << name; // the current clip has no linked play
    EXPECT_EQ(child<QPushButton>("projectionBack")->text(),
              localizedAppString("production.volver"));
    child<QPushButton>("projectionBack")->click();
    EXPECT_EQ(backs, 1);

    auto* lists = child<ProjectionHeaderIconButton>("projectionListsPanelButton");
    EXPECT_EQ(lists->symbol(), QStringLiteral("sidebar.leading"));
    lists->click();
    EXPECT_FALSE(c().showFilters());
    EXPECT_EQ(lists->symbol(), QStringLiteral("rectangle.leadinghalf.filled"));
    EXPECT_EQ(lists->toolTip(), localizedAppString("production.mostrar.panel.de.listas"));

    c().setSelectedLists({QUuid::createUuid()}); // nothing left to project
    for (const char* name : always)
        EXPECT_TRUE(shown(name)) << name;
    for (const char* name : projecting + linked)
        EXPECT_FALSE(shown(name)) << name;
}

TEST_F(ProjectionScreen, TheLayoutPopoverStoresAChoiceAndAppliesItOnlyWithTheWindowOpen)
{
    openView();
    using Mode = ProjectionOutputModel::DisplayMode;
    ProjectionOutputModel& model = c().outputModel();
    auto* button = child<ProjectionHeaderIconButton>("projectionOutputLayout");
    const auto choose = [&](OutputLayoutMode mode) {
        button->click();
        ASSERT_TRUE(header().isShowingOutputLayoutPopover());
        ProjectionOutputLayoutPopover* popover = header().outputLayoutPopover();
        QList<QToolButton*> rows = popover->findChildren<QToolButton*>();
        ASSERT_EQ(rows.size(), 4);
        for (int i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i], popover->row(allOutputLayoutModes()[i]));
        EXPECT_GE(popover->width(), 200);
        popover->row(mode)->click();
        EXPECT_FALSE(header().isShowingOutputLayoutPopover());
    };

    choose(OutputLayoutMode::diagram); // the window is closed: only stored
    EXPECT_EQ(c().outputLayoutMode(), OutputLayoutMode::diagram);
    EXPECT_EQ(button->symbol(), QStringLiteral("sportscourt.fill"));
    EXPECT_EQ(model.displayMode(), Mode::video);

    view->openOutputWindow(); // the stored choice applies as the window opens
    EXPECT_EQ(model.displayMode(), Mode::diagram);
    const QList<std::tuple<OutputLayoutMode, Mode, QString>> open{
        {OutputLayoutMode::videoAndDiagram, Mode::videoAndDiagram, "rectangle.split.2x1"},
        {OutputLayoutMode::video, Mode::video, "rectangle.on.rectangle"},
        {OutputLayoutMode::diagram, Mode::diagram, "sportscourt.fill"},
        {OutputLayoutMode::mirror, Mode::video, "arrow.triangle.2.circlepath"}, // no linked play
    };
    for (const auto& [mode, expected, symbol] : open) {
        choose(mode);
        EXPECT_EQ(model.displayMode(), expected) << outputLayoutModeRawValue(mode).toStdString();
        EXPECT_EQ(button->symbol(), symbol);
    }

    choose(OutputLayoutMode::video);
    auto* window = child<ProjectionHeaderIconButton>("projectionOutputWindowButton");
    EXPECT_EQ(window->symbol(), QStringLiteral("rectangle.on.rectangle.fill"));
    window->click(); // closes it
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(c().outputWindow(), nullptr);
    EXPECT_EQ(c().outputLayoutMode(), OutputLayoutMode::mirror);
    EXPECT_EQ(button->symbol(), QStringLiteral("arrow.triangle.2.circlepath"));
    EXPECT_EQ(window->symbol(), QStringLiteral("rectangle.on.rectangle"));
}

TEST_F(ProjectionScreen, NothingToPlayShowsWhyInPlaceOfTheVideo)
{
    openView();
    EXPECT_EQ(content(), ProjectionPlaybackContent::video);
    QSet<QUuid> all;
    for (const ProductionItem& item : list.items)
        all.insert(item.id);
    c().setClipsHiddenInProjection(all, true);
    ProjectionEmptyPlaybackState* empty = view->playbackPages()->emptyState();
    EXPECT_EQ(content(), ProjectionPlaybackContent::empty);
    EXPECT_TRUE(empty->isVisibleTo(view.get()));
    EXPECT_FALSE(child<ProjectionPlaybackControls>()->isVisibleTo(view.get()));
    EXPECT_EQ(empty->title(), localizedAppString("production.no.hay.clips.disponibles"));
    EXPECT_EQ(empty->detail(), localizedAppString("production.todos.clips.ocultos"));

    c().setSelectedLists({QUuid::createUuid()}); // lists without items
    EXPECT_EQ(content(), ProjectionPlaybackContent::empty);
    EXPECT_EQ(empty->detail(), localizedAppString("production.lista.sin.clips"));
}

TEST_F(ProjectionScreen, AMissingVideoShowsThePanelWhoseRelinkBringsTheVideoBack)
{
    QList<std::tuple<QUuid, QString, std::optional<QString>>> relinks;
    inputs.onVideoNeedsRelinking = [&](const QUuid& id, const QString& name,
                                       const std::optional<QString>& former) {
        relinks.append({id, name, former});
    };
    const QString path = media.videoPath->toLocalFile();
    missingPaths.insert(path);
    openView();
    EXPECT_EQ(content(), ProjectionPlaybackContent::videoLoadIssue);
    ProjectionVideoLoadIssueView* issue = view->playbackPages()->videoLoadIssueView();
    EXPECT_TRUE(issue->isVisibleTo(view.get()));
    EXPECT_FALSE(child("projectionPlayerSurface")->isVisibleTo(view.get()));
    EXPECT_FALSE(child<ProjectionPlaybackControls>()->isVisibleTo(view.get()));
    EXPECT_EQ(issue->panel()->issue().filename, media.videoFilename);
    ASSERT_TRUE(issue->panel()->canRelink());
    auto* relink = issue->panel()->findChild<QPushButton*>();
    ASSERT_NE(relink, nullptr);
    relink->click();
    ASSERT_EQ(relinks.size(), 1);
    EXPECT_EQ(std::get<0>(relinks[0]), media.id);
    EXPECT_EQ(std::get<1>(relinks[0]), media.videoFilename);

    // The video is found again: the store resolves the production's videos anew.
    missingPaths.clear();
    EXPECT_TRUE(players.made.isEmpty());
    state->setProductionVideoResolutionRevision(state->productionVideoResolutionRevision() + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(content(), ProjectionPlaybackContent::video);
    EXPECT_FALSE(c().videoLoadIssue().has_value());
    ASSERT_FALSE(players.made.isEmpty());
    EXPECT_EQ(players.last()->url.toLocalFile(), path);
    EXPECT_TRUE(child<ProjectionVideoSurface>()->isVisibleTo(view.get()));
    EXPECT_TRUE(child<ProjectionPlaybackControls>()->isVisibleTo(view.get()));
}

TEST_F(ProjectionScreen, ANewMediaListFromTheCallerRetriesTheMissingVideo)
{
    missingPaths.insert(media.videoPath->toLocalFile());
    openView();
    ASSERT_EQ(content(), ProjectionPlaybackContent::videoLoadIssue);
    Media moved = media;
    moved.videoPath = QUrl::fromLocalFile(QStringLiteral("/partidos/nuevo/Partido.mp4"));
    Media other = media;
    other.id = QUuid::createUuid();
    c().setMediaItems({moved}); // the same ids: nothing to retry yet
    EXPECT_EQ(content(), ProjectionPlaybackContent::videoLoadIssue);
    c().setMediaItems({moved, other});
    EXPECT_EQ(content(), ProjectionPlaybackContent::video);
    ASSERT_NE(players.last(), nullptr);
    EXPECT_EQ(players.last()->url, *moved.videoPath);
}

TEST_F(ProjectionScreen, AMissingVideoWithNoWayToRelinkOffersNoButton)
{
    missingPaths.insert(media.videoPath->toLocalFile());
    openView();
    ASSERT_EQ(content(), ProjectionPlaybackContent::videoLoadIssue);
    EXPECT_FALSE(view->playbackPages()->videoLoadIssueView()->panel()->canRelink());
}

TEST_F(ProjectionScreen, AStaticSlideIsShownWithTheControlsAndPlaysOnTheirClock)
{
    ProductionItem card;
    card.id = QUuid::createUuid();
    card.kind = ProductionItemKind::titleCard;
    card.position = 100;
    card.normalizeStaticContent();
    inputs.productionList->items.append(card);
    (*inputs.productionLists)[0] = *inputs.productionList;
    openView();
    c().playClip(int(c().filteredItems().size()) - 1);
    ASSERT_EQ(c().currentClipItemId(), card.id);
    EXPECT_EQ(content(), ProjectionPlaybackContent::staticSlide);
    ProductionStaticSlidePlaybackView* slide = view->playbackPages()->staticSlideView();
    EXPECT_TRUE(slide->isVisibleTo(view.get()));
    EXPECT_EQ(slide->item().id, card.id);
    EXPECT_FALSE(child("projectionPlayerSurface")->isVisibleTo(view.get()));
    EXPECT_TRUE(child<ProjectionPlaybackControls>()->isVisibleTo(view.get()));
    EXPECT_FALSE(slide->isPlaying());
    c().togglePlayPause();
    EXPECT_TRUE(slide->isPlaying());
    c().previousClip(); // back to a clip: its video
    EXPECT_EQ(content(), ProjectionPlaybackContent::video);
    EXPECT_FALSE(slide->isVisibleTo(view.get()));
}

TEST_F(ProjectionScreen, ADragOverTheLinkedPlayInDrawModeDrawsForThePlayersWindow)
{
    linkPlayToItems({1, 2});
    openView();
    c().nextClip();
    child<ProjectionHeaderIconButton>("projectionShowLinkedDiagram")->click();
    PlayDiagramProjectionView* pane = view->diagramView();
    ASSERT_NE(pane, nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(pane->drawingOverlay()->isVisible());
    c().setIsDrawModeActive(true);
    ASSERT_TRUE(pane->drawingOverlay()->isVisible());
    const QPoint centre =
        (pane->courtRect().center() - QPointF(pane->drawingOverlay()->geometry().topLeft())).toPoint();
    dragThrough(pane->drawingOverlay(), {centre, centre + QPoint(20, 10), centre + QPoint(40, 20)});
    ASSERT_EQ(c().diagramDrawingStrokes().size(), 1);
    EXPECT_EQ(c().outputModel().diagramDrawingStrokes(), c().diagramDrawingStrokes());
    EXPECT_NEAR(c().diagramDrawingStrokes()[0].first().x(), 0.5, 0.01);
    // Leaving draw mode wipes the drawing, over the play too.
    c().setIsDrawModeActive(false);
    EXPECT_TRUE(c().diagramDrawingStrokes().isEmpty());
    EXPECT_FALSE(pane->drawingOverlay()->isVisible());
    EXPECT_FALSE(pane->strokeCanvas()->isVisible());
}

TEST_F(ProjectionScreen, TheLinkedPlayIsShownBesideTheVideoOnTheOutputModelsPlayback)
{
    linkPlayToItems({1, 2});
    openView();
    EXPECT_FALSE(shown("projectionShowLinkedDiagram"));
    c().nextClip();
    ASSERT_TRUE(shown("projectionShowLinkedDiagram"));
    auto* animate = child<ProjectionHeaderIconButton>("projectionAnimateDiagramSteps");
    EXPECT_TRUE(animate->isVisibleTo(view.get()));
    EXPECT_FALSE(animate->isEnabled());
    EXPECT_EQ(view->diagramView(), nullptr);

    child<ProjectionHeaderIconButton>("projectionShowLinkedDiagram")->click();
    ASSERT_TRUE(c().showLinkedDiagram());
    EXPECT_EQ(child<ProjectionHeaderIconButton>("projectionShowLinkedDiagram")->symbol(),
              QStringLiteral("sportscourt.fill"));
    QPointer<PlayDiagramProjectionView> pane = view->diagramView();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisibleTo(view.get()));
    EXPECT_FALSE(pane->ownsPlayback());
    EXPECT_EQ(&pane->playback(), &c().outputModel().diagramPlayback());
    QWidget* detail = child("projectionDetailPanel");
    EXPECT_EQ(child("projectionDiagramPanel")->width(),
              int(std::round(projectionDiagramPanelWidth(detail->width()))));

    // The pane's steps are the players' steps.
    c().outputModel().setDiagramStepIndex(2);
    EXPECT_EQ(pane->stepIndex(), 2);
    EXPECT_TRUE(animate->isEnabled());
    animate->click();
    EXPECT_TRUE(c().animateDiagramSteps());
    EXPECT_TRUE(c().outputModel().diagramPlayback().isPlaying());

    c().nextClip(); // linked to the same play: a fresh pane for the new clip
    ASSERT_TRUE(c().showLinkedDiagram());
    EXPECT_TRUE(pane.isNull());
    ASSERT_NE(view->diagramView(), nullptr);

    c().nextClip(); // not linked: no pane and no diagram toggles
    EXPECT_FALSE(c().showLinkedDiagram());
    EXPECT_EQ(view->diagramView(), nullptr);
    EXPECT_FALSE(child("projectionDiagramPanel")->isVisibleTo(view.get()));
    EXPECT_FALSE(shown("projectionShowLinkedDiagram"));
}

namespace {

// The picture of a header button's symbol, without the button's own pressed look.
QImage headerSymbolImage(ProjectionHeaderIconButton* button)
{
    auto* label = button->findChild<QuillmereWorkspaceHeaderIconLabel*>();
    return label ? label->grab().toImage() : QImage();
}

// How far the cell's most distinct pixel lies from the cell's own background: the strength of
// its text's colour.
int textContrast(const QImage& image, const QRect& cell)
{
    const QColor background = image.pixelColor(cell.left() + 2, cell.top() + 2);
    int most = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            most = std::max(most, std::abs(c.red() - background.red())
                                      + std::abs(c.green() - background.green())
                                      + std::abs(c.blue() - background.blue()));
        }
    return most;
}

} // namespace

TEST_F(ProjectionScreen, TheLinkedPlayToggleShowsOnAndOffBySymbol)
{
    linkPlayToItems({0});
    openView();
    auto* toggle = child<ProjectionHeaderIconButton>("projectionShowLinkedDiagram");
    ASSERT_TRUE(shown("projectionShowLinkedDiagram"));
    const QImage off = headerSymbolImage(toggle);
    toggle->click();
    ASSERT_TRUE(c().showLinkedDiagram());
    const QImage on = headerSymbolImage(toggle);
    ASSERT_FALSE(off.isNull());
    EXPECT_NE(on, off);
}

TEST_F(ProjectionScreen, ASelectedHiddenRowKeepsTheLabelColour)
{
    openView();
    c().setClipsHiddenInProjection({list.items[1].id}, true);
    auto* pane = view->findChild<ProjectionClipListPane*>();
    ProductionItemsTableView* table = pane->table();
    const auto cell = [&](int row) {
        return table->table()->visualRect(
            table->model()->index(row, int(ProductionItemsColumn::categoria)));
    };
    const auto contrasts = [&] {
        QCoreApplication::processEvents();
        const QImage image = table->table()->viewport()->grab().toImage();
        return std::pair{textContrast(image, cell(0)), textContrast(image, cell(1))};
    };
    c().setSelectedClipIds({list.items[0].id});
    const auto [selectedShown, hiddenAlone] = contrasts();
    c().setSelectedClipIds({list.items[1].id});
    const auto [shownAlone, selectedHidden] = contrasts();
    EXPECT_LT(hiddenAlone, shownAlone); // a hidden row is dimmed
    EXPECT_GE(selectedHidden, selectedShown - 8); // but not while it is selected
}
