#include "platform/LocalizedFormat.h"

#include "platform/Localization.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

#include <cmath>
#include <optional>

namespace {

// One parsed placeholder.
struct Placeholder {
    std::optional<int> position; // 1-based, from "%n$"
    bool leftAlign = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool zeroPad = false;
    int width = 0;
    std::optional<int> precision;
    QChar conversion;
    qsizetype length = 0; // characters of the placeholder in the format
};

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int readNumber(const QString& text, qsizetype& i)
{
    int value = 0;
    while (i < text.size() && isDigit(text[i])) {
        value = std::min(value * 10 + (text[i].unicode() - u'0'), 1000);
        ++i;
    }
    return value;
}

std::optional<FormatArgumentKind> kindOf(QChar conversion)
{
    switch (conversion.unicode()) {
    case u'@':
    case u's':
    case u'S':
        return FormatArgumentKind::text;
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X':
    case u'c':
    case u'C':
        return FormatArgumentKind::integer;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
        return FormatArgumentKind::real;
    default:
        return std::nullopt;
    }
}

// Reads the placeholder that starts at `start` (the '%'); nothing when the text there is no
// placeholder we know, so the caller keeps it as written.
std::optional<Placeholder> parsePlaceholder(const QString& format, qsizetype start)
{
    Placeholder p;
    qsizetype i = start + 1;
    // "%n$": an argument chosen by number.
    qsizetype probe = i;
    const int number = readNumber(format, probe);
    if (probe > i && probe < format.size() && format[probe] == u'$' && number > 0) {
        p.position = number;
        i = probe + 1;
    }
    for (; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'-')
            p.leftAlign = true;
        else if (c == u'+')
            p.plusSign = true;
        else if (c == u' ')
            p.spaceSign = true;
        else if (c == u'0')
            p.zeroPad = true;
        else if (c != u'#' && c != u'\'')
            break;
    }
    p.width = readNumber(format, i);
    if (i < format.size() && format[i] == u'.') {
        ++i;
        p.precision = readNumber(format, i);
    }
    static const QString lengthModifiers = QStringLiteral("hlqLztj");
    while (i < format.size() && lengthModifiers.contains(format[i]))
        ++i;
    if (i >= format.size() || !kindOf(format[i]))
        return std::nullopt;
    p.conversion = format[i];
    p.length = i + 1 - start;
    return p;
}

QString textOf(const FormatArgument& argument)
{
    const auto& value = argument.value();
    if (const auto* text = std::get_if<QString>(&value))
        return *text;
    if (const auto* integer = std::get_if<qint64>(&value))
        return QString::number(*integer);
    return QString::number(std::get<double>(value), 'g', 15);
}

qint64 integerOf(const FormatArgument& argument)
{
    const auto& value = argument.value();
    if (const auto* integer = std::get_if<qint64>(&value))
        return *integer;
    if (const auto* real = std::get_if<double>(&value)) {
        if (!std::isfinite(*real))
            return 0;
        return qint64(std::clamp(*real, -9.2e18, 9.2e18));
    }
    return std::get<QString>(value).trimmed().toLongLong();
}

double realOf(const FormatArgument& argument)
{
    const auto& value = argument.value();
    if (const auto* real = std::get_if<double>(&value))
        return *real;
    if (const auto* integer = std::get_if<qint64>(&value))
        return double(*integer);
    return std::get<QString>(value).trimmed().toDouble();
}

QString withSign(const QString& digits, bool negative, const Placeholder& p)
{
    if (negative)
        return u'-' + digits;
    if (p.plusSign)
        return u'+' + digits;
    if (p.spaceSign)
        return u' ' + digits;
    return digits;
}

QString padded(QString text, const Placeholder& p, bool numeric)
{
    if (text.size() >= p.width)
        return text;
    const qsizetype fill = p.width - text.size();
    if (p.leftAlign)
        return text + QString(fill, u' ');
    if (numeric && p.zeroPad) {
        const qsizetype signLength =
            (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+' || text[0] == u' ')) ? 1 : 0;
        return text.left(signLength) + QString(fill, u'0') + text.mid(signLength);
    }
    return QString(fill, u' ') + text;
}

QString formatted(const Placeholder& p, const FormatArgument& argument)
{
    const QChar c = p.conversion;
    switch (*kindOf(c)) {
    case FormatArgumentKind::text: {
        QString text = textOf(argument);
        if (p.precision)
            text = text.left(*p.precision);
        return padded(text, p, false);
    }
    case FormatArgumentKind::integer: {
        const qint64 value = integerOf(argument);
        if (c == u'c' || c == u'C')
            return padded(QString(QChar(char16_t(value))), p, false);
        QString digits;
        if (c == u'x' || c == u'X') {
            digits = QString::number(quint64(value), 16);
            if (c == u'X')
                digits = digits.toUpper();
            return padded(digits, p, true);
        }
        const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
        digits = QString::number(magnitude);
        if (p.precision && digits.size() < *p.precision)
            digits = QString(*p.precision - digits.size(), u'0') + digits;
        return padded(withSign(digits, value < 0, p), p, !p.precision);
    }
    case FormatArgumentKind::real: {
        const double value = realOf(argument);
        if (!std::isfinite(value))
            return padded(std::isnan(value) ? QStringLiteral("nan")
                                            : withSign(QStringLiteral("inf"), value < 0, p),
                          p, false);
        const char style = char(c.toLower().unicode());
        QString digits = QString::number(std::fabs(value), style, p.precision.value_or(6));
        if (c.isUpper())
            digits = digits.toUpper();
        return padded(withSign(digits, std::signbit(value) && value != 0, p), p, true);
    }
    }
    return {};
}

template <class Arguments> QString fill(const QString& format, const Arguments& arguments)
{
    QString result;
    result.reserve(format.size() + 16);
    int nextArgument = 0;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c != u'%') {
            result.append(c);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            result.append(u'%');
            i += 2;
            continue;
        }
        const std::optional<Placeholder> p = parsePlaceholder(format, i);
        if (!p) {
            result.append(c);
            ++i;
            continue;
        }
        const int index = p->position ? *p->position - 1 : nextArgument++;
        if (index >= 0 && index < int(arguments.size()))
            result.append(formatted(*p, *(arguments.begin() + index)));
        i += p->length;
    }
    return result;
}

} // namespace

QString formatLocalized(const QString& format, std::initializer_list<FormatArgument> arguments)
{
    return fill(format, arguments);
}

QString formatLocalized(const QString& format, const QList<FormatArgument>& arguments)
{
    return fill(format, arguments);
}

namespace {

template <class Arguments> QString lookUpAndFill(const QString& key, const Arguments& arguments)
{
    // Counts read in their number where the table has an entry beside the key (before ".fmt")
    // for the numbers of its leading counts, one word per count: "one" for 1, "other" for any
    // other. "<key>.one" is taken when the first count is 1, "<key>.other.one" when the second is
    // and the first is not, "<key>.one.one" when both are, and so on: the entry that names the
    // most leading counts wins, the counts after those it names read alike in any number, and an
    // entry ends with a count of 1 (one ending in "other" would read as the shorter one).
    QStringList numbers;
    for (const FormatArgument& argument : arguments) {
        if (const auto* number = std::get_if<qint64>(&argument.value()))
            numbers << (*number == 1 ? QStringLiteral("one") : QStringLiteral("other"));
    }
    const bool format = key.endsWith(QLatin1String(".fmt"));
    const QString stem = format ? key.chopped(4) : key;
    for (qsizetype named = numbers.size(); named > 0; --named) {
        if (numbers[named - 1] != QLatin1String("one"))
            continue;
        const QString entry = stem + u'.' + numbers.first(named).join(u'.') +
                              (format ? QStringLiteral(".fmt") : QString());
        const QString text = localizedAppString(entry);
        if (text != entry)
            return fill(text, arguments);
    }
    return fill(localizedAppString(key), arguments);
}

} // namespace

QString localizedAppFormat(const QString& key, std::initializer_list<FormatArgument> arguments)
{
    return lookUpAndFill(key, arguments);
}

QString localizedAppFormat(const QString& key, const QList<FormatArgument>& arguments)
{
    return lookUpAndFill(key, arguments);
}

QList<FormatArgumentKind> formatArgumentKinds(const QString& format, bool* conflict)
{
    QMap<int, FormatArgumentKind> kinds;
    bool clash = false;
    int nextArgument = 0;
    for (qsizetype i = 0; i < format.size();) {
        if (format[i] != u'%') {
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            i += 2;
            continue;
        }
        const std::optional<Placeholder> p = parsePlaceholder(format, i);
        if (!p) {
            ++i;
            continue;
        }
        const int index = p->position ? *p->position - 1 : nextArgument++;
        const FormatArgumentKind kind = *kindOf(p->conversion);
        if (kinds.contains(index) && kinds.value(index) != kind)
            clash = true;
        kinds.insert(index, kind);
        i += p->length;
    }
    if (conflict)
        *conflict = clash;
    QList<FormatArgumentKind> result;
    for (int index = 0; !kinds.isEmpty() && index <= kinds.lastKey(); ++index)
        result.append(kinds.value(index, FormatArgumentKind::text));
    return result;
}
