#pragma once

#include "export/FreezeFrameEditorModel.h"

#include <QWidget>

#include <functional>

class FreezeFrameEditorCanvas;
class FreezeFrameEditorSidePanel;
class QLabel;
class QPushButton;
class QSlider;

// The freeze-frame editor: in the standalone presentation a header with the pause duration and
// the delete, cancel and save buttons, then the canvas column and the side panel. Save hands the
// event to onSave and leaves closing to the presenter; cancel and delete call their callback and
// then `dismiss`. Delete and Backspace delete the selected object; a double click beside the
// canvas clears the selection.
class FreezeFrameEditorView : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const FreezeFrameEvent&)> onSave;
        std::function<void()> onCancel;
        std::function<void()> onDelete; // empty: no delete button
        std::function<void()> dismiss;
    };

    FreezeFrameEditorView(const FreezeFrameEditorContext& context,
                          FreezeFrameEditorPresentation presentation, Callbacks callbacks,
                          QWidget* parent = nullptr);

    FreezeFrameEditorModel& model() { return m_model; }
    FreezeFrameEditorCanvas* canvas() const { return m_canvas; }
    FreezeFrameEditorSidePanel* sidePanel() const { return m_sidePanel; }
    QWidget* header() const { return m_header; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* deleteButton() const { return m_delete; }
    QSlider* durationSlider() const { return m_durationSlider; }
    QLabel* durationValue() const { return m_durationValue; }

    void saveEvent();
    void cancelEditing();
    void deleteEvent();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QWidget* makeHeader();
    void refreshHeader();

    FreezeFrameEditorModel m_model;
    Callbacks m_callbacks;
    QWidget* m_header = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QSlider* m_durationSlider = nullptr;
    QLabel* m_durationValue = nullptr;
    FreezeFrameEditorCanvas* m_canvas = nullptr;
    FreezeFrameEditorSidePanel* m_sidePanel = nullptr;
};
