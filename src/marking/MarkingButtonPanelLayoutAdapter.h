#pragma once

#include "marking/MarkingButtonPanelLayout.h"

#include <memory>

class ButtonPanelLayoutModel;
class MarkingWorkspaceSession;

// The button panel's own layout model as the marking session sees it. The adapter owns the
// model, so the session's reference keeps it alive for every panel that shows it.
class MarkingButtonPanelLayoutAdapter final : public MarkingButtonPanelLayout {
public:
    explicit MarkingButtonPanelLayoutAdapter(std::unique_ptr<ButtonPanelLayoutModel> model);
    ~MarkingButtonPanelLayoutAdapter() override;

    ButtonPanelLayoutModel& model() const { return *m_model; }
    // The session's layout model when it is one of these, else null.
    static ButtonPanelLayoutModel* modelOf(const MarkingWorkspaceSession& session);

    QString currentLayoutName() const override;
    QList<ButtonDefinition> buttons() const override;
    bool editingMode() const override;
    void setEditingMode(bool editing) override;
    void notifyEditingModeChanged(bool editing) override;
    void setShowingLayoutPicker(bool showing) override;
    void setShowingBulkEditSheet(bool showing) override;
    void saveCurrentLayout() override;

private:
    std::unique_ptr<ButtonPanelLayoutModel> m_model;
};
