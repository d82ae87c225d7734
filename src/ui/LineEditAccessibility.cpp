#include "ui/LineEditAccessibility.h"

#include "ui/QtOwnAccessible.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QLineEdit>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <optional>

namespace {

constexpr QTextBoundaryFinder::BoundaryReasons kItemEdge =
    QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;

std::optional<QTextBoundaryFinder::BoundaryType> finderType(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::WordBoundary:
        return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary:
        return QTextBoundaryFinder::Sentence;
    default:
        return std::nullopt;
    }
}

// Qt's accessible of the field, answering for it but for the pieces at either end of its text.
class LineEditAccessible final : public QtOwnTextAccessible {
public:
    using QtOwnTextAccessible::QtOwnTextAccessible;

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        const std::optional<QTextBoundaryFinder::BoundaryType> type = finderType(boundaryType);
        // What Qt's reads: nothing where the field hides its text.
        const QString text = qtsText()->text(0, characterCount());
        if (!type || text.isEmpty())
            return qtsText()->textAtOffset(offset, boundaryType, startOffset, endOffset);
        const int at = offset == kEnd     ? int(text.size())
                       : offset == kCaret ? cursorPosition()
                                          : offset;
        return pieceAt(text, *type, at == text.size() ? at - 1 : at, boundaryType, startOffset,
                       endOffset);
    }

    // A range that ends before it starts holds nothing: Qt's would write the text over what
    // follows it again.
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        const int start = rangeStart(startOffset);
        qtsEditable()->replaceText(start, std::max(start, place(endOffset)), text);
    }

private:
    // The piece at an offset before the end: Qt's, but at the start when no piece begins there,
    // where Qt's seeks a boundary before the text.
    QString pieceAt(const QString& text, QTextBoundaryFinder::BoundaryType type, int at,
                    QAccessible::TextBoundaryType boundaryType, int* startOffset,
                    int* endOffset) const
    {
        QTextBoundaryFinder finder(type, text);
        if (at != 0 || finder.boundaryReasons() & kItemEdge)
            return qtsText()->textAtOffset(at, boundaryType, startOffset, endOffset);
        qsizetype end = finder.toNextBoundary();
        while (end > 0 && end < text.size() && !(finder.boundaryReasons() & kItemEdge))
            end = finder.toNextBoundary();
        *startOffset = 0;
        *endOffset = end > 0 ? int(end) : int(text.size());
        return text.left(*endOffset);
    }
};

// The class names Qt gives its one-line field accessibles for (a spin box's answers for its line
// with one of its own); a subclass is asked for by its own name first, and reaches one of these.
QAccessibleInterface* lineEditAccessible(const QString& className, QObject* object)
{
    const bool lineEdit =
        className == QLatin1String("QLineEdit") && qobject_cast<QLineEdit*>(object);
    const bool spinBox =
        (className == QLatin1String("QAbstractSpinBox") || className == QLatin1String("QSpinBox") ||
         className == QLatin1String("QDoubleSpinBox")) &&
        qobject_cast<QAbstractSpinBox*>(object);
    if (!lineEdit && !spinBox)
        return nullptr;
    QAccessibleInterface* qts = qtsOwnAccessible(object);
    return qts ? new LineEditAccessible(qts) : nullptr;
}

} // namespace

void installLineEditAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(lineEditAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
