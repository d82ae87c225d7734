#include "MarkingPanelsFixture.h"
#include "marking/MarkingGraphicTimelineAxis.h"
#include "marking/MarkingGraphicTimelineLane.h"
#include "marking/MarkingGraphicTimelinePanel.h"
#include "marking/MarkingGraphicTimelineState.h"
#include "support/CoachView.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>

namespace {

class MarkingGraphicTimelineTest : public MarkingPanelsFixture {
protected:
    void TearDown() override
    {
        panel.reset();
        MarkingPanelsFixture::TearDown();
    }

    MarkingGraphicTimelinePanel& makePanel()
    {
        panel = std::make_unique<MarkingGraphicTimelinePanel>(*session, *store);
        panel->resize(1000, 500);
        panel->show();
        // The lanes are made on a later turn and laid out on the one after.
        processEventsFor(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return *panel;
    }

    // The panel inside a window, which sets its size without regard to the panel's minimum.
    MarkingGraphicTimelinePanel& makePanelInAWindow()
    {
        makePanel();
        window.resize(1000, 300);
        panel->setParent(&window);
        window.show();
        return *panel;
    }

    void showAtWidth(int width)
    {
        panel->setGeometry(0, 0, width, 300);
        panel->show();
        processEventsFor(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    MarkingGraphicTimelineState& state() { return panel->state(); }

    QUuid categoryId(const QString& name)
    {
        for (const Category& category : store->categories()) {
            if (category.name == name)
                return category.id;
        }
        return {};
    }

    QUuid descriptorId(const QString& name)
    {
        for (const Descriptor& descriptor : store->descriptors()) {
            if (descriptor.name == name)
                return descriptor.id;
        }
        return {};
    }

    MarkingGraphicTimelineTrackView* trackOf(const QString& laneId)
    {
        const qsizetype at = panel->laneIds().indexOf(laneId);
        return at < 0 ? nullptr : panel->tracks()[at];
    }

    static QString laneId(const char* prefix, const QUuid& id)
    {
        return QString::fromLatin1(prefix) + id.toString(QUuid::WithoutBraces).toUpper();
    }

    QWidget window;
    std::unique_ptr<MarkingGraphicTimelinePanel> panel;
};

} // namespace

TEST(MarkingTimelineAxisTicks, StepsFromTheDuration)
{
    const auto ticks = [](qint64 d) { return MarkingTimelineAxis::axisTickValues(d); };
    EXPECT_EQ(ticks(10), QList<qint64>({0, 10}));
    EXPECT_EQ(ticks(0), QList<qint64>({0, 1}));
    EXPECT_EQ(ticks(100000), QList<qint64>({0, 15000, 30000, 45000, 60000, 75000, 90000, 100000}));
    const QList<qint64> ninety = ticks(5400000);
    EXPECT_EQ(ninety.size(), 7);
    EXPECT_EQ(ninety[1], 900000);
    EXPECT_EQ(ninety.last(), 5400000);
    const QList<qint64> eight = ticks(28800000);
    EXPECT_EQ(eight[1], 3600000);
    EXPECT_EQ(eight.last(), 28800000);
    EXPECT_EQ(ticks(28800016), QList<qint64>({0, 28800016}));
}

TEST(MarkingTimelineAxisTicks, LabelsArePushedInwards)
{
    // A track of 412 points: usable 400.
    EXPECT_DOUBLE_EQ(MarkingTimelineAxis::labelCentre(0, 100000, 412), 22);
    EXPECT_DOUBLE_EQ(MarkingTimelineAxis::labelCentre(100000, 100000, 412), 390);
    EXPECT_DOUBLE_EQ(MarkingTimelineAxis::labelCentre(50000, 100000, 412), 206);
    // On a narrow track the push stops at 20 % and 78 % of the usable width.
    EXPECT_DOUBLE_EQ(MarkingTimelineAxis::labelCentre(0, 1000, 62), 16);
    EXPECT_DOUBLE_EQ(MarkingTimelineAxis::labelCentre(1000, 1000, 62), 45);
}

TEST(MarkingTimelineGeometry, WidthsDotsAndPlayhead)
{
    const QList<std::tuple<double, double, double>> widths{
        {300, 80, 208}, {1000, 120, 868}, {100, 80, 40}};
    for (const auto& [area, label, track] : widths) {
        EXPECT_DOUBLE_EQ(MarkingGraphicTimelineState::labelColumnWidth(area), label);
        EXPECT_DOUBLE_EQ(MarkingGraphicTimelineState::trackWidth(area), track);
    }
    using Track = MarkingGraphicTimelineTrackView;
    EXPECT_DOUBLE_EQ(Track::dotX(0, 1000, 200), 11);
    EXPECT_DOUBLE_EQ(Track::dotX(1000, 1000, 200), 189);
    EXPECT_DOUBLE_EQ(Track::dotX(500, 1000, 40), 20);
    EXPECT_DOUBLE_EQ(Track::dotX(500, 0, 40), 29); // a duration of 0 counts as 1 ms
    EXPECT_DOUBLE_EQ(Track::playheadX(1.2, 200), 193);
    EXPECT_DOUBLE_EQ(Track::playheadX(-0.5, 200), 7);
    EXPECT_DOUBLE_EQ(Track::playheadX(0.5, 200), 100);
}

TEST_F(MarkingGraphicTimelineTest, LanesByCategoryAndDescriptorInTheirOrders)
{
    // Names that differ only in letter case are separate entries here.
    const auto category = [](const QString& name) {
        return Category{QUuid::createUuid(), name, "#336699"};
    };
    const auto descriptor = [](const QString& name) {
        return Descriptor{QUuid::createUuid(), name, "#993366"};
    };
    const CategoryList categories{category("b"), category("A"), category("a")};
    const DescriptorList descriptors{descriptor("b"), descriptor("A"), descriptor("a")};
    store->setCategories(categories);
    store->setDescriptors(descriptors);
    MarkList marks;
    for (int i = 0; i < 3; ++i) {
        Mark mark = makeTestMark(categories[i].id, 1000 * (i + 1), 1000 * (i + 1) + 500,
                                 {descriptors[i].id});
        mark.mediaId = store->currentMedia()->id;
        marks.append(mark);
    }
    marks[1].descriptorIds.append(descriptors[0].id); // two descriptors
    store->setMarks(marks);
    makePanel();
    QStringList names;
    for (const GraphicTimelineTrackRow& row : state().trackRows()) {
        names << (row.isCategory() ? "cat " + std::get<Category>(row.value).name
                                   : "desc " + std::get<Descriptor>(row.value).name);
    }
    // Categories by plain order (capitals first); descriptors ignoring case, A and a in the
    // store's order.
    EXPECT_EQ(names, QStringList({"cat A", "cat a", "cat b", "desc A", "desc a", "desc b"}));
    EXPECT_EQ(panel->mainArea()->currentWidget(), panel->laneGrid());
    ASSERT_EQ(panel->tracks().size(), 6);
    // A mark with two descriptors is in its category lane and in both descriptor lanes.
    EXPECT_EQ(trackOf(laneId("cat-", categories[1].id))->marks().size(), 1);
    EXPECT_EQ(trackOf(laneId("desc-", descriptors[1].id))->marks().size(), 1);
    EXPECT_EQ(trackOf(laneId("desc-", descriptors[0].id))->marks().size(), 2);

    state().setPistaFilterMode(GraphicTimelinePistaMode::descriptores);
    processEventsFor(5);
    EXPECT_EQ(panel->tracks().size(), 3);
}

TEST_F(MarkingGraphicTimelineTest, WithoutVideoAnEmptyStateAndOneMillisecond)
{
    tag(10, 12, "Ataque");
    store->setCurrentMedia(std::nullopt);
    store->tearDownPlayer();
    makePanel();
    EXPECT_FALSE(panel->filterBar()->isVisible());
    EXPECT_EQ(panel->mainArea()->currentWidget(), panel->noMarksState());
    EXPECT_EQ(state().timelineDurationMs(), 1);
    EXPECT_TRUE(state().availableFilterDescriptors().isEmpty());
}

TEST_F(MarkingGraphicTimelineTest, FiltersLeavingNoLaneShowNoResults)
{
    tag(10, 12, "Ataque");
    makePanel();
    state().setPistaFilterMode(GraphicTimelinePistaMode::descriptores);
    processEventsFor(5);
    EXPECT_TRUE(panel->filterBar()->isVisible());
    EXPECT_EQ(panel->mainArea()->currentWidget(), panel->noResultsState());
}

TEST_F(MarkingGraphicTimelineTest, MenusOfferWhatTheOtherFilterLeaves)
{
    tag(10, 12, "Ataque", {"Tiro"});
    tag(20, 22, "Defensa", {"Rebote"});
    makePanel();
    EXPECT_EQ(panel->categoryPicker()->count(), 3); // all, Ataque, Defensa
    panel->descriptorPicker()->setCurrentIndex(panel->descriptorPicker()->findText("Rebote"));
    emit panel->descriptorPicker()->activated(panel->descriptorPicker()->currentIndex());
    processEventsFor(5);
    EXPECT_EQ(state().filterDescriptorId(), descriptorId("Rebote"));
    EXPECT_EQ(panel->categoryPicker()->count(), 2); // all, Defensa
    EXPECT_EQ(state().markIndex().marksUnderFilter.size(), 1);
}

TEST_F(MarkingGraphicTimelineTest, DeletingTheLastMarkOfBothFiltersDropsBoth)
{
    tag(10, 12, "Ataque", {"Tiro"});
    tag(20, 22, "Ataque", {"Rebote"});
    tag(30, 32, "Defensa", {"Tiro"});
    makePanel();
    state().setFilterCategoryId(categoryId("Ataque"));
    state().setFilterDescriptorId(descriptorId("Tiro"));
    ASSERT_EQ(state().markIndex().marksUnderFilter.size(), 1);
    model.selectAction(0);
    model.deleteSelectedAction();
    // Both lists of the pass are computed first: both filters go in that pass.
    EXPECT_FALSE(state().filterCategoryId());
    EXPECT_FALSE(state().filterDescriptorId());
    EXPECT_EQ(state().markIndex().marksUnderFilter.size(), 2);
    EXPECT_LE(state().normalizeSelection(),
              MarkingGraphicTimelineState::maximumNormalizationPasses);
}

TEST_F(MarkingGraphicTimelineTest, ARemovedCategoryFilterLeavesTheDescriptorFilter)
{
    tag(10, 12, "Ataque", {"Tiro"});
    tag(20, 22, "Defensa", {"Tiro"});
    makePanel();
    state().setFilterCategoryId(categoryId("Ataque"));
    state().setFilterDescriptorId(descriptorId("Tiro"));
    CategoryList categories = store->categories();
    categories.erase(std::remove_if(categories.begin(), categories.end(),
                                    [](const Category& c) { return c.name == "Ataque"; }),
                     categories.end());
    store->setCategories(categories);
    state().refreshMarkIndex();
    EXPECT_FALSE(state().filterCategoryId());
    EXPECT_EQ(state().filterDescriptorId(), descriptorId("Tiro"));
}

TEST_F(MarkingGraphicTimelineTest, NavigatorFollowsThePlayheadAndClamps)
{
    for (int i = 0; i < 6; ++i)
        tag(10 + 20 * i, 14 + 20 * i, "Ataque");
    tag(200, 205, "Defensa");
    makePanel();
    fake().time = 52.0; // inside the third mark (50..54)
    state().toggleNavigatorCategory(categoryId("Ataque"));
    processEventsFor(5);
    EXPECT_EQ(state().navigatorMarkIndex(), 2);
    EXPECT_TRUE(panel->navigationBar()->isVisible());
    EXPECT_EQ(panel->navigatorCounter()->text(), "3 / 6");
    state().focusMark(1);
    EXPECT_EQ(state().navigatorMarkIndex(), 3);
    EXPECT_NEAR(fake().seeks.last().seconds, 70.0, 1e-6);
    state().setNavigatorMarkIndex(5);
    state().focusMark(1); // clamped at the end, seeks there again
    EXPECT_EQ(state().navigatorMarkIndex(), 5);
    EXPECT_NEAR(fake().seeks.last().seconds, 110.0, 1e-6);
    processEventsFor(5);
    EXPECT_FALSE(panel->nextMarkButton()->isEnabled());
    EXPECT_TRUE(panel->previousMarkButton()->isEnabled());

    // The list shrinks to three marks: the navigator moves to the last.
    for (int i = 0; i < 3; ++i) {
        model.selectAction(3);
        model.deleteSelectedAction();
    }
    EXPECT_EQ(state().navigatorMarkIndex(), 2);
    // Empty: the navigator goes off and the bar away.
    for (int i = 0; i < 3; ++i) {
        model.selectAction(0);
        model.deleteSelectedAction();
    }
    EXPECT_FALSE(state().navigatorCategoryId());
    EXPECT_EQ(state().navigatorMarkIndex(), 0);
    processEventsFor(5);
    EXPECT_FALSE(panel->navigationBar()->isVisible());
}

TEST(MarkingTimelineNearestMark, RulesOfThePlayhead)
{
    const auto mark = [](qint64 in, qint64 out) {
        Mark value;
        value.tInMs = in;
        value.tOutMs = out;
        return value;
    };
    const QList<Mark> marks{mark(1000, 5000), mark(3000, 4000), mark(9000, 9500)};
    using State = MarkingGraphicTimelineState;
    EXPECT_EQ(State::nearestMarkPosition(marks, 3500), 0); // inside two: the earlier
    EXPECT_EQ(State::nearestMarkPosition(marks, 7000), 2); // nearest start
    EXPECT_EQ(State::nearestMarkPosition(marks, 6000), 1); // a tie: the earlier
    EXPECT_EQ(State::nearestMarkPosition(marks, 0), 0);
    EXPECT_EQ(State::nearestMarkPosition({}, 100), 0);
}

TEST_F(MarkingGraphicTimelineTest, WithoutPlayerTheNavigatorStartsNearestToZero)
{
    tag(10, 12, "Ataque");
    tag(30, 32, "Ataque");
    store->tearDownPlayer();
    makePanel();
    state().toggleNavigatorCategory(categoryId("Ataque"));
    EXPECT_EQ(state().navigatorMarkIndex(), 0);
    state().toggleNavigatorCategory(categoryId("Ataque"));
    EXPECT_FALSE(state().navigatorCategoryId());
}

TEST_F(MarkingGraphicTimelineTest, TipsNameCategoryDescriptorsAndTimes)
{
    store->findOrCreateDescriptor("b");
    tag(10, 12, "Ataque", {"b", "A"});
    makePanel();
    const Mark mark = state().markIndex().marksUnderFilter.first();
    const auto rows = state().trackRows();
    const GraphicTimelineMarkTip tip = state().tipFor(mark, rows.first());
    EXPECT_EQ(tip.text, "Ataque · A, b\nIn 00:10 · Fin 00:12");
    EXPECT_TRUE(tip.key.startsWith(
        "cat:" + categoryId("Ataque").toString(QUuid::WithoutBraces).toUpper() + ":m:"));
    Mark orphan = mark;
    orphan.categoryId = QUuid::createUuid();
    orphan.descriptorIds = {QUuid::createUuid()};
    EXPECT_EQ(state().tipFor(orphan, rows.first()).text, "?\nIn 00:10 · Fin 00:12");
}

TEST_F(MarkingGraphicTimelineTest, HoveringOverlappingDotsKeepsTheLatestTip)
{
    tag(100, 101, "Ataque");
    tag(100.5, 102, "Ataque");
    makePanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    MarkingGraphicTimelineTrackView* track = panel->tracks().first();
    const auto& marks = track->marks();
    const double w = track->width();
    const double x0 =
        MarkingGraphicTimelineTrackView::dotX(marks[0].tInMs, state().timelineDurationMs(), w);
    // On a real display the pointer moves and its events arrive later, from the X server.
    QTest::mouseMove(track, QPoint(qRound(x0), 17));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(state().hoveredMarkTip()); }));
    // Both dots sit under the pointer: the one drawn later owns the tip.
    EXPECT_EQ(state().hoveredMarkTip()->key, state().tipFor(marks[1], track->lane()).key);
    // The tip shows at once, over the grid's top trailing corner.
    EXPECT_TRUE(panel->hoverTip()->isVisible());
    EXPECT_EQ(panel->hoverTip()->text(), state().hoveredMarkTip()->text);
    QTest::mouseMove(track, QPoint(qRound(x0) + 200, 17));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !state().hoveredMarkTip(); }));

    // A tip already taken over by another dot stays when the first one's leave arrives.
    state().setHoveredMarkTip(GraphicTimelineMarkTip{"other", "other"});
    state().clearHoveredMarkTip("cat:x:m:y");
    EXPECT_TRUE(state().hoveredMarkTip());
}

TEST_F(MarkingGraphicTimelineTest, ADotClickSeeksOnlyToItsMark)
{
    tag(100, 101, "Ataque", {"Tiro"});
    tag(300, 302, "Defensa");
    makePanel();
    MarkingGraphicTimelineTrackView* track = trackOf(laneId("desc-", descriptorId("Tiro")));
    ASSERT_TRUE(track);
    const Mark mark = track->marks().first();
    const double x = MarkingGraphicTimelineTrackView::dotX(mark.tInMs, state().timelineDurationMs(),
                                                           track->width());
    const qsizetype seeks = fake().seeks.size();
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(qRound(x), 17));
    EXPECT_FALSE(session->isScrubbingTimeline());
    ASSERT_GT(fake().seeks.size(), seeks);
    EXPECT_NEAR(fake().seeks.last().seconds, 100.0, 1e-6);
    // The navigator goes to the mark's category, not to the descriptor.
    EXPECT_EQ(state().navigatorCategoryId(), mark.categoryId);
    EXPECT_EQ(state().navigatorMarkIndex(), 0);
}

TEST_F(MarkingGraphicTimelineTest, PressAndDragOnATrackScrubs)
{
    tag(100, 101, "Ataque");
    makePanel();
    MarkingGraphicTimelineTrackView* track = panel->tracks().first();
    const int w = track->width();
    QTest::mousePress(track, Qt::LeftButton, {}, QPoint(w - 3, 17)); // past the margin: the end
    EXPECT_TRUE(session->isScrubbingTimeline());
    EXPECT_DOUBLE_EQ(session->timelineProgressValue(), 1.0);
    QTest::mouseMove(track, QPoint(2, 17));
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 17), track->mapToGlobal(QPointF(2, 17)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(track, &move);
    EXPECT_DOUBLE_EQ(session->timelineProgressValue(), 0.0);
    QTest::mouseRelease(track, Qt::LeftButton, {}, QPoint(w / 2, 17));
    fake().finishSeeks();
    processEventsFor(5);
    EXPECT_FALSE(session->isScrubbingTimeline());
    EXPECT_NEAR(session->timelineProgressValue(), 0.5, 0.01);

    // In edit mode the lanes and the axis do nothing.
    session->setIsButtonPanelEditingMode(true);
    const qsizetype seeks = fake().seeks.size();
    QTest::mouseClick(track, Qt::LeftButton, {}, QPoint(w / 4, 17));
    QTest::mouseClick(panel->axis(), Qt::LeftButton, {}, QPoint(w / 4, 15));
    EXPECT_EQ(fake().seeks.size(), seeks);
    EXPECT_FALSE(session->isScrubbingTimeline());
    EXPECT_FALSE(panel->isPlayheadTimerRunning());
    session->setIsButtonPanelEditingMode(false);
    EXPECT_TRUE(panel->isPlayheadTimerRunning());
}

TEST_F(MarkingGraphicTimelineTest, PlayheadRedrawsLeaveTheDotsAlone)
{
    for (int i = 0; i < 50; ++i)
        tag(5 * i + 1, 5 * i + 2, "Ataque");
    makePanel();
    MarkingGraphicTimelineTrackView* track = panel->tracks().first();
    track->repaint();
    const int builds = track->dotLayerBuilds();
    session->setTimelineProgressValue(0.3);
    panel->tickPlayhead();
    track->repaint();
    session->setTimelineProgressValue(0.6);
    panel->tickPlayhead();
    track->repaint();
    EXPECT_EQ(track->dotLayerBuilds(), builds);
    // A note changes the marks' revision but no dot: the lane keeps its picture.
    model.selectAction(3);
    model.updateSelectedActionNote("nota");
    model.commitSelectedActionEdit();
    processEventsFor(5);
    track->repaint();
    EXPECT_EQ(track->dotLayerBuilds(), builds);
}

TEST_F(MarkingGraphicTimelineTest, FilterMenusReadNoPanelFile)
{
    tag(10, 12, "Ataque", {"Tiro"});
    writePanel("default", {button("Ataque", ButtonType::category)});
    QFile broken(store->buttonLayoutFileUrl("default").toLocalFile());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a panel");
    broken.close();
    int alerts = 0;
    QObject receiver;
    notifications.observe(QStringLiteral("Quillmere.persistenceDidFail"), &receiver,
                          [&](const QVariantMap&) { ++alerts; });
    makePanel();
    for (int i = 0; i < 5; ++i) {
        state().availableFilterDescriptors();
        state().normalizeSelection();
        state().refreshMarkIndex();
        panel->refreshView();
    }
    EXPECT_EQ(alerts, 0);
    EXPECT_EQ(state().availableFilterDescriptors().size(), 1);
}

TEST_F(MarkingGraphicTimelineTest, TheFilterBarLabelsNeverSitOnThePickersAtTheDefaultWidth)
{
    tag(10, 12, "Ataque");
    MarkingGraphicTimelinePanel& timeline = makePanelInAWindow();
    // Narrower than the row (as the timeline window is by default), and wide enough for it.
    for (int width : {400, 1000}) {
        SCOPED_TRACE(width);
        showAtWidth(width);
        ASSERT_TRUE(timeline.filterBar()->isVisible());
        QList<QWidget*> parts;
        for (QWidget* child : timeline.filterBar()->findChildren<QWidget*>()) {
            if (child->isVisible() &&
                (qobject_cast<QLabel*>(child) || qobject_cast<QComboBox*>(child)))
                parts.append(child);
        }
        ASSERT_EQ(parts.size(), 7); // the title, three labels and three pickers
        for (QWidget* part : parts)
            EXPECT_GE(part->width(), part->minimumSizeHint().width())
                << part->objectName().toStdString();
        for (qsizetype a = 0; a < parts.size(); ++a) {
            for (qsizetype b = a + 1; b < parts.size(); ++b)
                EXPECT_FALSE(parts[a]->geometry().intersects(parts[b]->geometry()))
                    << parts[a]->objectName().toStdString() << " / "
                    << parts[b]->objectName().toStdString();
        }
    }
}

// The lanes' tracks end inside the lanes' view, beside its scroll bar, at the window's default
// width and wider: a mark at the video's end is drawn where it can be seen.
TEST_F(MarkingGraphicTimelineTest, TheTracksEndInsideTheLanesView)
{
    tag(10, 12, "Ataque", {"Metido"});
    tag(58, 60, "Rebote");
    MarkingGraphicTimelinePanel& timeline = makePanelInAWindow();
    for (int width : {560, 762, 1000}) {
        SCOPED_TRACE(width);
        showAtWidth(width);
        const QStringList unreached = CoachView::unreachableContents(timeline);
        EXPECT_TRUE(unreached.isEmpty()) << unreached.join(u'\n').toStdString();
        const QWidget* view = timeline.laneGrid()
                                  ->findChild<QScrollArea*>(QStringLiteral("graphicTimelineLanes"))
                                  ->viewport();
        ASSERT_FALSE(timeline.tracks().isEmpty());
        for (const MarkingGraphicTimelineTrackView* track : timeline.tracks())
            EXPECT_LE(track->mapTo(view, QPoint(track->width(), 0)).x(), view->width());
    }
}

namespace {

// The ids of each list of an index, by key, for comparing two indexes.
QMap<QString, QList<QUuid>> listsOf(const GraphicTimelineMarkIndex& index)
{
    const auto ids = [](const QList<Mark>& marks) {
        QList<QUuid> list;
        for (const Mark& mark : marks)
            list.append(mark.id);
        return list;
    };
    QMap<QString, QList<QUuid>> lists{{QStringLiteral("under filter"), ids(index.marksUnderFilter)}};
    for (auto it = index.marksByCategoryId.cbegin(); it != index.marksByCategoryId.cend(); ++it)
        lists.insert(graphicTimelineLaneId(true, it.key()), ids(it.value()));
    for (auto it = index.marksByDescriptorId.cbegin(); it != index.marksByDescriptorId.cend(); ++it)
        lists.insert(graphicTimelineLaneId(false, it.key()), ids(it.value()));
    return lists;
}

// Largest difference of one channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size())
        return 255;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            largest = std::max({largest, std::abs(qRed(p[column]) - qRed(q[column])),
                                std::abs(qGreen(p[column]) - qGreen(q[column])),
                                std::abs(qBlue(p[column]) - qBlue(q[column])),
                                std::abs(qAlpha(p[column]) - qAlpha(q[column]))});
        }
    }
    return largest;
}

} // namespace

// Taps grow the index and the lanes one mark at a time and end where a rebuild ends: the same
// lists in the same order, and lanes whose pictures only gained the new dots.
TEST_F(MarkingGraphicTimelineTest, TapsGrowTheLanesAsARebuildWould)
{
    tag(40, 41, "Ataque", {"Tiro"});
    tag(10, 11, "Defensa", {"Tiro"});
    makePanel();
    const int builds = state().indexBuilds();
    MarkingGraphicTimelineTrackView* attack = trackOf(laneId("cat-", categoryId("Ataque")));
    MarkingGraphicTimelineTrackView* shots = trackOf(laneId("desc-", descriptorId("Tiro")));
    ASSERT_TRUE(attack && shots);
    attack->repaint();
    shots->repaint();
    const int attackLayers = attack->dotLayerBuilds();
    const int shotLayers = shots->dotLayerBuilds();

    tag(20, 21, "Ataque", {"Tiro"});
    tag(20, 22, "Ataque");           // the same start: after the earlier one
    tag(0, 1, "Ataque", {"Tiro"});   // the earliest of all
    tag(20.4, 21, "Ataque");         // a dot over part of another
    // A tap after the last mark grows none of the index's lists: growing one moves its marks.
    const auto capacities = [this] {
        const GraphicTimelineMarkIndex& index = state().markIndex();
        return std::pair(index.marksUnderFilter.capacity(),
                         index.marksByCategoryId.value(categoryId("Defensa")).capacity());
    };
    const auto capacitiesBefore = capacities();
    tag(300, 301, "Defensa");        // another lane
    EXPECT_EQ(capacities(), capacitiesBefore) << "a tap grew a list";
    processEventsFor(5);
    attack->repaint();
    shots->repaint();

    EXPECT_EQ(state().indexBuilds(), builds);
    const GraphicTimelineMarkIndex rebuilt =
        GraphicTimelineMarkIndex::build(state().currentMediaMarks(), {}, {});
    EXPECT_EQ(listsOf(state().markIndex()), listsOf(rebuilt));
    EXPECT_EQ(attack->marks().size(), 5);
    // Only the new dots were drawn; the pictures are those of a lane drawn from scratch.
    EXPECT_EQ(attack->dotLayerBuilds(), attackLayers);
    EXPECT_EQ(shots->dotLayerBuilds(), shotLayers);
    for (MarkingGraphicTimelineTrackView* track : {attack, shots}) {
        const QImage grown = track->grab().toImage();
        track->redrawDots();
        EXPECT_LE(largestDifference(grown, track->grab().toImage()), 2)
            << qPrintable(track->lane().id());
    }

    // Retagging an action moves its dot: the lanes it left are drawn anew.
    const qsizetype last = model.actions().size() - 1;
    model.selectAction(last);
    model.setIsEditingAction(true);
    model.handleCategoryTap("Ataque", 0, 0);
    model.commitSelectedActionEdit();
    processEventsFor(5);
    EXPECT_EQ(listsOf(state().markIndex()),
              listsOf(GraphicTimelineMarkIndex::build(state().currentMediaMarks(), {}, {})));
    EXPECT_EQ(attack->marks().size(), 6);

    // Under a filter the marks it keeps grow as well.
    state().setFilterDescriptorId(descriptorId("Tiro"));
    const int filtered = state().indexBuilds();
    tag(50, 51, "Defensa", {"Tiro"});
    tag(60, 61, "Defensa");
    processEventsFor(5);
    EXPECT_EQ(state().indexBuilds(), filtered);
    EXPECT_EQ(listsOf(state().markIndex()),
              listsOf(GraphicTimelineMarkIndex::build(state().currentMediaMarks(), {},
                                                      descriptorId("Tiro"))));
}

// The panel builds its index once when it comes on screen, in the turn after it is shown; a
// panel shown again keeps the index it kept up to date while hidden.
TEST_F(MarkingGraphicTimelineTest, ShowingThePanelBuildsTheIndexOnce)
{
    tag(40, 41, "Ataque", {"Tiro"});
    makePanel();
    EXPECT_EQ(state().indexBuilds(), 1);
    EXPECT_EQ(panel->tracks().size(), 2);

    panel->hide();
    tag(10, 11, "Defensa");
    processEventsFor(5);
    panel->show();
    processEventsFor(5);
    EXPECT_EQ(state().indexBuilds(), 1);
    EXPECT_EQ(listsOf(state().markIndex()),
              listsOf(GraphicTimelineMarkIndex::build(state().currentMediaMarks(), {}, {})));
    EXPECT_EQ(panel->tracks().size(), 3);
}
