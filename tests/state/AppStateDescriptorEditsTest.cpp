#include "AppStateFixture.h"

#include <QRegularExpression>

namespace {

Descriptor player(const QString& name, const QString& color = QStringLiteral("#123456"))
{
    return Descriptor{QUuid::createUuid(), name, color};
}

} // namespace

TEST_F(AppStateTest, FindOrCreateDescriptorMatchesTrimmedNamesInAnyCase)
{
    AppState& state = makeState();
    const Descriptor pau = player("Pau Gasol");
    state.setDescriptors({pau});

    const auto found = state.findOrCreateDescriptor("  pau gasol \n", "#00FF00");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, pau.id);
    EXPECT_EQ(found->name, "Pau Gasol");
    EXPECT_EQ(found->colorHex, "#123456"); // a colour of its own is kept
    EXPECT_EQ(state.descriptors().size(), 1);

    EXPECT_FALSE(state.findOrCreateDescriptor("   "));
    EXPECT_EQ(state.descriptors().size(), 1);

    const auto created = state.findOrCreateDescriptor("  Marc ", " #ABCDEF ");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->name, "Marc");
    EXPECT_EQ(created->colorHex, "#ABCDEF");
    const auto random = state.findOrCreateDescriptor("Rudy");
    ASSERT_TRUE(random);
    EXPECT_TRUE(QRegularExpression("^#[0-9A-F]{6}$").match(random->colorHex).hasMatch());
    EXPECT_EQ(state.descriptors().size(), 3);
}

TEST_F(AppStateTest, FindOrCreateDescriptorColoursOnlyTheNeutralGrey)
{
    AppState& state = makeState();
    for (const char* grey : {"999999", "#999999", " #999999 ", "#999999"}) {
        state.setDescriptors({player("Sergio", grey), player("Juan", "#FF0000")});
        EXPECT_EQ(state.findOrCreateDescriptor("sergio", "#00AA00")->colorHex, "#00AA00");
        EXPECT_EQ(state.findOrCreateDescriptor("juan", "#00AA00")->colorHex, "#FF0000");
    }
}

TEST_F(AppStateTest, RenameDescriptorRefusesTakenAndEmptyNames)
{
    AppState& state = makeState();
    const Descriptor pau = player("Pau");
    const Descriptor marc = player("Marc");
    state.setDescriptors({pau, marc});
    struct Case {
        QUuid id;
        QString name;
        std::optional<QString> result;
    };
    const QList<Case> cases = {
        {pau.id, "  MARC ", std::nullopt}, // another player's name in other letter case
        {pau.id, "   ", std::nullopt},
        {QUuid::createUuid(), "Nadie", std::nullopt},
        {pau.id, " PAU ", QStringLiteral("PAU")}, // its own name in other case
        {pau.id, "Pau Gasol", QStringLiteral("Pau Gasol")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name.toStdString());
        const auto renamed = state.renameDescriptor(row.id, row.name);
        EXPECT_EQ(renamed ? std::optional<QString>(renamed->name) : std::nullopt, row.result);
        if (renamed) {
            EXPECT_EQ(renamed->id, pau.id);
            EXPECT_EQ(renamed->colorHex, pau.colorHex);
            EXPECT_EQ(state.descriptors()[0].name, *row.result);
        }
    }
    EXPECT_EQ(state.descriptors()[1].id, marc.id);
    EXPECT_EQ(state.descriptors()[1].name, marc.name);
}

TEST_F(AppStateTest, DeletingADescriptorTakesItOffEveryMark)
{
    AppState& state = makeState();
    const Media media = makeMedia("Partido.mp4");
    const QUuid category = QUuid::createUuid();
    const Descriptor pau = player("Pau");
    const Descriptor marc = player("Marc");
    state.setDescriptors({pau, marc});
    const Mark twice = makeMark(media.id, category, 0, 2000, {pau.id, marc.id, pau.id});
    const Mark once = makeMark(media.id, category, 3000, 5000, {pau.id});
    const Mark none = makeMark(media.id, category, 6000, 8000, {marc.id});
    state.setMarks({twice, once, none});
    EXPECT_EQ(state.markCountForDescriptor(pau.id), 2); // a mark counts once
    EXPECT_EQ(state.markCountForDescriptor(marc.id), 2);

    EXPECT_TRUE(state.deleteDescriptorFromAnalysis(pau.id));
    ASSERT_EQ(state.descriptors().size(), 1);
    EXPECT_EQ(state.descriptors()[0].id, marc.id);
    EXPECT_EQ(state.marks()[0].descriptorIds, QList<QUuid>{marc.id});
    EXPECT_TRUE(state.marks()[1].descriptorIds.isEmpty());
    EXPECT_EQ(state.markWithId(once.id)->descriptorIds, QList<QUuid>{});
    EXPECT_EQ(state.pendingMarkMutationSideEffects().rawValue, 0x1b);

    EXPECT_FALSE(state.deleteDescriptorFromAnalysis(pau.id));
}

TEST_F(AppStateTest, DeletingAnUnusedDescriptorSchedulesNothing)
{
    AppState& state = makeState();
    const Descriptor unused = player("Nadie");
    state.setDescriptors({unused});
    state.setMarks({});
    EXPECT_TRUE(state.deleteDescriptorFromAnalysis(unused.id));
    EXPECT_TRUE(state.descriptors().isEmpty());
    EXPECT_TRUE(state.pendingMarkMutationSideEffects().isEmpty());
    EXPECT_FALSE(state.hasMarkMutationSideEffectsTask());
}

TEST_F(AppStateTest, RandomColoursStayInsideTheirChannelRange)
{
    for (int i = 0; i < 2000; ++i) {
        const QString color = AppState::randomTaxonomyColorHex();
        ASSERT_TRUE(QRegularExpression("^#[0-9A-F]{6}$").match(color).hasMatch())
            << color.toStdString();
        for (int channel = 0; channel < 3; ++channel) {
            const int value = color.mid(1 + 2 * channel, 2).toInt(nullptr, 16);
            ASSERT_GE(value, 0x28);
            ASSERT_LE(value, 0xE6);
        }
    }
}
