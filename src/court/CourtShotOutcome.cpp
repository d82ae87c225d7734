#include "court/CourtShotOutcome.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

const QChar kMinusSign(0x2212);
const QChar kFullwidthPlus(0xFF0B);

QRegularExpression wholeWord(const QString& word)
{
    return QRegularExpression(QStringLiteral("(?<!\\p{L})") + QRegularExpression::escape(word) +
                                  QStringLiteral("(?!\\p{L})"),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::UseUnicodePropertiesOption);
}

// The first and last user-perceived characters: a sign followed by a combining mark is not a sign.
QString firstCharacter(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end < 0 ? text.size() : end);
}

QString lastCharacter(const QString& text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    const qsizetype start = finder.toPreviousBoundary();
    return text.mid(start < 0 ? 0 : start);
}

bool isOneOf(const QString& character, QChar a, QChar b)
{
    return character.size() == 1 && (character[0] == a || character[0] == b);
}

} // namespace

bool isMissedShotName(const QString& name)
{
    static const QRegularExpression missed = wholeWord(QStringLiteral("missed"));
    static const QRegularExpression fallado = wholeWord(QStringLiteral("fallado"));
    static const QRegularExpression fallo = wholeWord(QStringLiteral("fall\u00F3"));
    static const QRegularExpression minusDigit(QStringLiteral("[-\u2212]\\s*[0-9]"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    if (name.contains(missed) || name.contains(fallado) || name.contains(fallo))
        return true;
    if (name.contains(QStringLiteral(" - ")) ||
        name.contains(QStringLiteral(" ") + kMinusSign + QStringLiteral(" ")))
        return true;
    if (isOneOf(firstCharacter(name), u'-', kMinusSign) ||
        isOneOf(lastCharacter(name), u'-', kMinusSign))
        return true;
    return name.contains(minusDigit);
}

bool isMadeShotName(const QString& name)
{
    static const QRegularExpression made = wholeWord(QStringLiteral("made"));
    static const QRegularExpression metido = wholeWord(QStringLiteral("metido"));
    static const QRegularExpression plusDigit(QStringLiteral("\\+[0-9]"));
    if (name.contains(made) || name.contains(metido))
        return true;
    if (name.contains(QStringLiteral(" + ")) ||
        name.contains(QStringLiteral(" ") + kFullwidthPlus + QStringLiteral(" ")))
        return true;
    if (firstCharacter(name) == QStringLiteral("+") || lastCharacter(name) == QStringLiteral("+"))
        return true;
    return name.contains(plusDigit);
}

CourtShotOutcome courtShotOutcome(const QStringList& names)
{
    bool anyMissed = false;
    bool anyMade = false;
    for (const QString& raw : names) {
        const QString name = raw.trimmed();
        if (name.isEmpty())
            continue;
        anyMissed = isMissedShotName(name) || anyMissed;
        anyMade = isMadeShotName(name) || anyMade;
    }
    if (anyMissed)
        return CourtShotOutcome::missed;
    return anyMade ? CourtShotOutcome::made : CourtShotOutcome::unknown;
}

QStringList descriptorNamesOfMark(const Mark& mark, const QList<Descriptor>& descriptors)
{
    QStringList names;
    for (const QUuid& id : mark.descriptorIds) {
        for (const Descriptor& descriptor : descriptors) {
            if (descriptor.id == id) {
                names.append(descriptor.name);
                break;
            }
        }
    }
    return names;
}

CourtShotOutcome courtShotOutcome(const Mark& mark, const QList<Descriptor>& descriptors)
{
    return courtShotOutcome(descriptorNamesOfMark(mark, descriptors));
}

QPainterPath missedXMarkPath(const QRectF& rect)
{
    const QRectF inset = rect.adjusted(1.8, 1.8, -1.8, -1.8);
    QPainterPath path;
    path.moveTo(inset.left(), inset.top());
    path.lineTo(inset.right(), inset.bottom());
    path.moveTo(inset.right(), inset.top());
    path.lineTo(inset.left(), inset.bottom());
    return path;
}
