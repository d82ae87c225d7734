#pragma once

#include "diagram/editor/PlayDiagramEditorState.h"
#include "ui/UiBinding.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

// The content of the typography popover: title, size slider, weight and design pickers and the
// circles checkbox, acting on the editor's selection. A slider drag is one undo entry.
class PlayDiagramTypographyMenu : public QWidget {
    Q_OBJECT
public:
    PlayDiagramTypographyMenu(PlayDiagramEditorState& editor, UiBinding<bool> showAllPlayerCircles,
                              QWidget* parent = nullptr);

    double displayedSize() const { return m_displayedSize; }
    // The slider starts at the size of the selection (on showing, a step or selection change).
    void refreshDisplayedSize();
    // Title and pickers follow the selection.
    void refresh();

    QSlider* sizeSlider() const { return m_slider; }
    QLabel* sizeLabel() const { return m_sizeLabel; }
    QLabel* titleLabel() const { return m_title; }
    QComboBox* weightPicker() const { return m_weight; }
    QComboBox* designPicker() const { return m_design; }
    QCheckBox* circlesToggle() const { return m_circles; }

signals:
    // The play or the defaults were written.
    void edited();

private:
    void sliderValueChanged(int value);
    void sliderReleased();
    void showDisplayedSize();

    PlayDiagramEditorState& m_editor;
    UiBinding<bool> m_showAllPlayerCircles;
    double m_displayedSize = 0.0;
    bool m_dragRecorded = false;
    bool m_dragWrote = false;
    QLabel* m_title;
    QLabel* m_sizeLabel;
    QSlider* m_slider;
    QComboBox* m_weight;
    QComboBox* m_design;
    QCheckBox* m_circles;
};
