#pragma once

#include "model/PlaybookDocument.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QLabel;
class QPushButton;

// What the host hands the selector; the selector keeps nothing else.
struct PlayDiagramPlaybookSelectorFields {
    // Shown in this order, neither sorted nor filtered.
    QList<PlaybookSummary> summaries;
    std::optional<QUuid> selectedPlaybookId;
    // The label's title when no summary has the selected id.
    QString fallbackName;
    std::function<void(const QUuid&)> onSelect;
    std::function<void()> onCreate;
    std::function<void(const PlaybookSummary&)> onDelete;
    // Shown as given, instead of the menu, while there are no summaries.
    QString emptyStateMessage;
};

// The compact chooser of the playbook being organised: a heading over one pop-up menu whose
// label names the current playbook and its reference count, listing every playbook (a check
// mark on the current one), then deleting the current one and creating a new one. Without
// playbooks, a message and a new-playbook button instead. Every choice leaves through the
// fields' callbacks; the host confirms deletions.
class PlayDiagramPlaybookSelectorView final : public QWidget {
    Q_OBJECT
public:
    explicit PlayDiagramPlaybookSelectorView(PlayDiagramPlaybookSelectorFields fields,
                                             QWidget* parent = nullptr);
    ~PlayDiagramPlaybookSelectorView() override;

    // Shows the fields; the menu is built again only when what it shows changed.
    void setFields(PlayDiagramPlaybookSelectorFields fields);
    const PlayDiagramPlaybookSelectorFields& fields() const { return m_fields; }
    // The first summary with the selected id.
    std::optional<PlaybookSummary> selectedSummary() const;

    QLabel* heading() const { return m_heading; }
    QLabel* emptyStateLabel() const { return m_emptyMessage; }
    QPushButton* emptyStateCreateButton() const { return m_emptyCreate; }
    QAbstractButton* menuButton() const;
    QLabel* menuTitleLabel() const;
    QLabel* menuCountLabel() const;
    QMenu* menu() const { return m_menu; }
    // The playbook entries of the menu, in the summaries' order.
    QList<QAction*> entryActions() const { return m_entries; }
    bool entryShowsCheckmark(const QAction* entry) const;
    QAction* deleteAction() const { return m_deleteAction; } // null without a current playbook
    QAction* createAction() const { return m_createAction; }

private:
    struct MenuButton;

    void render();
    void rebuildMenu(const std::optional<PlaybookSummary>& current);
    QAction* addEntry(QMenu* menu, const PlaybookSummary& summary, bool checked);
    void select(const QUuid& id);
    void create();
    void remove(const PlaybookSummary& summary);

    PlayDiagramPlaybookSelectorFields m_fields;
    QLabel* m_heading = nullptr;
    QLabel* m_emptyMessage = nullptr;
    QWidget* m_emptyCreateRow = nullptr;
    QPushButton* m_emptyCreate = nullptr;
    QWidget* m_menuRow = nullptr;
    MenuButton* m_menuButton = nullptr;
    QPointer<QMenu> m_menu;
    QList<QAction*> m_entries;
    QList<QAction*> m_checkedEntries;
    QAction* m_deleteAction = nullptr;
    QAction* m_createAction = nullptr;

    // What the menu shows, so that an unrelated refresh builds nothing.
    struct Shown {
        QList<PlaybookSummary> summaries;
        std::optional<QUuid> selectedPlaybookId;
        QString fallbackName;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> m_shown;
};
