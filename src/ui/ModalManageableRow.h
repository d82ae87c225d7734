#pragma once

#include <QFont>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QPainter;

// One saved item in a dialog's list: a click selects it, and a "…" menu at its right end offers
// the item's actions (edit, rename, duplicate, delete), each only when the caller gives it.
// The look is drawn by free functions so that long lists can draw the same rows through an item
// delegate without a widget per row.

struct ManageableRowActions {
    std::function<void()> onEdit;
    std::function<void()> onRename;
    std::function<void()> onDuplicate;
    std::function<void()> onDelete;

    bool hasAny() const { return onEdit || onRename || onDuplicate || onDelete; }
};

struct ManageableRowContent {
    QString title;                   // shown as given: callers resolve keys first
    std::optional<QString> subtitle; // as given
    bool isSelected = false;
    bool hasMenu = false;
};

// Height of a row and the rectangles of its two parts inside `row`.
int manageableRowHeight(bool hasSubtitle);
QRect manageableRowSelectRect(const QRect& row, bool hasMenu);
QRect manageableRowMenuRect(const QRect& row);
void paintManageableRow(QPainter& painter, const QRect& row, const ManageableRowContent& content,
                        const QPalette& palette, bool menuHovered = false);
// Edit, Rename, Duplicate, a separator when Delete follows one of them, and Delete (red).
void populateManageableRowMenu(QMenu& menu, const ManageableRowActions& actions);

class ModalManageableRow : public QWidget {
    Q_OBJECT
public:
    ModalManageableRow(const QString& title, const std::optional<QString>& subtitle,
                       bool isSelected, std::function<void()> onSelect,
                       ManageableRowActions actions = {}, QWidget* parent = nullptr);

    const ManageableRowContent& content() const { return m_content; }
    void setSelected(bool selected);
    bool hasMenu() const { return m_content.hasMenu; }
    // The actions menu as it opens (null when the row has none); it closes when clicked away.
    QMenu* openMenu();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ManageableRowContent m_content;
    std::function<void()> m_onSelect;
    ManageableRowActions m_actions;
    QPointer<QMenu> m_menu;
    bool m_pressedInSelect = false;
};
