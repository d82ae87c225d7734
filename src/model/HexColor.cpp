#include "model/HexColor.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

bool isAlphanumeric(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// Trims whole code points from both ends, so a letter outside the basic plane stays whole.
QString trimmedToAlphanumerics(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = points.size();
    while (first < last && !isAlphanumeric(points[first]))
        ++first;
    while (last > first && !isAlphanumeric(points[last - 1]))
        --last;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()) + first,
                             last - first);
}

// The text cut into user-perceived characters.
QStringList graphemes(const QString& text)
{
    QStringList parts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        parts.append(text.mid(start, end - start));
        start = end;
    }
    return parts;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Like a scanner reading an unsigned 64-bit hexadecimal number from the start.
std::optional<std::uint64_t> scanHex(const QString& text)
{
    qsizetype i = 0;
    if (text.size() >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') &&
        hexDigit(text[2]) >= 0)
        i = 2;
    std::uint64_t value = 0;
    bool overflow = false;
    const qsizetype firstDigit = i;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        if (value > (UINT64_MAX >> 4))
            overflow = true;
        value = (value << 4) | std::uint64_t(digit);
    }
    if (i == firstDigit)
        return std::nullopt;
    return overflow ? UINT64_MAX : value;
}

struct Reading {
    std::optional<std::uint64_t> value;
    bool eightCharacters = false;
};

Reading read(const QString& hex)
{
    QString text = trimmedToAlphanumerics(hex);
    QStringList parts = graphemes(text);
    if (parts.size() == 3) {
        text.clear();
        for (const QString& part : parts)
            text += part + part;
        parts = graphemes(text);
    }
    return {scanHex(text), parts.size() == 8};
}

QColor colorOf(std::uint64_t v, bool eightCharacters)
{
    const int alpha = eightCharacters ? int((v >> 24) & 0xFF) : 255;
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), alpha);
}

int byteOf(float component)
{
    const double scaled = std::round(double(component) * 255.0); // halves away from zero
    return int(std::clamp(scaled, 0.0, 255.0));
}

} // namespace

std::optional<QColor> colorFromHexIfReadable(const QString& hex)
{
    const Reading reading = read(hex);
    if (!reading.value)
        return std::nullopt;
    return colorOf(*reading.value, reading.eightCharacters);
}

QColor colorFromHex(const QString& hex)
{
    const Reading reading = read(hex);
    return colorOf(reading.value.value_or(0), reading.eightCharacters);
}

QString hexString(const QColor& color)
{
    QColor rgb = color.spec() == QColor::Rgb || !color.isValid() ? color : color.toRgb();
    if (!rgb.isValid())
        rgb = QColor(0, 0, 0, 0);
    return QStringLiteral("#%1%2%3%4")
        .arg(byteOf(rgb.alphaF()), 2, 16, QChar(u'0'))
        .arg(byteOf(rgb.redF()), 2, 16, QChar(u'0'))
        .arg(byteOf(rgb.greenF()), 2, 16, QChar(u'0'))
        .arg(byteOf(rgb.blueF()), 2, 16, QChar(u'0'))
        .toUpper();
}
