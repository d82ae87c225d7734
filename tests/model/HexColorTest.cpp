#include "model/HexColor.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {
struct ReadCase {
    const char* text;
    std::optional<QColor> readable; // colorFromHexIfReadable
    QColor color;                   // colorFromHex
};
} // namespace

TEST(HexColor, ReadsTheStoredForms)
{
    const QColor black(0, 0, 0);
    const QColor clear(0, 0, 0, 0);
    const ReadCase cases[] = {
        {"", std::nullopt, black},
        {"#FFF", QColor(255, 255, 255), QColor(255, 255, 255)},
        {"fff", QColor(255, 255, 255), QColor(255, 255, 255)},
        {"#F0A", QColor(0xFF, 0x00, 0xAA), QColor(0xFF, 0x00, 0xAA)},
        {"bad", QColor(0xBB, 0xAA, 0xDD), QColor(0xBB, 0xAA, 0xDD)},
        {"  #00FF00  ", QColor(0, 255, 0), QColor(0, 255, 0)},
        {"#00 FF00", QColor(0, 0, 0), black},
        {"#80FF0000", QColor(255, 0, 0, 128), QColor(255, 0, 0, 128)},
        {"#12345", QColor(0x01, 0x23, 0x45), QColor(0x01, 0x23, 0x45)},
        {"#FF", QColor(0, 0, 255), QColor(0, 0, 255)},
        {"FF00FFZZ", QColor(255, 0, 255, 0), QColor(255, 0, 255, 0)},
        {"ZZZZZZZZ", std::nullopt, clear},
        {"#zzzzzz", std::nullopt, black},
        {"#0x12FF34", QColor(0x12, 0xFF, 0x34, 0), QColor(0x12, 0xFF, 0x34, 0)},
        {"0X1234", QColor(0, 0x12, 0x34), QColor(0, 0x12, 0x34)},
        {"0xZZ", QColor(0, 0, 0), black},
        {"#ff8000", QColor(255, 128, 0), QColor(255, 128, 0)},
        {"12zz", QColor(0, 0, 0x12), QColor(0, 0, 0x12)},
        {"#FFFFFFFFFFFFFFFFFFFF", QColor(255, 255, 255), QColor(255, 255, 255)},
        {"(#ABCDEF)", QColor(0xAB, 0xCD, 0xEF), QColor(0xAB, 0xCD, 0xEF)},
        // Lengths count what a reader sees: "é" written with a combining accent is one
        // character, so both texts are doubled; reading stops at the accent.
        {"e\xCC\x81"
         "ab",
         QColor(0, 0, 0x0E), QColor(0, 0, 0x0E)},
        {"abe\xCC\x81", QColor(0x0A, 0xAB, 0xBE), QColor(0x0A, 0xAB, 0xBE)},
    };
    for (const ReadCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(colorFromHexIfReadable(text), c.readable) << c.text;
        EXPECT_EQ(colorFromHex(text), c.color) << c.text;
    }
}

TEST(HexColor, WritesAlphaFirstInUpperCase)
{
    const std::pair<QColor, const char*> cases[] = {
        {QColor(255, 0, 0), "#FFFF0000"},
        {QColor::fromRgbF(1, 1, 1, 0.5), "#80FFFFFF"},
        {QColor(0x12, 0xab, 0x0c, 0x3d), "#3D12AB0C"},
        {QColor::fromHsv(120, 255, 255), "#FF00FF00"},
        {QColor(), "#00000000"},
    };
    for (const auto& [color, text] : cases)
        EXPECT_EQ(hexString(color), QString::fromLatin1(text)) << text;
}

TEST(HexColor, EightDigitTextsSurviveAReadAndAWrite)
{
    for (const char* text : {"#80ff0000", "#00000000", "#FFFFFFFF", "#7f123456", "#01ABCDEF"}) {
        const auto color = colorFromHexIfReadable(text);
        ASSERT_TRUE(color) << text;
        EXPECT_EQ(hexString(*color), QString::fromLatin1(text).toUpper());
    }
}
