#pragma once

#include "export/FreezeFrameEditorContext.h"

#include <QHash>
#include <QWidget>

class FreezeFrameColorRow;
class FreezeFrameEditorModel;
class FreezeFrameObjectInspector;
class QLabel;
class QSlider;
class QToolButton;
class QVBoxLayout;

// The freeze-frame editor's side panel: the pause duration (embedded editor only), the tool
// palette, the colour for new objects (in the embedded editor only while nothing is selected) and
// the selected object's inspector or a hint. It follows the model's changes.
class FreezeFrameEditorSidePanel : public QWidget {
    Q_OBJECT
public:
    explicit FreezeFrameEditorSidePanel(FreezeFrameEditorModel& model, QWidget* parent = nullptr);

    QToolButton* toolButton(FreezeFrameTool tool) const { return m_toolButtons.value(tool); }
    FreezeFrameColorRow* colorRow() const { return m_colorRow; }
    QWidget* colorSection() const { return m_colorSection; }
    QSlider* durationSlider() const { return m_durationSlider; }
    FreezeFrameObjectInspector* inspector() const { return m_inspector; }
    QLabel* hint() const { return m_hint; }

    void refresh();

private:
    QWidget* makeDurationSection();
    QWidget* makeToolSection();
    QWidget* makeColorSection();

    FreezeFrameEditorModel& m_model;
    QHash<FreezeFrameTool, QToolButton*> m_toolButtons;
    QWidget* m_colorSection = nullptr;
    FreezeFrameColorRow* m_colorRow = nullptr;
    QSlider* m_durationSlider = nullptr;
    QLabel* m_durationValue = nullptr;
    QVBoxLayout* m_bottom = nullptr;
    FreezeFrameObjectInspector* m_inspector = nullptr;
    QLabel* m_hint = nullptr;
};

// The duration as the editor shows it: "%.1f" and " s".
QString freezeFrameDurationText(double seconds);
