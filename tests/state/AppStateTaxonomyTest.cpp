#include "AppStateFixture.h"

#include "model/JsonCoding.h"

namespace {
QString uuidTextForTest(const QUuid& id)
{
    return uuidText(id);
}
} // namespace

// Placeholders cover every id the marks use, once each; known entries are never touched.
TEST_F(AppStateTest, TaxonomyPlaceholdersCoverUnknownIdsOnce)
{
    AppState& s = makeState();
    const Media media = makeMedia(QStringLiteral("Partido.mp4"));
    const Category known{QUuid::createUuid(), "Ataque", "#FF0000"};
    const QUuid unknownCategory = QUuid::createUuid();
    const QUuid unknownDescriptor = QUuid::createUuid();
    s.setCategories({known});
    s.setDescriptors({}); // the store starts with a default taxonomy
    const MarkList marks = {
        makeMark(media.id, known.id, 0, 1000, {unknownDescriptor, unknownDescriptor}),
        makeMark(media.id, unknownCategory, 2000, 3000, {unknownDescriptor}),
    };
    s.ensureTaxonomyCoversMarks(marks);

    ASSERT_EQ(s.categories().size(), 2);
    EXPECT_EQ(s.categories()[0].name, QStringLiteral("Ataque"));
    EXPECT_EQ(s.categories()[1].id, unknownCategory);
    EXPECT_EQ(s.categories()[1].name,
              QStringLiteral("Categoría ") + uuidTextForTest(unknownCategory).left(6));
    EXPECT_EQ(s.categories()[1].colorHex, QStringLiteral("#999999"));
    ASSERT_EQ(s.descriptors().size(), 1);
    EXPECT_EQ(s.descriptors()[0].id, unknownDescriptor);

    // Covered already: nothing changes.
    s.ensureTaxonomyCoversMarks(marks);
    EXPECT_EQ(s.categories().size(), 2);
    EXPECT_EQ(s.descriptors().size(), 1);
}

// Merging an embedded analysis adds only what the store lacks and never rewrites a store mark.
TEST_F(AppStateTest, MergingAnEmbeddedAnalysisKeepsTheStoresMarks)
{
    AppState& s = makeState();
    const Media media = makeMedia(QStringLiteral("Partido.mp4"));
    const Category category{QUuid::createUuid(), "Ataque", "#FF0000"};
    const Mark mark = makeMark(media.id, category.id, 0, 1000);
    s.setCategories({category});
    s.setDescriptors({}); // the store starts with a default taxonomy
    s.setMarks({mark});

    Mark moved = mark;
    moved.tInMs = 5000;
    moved.tOutMs = 6000;
    const Mark extra = makeMark(media.id, category.id, 8000, 9000);
    const Descriptor first{QUuid::createUuid(), "Bloqueo", "#00FF00"};
    const Descriptor second{QUuid::createUuid(), "Tiro", "#0000FF"};
    s.mergeEmbeddedAnalysis({moved, extra}, {category}, {first, second});

    ASSERT_EQ(s.marks().size(), 2);
    EXPECT_EQ(s.marks()[0].tInMs, 0);
    EXPECT_EQ(s.marks()[1].id, extra.id);
    EXPECT_EQ(s.categories().size(), 1);
    EXPECT_EQ(s.descriptors().size(), 2);

    // Everything present already: no change.
    s.mergeEmbeddedAnalysis({moved, extra}, {category}, {first, second});
    EXPECT_EQ(s.marks().size(), 2);
    EXPECT_EQ(s.descriptors().size(), 2);
}
