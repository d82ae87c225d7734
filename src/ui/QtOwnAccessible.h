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

// Qt's own accessible of the object, for a factory that answers a QtOwnAccessible of it: Qt's
// factories and those installed before are asked for it (and it is cached), and none while
// another one is asked already, which lets Qt's answer then.
QAccessibleInterface* qtsOwnAccessible(QObject* object);
