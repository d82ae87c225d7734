#include "buttonpanel/AlignmentGuideItem.h"
#include "buttonpanel/BulkButtonTextInterpretation.h"
#include "buttonpanel/BulkPickerTextInterpretation.h"
#include "buttonpanel/LeadSecondsText.h"
#include "support/QtPrinting.h"

#include <QHash>

#include <gtest/gtest.h>

using Line = BulkButtonTextInterpretation::Line;
using PlayerLine = BulkPickerTextInterpretation::PlayerLine;

namespace {

ButtonDefinition buttonAt(const QString& title, ButtonType type, double x, double y,
                          const QString& background = "#123456")
{
    ButtonDefinition button;
    button.id = QUuid::createUuid();
    button.title = title;
    button.type = type;
    button.frame = {x, y, 160, 36};
    button.backgroundColor = background;
    return button;
}

const QString kMinus = QString(QChar(0x2212));

} // namespace

TEST(LeadSecondsText, FormatsOneValue)
{
    const std::pair<double, const char*> rows[] = {
        {2, "2"},           {1.5, "1.5"}, {0.25, "0.25"}, {2.0004, "2"},
        {1.9996, "1.9996"}, {0, "0"},     {3.0004, "3"},  {2.9995, "2.9995"},
    };
    for (const auto& [value, text] : rows)
        EXPECT_EQ(formatLeadSeconds(value), QString(text)) << value;
}

TEST(LeadSecondsText, BadgeJoinsTheLeadsAboveZero)
{
    EXPECT_EQ(leadSecondsBadgeText(2, 0), kMinus + "2s");
    EXPECT_EQ(leadSecondsBadgeText(0, 1.5), "+1.5s");
    EXPECT_EQ(leadSecondsBadgeText(2, 1.5), kMinus + "2s +1.5s");
    EXPECT_EQ(leadSecondsBadgeText(-1, -2), "");
    EXPECT_EQ(leadSecondsBadgeText(0, 0), "");
}

TEST(AlignmentGuideItem, IdentityEqualityAndHash)
{
    using G = AlignmentGuideItem;
    EXPECT_EQ(G::vertical(12.3456).id(), "v-1235");
    EXPECT_EQ(G::horizontal(80).id(), "h-8000");
    EXPECT_EQ(G::vertical(-0.005).id(), "v--1"); // halves away from zero
    EXPECT_EQ(G::vertical(40), G::vertical(40));
    EXPECT_EQ(G::vertical(40).id(), G::vertical(40).id());
    EXPECT_NE(G::vertical(40), G::horizontal(40));
    EXPECT_NE(G::vertical(40).id(), G::horizontal(40).id());
    EXPECT_EQ(qHash(G::vertical(0.0)), qHash(G::vertical(-0.0)));
    // Closer than half a hundredth: one identity, two guides.
    EXPECT_EQ(G::vertical(10.001).id(), G::vertical(10.002).id());
    EXPECT_NE(G::vertical(10.001), G::vertical(10.002));
}

TEST(BulkButtonText, ReadsOneLinePerButton)
{
    const struct {
        const char* text;
        QList<Line> lines;
    } rows[] = {
        {"Ataque\ndefensa", {{"Ataque", true}, {"defensa", false}}},
        {"  \n\n\r\n   \n", {}},
        {"  Ataque  ", {{"Ataque", true}}},
        {"3 puntos\n#Tiro\n😀 Gol", {{"3 puntos", false}, {"#Tiro", false}, {"😀 Gol", false}}},
        {"Ángulo\nébano", {{"Ángulo", true}, {"ébano", false}}},
        {"A\u0301ngulo", {{"A\u0301ngulo", true}}},
        {"Ataque\r\nAtaque", {{"Ataque", true}, {"Ataque", true}}},
        {"Uno\u2028dos\u0085Tres", {{"Uno", true}, {"dos", false}, {"Tres", true}}},
        {"\u00a0\tPase", {{"Pase", true}}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BulkButtonTextInterpretation::lines(QString::fromUtf8(row.text)), row.lines)
            << row.text;
}

TEST(BulkButtonText, ColourOfANewButton)
{
    const QList<ButtonDefinition> buttons{
        buttonAt("Contraataque", ButtonType::descriptor, 0, 0, "#111111"),
        buttonAt("  ataque ", ButtonType::category, 0, 50, "#222222"),
        buttonAt("Ataque", ButtonType::category, 0, 100, "#333333"),
    };
    using BulkButtonTextInterpretation::colorHex;
    EXPECT_EQ(colorHex("ATAQUE", true, buttons), "#222222");
    EXPECT_EQ(colorHex("Contraataque", true, buttons), "#E74C3C");
    EXPECT_EQ(colorHex("Ataque", false, buttons), "#8E8E93");
    EXPECT_EQ(colorHex("Ataque", true, {}), "#E74C3C");
}

TEST(BulkButtonText, WritesTheButtonsInReadingOrder)
{
    const QList<ButtonDefinition> buttons{
        buttonAt("Mágico", ButtonType::master, 0, 0),
        buttonAt("b", ButtonType::descriptor, 200, 101),
        buttonAt("a", ButtonType::descriptor, 100, 103),
        buttonAt("ATAQUE rápido", ButtonType::category, 300, 50),
        buttonAt("Sistema", ButtonType::systemPicker, 0, 300),
        buttonAt("Tiro LIBRE", ButtonType::descriptor, 500, 106),
        buttonAt("3pt TRIPLE", ButtonType::category, 0, 400),
    };
    // a and b are within 2 points: left to right; "tiro libre" is 3 points below b.
    EXPECT_EQ(BulkButtonTextInterpretation::text(buttons),
              "Ataque Rápido\na\nb\ntiro libre\n3pt Triple");
    EXPECT_EQ(BulkButtonTextInterpretation::text({buttons[0], buttons[4]}), "");
    const auto lines =
        BulkButtonTextInterpretation::lines(BulkButtonTextInterpretation::text(buttons));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].isCategory);
    EXPECT_FALSE(lines[1].isCategory);
    EXPECT_FALSE(
        lines[4].isCategory); // a category that begins with a digit reads back as descriptor
}

TEST(BulkPickerText, SystemNames)
{
    EXPECT_EQ(BulkPickerTextInterpretation::systemNames("  Cuernos \n\n\t\nZona 2-3\nCuernos"),
              QStringList({"Cuernos", "Zona 2-3", "Cuernos"}));
    Play a;
    a.name = "  Cuernos ";
    Play b;
    b.name = "cuernos";
    Play c;
    c.name = "   ";
    DynamicPaletteEntry entry;
    entry.displayName = "Cuernos";
    DynamicPaletteEntry other;
    other.displayName = "Box";
    const QString text = BulkPickerTextInterpretation::systemNamesText({a, b, c}, {entry, other});
    EXPECT_EQ(text.split('\n').size(), 3);
    EXPECT_TRUE(text.startsWith("Box\n"));
    EXPECT_TRUE(text.contains("Cuernos") && text.contains("cuernos"));
}

TEST(BulkPickerText, PlayerLines)
{
    using BulkPickerTextInterpretation::parsePlayerLine;
    const struct {
        const char* line;
        std::optional<PlayerLine> player;
    } rows[] = {
        {"Ana, 7, pg", PlayerLine{"Ana", "7", "PG"}},
        {"Ana; 07 ;C; extra", PlayerLine{"Ana", "07", "C"}},
        {"Ana, 7, XX", std::nullopt}, // no second try in the blank form
        {"16 Ruiz, Ana G", PlayerLine{"Ruiz, Ana", "16", "G"}},
        {"Ana\t7\tsf", std::nullopt},
        {"Ana Ruiz\t7\tsg", PlayerLine{"Ana Ruiz", "7", "SG"}},
        {"16 Ana Ruiz g", PlayerLine{"Ana Ruiz", "16", "G"}},
        {"Ana Ruiz 16 g", PlayerLine{"Ana Ruiz", "16", "G"}},
        {"#16 Ana Ruiz g", PlayerLine{"Ana Ruiz", "16", "G"}},
        {"# 16 Ana pf", PlayerLine{"Ana", "16", "PF"}},
        {"# Ana pf", std::nullopt},
        {"Ana pf", std::nullopt},
        {"Ana Ruiz Luz pf", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"٣ Ana F", PlayerLine{"Ana", "٣", "F"}}, // numeric in Unicode
    };
    for (const auto& row : rows)
        EXPECT_EQ(parsePlayerLine(QString::fromUtf8(row.line)), row.player) << row.line;
}

TEST(BulkPickerText, PlayersTextReadsBack)
{
    const QList<TeamRosterPlayer> players{
        {QUuid::createUuid(), "Rival", "Ana Ruiz", "7", "PG", "#5856D6"},
        {QUuid::createUuid(), "Rival", "Luz", "", "C", "#5856D6"},
        {QUuid::createUuid(), "Rival", "Eva", "12", "", "#5856D6"},
    };
    const QString text = BulkPickerTextInterpretation::playersText(players);
    EXPECT_EQ(text, "#7 Ana Ruiz PG\n# Luz C\n#12 Eva ");
    // Players without a number or a position are written but do not read back.
    EXPECT_EQ(BulkPickerTextInterpretation::playerLines(text),
              QList<PlayerLine>({{"Ana Ruiz", "7", "PG"}}));
    EXPECT_EQ(BulkPickerTextInterpretation::makePlayerLine(" Ana ", " 7 ", " pf "),
              PlayerLine({"Ana", "7", "PF"}));
    EXPECT_EQ(basketballPlayerPositionFromRawValue("pg"), std::nullopt);
    EXPECT_EQ(basketballPlayerPositionFromRawValue("PF"), BasketballPlayerPosition::pf);
}
