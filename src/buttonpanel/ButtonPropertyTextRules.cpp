#include "buttonpanel/ButtonPropertyTextRules.h"

#include "buttonpanel/BulkTextLines.h"
#include "buttonpanel/LeadSecondsText.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

double leadSecondsFromText(const QString& text)
{
    QString trimmed = trimmedSpacesAndTabs(text);
    if (trimmed.isEmpty())
        return 0;
    trimmed.replace(u',', u'.');
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!number.match(trimmed).hasMatch())
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return 0;
    return value;
}

QString leadSecondsText(double seconds)
{
    return seconds == 0 ? QString() : formatLeadSeconds(seconds);
}

std::optional<qint64> wholeNumberFromText(const QString& text)
{
    QString kept;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (isAllNumeric(character))
            kept += character;
        i += length - 1;
    }
    if (kept.isEmpty())
        return std::nullopt;
    const QByteArray digits = kept.toUtf8();
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt; // numeric but not a decimal digit (a fraction, another script)
    }
    qint64 value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

QString wholeNumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    return QString::number(qint64(std::round(value)));
}

std::optional<QString> shortcutFromText(const QString& text)
{
    const QString letters = trimmedSpacesAndTabs(text).toUpper();
    if (letters.isEmpty())
        return std::nullopt;
    const qsizetype length = letters.at(0).isHighSurrogate() && letters.size() > 1 ? 2 : 1;
    return letters.left(length);
}

QString inspectorHexString(int alpha, int red, int green, int blue)
{
    return QStringLiteral("#%1%2%3%4")
        .arg(alpha, 2, 16, QLatin1Char('0'))
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'))
        .toUpper();
}
