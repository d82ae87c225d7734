#include "MarkingPanelsFixture.h"

// Retagging and unlinking marks in the real store, down to the analysis file.

namespace {

class MarkingMarkCuration : public MarkingPanelsFixture {
protected:
    std::optional<Mark> savedMark(const QUuid& id)
    {
        store->finishMarkingSave();
        const std::optional<AnalysisSnapshot> saved =
            persistence->findAnalysisForVideo(store->currentMedia()->id);
        if (!saved)
            return std::nullopt;
        for (const Mark& mark : saved->marks) {
            if (mark.id == id)
                return mark;
        }
        return std::nullopt;
    }
};

} // namespace

TEST_F(MarkingMarkCuration, CurateMarkRetagsAndDetachesFromTheSegmentationPass)
{
    const QUuid id = tag(10, 12, "Ataque", {"Tiro", "Falta"});
    Mark withPass = *store->markWithId(id);
    withPass.iaSegmentationPassId = QUuid::createUuid();
    store->replaceMarkAtIndex(0, withPass);
    const QUuid defensa = store->findOrCreateTaxonomyEntry(
        "Defensa", std::nullopt, AppState::TaxonomyListTarget::categories);
    const QUuid rebote = store->findOrCreateDescriptor("Rebote")->id;

    const qint64 revision = store->marksRevision();
    store->curateMark(QUuid::createUuid(), defensa, {}); // no such mark: nothing
    EXPECT_EQ(store->marksRevision(), revision);

    store->curateMark(id, defensa, {rebote});
    const Mark mark = *store->markWithId(id);
    EXPECT_EQ(mark.categoryId, defensa);
    EXPECT_EQ(mark.descriptorIds, QList<QUuid>({rebote}));
    EXPECT_FALSE(mark.iaSegmentationPassId);
    EXPECT_GT(store->marksRevision(), revision);
    EXPECT_EQ(mark.tInMs, 10000); // times untouched
    EXPECT_TRUE(store->hasMarkMutationSideEffectsTask());

    const std::optional<Mark> saved = savedMark(id);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->categoryId, defensa);
    EXPECT_EQ(saved->descriptorIds, QList<QUuid>({rebote}));
}

TEST_F(MarkingMarkCuration, UnlinkRemovesThePlayLinkFromTheFile)
{
    const QUuid id = tag(10, 12, "Ataque");
    store->linkPlayToMark(id, QUuid::createUuid(), QUuid::createUuid());
    ASSERT_TRUE(store->markWithId(id)->linkedPlayId);

    store->unlinkPlayFromMark(QUuid::createUuid()); // no such mark
    EXPECT_TRUE(store->markWithId(id)->linkedPlayId);
    store->unlinkPlayFromMark(id);
    EXPECT_FALSE(store->markWithId(id)->linkedPlayId);
    EXPECT_FALSE(store->markWithId(id)->linkedPlaybookId);
    const std::optional<Mark> saved = savedMark(id);
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->linkedPlayId);
    EXPECT_FALSE(saved->linkedPlaybookId);

    // A mark that links nothing is left alone.
    const qint64 revision = store->marksRevision();
    store->unlinkPlayFromMark(id);
    EXPECT_EQ(store->marksRevision(), revision);
}
