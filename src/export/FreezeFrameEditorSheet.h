#pragma once

#include "export/FreezeFrameEditorView.h"
#include "ui/ModalSheet.h"

#include <QPointer>

#include <functional>
#include <limits>

// The stand-alone freeze-frame editor as a sheet over its parent window, at least and ideally
// 1200 x 750 (less on a smaller screen). Save hands the event over and closes the sheet; Cancel,
// Escape and closing the window call onCancel.
class FreezeFrameEditorSheet : public ModalSheet {
    Q_OBJECT
public:
    FreezeFrameEditorSheet(QWidget* parent, const FreezeFrameEditorContext& context,
                           std::function<void(const FreezeFrameEvent&)> onSave,
                           std::function<void()> onCancel);

    FreezeFrameEditorView* editor() const { return m_editor; }

protected:
    void cancelFromKeyboard() override;

private:
    FreezeFrameEditorView* m_editor = nullptr;
};

// What the clip preview calls to draw a freeze frame for a clip: the item (its mark), the file
// its player shows and the player's time. The real presenter captures that frame and opens the
// editor sheet; tests and screens without a window plug in their own.
class FreezeFrameEditorPresenting {
public:
    virtual ~FreezeFrameEditorPresenting() = default;

    struct Request {
        QUuid markId;
        QString videoPath;
        double timeSeconds = 0.0;
        // The clip's out point: a time at or past it shows the clip's last frame, the one its
        // hold shows there (the time itself stays).
        double clipEndSeconds = std::numeric_limits<double>::infinity();
        // The freeze frame being edited again, when there is one (its picture is kept).
        std::optional<DetailedFreezeFrame> existingFreeze;
    };
    // Opens the editor; onSave receives the saved event (objects in pixels of its canvas size,
    // see detailedFreezeFrameFromEditorEvent), onCancel a cancel. Returns the open sheet.
    virtual ModalSheet* presentFreezeFrameEditor(QWidget* parent, const Request& request,
                                                 std::function<void(const FreezeFrameEvent&)> onSave,
                                                 std::function<void()> onCancel) = 0;
};

// The context for a request: a new id; the captured frame (the exact frame grab, TIFF) with its
// size as the canvas, or, when the frame cannot be captured, no picture and the existing frame's
// or the default canvas; an existing freeze frame as the event being edited.
FreezeFrameEditorContext makeFreezeFrameEditorContext(const FreezeFrameEditorPresenting::Request&);

class FreezeFrameEditorSheetPresenter : public FreezeFrameEditorPresenting {
public:
    ModalSheet* presentFreezeFrameEditor(QWidget* parent, const Request& request,
                                         std::function<void(const FreezeFrameEvent&)> onSave,
                                         std::function<void()> onCancel) override;
};
