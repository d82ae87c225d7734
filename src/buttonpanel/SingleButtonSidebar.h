#pragma once

#include "buttonpanel/ButtonPanelLayoutModel.h"

#include <QWidget>

#include <functional>

class CommitLineEdit;
class HexColorWellView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class QWidget;

// Every property of one button, written back to the panel as the whole edited button. Text
// fields write on Return or when they lose the focus (a half-typed title or size is never
// stored); the slider, toggles, pickers and colours write at once. It keeps no copy of the
// button: every refresh reads the model.
class ButtonInspectorSidebar : public QWidget {
    Q_OBJECT
public:
    explicit ButtonInspectorSidebar(QWidget* parent = nullptr);

    // The host's inputs; refresh() shows them.
    void setInputs(ButtonPanelValueBinding<ButtonDefinition> definition, bool deleteDisabled,
                   std::function<void()> onDelete, std::function<void()> onDismiss);
    void refresh();
    // Writes what is typed but not yet committed (before the inspected button changes).
    void commitPendingEdits();

    CommitLineEdit* titleField() const { return m_title; }
    QComboBox* typePicker() const { return m_type; }
    QCheckBox* enabledToggle() const { return m_enabled; }
    QCheckBox* courtToggle() const { return m_court; }
    CommitLineEdit* preField() const { return m_pre; }
    CommitLineEdit* postField() const { return m_post; }
    QComboBox* shapePicker() const { return m_shape; }
    HexColorWellView* backgroundWell() const { return m_background; }
    HexColorWellView* foregroundWell() const { return m_foreground; }
    CommitLineEdit* fontField() const { return m_fontField; }
    QSlider* fontSlider() const { return m_fontSlider; }
    CommitLineEdit* widthField() const { return m_width; }
    CommitLineEdit* heightField() const { return m_height; }
    CommitLineEdit* shortcutField() const { return m_shortcut; }
    QPushButton* deleteButton() const { return m_delete; }
    QToolButton* closeButton() const { return m_close; }

private:
    ButtonDefinition current() const;
    void write(const std::function<void(ButtonDefinition&)>& change);
    void writeType(ButtonType type);
    void writeWidth(double width);
    void writeHeight(double height);
    QWidget* buildControls();

    ButtonPanelValueBinding<ButtonDefinition> m_definition;
    bool m_deleteDisabled = false;
    std::function<void()> m_onDelete;
    std::function<void()> m_onDismiss;
    bool m_refreshing = false;

    QToolButton* m_close = nullptr;
    CommitLineEdit* m_title = nullptr;
    QComboBox* m_type = nullptr;
    QCheckBox* m_enabled = nullptr;
    QCheckBox* m_court = nullptr;
    QWidget* m_leadGroup = nullptr;
    CommitLineEdit* m_pre = nullptr;
    CommitLineEdit* m_post = nullptr;
    QComboBox* m_shape = nullptr;
    HexColorWellView* m_background = nullptr;
    HexColorWellView* m_foreground = nullptr;
    CommitLineEdit* m_fontField = nullptr;
    QSlider* m_fontSlider = nullptr;
    CommitLineEdit* m_width = nullptr;
    CommitLineEdit* m_height = nullptr;
    CommitLineEdit* m_shortcut = nullptr;
    QLabel* m_shortcutNote = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_deleteNote = nullptr;
};
