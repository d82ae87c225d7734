#pragma once

#include "model/ButtonLayoutSnapshot.h"

#include <QList>
#include <QString>

// The button panel of the marking workspace as the session uses it: its name and live buttons,
// its editing flags and its save. The window manager or the viewer overlay make it when they
// first show the panel; the session never does.
class MarkingButtonPanelLayout {
public:
    virtual ~MarkingButtonPanelLayout() = default;

    virtual QString currentLayoutName() const = 0;
    // The live buttons, unsaved edits included.
    virtual QList<ButtonDefinition> buttons() const = 0;
    virtual bool editingMode() const = 0;
    virtual void setEditingMode(bool editing) = 0;
    // Runs the model's editing-mode callback, when it has one.
    virtual void notifyEditingModeChanged(bool editing) = 0;
    virtual void setShowingLayoutPicker(bool showing) = 0;
    virtual void setShowingBulkEditSheet(bool showing) = 0;
    // Writes the panel file now.
    virtual void saveCurrentLayout() = 0;
};
