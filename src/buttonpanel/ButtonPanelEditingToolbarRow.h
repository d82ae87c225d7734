#pragma once

#include <QFrame>

class ButtonPanelLayoutModel;
class QMenu;
class QToolButton;

// The row of editing controls along the bottom of the canvas: buttons from text, add a category,
// add a descriptor, open a saved panel, and the menu that arranges the selection. It keeps no
// state: every control reads or changes the model.
class ButtonPanelEditingToolbarRow : public QFrame {
    Q_OBJECT
public:
    explicit ButtonPanelEditingToolbarRow(ButtonPanelLayoutModel& model, QWidget* parent = nullptr);

    QMenu* arrangeMenu() const { return m_arrangeMenu; }

    // The handlers of the controls, for the design window's own buttons too.
    static void openBulkSheet(ButtonPanelLayoutModel& model);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* addControl(const QString& key, const QString& symbol, const QString& name);

    ButtonPanelLayoutModel& m_model;
    QMenu* m_arrangeMenu = nullptr;
};
