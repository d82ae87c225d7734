#pragma once

#include <QAccessible>
#include <QAccessibleInterface>

// An accessible that answers for an object as Qt's own accessible of it does, and takes its
// place: the cache holds this one for the object, and Qt's goes with it. Subclasses answer
// otherwise where Qt's answer is wrong.
class QtOwnAccessible : public QAccessibleInterface {
public:
    explicit QtOwnAccessible(QAccessibleInterface* qts) : m_qts(qts) {}
    ~QtOwnAccessible() override;
    QtOwnAccessible(const QtOwnAccessible&) = delete;
    QtOwnAccessible& operator=(const QtOwnAccessible&) = delete;

    bool isValid() const override { return m_qts->isValid(); }
    QObject* object() const override { return m_qts->object(); }
    QWindow* window() const override { return m_qts->window(); }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        return m_qts->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_qts->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_qts->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_qts->parent(); }
    QAccessibleInterface* child(int index) const override { return m_qts->child(index); }
    int childCount() const override { return m_qts->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return m_qts->indexOfChild(child);
    }
    QString text(QAccessible::Text t) const override { return m_qts->text(t); }
    void setText(QAccessible::Text t, const QString& text) override { m_qts->setText(t, text); }
    QRect rect() const override { return m_qts->rect(); }
    QAccessible::Role role() const override { return m_qts->role(); }
    QAccessible::State state() const override { return m_qts->state(); }
    QColor foregroundColor() const override { return m_qts->foregroundColor(); }
    QColor backgroundColor() const override { return m_qts->backgroundColor(); }
    void virtual_hook(int id, void* data) override { m_qts->virtual_hook(id, data); }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return m_qts->interface_cast(type);
    }

protected:
    QAccessibleInterface* qts() const { return m_qts; }

private:
    QAccessibleInterface* m_qts;
};

// Qt's own accessible of a text field, answering for it with Qt's text and editable text, where
// there are: subclasses answer otherwise where Qt's answer is wrong. The offsets a client gives
// to select or edit are taken into the text first (Qt's fields refuse or misplace one outside
// it): a range's start past either end is that end, its end -1 or past the end the end.
class QtOwnTextAccessible : public QtOwnAccessible,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit QtOwnTextAccessible(QAccessibleInterface* qts)
        : QtOwnAccessible(qts), m_qtsText(qts->textInterface()),
          m_qtsEditable(qts->editableTextInterface())
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override;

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
    void setCursorPosition(int position) override { m_qtsText->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return m_qtsText->text(startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override
    {
        return m_qtsText->textBeforeOffset(offset, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override
    {
        return m_qtsText->textAfterOffset(offset, boundaryType, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        return m_qtsText->textAtOffset(offset, boundaryType, startOffset, endOffset);
    }
    int characterCount() const override { return m_qtsText->characterCount(); }
    QRect characterRect(int offset) const override { return m_qtsText->characterRect(offset); }
    int offsetAtPoint(const QPoint& point) const override
    {
        return m_qtsText->offsetAtPoint(point);
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        m_qtsText->scrollToSubstring(startIndex, endIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        return m_qtsText->attributes(offset, startOffset, endOffset);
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

protected:
    // The offset AT-SPI and Qt give for the end of the text, and Qt for the caret.
    static constexpr int kEnd = -1;
    static constexpr int kCaret = -2;

    QAccessibleTextInterface* qtsText() const { return m_qtsText; }
    QAccessibleEditableTextInterface* qtsEditable() const { return m_qtsEditable; }
    // Where a range starts, taken into the text.
    int rangeStart(int offset) const;
    // Where a range ends, the caret goes or a text is inserted: -1 is the end.
    int place(int offset) const { return offset == kEnd ? characterCount() : rangeStart(offset); }

private:
    QAccessibleTextInterface* m_qtsText;
    QAccessibleEditableTextInterface* m_qtsEditable;
};

// Qt's own accessible of the object, for a factory that answers a QtOwnAccessible of it: Qt's
// factories and those installed before are asked for it (and it is cached), and none while
// another one is asked already, which lets Qt's answer then.
QAccessibleInterface* qtsOwnAccessible(QObject* object);
