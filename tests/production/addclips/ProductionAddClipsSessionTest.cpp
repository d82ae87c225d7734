#include "production/addclips/ManualAddClipsDebounce.h"
#include "production/addclips/ProductionAddClipsSession.h"

#include "NumberedUuids.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int number(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).right(4).toInt();
}

Mark mark(int id, int media, qint64 in, int category, QList<QUuid> descriptors = {})
{
    Mark m;
    m.id = uuid(id);
    m.mediaId = uuid(media);
    m.tInMs = in;
    m.tOutMs = in + 5000;
    m.categoryId = uuid(category);
    m.descriptorIds = std::move(descriptors);
    return m;
}

Media media(int id, const QString& name, qint64 duration)
{
    Media m;
    m.id = uuid(id);
    m.videoFilename = name;
    m.durationMs = duration;
    return m;
}

// Two analysed videos whose taxonomies share names spelt differently.
ProductionAddClipsRequest twoVideos()
{
    ProductionAddClipsRequest request;
    request.listName = QStringLiteral("Defensa");
    request.mediaItems = {media(501, QStringLiteral("partido 2.mp4"), 600000),
                          media(502, QStringLiteral("Partido 10.mp4"), 15000),
                          media(503, QStringLiteral("Sin marcas.mp4"), 900000)};
    request.categories = {{uuid(1), QStringLiteral("Rebote"), QStringLiteral("#ff0000")},
                          {uuid(2), QStringLiteral(" rebote "), QStringLiteral("#00ff00")},
                          {uuid(3), QStringLiteral("Tiro Libre"), QStringLiteral("#0000ff")},
                          {uuid(4), QStringLiteral("TIRO LIBRE"), QStringLiteral("#00ffff")}};
    request.descriptors = {{uuid(11), QStringLiteral("Pérdida"), {}},
                           {uuid(12), QStringLiteral("perdida"), {}},
                           {uuid(13), QStringLiteral("Zona"), {}}};
    request.marks = {mark(101, 501, 30000, 1, {uuid(11)}),
                     mark(102, 501, 10000, 3, {uuid(13)}),
                     mark(103, 502, 20000, 2, {uuid(12), uuid(13)}),
                     mark(104, 502, 5000, 4),
                     mark(105, 501, 1000, 99)};
    request.alreadyInListMarkIds = {uuid(104)};
    return request;
}

class AddClipsSessionTest : public ::testing::Test {
protected:
    void open(ProductionAddClipsRequest request = twoVideos())
    {
        auto debounce = std::make_unique<ManualAddClipsDebounce>();
        timer = debounce.get();
        session = std::make_unique<ProductionAddClipsSession>(
            std::move(request), [this](const QList<QUuid>& ids) { confirmed.append(ids); },
            [this] { ++cancelled; }, std::move(debounce));
    }
    QList<int> visible() const
    {
        QList<int> out;
        for (const Mark& m : session->markIndex().marksUnderFilter)
            out.append(number(m.id));
        return out;
    }
    static QList<int> numbers(const QList<QUuid>& ids)
    {
        QList<int> out;
        for (const QUuid& id : ids)
            out.append(number(id));
        return out;
    }

    std::unique_ptr<ProductionAddClipsSession> session;
    ManualAddClipsDebounce* timer = nullptr;
    QList<QList<QUuid>> confirmed;
    int cancelled = 0;
};

TEST_F(AddClipsSessionTest, FoldedNamesMakeOneLaneAndOneOptionAcrossVideos)
{
    open();
    EXPECT_EQ(visible(), (QList<int>{105, 104, 102, 103, 101}));
    const auto& lanes = session->lanes();
    ASSERT_EQ(lanes.size(), 3);
    QHash<QString, int> laneAt;
    for (int i = 0; i < lanes.size(); ++i)
        laneAt.insert(lanes[i].nameKey, i);
    ASSERT_TRUE(laneAt.contains(QStringLiteral("rebote")));
    ASSERT_TRUE(laneAt.contains(QStringLiteral("tiro libre")));
    ASSERT_TRUE(laneAt.contains(QStringLiteral("—")));
    EXPECT_LT(laneAt.value(QStringLiteral("rebote")), laneAt.value(QStringLiteral("tiro libre")));
    const auto& rebound = lanes[laneAt.value(QStringLiteral("rebote"))];
    EXPECT_EQ(rebound.marks.size(), 2);
    EXPECT_EQ(lanes[laneAt.value(QStringLiteral("tiro libre"))].display.name.toLower(),
              QStringLiteral("tiro libre"));
    // Unknown category: a grey lane labelled with the key.
    const auto& unknown = lanes[laneAt.value(QStringLiteral("—"))];
    EXPECT_EQ(unknown.display.name, QStringLiteral("—"));
    EXPECT_EQ(unknown.display.colorHex, QStringLiteral("#888888"));
    EXPECT_EQ(unknown.marks.size(), 1);
    EXPECT_EQ(&session->lanes(), &lanes); // cached for the index

    const auto categories = session->categoryFilterOptions();
    ASSERT_EQ(categories.size(), 2);
    EXPECT_EQ(categories[0].nameKey, QStringLiteral("rebote"));
    EXPECT_EQ(categories[0].displayName.trimmed().toLower(), QStringLiteral("rebote"));
    EXPECT_EQ(categories[1].nameKey, QStringLiteral("tiro libre"));
    const auto descriptors = session->descriptorFilterOptions();
    ASSERT_EQ(descriptors.size(), 2);
    EXPECT_EQ(descriptors[0].nameKey, QStringLiteral("perdida"));
    EXPECT_EQ(descriptors[1].nameKey, QStringLiteral("zona"));
}

TEST_F(AddClipsSessionTest, FiltersScopeAndFacets)
{
    open();
    struct Case {
        const char* name;
        std::function<void(ProductionAddClipsSession&)> act;
        QList<int> expected;
        int categoryOptions;
        int descriptorOptions;
    };
    const QList<Case> cases{
        {"category by folded name over both videos",
         [](auto& s) { s.toggleCategoryFilter(QStringLiteral("rebote")); }, {103, 101}, 2, 2},
        {"two categories widen",
         [](auto& s) {
             s.toggleCategoryFilter(QStringLiteral("rebote"));
             s.toggleCategoryFilter(QStringLiteral("tiro libre"));
         },
         {104, 102, 103, 101}, 2, 2},
        {"any-of hides marks without descriptors",
         [](auto& s) { s.toggleDescriptorOr(QStringLiteral("perdida")); }, {103, 101}, 1, 2},
        {"must-include needs every key",
         [](auto& s) {
             s.toggleDescriptorAnd(QStringLiteral("perdida"));
             s.toggleDescriptorAnd(QStringLiteral("zona"));
         },
         {103}, 1, 2},
        {"a key matching nothing hides everything",
         [](auto& s) { s.toggleDescriptorAnd(QStringLiteral("nada")); }, {}, 0, 2},
        {"video scope",
         [](auto& s) {
             s.setSelectedMediaId(uuid(502));
             s.recomputeMarkIndex(false);
         },
         {104, 103}, 2, 2},
        {"scope of a video without marks is empty",
         [](auto& s) {
             s.setSelectedMediaId(uuid(503));
             s.recomputeMarkIndex(false);
         },
         {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.act(*session);
        EXPECT_EQ(visible(), c.expected);
        EXPECT_EQ(session->categoryFilterOptions().size(), c.categoryOptions);
        EXPECT_EQ(session->descriptorFilterOptions().size(), c.descriptorOptions);
        EXPECT_TRUE(session->hasNarrowing());
    }
}

TEST_F(AddClipsSessionTest, DescriptorTogglesMoveBetweenMenusAndClearsWriteOnlyWhenSet)
{
    open();
    session->toggleDescriptorOr(QStringLiteral("zona"));
    session->toggleDescriptorAnd(QStringLiteral("zona"));
    EXPECT_TRUE(session->descriptorOrNameKeys().isEmpty());
    EXPECT_EQ(session->descriptorAndNameKeys(), QSet<QString>{QStringLiteral("zona")});
    session->toggleDescriptorAnd(QStringLiteral("zona"));
    EXPECT_TRUE(session->descriptorAndNameKeys().isEmpty());

    QSignalSpy spy(session.get(), &ProductionAddClipsSession::changed);
    session->clearCategoryFilter();
    session->clearDescriptorOr();
    session->clearDescriptorAnd();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(session->hasNarrowing());
}

TEST_F(AddClipsSessionTest, VideosFallBackAndTimelineLength)
{
    open();
    const auto& videos = session->videoOptions();
    ASSERT_EQ(videos.size(), 2); // the video without marks is not offered
    EXPECT_EQ(videos[0].name, QStringLiteral("partido 2.mp4"));
    EXPECT_EQ(videos[1].name, QStringLiteral("Partido 10.mp4"));
    // The marks outlast the recorded duration of video 502.
    EXPECT_EQ(session->timelineTotalMs(uuid(502)), 25000);
    EXPECT_EQ(session->timelineTotalMs(uuid(501)), 600000);
    EXPECT_EQ(session->timelineTotalMs(uuid(777)), 1);
    EXPECT_EQ(session->timelineTotalMs(), 600000);
    session->setSelectedMediaId(uuid(502));
    EXPECT_EQ(session->timelineTotalMs(), 25000);

    auto orphaned = twoVideos();
    orphaned.mediaItems.clear();
    open(orphaned);
    ASSERT_EQ(session->videoOptions().size(), 2);
    EXPECT_EQ(session->videoOptions()[0].id, uuid(501)); // by UUID text
    EXPECT_EQ(session->videoOptions()[0].name, QStringLiteral("Vídeo"));
    EXPECT_EQ(session->videoOptions()[0].durationMs, 35000);
    EXPECT_EQ(session->videoOptions()[1].durationMs, 25000);

    open(ProductionAddClipsRequest{});
    EXPECT_EQ(session->timelineTotalMs(), 1);
    EXPECT_TRUE(session->lanes().isEmpty());
    session->confirmAllVisible();
    session->selectMarks({uuid(1)});
    session->confirmSelection();
    EXPECT_TRUE(confirmed.isEmpty());
}

TEST_F(AddClipsSessionTest, SelectionRulesAndMarksAlreadyInTheList)
{
    open();
    session->toggleMarkSelection(uuid(104));
    session->selectMarks({uuid(104)});
    EXPECT_TRUE(session->selectedMarkIds().isEmpty());
    EXPECT_EQ(numbers(session->visibleAddableMarkIds()), (QList<int>{105, 102, 103, 101}));

    session->selectMarks({uuid(101), uuid(103), uuid(104)});
    EXPECT_EQ(session->selectedMarkIds(), (QSet<QUuid>{uuid(101), uuid(103)}));
    session->toggleMarkSelection(uuid(101));
    EXPECT_EQ(session->selectedMarkIds(), (QSet<QUuid>{uuid(103)}));

    // Switching the video scope keeps the selection; a filter prunes what it hides.
    session->selectMarks({uuid(101)});
    session->setSelectedMediaId(uuid(502));
    session->recomputeMarkIndex(false);
    EXPECT_EQ(session->selectedMarkIds().size(), 2);
    session->setSelectedMediaId(std::nullopt);
    session->recomputeMarkIndex(false);
    session->toggleCategoryFilter(QStringLiteral("tiro libre"));
    EXPECT_TRUE(session->selectedMarkIds().isEmpty());

    QSignalSpy spy(session.get(), &ProductionAddClipsSession::changed);
    session->deselectMarks({});
    session->deselectMarks({uuid(101)});
    session->clearSelection();
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(AddClipsSessionTest, ConfirmSelectionHandsOnHiddenMarksToo)
{
    struct Case {
        const char* name;
        QList<int> selected;
        std::function<void(ProductionAddClipsSession&)> narrow;
        QList<int> expected;
    };
    const QList<Case> cases{
        {"display order when all visible", {101, 102, 105}, [](auto&) {}, {105, 102, 101}},
        // Visible first, then the hidden ones by video (partido 2 before Partido 10), then time.
        // A search typed but not yet applied hides marks without pruning the selection.
        {"visible first, hidden by video and time",
         {101, 103, 102, 105},
         [](auto& s) { s.setSearchText(QStringLiteral("tiro")); },
         {102, 105, 101, 103}},
        {"a scope hides without pruning",
         {101, 103, 102},
         [](auto& s) {
             s.setSelectedMediaId(uuid(502));
             s.recomputeMarkIndex(false);
         },
         {103, 102, 101}},
        {"none visible: time order",
         {101, 103, 102},
         [](auto& s) {
             s.setSearchText(QStringLiteral("nadie"));
             s.scheduleSearchApply();
         },
         {102, 103, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        confirmed.clear();
        QList<QUuid> ids;
        for (int n : c.selected)
            ids.append(uuid(n));
        session->selectMarks(ids);
        c.narrow(*session);
        session->confirmSelection();
        ASSERT_EQ(confirmed.size(), 1);
        EXPECT_EQ(numbers(confirmed[0]), c.expected);
    }
}

TEST_F(AddClipsSessionTest, SearchIsDebouncedAndConfirmAppliesPendingText)
{
    open();
    session->setSearchText(QStringLiteral("tiro"));
    session->scheduleSearchApply();
    session->setSearchText(QStringLiteral("rebote"));
    session->scheduleSearchApply();
    EXPECT_EQ(timer->lastDelay, 140);
    EXPECT_EQ(visible().size(), 5); // nothing applied before the wait ends
    timer->fire();
    EXPECT_EQ(session->appliedSearchText(), QStringLiteral("rebote"));
    EXPECT_EQ(visible(), (QList<int>{103, 101}));

    // Typing and adding at once: the typed word filters, the pending apply is cancelled.
    session->setSearchText(QStringLiteral("perdida zona"));
    session->scheduleSearchApply();
    session->confirmAllVisible();
    EXPECT_FALSE(timer->isPending());
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(numbers(confirmed[0]), (QList<int>{103}));

    session->setSearchText(QStringLiteral("Tiro"));
    session->scheduleSearchApply();
    session->selectMarks({uuid(101)});
    session->confirmSelection();
    EXPECT_FALSE(timer->isPending());
    // Only 102 is addable under "Tiro" and the selected 101 is hidden: it still goes.
    ASSERT_EQ(confirmed.size(), 2);
    EXPECT_EQ(numbers(confirmed[1]), (QList<int>{101}));

    // Every visible mark already in the list: nothing to hand on.
    session->setSearchText(QStringLiteral("partido 10.mp4 tiro"));
    session->confirmAllVisible();
    EXPECT_EQ(visible(), (QList<int>{104}));
    EXPECT_EQ(confirmed.size(), 2);
}

TEST(AddClipsSessionTimer, RealTimerAppliesTheLastText)
{
    ProductionAddClipsSession session(twoVideos(), nullptr, nullptr);
    QSignalSpy spy(&session, &ProductionAddClipsSession::changed);
    session.setSearchText(QStringLiteral("zona"));
    session.scheduleSearchApply();
    EXPECT_TRUE(session.isSearchApplyPending());
    ASSERT_TRUE(spy.wait(2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session.isSearchApplyPending(); }, 2000));
    EXPECT_EQ(session.appliedSearchText(), QStringLiteral("zona"));
    EXPECT_EQ(session.markIndex().marksUnderFilter.size(), 2);
}

} // namespace
