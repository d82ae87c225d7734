#pragma once

#include "diagram/mode/DiagramModeSheets.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QStackedWidget;

// The text and the new-playbook button shown while no playbook is open.
class DiagramOrganizeEmptyState : public QWidget {
    Q_OBJECT
public:
    DiagramOrganizeEmptyState(std::function<void()> onNewPlaybook, QWidget* parent = nullptr);
    QPushButton* newPlaybookButton() const { return m_button; }

private:
    QPushButton* m_button = nullptr;
};

// One side of organize or export mode: the empty state while no playbook is open, else the
// detail view, made on first need and refreshed on every change of the screen.
class DiagramOrganizeDetailStack : public QWidget {
    Q_OBJECT
public:
    using DetailFactory = std::function<DiagramModeRefreshableView*(QWidget* parent)>;

    DiagramOrganizeDetailStack(std::function<bool()> hasPlaybook, DetailFactory makeDetail,
                               std::function<void()> onNewPlaybook, QWidget* parent = nullptr);

    void refresh();
    bool showsEmptyState() const;
    DiagramOrganizeEmptyState* emptyState() const { return m_empty; }
    DiagramModeRefreshableView* detail() const { return m_detail; }

private:
    std::function<bool()> m_hasPlaybook;
    DetailFactory m_makeDetail;
    QStackedWidget* m_stack = nullptr;
    DiagramOrganizeEmptyState* m_empty = nullptr;
    DiagramModeRefreshableView* m_detail = nullptr;
};
