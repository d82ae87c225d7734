#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

// The short vertical line between groups of the production bars.
class ToolbarDivider : public QFrame {
public:
    explicit ToolbarDivider(QWidget* parent = nullptr);
};

// A menu button of the production bars: the symbol, the key's text and a chevron.
QToolButton* makeToolbarMenuButton(const QString& symbol, const QString& titleKey, QWidget* parent);

// What the clips toolbar shows and calls. A control whose condition fails is left out; an
// absent optional callback leaves its menu or item out.
struct TableToolbarInputs {
    bool hasSelectedItems = false;
    int selectedItemsCount = 0;
    int markedItemsCount = 0;
    bool hasCopiedItems = false;
    std::function<void()> onAddClipsFromProduction;
    std::function<void()> onAddExternalClips;
    std::function<void()> onAddTitleCard;
    std::function<void()> onAddDiagramSlide;
    std::function<void()> onCopyItems;
    std::function<void()> onDuplicateItem;
    QString editButtonLabel = QStringLiteral("production.editar");
    std::function<void()> onEditItem;
    std::function<void()> onPasteItems;
    std::function<void()> onPreview;
    std::function<void()> onDeleteItems;
    std::function<void()> onSelectAll; // absent: no select menu
    std::function<void()> onDeselect;
    std::function<void()> onOrganizeByColor;
    std::function<void()> onOrganizeAscending;
    std::function<void()> onOrganizeDescending;
    std::function<void()> onExport;
};

// The bar above the clips table: the marked or selected count, the add, select and organise
// menus, the item and row actions and export. It keeps no state: setInputs lays it out anew.
class TableToolbarView : public QWidget {
    Q_OBJECT
public:
    explicit TableToolbarView(const TableToolbarInputs& inputs, QWidget* parent = nullptr);
    void setInputs(const TableToolbarInputs& inputs);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void addBadge();
    void addMenus();
    void addActions();
    QToolButton* addButton(const QString& objectName, const QString& symbol,
                           const QString& titleKey, const QString& toolTipKey,
                           const std::function<void()>& action);

    TableToolbarInputs m_inputs;
    QWidget* m_row = nullptr;
};
