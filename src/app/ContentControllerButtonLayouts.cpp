#include "app/ContentController.h"

#include "state/AppState.h"

#include <QTimer>

void ContentController::buttonLayoutSelected(const QString& layoutName)
{
    std::weak_ptr<bool> alive = m_alive;
    QTimer::singleShot(m_services.timings.usePromptDelayMs, this, [this, alive, layoutName] {
        if (!alive.expired() && *alive.lock())
            presentButtonLayoutUsePrompt(layoutName);
    });
}

void ContentController::presentButtonLayoutUsePrompt(const QString& layoutName)
{
    setButtonLayoutUsePrompt(ButtonLayoutUsePrompt{QUuid::createUuid(), layoutName});
}

void ContentController::useButtonLayout(const QString& layoutName)
{
    store().setPreferredButtonLayoutName(layoutName);
    store().setSelectedButtonLayoutName(layoutName);
    store().setActiveButtonLayoutName(layoutName);
    setButtonLayoutUsePrompt(std::nullopt);
}

void ContentController::skipButtonLayout()
{
    setButtonLayoutUsePrompt(std::nullopt);
}

void ContentController::editorPickerOpen(const QString& path)
{
    openEditorProject(path);
    setShowingEditorSelectionModal(false);
}

void ContentController::editorPickerNew()
{
    setShowingEditorSelectionModal(false);
    createEditorProject();
}

void ContentController::editorPickerCancel()
{
    setShowingEditorSelectionModal(false);
}
