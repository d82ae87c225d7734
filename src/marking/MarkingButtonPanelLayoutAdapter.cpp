#include "marking/MarkingButtonPanelLayoutAdapter.h"

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "marking/MarkingWorkspaceSession.h"

MarkingButtonPanelLayoutAdapter::MarkingButtonPanelLayoutAdapter(
    std::unique_ptr<ButtonPanelLayoutModel> model)
    : m_model(std::move(model))
{
}

MarkingButtonPanelLayoutAdapter::~MarkingButtonPanelLayoutAdapter() = default;

ButtonPanelLayoutModel*
MarkingButtonPanelLayoutAdapter::modelOf(const MarkingWorkspaceSession& session)
{
    auto* adapter =
        dynamic_cast<MarkingButtonPanelLayoutAdapter*>(session.buttonPanelLayoutModel.get());
    return adapter ? &adapter->model() : nullptr;
}

QString MarkingButtonPanelLayoutAdapter::currentLayoutName() const
{
    return m_model->currentLayoutName();
}

QList<ButtonDefinition> MarkingButtonPanelLayoutAdapter::buttons() const
{
    return m_model->buttons();
}

bool MarkingButtonPanelLayoutAdapter::editingMode() const
{
    return m_model->editingMode();
}

void MarkingButtonPanelLayoutAdapter::setEditingMode(bool editing)
{
    m_model->setEditingMode(editing);
}

void MarkingButtonPanelLayoutAdapter::notifyEditingModeChanged(bool editing)
{
    // The callback stored at the moment of the call runs.
    if (const auto callback = m_model->onEditingModeChanged)
        callback(editing);
}

void MarkingButtonPanelLayoutAdapter::setShowingLayoutPicker(bool showing)
{
    m_model->setShowingLayoutPicker(showing);
}

void MarkingButtonPanelLayoutAdapter::setShowingBulkEditSheet(bool showing)
{
    m_model->setShowingBulkEditSheet(showing);
}

void MarkingButtonPanelLayoutAdapter::saveCurrentLayout()
{
    m_model->saveCurrentLayout();
}
