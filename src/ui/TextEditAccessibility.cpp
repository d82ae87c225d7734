#include "ui/TextEditAccessibility.h"

#include "ui/QtOwnAccessible.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Qt's accessible of the field, answering for it in all but the offsets it is given.
class TextEditAccessible final : public QtOwnTextAccessible {
public:
    using QtOwnTextAccessible::QtOwnTextAccessible;

    // Text.
    void setCursorPosition(int position) override { qtsText()->setCursorPosition(place(position)); }
    QString text(int startOffset, int endOffset) const override
    {
        const int start = rangeStart(startOffset);
        const int end = place(endOffset);
        return start < end ? qtsText()->text(start, end) : QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override
    {
        // Qt's looks one character before the piece at the offset, even when the piece begins the
        // text.
        const int at = pieceOffset(offset);
        int pieceStart = 0;
        int pieceEnd = 0;
        qtsText()->textAtOffset(at, boundaryType, &pieceStart, &pieceEnd);
        if (pieceStart <= 0) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return qtsText()->textBeforeOffset(at, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override
    {
        return qtsText()->textAfterOffset(pieceOffset(offset), boundaryType, startOffset,
                                          endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        return qtsText()->textAtOffset(pieceOffset(offset), boundaryType, startOffset, endOffset);
    }
    // Qt's reads the character at the offset, and writes on the terminal past the last one;
    // there is none there.
    QRect characterRect(int offset) const override
    {
        return offset >= 0 && offset < characterCount() ? qtsText()->characterRect(offset)
                                                        : QRect();
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        qtsText()->scrollToSubstring(rangeStart(startIndex), place(endIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        return qtsText()->attributes(pieceOffset(offset), startOffset, endOffset);
    }

private:
    // Where a piece of the text is asked for: -2 is the caret.
    int pieceOffset(int offset) const
    {
        return offset == kCaret ? cursorPosition() : place(offset);
    }
};

// The class names Qt gives its text field accessibles for; a subclass is asked for by its own
// name first, and reaches one of these.
QAccessibleInterface* textEditAccessible(const QString& className, QObject* object)
{
    if ((className != QLatin1String("QTextEdit") && className != QLatin1String("QPlainTextEdit") &&
         className != QLatin1String("QTextBrowser")) ||
        (!qobject_cast<QTextEdit*>(object) && !qobject_cast<QPlainTextEdit*>(object)))
        return nullptr;
    QAccessibleInterface* qts = qtsOwnAccessible(object);
    return qts ? new TextEditAccessible(qts) : nullptr;
}

} // namespace

void installTextEditAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(textEditAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}
