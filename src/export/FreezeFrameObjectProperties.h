#pragma once

#include "model/FreezeFrameEvent.h"

#include <QWidget>

class FreezeFrameColorRow;
class FreezeFrameEditorModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The properties of the editor's selected object: font, text colour, opacity, size and background
// for a text; stroke colour, width, opacity, fill and (circles and rectangles) size for the rest.
// Every change is written into the object at once; the controls always show the stored values
// (or the defaults of absent fields). Built for one object; refresh() follows its changes.
class FreezeFrameObjectInspector : public QWidget {
    Q_OBJECT
public:
    FreezeFrameObjectInspector(FreezeFrameEditorModel& model, const FreezeFrameObject& object,
                               QWidget* parent = nullptr);

    const QUuid& objectId() const { return m_id; }
    FreezeFrameObjectType objectType() const { return m_type; }
    void refresh(const FreezeFrameObject& object);

    QComboBox* fontPicker() const { return m_font; }
    QSlider* opacitySlider() const { return m_opacity; }
    QSlider* fontSizeSlider() const { return m_fontSize; }
    QCheckBox* backgroundToggle() const { return m_background; }
    QSlider* backgroundOpacitySlider() const { return m_backgroundOpacity; }
    QSlider* strokeWidthSlider() const { return m_strokeWidth; }
    QCheckBox* fillToggle() const { return m_fill; }
    QSlider* widthSlider() const { return m_width; }
    QSlider* heightSlider() const { return m_height; }
    FreezeFrameColorRow* colorRow() const { return m_colorRow; }
    FreezeFrameColorRow* backgroundColorRow() const { return m_backgroundColorRow; }
    FreezeFrameColorRow* fillColorRow() const { return m_fillColorRow; }
    QPushButton* deleteButton() const { return m_delete; }
    QLabel* opacityLabel() const { return m_opacityLabel; }

private:
    void buildTextRows(const FreezeFrameObject& object);
    void buildStrokeRows(const FreezeFrameObject& object);
    void addOpacityRows();
    QLabel* addRowLabel(const QString& text);

    FreezeFrameEditorModel& m_model;
    QUuid m_id;
    FreezeFrameObjectType m_type;
    bool m_refreshing = false;

    QComboBox* m_font = nullptr;
    FreezeFrameColorRow* m_colorRow = nullptr;
    QLabel* m_opacityLabel = nullptr;
    QSlider* m_opacity = nullptr;
    QLabel* m_fontSizeLabel = nullptr;
    QSlider* m_fontSize = nullptr;
    QCheckBox* m_background = nullptr;
    QWidget* m_backgroundRows = nullptr;
    FreezeFrameColorRow* m_backgroundColorRow = nullptr;
    QLabel* m_backgroundOpacityLabel = nullptr;
    QSlider* m_backgroundOpacity = nullptr;
    QLabel* m_strokeWidthLabel = nullptr;
    QSlider* m_strokeWidth = nullptr;
    QCheckBox* m_fill = nullptr;
    QWidget* m_fillRows = nullptr;
    FreezeFrameColorRow* m_fillColorRow = nullptr;
    QSlider* m_width = nullptr;
    QSlider* m_height = nullptr;
    QPushButton* m_delete = nullptr;
};
