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

// What the inspector column hands the multi-selection inspector on every change.
struct MultiSelectionInspectorInputs {
    int selectionCount = 0;
    ButtonPanelValueBinding<ButtonType> categoryOrDescriptor;
    ButtonPanelValueBinding<bool> requestsCourtCoordinates;
    bool hasDescriptorSelection = false;
    ButtonPanelValueBinding<ButtonShape> shape;
    ButtonPanelValueBinding<QString> backgroundHex;
    ButtonPanelValueBinding<QString> foregroundHex;
    ButtonPanelValueBinding<double> fontSize;
    ButtonPanelValueBinding<double> selectionWidth;
    ButtonPanelValueBinding<double> selectionHeight;
    std::function<void()> onDelete;
    std::function<void()> onDismiss;
};

// Several buttons edited together: each control shows one representative value and writes the
// change to every selected button the property admits. Text fields write on Return or when they
// lose the focus; the rest at once.
class MultiSelectionInspectorSidebar : public QWidget {
    Q_OBJECT
public:
    explicit MultiSelectionInspectorSidebar(QWidget* parent = nullptr);

    void setInputs(MultiSelectionInspectorInputs inputs);
    void refresh();
    void commitPendingEdits();

    QLabel* headerLabel() const { return m_header; }
    QComboBox* typePicker() const { return m_type; }
    QCheckBox* courtToggle() const { return m_court; }
    QComboBox* shapePicker() const { return m_shape; }
    HexColorWellView* backgroundWell() const { return m_background; }
    HexColorWellView* foregroundWell() const { return m_foreground; }
    CommitLineEdit* fontField() const { return m_fontField; }
    QSlider* fontSlider() const { return m_fontSlider; }
    CommitLineEdit* widthField() const { return m_width; }
    CommitLineEdit* heightField() const { return m_height; }
    QPushButton* deleteButton() const { return m_delete; }
    QToolButton* closeButton() const { return m_close; }

private:
    QWidget* buildControls();

    MultiSelectionInspectorInputs m_inputs;
    bool m_refreshing = false;
    QLabel* m_header = nullptr;
    QToolButton* m_close = nullptr;
    QComboBox* m_type = nullptr;
    QCheckBox* m_court = nullptr;
    QComboBox* m_shape = nullptr;
    HexColorWellView* m_background = nullptr;
    HexColorWellView* m_foreground = nullptr;
    CommitLineEdit* m_fontField = nullptr;
    QSlider* m_fontSlider = nullptr;
    CommitLineEdit* m_width = nullptr;
    CommitLineEdit* m_height = nullptr;
    QPushButton* m_delete = nullptr;
};
