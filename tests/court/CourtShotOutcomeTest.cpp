#include "court/CourtShotOutcome.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char16_t* name;
    bool missed;
    bool made;
};

class ShotNameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(ShotNameRules, ReadMadeAndMissedFromOneName)
{
    const NameCase& row = GetParam();
    const QString name = QString::fromUtf16(row.name);
    EXPECT_EQ(isMissedShotName(name), row.missed) << name.toStdString();
    EXPECT_EQ(isMadeShotName(name), row.made) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShotNameRules,
    ::testing::Values(
        // Whole words, any letter case, no folding of diacritics.
        NameCase{u"Tiro fallado", true, false}, NameCase{u"FALLADO", true, false},
        NameCase{u"Fall\u00F3", true, false}, NameCase{u"FALL\u00D3", true, false},
        NameCase{u"missed shot", true, false}, NameCase{u"fallo", false, false},
        NameCase{u"fallados", false, false}, NameCase{u"Made", false, true},
        NameCase{u"made3", false, true}, NameCase{u"3made", false, true},
        NameCase{u"remade", false, false}, NameCase{u"metido", false, true},
        NameCase{u"metidos", false, false}, NameCase{u"\u00E9made", false, false},
        // Signs.
        NameCase{u"+2", false, true}, NameCase{u"2+", false, true},
        NameCase{u"T2 + 1", false, true}, NameCase{u"T2 \uFF0B 1", false, true},
        NameCase{u"\uFF0B2", false, false}, NameCase{u"-1", true, false},
        NameCase{u"1-", true, false}, NameCase{u"\u22122", true, false},
        NameCase{u"T2 \u2212 1", true, false}, NameCase{u"Tiro - 2", true, false},
        NameCase{u"T2 -3", true, false}, NameCase{u"T2 - \t3", true, false},
        NameCase{u"Zona 2-3", true, false}, NameCase{u"pick-and-roll", false, false},
        NameCase{u"+1 -", true, true}, NameCase{u"+ 2", false, true},
        NameCase{u"a+ 2", false, false},
        // A sign carrying a combining mark is another character.
        NameCase{u"-\u0301x", false, false}, NameCase{u"x+\u0301", false, false},
        NameCase{u"", false, false}));

TEST(CourtShotOutcome, MissedWinsAndBlankNamesAreSkipped)
{
    using O = CourtShotOutcome;
    const struct {
        QStringList names;
        O expected;
    } rows[] = {
        {{}, O::unknown},
        {{"", "   ", "\n"}, O::unknown},
        {{"Asistencia", "Contraataque"}, O::unknown},
        {{"metido", "fallado"}, O::missed},
        {{"fallado", "metido"}, O::missed},
        {{"metido", "Asistencia"}, O::made},
        {{"+1 -"}, O::missed},
        {{" fallado "}, O::missed},
        {{" - "}, O::missed},
    };
    for (const auto& row : rows)
        EXPECT_EQ(courtShotOutcome(row.names), row.expected) << row.names.join('|').toStdString();
}

TEST(CourtShotOutcome, OfAMarkReadsOnlyItsDescriptors)
{
    const Descriptor metido{QUuid::createUuid(), "metido", "#00FF00"};
    const Descriptor triple{QUuid::createUuid(), "Triple", "#0000FF"};
    Mark mark;
    mark.descriptorIds = {triple.id, QUuid::createUuid(), metido.id};
    EXPECT_EQ(descriptorNamesOfMark(mark, {metido, triple}), QStringList({"Triple", "metido"}));
    EXPECT_EQ(courtShotOutcome(mark, {metido, triple}), CourtShotOutcome::made);

    Mark unknownIds;
    unknownIds.descriptorIds = {QUuid::createUuid()};
    EXPECT_EQ(courtShotOutcome(unknownIds, {metido}), CourtShotOutcome::unknown);
    EXPECT_EQ(courtShotOutcome(Mark{}, {metido}), CourtShotOutcome::unknown);
}

TEST(CourtShotOutcome, MissedXIsTwoOpenStrokesInsetBy1Point8)
{
    const QPainterPath path = missedXMarkPath(QRectF(0, 0, 15, 15));
    ASSERT_EQ(path.elementCount(), 4);
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(1.8, 1.8));
    EXPECT_TRUE(path.elementAt(1).isLineTo());
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(13.2, 13.2));
    EXPECT_TRUE(path.elementAt(2).isMoveTo());
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(13.2, 1.8));
    EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(1.8, 13.2));
}

} // namespace
