#pragma once

#include "diagram/mode/DiagramModeSheets.h"

class PlayDiagramPlaybookSelectorView;
class QLabel;

// The narrow pane beside the playbook being organised: the playbook selector and, under it,
// the playbook's type and what its outline holds. It owns nothing: every value comes from the
// host's inputs on refresh(), and the selector's choices go to the host's callbacks unchanged.
class PlayDiagramPlaybookSidebarView final : public DiagramModeRefreshableView {
    Q_OBJECT
public:
    explicit PlayDiagramPlaybookSidebarView(DiagramPlaybookSidebarInputs inputs,
                                            QWidget* parent = nullptr);

    static QString emptyStateMessage();

    void refresh() override;

    PlayDiagramPlaybookSelectorView* selector() const { return m_selector; }
    // The divider and the rows; hidden while neither row has a value.
    QWidget* details() const { return m_details; }
    QWidget* typeRow() const { return m_typeRow; }
    QWidget* contentRow() const { return m_contentRow; }
    QLabel* typeValue() const { return m_typeValue; }
    QLabel* contentValue() const { return m_contentValue; }

private:
    QWidget* makeRow(const QString& caption, const QString& name, QLabel** value);

    DiagramPlaybookSidebarInputs m_inputs;
    PlayDiagramPlaybookSelectorView* m_selector = nullptr;
    QWidget* m_details = nullptr;
    QWidget* m_typeRow = nullptr;
    QWidget* m_contentRow = nullptr;
    QLabel* m_typeValue = nullptr;
    QLabel* m_contentValue = nullptr;
};
