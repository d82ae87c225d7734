#include "production/addclips/AddClipsTestSupport.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/addclips/ProductionAnalysisTimelinePicker.h"
#include "production/addclips/ProductionTimelineLanesView.h"
#include "production/addclips/ProductionTimelinePickerLogic.h"
#include "production/addclips/TimelineMarksCanvas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString format(const char* key, int n)
{
    return localizedAppFormat(QString::fromLatin1(key), {n});
}

// --- What the window shows, without the window ----------------------------------------------

TEST(TimelinePickerLogic, StatusCountsNameSelectionVisibleMarksAndVideos)
{
    using namespace ProductionTimelinePickerLogic;
    const QString none = localizedAppString("production.timeline.ninguna.seleccionada");
    const QString one = localizedAppString("production.timeline.una.seleccionada");
    const QString three = format("production.timeline.n.seleccionadas", 3);
    const QString twoVideos = format("production.timeline.n.videos", 2);
    const QString visible1 = localizedAppString("production.timeline.una.visible");
    const QString visible0 = format("production.timeline.n.visibles", 0);
    const QString visible12 = format("production.timeline.n.visibles", 12);
    const struct {
        int visible, selected, videos;
        bool narrowing;
        QString expected;
    } cases[] = {
        {12, 0, 1, false, none},
        {12, 1, 1, false, one},
        {12, 3, 2, false, three + twoVideos},
        {12, 0, 2, true, visible12 + twoVideos},
        {1, 0, 1, true, visible1},
        {0, 0, 0, true, visible0},
        {12, 3, 1, true, visible12 + QStringLiteral(" · ") + three},
        {12, 1, 2, true, visible12 + QStringLiteral(" · ") + one + twoVideos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(statusCountsText(c.visible, c.selected, c.videos, c.narrowing), c.expected)
            << c.visible << "/" << c.selected << "/" << c.videos << "/" << c.narrowing;
    }
}

TEST(TimelinePickerLogic, RulerTicksFollowTheTotal)
{
    using namespace ProductionTimelinePickerLogic;
    const struct {
        qint64 total;
        QList<qint64> ticks;
    } cases[] = {
        {1, {0, 1}},
        {60000, {0, 10000, 20000, 30000, 40000, 50000, 60000}},
        {600000, {0, 120000, 240000, 360000, 480000, 600000}},
        {630000, {0, 120000, 240000, 360000, 480000, 600000, 630000}},
        {5400000, {0, 900000, 1800000, 2700000, 3600000, 4500000, 5400000}},
        {8 * 3600000 + 8000, {0, 8 * 3600000 + 8000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rulerTicks(c.total), c.ticks) << c.total;
    EXPECT_EQ(minutesSecondsText(75 * 60000), QStringLiteral("75:00"));
    EXPECT_EQ(minutesSecondsText(-300), QStringLiteral("00:00"));
    EXPECT_EQ(minutesSecondsText(65999), QStringLiteral("01:05"));
}

TEST(TimelinePickerLogic, TheLabelColumnGrowsToOneHundredThirtyPoints)
{
    using namespace ProductionTimelinePickerLogic;
    EXPECT_NEAR(labelColumnWidth(720), 129.6, 1e-9);
    EXPECT_DOUBLE_EQ(labelColumnWidth(723), 130);
    EXPECT_DOUBLE_EQ(labelColumnWidth(300), 88);
    EXPECT_NEAR(trackWidth(720), 720 - 129.6 - 24, 1e-9);
    EXPECT_DOUBLE_EQ(trackWidth(100), 40);
}

TEST(TimelinePickerLogic, MenuLabelsNameTheOneChoiceOrCountThem)
{
    using namespace ProductionTimelinePickerLogic;
    const FilterMenuSpec spec = filterMenuSpec(FilterMenuKind::categories);
    const QList<ProductionAddClipsSession::TaxonomyFilterOption> options{
        {QStringLiteral("rebote"), QStringLiteral("Rebote")},
        {QStringLiteral("tiro"), QStringLiteral("Tiro")}};
    const struct {
        QSet<QString> chosen;
        QString label;
    } cases[] = {
        {{}, localizedAppString("production.categorias")},
        {{QStringLiteral("tiro")}, QStringLiteral("Tiro")},
        {{QStringLiteral("falta")}, format("production.categorias.n", 1)}, // out of scope
        {{QStringLiteral("tiro"), QStringLiteral("rebote")}, format("production.categorias.n", 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filterMenuLabel(spec, options, c.chosen), c.label);
}

// --- The window over the real session and the real store --------------------------------------

class TimelinePicker : public AddClipsStoreTest {
protected:
    void SetUp() override
    {
        AddClipsStoreTest::SetUp();
        open(requestFromStore());
    }

    void open(ProductionAddClipsRequest request)
    {
        picker.reset();
        auto debounce = std::make_unique<ManualAddClipsDebounce>();
        timer = debounce.get();
        session = std::make_unique<ProductionAddClipsSession>(
            std::move(request),
            [this](const QList<QUuid>& ids) {
                handedOn.append(ids);
                state->listEditor().appendMarksToManualList(listId, ids);
            },
            [this] { ++cancelled; }, std::move(debounce));
        picker = std::make_unique<ProductionAnalysisTimelinePicker>(*session,
                                                                    [this] { ++broughtForward; });
        picker->resize(1100, 520);
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    }

    void TearDown() override
    {
        picker.reset();
        session.reset();
        AddClipsStoreTest::TearDown();
    }

    QMenu* openedMenu(ProductionTimelinePickerLogic::FilterMenuKind kind)
    {
        ProductionAddClipsFilterMenu* button = picker->filterMenu(kind);
        button->fillMenu();
        return button->menu();
    }

    void choose(ProductionTimelinePickerLogic::FilterMenuKind kind, const QString& name)
    {
        for (QAction* action : openedMenu(kind)->actions()) {
            if (action->text() == name) {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no item " << name.toStdString();
    }

    QStringList itemsOf(ProductionTimelinePickerLogic::FilterMenuKind kind)
    {
        QStringList names;
        for (QAction* action : openedMenu(kind)->actions())
            names.append(action->isSeparator() ? QStringLiteral("---")
                                               : action->text() + (action->isChecked() ? "✓" : ""));
        return names;
    }

    QList<int> visible() const
    {
        QList<int> numbers;
        for (const Mark& mark : session->markIndex().marksUnderFilter)
            numbers.append(markNumber(mark.id));
        return numbers;
    }

    QList<int> selected() const
    {
        QList<int> numbers;
        for (const QUuid& id : session->selectedMarkIds())
            numbers.append(markNumber(id));
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    ProductionTimelineLaneRow* row(const QString& name) const
    {
        for (ProductionTimelineLaneRow* row : picker->lanesView()->visibleRows()) {
            if (row->laneButton()->name() == name)
                return row;
        }
        return nullptr;
    }

    // Clicks a mark's dot in its lane's canvas.
    void clickDot(const QString& lane, int number)
    {
        ProductionTimelineLaneRow* laneRow = row(lane);
        ASSERT_TRUE(laneRow);
        TimelineMarksCanvas* canvas = laneRow->canvas();
        const double x = TimelineMarksCanvasContent::centerX(
            analysis.marks[number].tInMs, canvas->content().totalMs, canvas->width());
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(int(x), canvas->height() / 2));
    }

    std::unique_ptr<ProductionAddClipsSession> session;
    std::unique_ptr<ProductionAnalysisTimelinePicker> picker;
    ManualAddClipsDebounce* timer = nullptr;
    QList<QList<QUuid>> handedOn;
    int cancelled = 0;
    int broughtForward = 0;
};

TEST_F(TimelinePicker, TheMenusFilterByCategoryAndDescriptorsAndOfferWhatTheOthersLeave)
{
    using namespace ProductionTimelinePickerLogic;
    EXPECT_EQ(visible(), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(itemsOf(FilterMenuKind::categories), (QStringList{"Rebote", "Tiro"}));

    choose(FilterMenuKind::categories, QStringLiteral("Tiro"));
    EXPECT_EQ(visible(), (QList<int>{1, 3, 5}));
    EXPECT_EQ(picker->filterMenu(FilterMenuKind::categories)->text(), QStringLiteral("Tiro"));
    EXPECT_EQ(itemsOf(FilterMenuKind::categories),
              (QStringList{"Rebote", "Tiro✓", "---",
                           localizedAppString("production.quitar.categorias")}));
    // Descriptors offered: those of the marks the category filter leaves.
    EXPECT_EQ(itemsOf(FilterMenuKind::anyOf), (QStringList{"Pérdida", "Zona"}));
    EXPECT_EQ(picker->lanesView()->visibleRows().size(), 1);

    choose(FilterMenuKind::anyOf, QStringLiteral("Zona"));
    EXPECT_EQ(visible(), (QList<int>{5}));
    // Ticked in the must-include menu, it leaves the any-of menu.
    choose(FilterMenuKind::mustInclude, QStringLiteral("Zona"));
    EXPECT_TRUE(session->descriptorOrNameKeys().isEmpty());
    EXPECT_EQ(itemsOf(FilterMenuKind::mustInclude),
              (QStringList{"Pérdida", "Zona✓", "---",
                           localizedAppString("production.quitar.debe.incluir")}));
    EXPECT_EQ(visible(), (QList<int>{5}));

    // Clearing the categories: every mark with Zona, of both categories.
    openedMenu(FilterMenuKind::categories)->actions().last()->trigger();
    EXPECT_EQ(visible(), (QList<int>{0, 2, 5}));
    EXPECT_EQ(picker->filterMenu(FilterMenuKind::categories)->text(),
              localizedAppString("production.categorias"));
    EXPECT_EQ(picker->statusLabel()->text(), format("production.timeline.n.visibles", 3));
}

TEST_F(TimelinePicker, ReturnInTheSearchAddsTheMarksOfTheTypedTextBeforeTheDebounce)
{
    QTest::keyClicks(picker->searchField(), QStringLiteral("CONTRA"));
    EXPECT_TRUE(timer->isPending());
    EXPECT_EQ(session->searchText(), QStringLiteral("CONTRA"));
    EXPECT_EQ(visible().size(), 6) << "not applied yet";
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_FALSE(timer->isPending());
    ASSERT_EQ(handedOn.size(), 1);
    EXPECT_EQ(markNumbers(handedOn.first()), QList<int>{4});
    EXPECT_EQ(listMarkNumbers(), (QList<int>{5, 4}));
}

TEST_F(TimelinePicker, LaneButtonsAndDotsSelectAndAddSelectionHandsThemOnInTimeOrder)
{
    ProductionTimelineLaneRow* rebote = row(QStringLiteral("Rebote"));
    ASSERT_TRUE(rebote);
    // The tracks take the window's width, the ruler's ticks standing over the dots.
    EXPECT_GT(rebote->canvas()->width(), 800);
    EXPECT_EQ(rebote->canvas()->width(), picker->lanesView()->ruler()->width());
    EXPECT_EQ(rebote->canvas()->mapTo(picker.get(), QPoint()).x(),
              picker->lanesView()->ruler()->mapTo(picker.get(), QPoint()).x());
    EXPECT_FALSE(rebote->laneButton()->isFullySelected());
    EXPECT_FALSE(picker->addSelectionButton()->isEnabled());
    QTest::mouseClick(rebote->laneButton(), Qt::LeftButton);
    EXPECT_EQ(selected(), (QList<int>{0, 2, 4}));
    EXPECT_TRUE(row(QStringLiteral("Rebote"))->laneButton()->isFullySelected());

    clickDot(QStringLiteral("Tiro"), 3);
    EXPECT_EQ(selected(), (QList<int>{0, 2, 3, 4}));
    EXPECT_EQ(session->previewMarkId(), analysis.marks[3].id);
    EXPECT_EQ(broughtForward, 1);
    // A mark already in the list previews but never enters the selection.
    clickDot(QStringLiteral("Tiro"), 5);
    EXPECT_EQ(selected(), (QList<int>{0, 2, 3, 4}));
    EXPECT_EQ(session->previewMarkId(), analysis.marks[5].id);
    EXPECT_EQ(row(QStringLiteral("Tiro"))->canvas()->content().playingId, analysis.marks[5].id);

    EXPECT_TRUE(picker->addSelectionButton()->isEnabled());
    QTest::mouseClick(picker->addSelectionButton(), Qt::LeftButton);
    ASSERT_EQ(handedOn.size(), 1);
    EXPECT_EQ(markNumbers(handedOn.first()), (QList<int>{0, 2, 3, 4}));
    EXPECT_EQ(listMarkNumbers(), (QList<int>{5, 0, 2, 3, 4}));

    // Pressing the lane button again clears the lane.
    QTest::mouseClick(row(QStringLiteral("Rebote"))->laneButton(), Qt::LeftButton);
    EXPECT_EQ(selected(), QList<int>{3});
}

TEST_F(TimelinePicker, TheFooterSelectsAndAddsTheVisibleMarksAndCancels)
{
    using namespace ProductionTimelinePickerLogic;
    EXPECT_EQ(picker->addVisibleButton()->text(), format("production.anadir.n.visibles", 5));
    QTest::mouseClick(picker->selectVisibleButton(), Qt::LeftButton);
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2, 3, 4}));
    QTest::mouseClick(picker->selectNoneButton(), Qt::LeftButton);
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_FALSE(picker->selectNoneButton()->isEnabled());

    choose(FilterMenuKind::categories, QStringLiteral("Rebote"));
    EXPECT_EQ(picker->addVisibleButton()->text(), format("production.anadir.n.visibles", 3));
    QTest::mouseClick(picker->addVisibleButton(), Qt::LeftButton);
    ASSERT_EQ(handedOn.size(), 1);
    EXPECT_EQ(markNumbers(handedOn.first()), (QList<int>{0, 2, 4}));
    EXPECT_EQ(listMarkNumbers(), (QList<int>{5, 0, 2, 4}));

    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(cancelled, 1);
}

TEST_F(TimelinePicker, EveryMarkInTheListLeavesNothingToAdd)
{
    ProductionAddClipsRequest request = requestFromStore();
    for (const Mark& mark : analysis.marks)
        request.alreadyInListMarkIds.insert(mark.id);
    open(request);
    EXPECT_FALSE(picker->addVisibleButton()->isVisible());
    EXPECT_FALSE(picker->selectVisibleButton()->isEnabled());
    ProductionTimelineLaneRow* tiro = row(QStringLiteral("Tiro"));
    ASSERT_TRUE(tiro);
    EXPECT_FALSE(tiro->laneButton()->isEnabled());
    QTest::keyClick(picker->searchField(), Qt::Key_Return);
    EXPECT_TRUE(handedOn.isEmpty());
}

TEST_F(TimelinePicker, SearchesThatMatchNothingShowTheNoResultsStateNamingTheAppliedText)
{
    QTest::keyClicks(picker->searchField(), QStringLiteral("zzz"));
    EXPECT_EQ(picker->lanesStack()->currentWidget(), picker->lanesView())
        << "waiting for the debounce";
    timer->fire();
    ASSERT_NE(picker->lanesStack()->currentWidget(), picker->lanesView());
    auto* state = picker->lanesStack()->currentWidget()->findChild<QWidget*>(
        QStringLiteral("addClipsNoResults"));
    ASSERT_TRUE(state);
    bool named = false;
    for (QLabel* label : state->findChildren<QLabel*>())
        named = named ||
                label->text() ==
                    localizedAppFormat(QStringLiteral("production.ninguna.marca.coincide.busqueda"),
                                       {QStringLiteral("zzz")});
    EXPECT_TRUE(named);

    // The clear button empties the field and the search; the lanes come back after the wait.
    ASSERT_TRUE(picker->clearSearchButton()->isVisible());
    QTest::mouseClick(picker->clearSearchButton(), Qt::LeftButton);
    EXPECT_TRUE(session->searchText().isEmpty());
    timer->fire();
    EXPECT_EQ(picker->lanesStack()->currentWidget(), picker->lanesView());
    // One video: no video picker.
    EXPECT_FALSE(picker->videoPicker()->isVisibleTo(picker.get()));
}

TEST_F(TimelinePicker, HoveringADotShowsItsTipAndLeavingTheLaneHidesIt)
{
    using namespace ProductionTimelinePickerLogic;
    ProductionTimelineLaneRow* rebote = row(QStringLiteral("Rebote"));
    ASSERT_TRUE(rebote);
    TimelineMarksCanvas* canvas = rebote->canvas();
    const double x = TimelineMarksCanvasContent::centerX(
        analysis.marks[2].tInMs, canvas->content().totalMs, canvas->width());
    QTest::mouseMove(canvas, QPoint(int(x), 10));
    const auto& tip = picker->lanesView()->hoveredTip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->first,
              QStringLiteral("m:") + analysis.marks[2].id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(tip->second,
              QStringLiteral("Rebote · Pérdida, Zona · Partido 7.mp4\nIn 00:09 · Fin 00:12"));
    EXPECT_TRUE(picker->lanesView()->hoverTipLabel()->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(canvas, &leave);
    EXPECT_FALSE(picker->lanesView()->hoveredTip());
    EXPECT_FALSE(picker->lanesView()->hoverTipLabel()->isVisible());

    // A mark already in the list says so, with its in time only.
    EXPECT_EQ(hoverTipText(*session, analysis.marks[5], QStringLiteral("Tiro")),
              QStringLiteral("Ya en la lista · clic para ver\nTiro · Zona · Partido 7.mp4\n00:21"));
}

TEST_F(TimelinePicker, KeysOfTheWindowGoToTheViewersHandler)
{
    QList<int> keys;
    session->setViewerKeyboardHandler([&](QKeyEvent& event, QWidget*) {
        keys.append(event.key());
        return event.key() == Qt::Key_J;
    });
    QWindow* window = picker->windowHandle();
    ASSERT_TRUE(window);
    QTest::keyClick(window, Qt::Key_J);
    QTest::keyClick(window, Qt::Key_X);
    EXPECT_EQ(keys, (QList<int>{Qt::Key_J, Qt::Key_X}));
    session->setViewerKeyboardHandler({});
    QTest::keyClick(window, Qt::Key_J);
    EXPECT_EQ(keys.size(), 2);
}

// Two videos whose taxonomies share folded names: one lane per name, a video picker, and a
// selection that survives a change of video scope.
TEST_F(TimelinePicker, TheVideoPickerScopesTheLanesAndKeepsTheSelection)
{
    ProductionAddClipsRequest request = requestFromStore();
    Media second = makeMedia(QStringLiteral("Partido 8.mp4"), QDir(root).filePath("videos"));
    second.durationMs = 900000;
    request.mediaItems.append(second);
    const Category rebote2{QUuid::createUuid(), QStringLiteral(" REBOTE "),
                           QStringLiteral("#00FF00")};
    request.categories.append(rebote2);
    Mark other;
    other.id = QUuid::createUuid();
    other.mediaId = second.id;
    other.tInMs = 600000;
    other.tOutMs = 603000;
    other.categoryId = rebote2.id;
    request.marks.append(other);
    open(request);

    ASSERT_TRUE(picker->videoPicker()->isVisibleTo(picker.get()));
    EXPECT_EQ(picker->videoPicker()->count(), 3);
    EXPECT_EQ(picker->videoPicker()->itemText(0),
              localizedAppString("production.todos.los.videos"));
    EXPECT_EQ(picker->lanesView()->visibleRows().size(), 2) << "one Rebote lane for both videos";
    EXPECT_EQ(picker->lanesView()->ruler()->ticks().last(), 900000);
    session->toggleMarkSelection(other.id);

    picker->videoPicker()->setCurrentIndex(1);
    emit picker->videoPicker()->activated(1);
    EXPECT_EQ(session->selectedMediaId(), media.id);
    EXPECT_EQ(visible().size(), 6);
    EXPECT_TRUE(session->selectedMarkIds().contains(other.id));
    EXPECT_EQ(picker->lanesView()->ruler()->ticks().last(), 600000);
    EXPECT_EQ(picker->statusLabel()->text(),
              format("production.timeline.n.visibles", 6) + QStringLiteral(" · ") +
                  localizedAppString("production.timeline.una.seleccionada"));
}

} // namespace
