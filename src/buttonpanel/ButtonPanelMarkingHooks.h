#pragma once

#include <QString>

// What the button panel view uses of the marking view model: the descriptor toggle a
// descriptor click falls back to, and the diagnostic line of every click. The marking view model
// implements it; this folder never includes the marking one.
class ButtonPanelMarkingHooks {
public:
    virtual ~ButtonPanelMarkingHooks() = default;
    virtual void handleDescriptorToggle(const QString& descriptor) = 0;
    // "[Botonera·Análisis] " + event, and " — " + detail when the detail is not empty.
    virtual void debugLog(const QString& event, const QString& detail) = 0;
};
