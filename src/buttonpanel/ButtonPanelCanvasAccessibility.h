#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>

class ButtonPanelCanvas;

// The painted canvas as assistive technology reads it: one pressable element per shown button,
// named by its title, in panel order. The canvas installs the factory when the first one is made.
void installButtonPanelCanvasAccessibility();

class ButtonPanelCanvasAccessible : public QAccessibleWidget {
public:
    explicit ButtonPanelCanvasAccessible(ButtonPanelCanvas* canvas);
    ~ButtonPanelCanvasAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    ButtonPanelCanvas* canvas() const;
    QAccessibleInterface* buttonInterface(const QUuid& id) const;
    // Lets go of the elements of buttons no longer shown.
    void forgetHiddenButtons(const QList<QUuid>& shown) const;

    // Made on first reading; the accessibility cache owns them, this interface ends them.
    mutable QHash<QUuid, QAccessible::Id> m_buttons;
};

// One button of the canvas. It holds the button's id: its title, place and state are read from
// the canvas each time, and it is no longer valid once the canvas stops showing the button.
class ButtonPanelCanvasButtonAccessible : public QAccessibleInterface,
                                          public QAccessibleActionInterface {
public:
    ButtonPanelCanvasButtonAccessible(ButtonPanelCanvas* canvas, const QUuid& id);

    const QUuid& buttonId() const { return m_id; }
    ButtonPanelCanvas* canvas() const { return m_canvas; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<ButtonPanelCanvas> m_canvas;
    QUuid m_id;
};
