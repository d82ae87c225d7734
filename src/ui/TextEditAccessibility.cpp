#include "ui/TextEditAccessibility.h"

#include "ui/QtOwnAccessible.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace {

// The offset AT-SPI and Qt give for the end of the text, and Qt for the caret.
constexpr int kEnd = -1;
constexpr int kCaret = -2;

// Qt's accessible of the field, answering for it in all but the offsets it is given.
class TextEditAccessible final : public QtOwnAccessible,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit TextEditAccessible(QAccessibleInterface* qts)
        : QtOwnAccessible(qts), m_qtsText(qts->textInterface()),
          m_qtsEditable(qts->editableTextInterface())
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return m_qtsText ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        if (type == QAccessible::EditableTextInterface)
            return m_qtsEditable ? static_cast<QAccessibleEditableTextInterface*>(this) : nullptr;
        return qts()->interface_cast(type);
    }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        m_qtsText->selection(selectionIndex, startOffset, endOffset);
    }
    int selectionCount() const override { return m_qtsText->selectionCount(); }
    void addSelection(int startOffset, int endOffset) override
    {
        m_qtsText->addSelection(rangeStart(startOffset), place(endOffset));
    }
    void removeSelection(int selectionIndex) override
    {
        m_qtsText->removeSelection(selectionIndex);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        m_qtsText->setSelection(selectionIndex, rangeStart(startOffset), place(endOffset));
    }
    int cursorPosition() const override { return m_qtsText->cursorPosition(); }
    void setCursorPosition(int position) override { m_qtsText->setCursorPosition(place(position)); }
    QString text(int startOffset, int endOffset) const override
    {
        const int start = rangeStart(startOffset);
        const int end = place(endOffset);
        return start < end ? m_qtsText->text(start, end) : QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override
    {
        // Qt's looks one character before the piece at the offset, even when the piece begins the
        // text.
        const int at = pieceOffset(offset);
        int pieceStart = 0;
        int pieceEnd = 0;
        m_qtsText->textAtOffset(at, boundaryType, &pieceStart, &pieceEnd);
        if (pieceStart <= 0) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return m_qtsText->textBeforeOffset(at, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override
    {
        return m_qtsText->textAfterOffset(pieceOffset(offset), boundaryType, startOffset,
                                          endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        return m_qtsText->textAtOffset(pieceOffset(offset), boundaryType, startOffset, endOffset);
    }
    int characterCount() const override { return m_qtsText->characterCount(); }
    // Qt's reads the character at the offset, and writes on the terminal past the last one;
    // there is none there.
    QRect characterRect(int offset) const override
    {
        return offset >= 0 && offset < characterCount() ? m_qtsText->characterRect(offset)
                                                        : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return m_qtsText->offsetAtPoint(point);
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        m_qtsText->scrollToSubstring(rangeStart(startIndex), place(endIndex));
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        return m_qtsText->attributes(pieceOffset(offset), startOffset, endOffset);
    }

    // Editable text.
    void deleteText(int startOffset, int endOffset) override
    {
        m_qtsEditable->deleteText(rangeStart(startOffset), place(endOffset));
    }
    void insertText(int offset, const QString& text) override
    {
        m_qtsEditable->insertText(place(offset), text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        m_qtsEditable->replaceText(rangeStart(startOffset), place(endOffset), text);
    }

private:
    // Where a range starts, taken into the text.
    int rangeStart(int offset) const { return std::clamp(offset, 0, characterCount()); }
    // Where a range ends, the caret goes or a text is inserted: -1 is the end.
    int place(int offset) const { return offset == kEnd ? characterCount() : rangeStart(offset); }
    // Where a piece of the text is asked for: -2 is the caret.
    int pieceOffset(int offset) const
    {
        return offset == kCaret ? cursorPosition() : place(offset);
    }

    QAccessibleTextInterface* m_qtsText;
    QAccessibleEditableTextInterface* m_qtsEditable;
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
