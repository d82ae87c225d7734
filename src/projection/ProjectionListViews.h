#pragma once

#include "model/ProductionSnapshot.h"
#include "production/tables/ProductionItemsTableView.h"
#include "projection/ProjectionTypes.h"

#include <QAbstractButton>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <utility>

class ProjectionViewController;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class UserDefaults;

// The card of one production list: its name and number of clips, filled with the accent colour
// while it is the chosen list. A click anywhere on it selects it.
class ProjectionListCard : public QAbstractButton {
    Q_OBJECT
public:
    ProjectionListCard(const ProductionList& list, bool isSelected, std::function<void()> onSelect,
                       QWidget* parent = nullptr);

    bool isSelectedCard() const { return m_selected; }
    QString countText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
    QLabel* m_name = nullptr;
    QLabel* m_count = nullptr;
};

// The text of a list's clip count ("%lld clips", looked up by the text).
QString projectionListClipCountText(qsizetype count);
// The checked badge ("%lld marcado" with an "s" for every count but one).
QString projectionCheckedBadgeText(qsizetype count);
// The number of columns of the card grid for the width inside its margins: each at least 260
// wide, 16 apart, never none.
int projectionListCardColumns(double innerWidth);

// The two sections above the clip list: the clip order, and checkboxes choosing the projected
// lists. Reads and writes the controller's state; it owns none.
class ProjectionFiltersHeader : public QWidget {
    Q_OBJECT
public:
    explicit ProjectionFiltersHeader(ProjectionViewController& controller,
                                     QWidget* parent = nullptr);
    void refresh();

    QComboBox* orderPicker() const { return m_order; }
    QCheckBox* listCheckbox(const QUuid& listId) const;
    QScrollArea* listsArea() const { return m_listsArea; }

private:
    void rebuildListCheckboxes(const QList<ProductionList>& lists);

    ProjectionViewController& m_controller;
    bool m_refreshing = false;
    QToolButton* m_filtersToggle = nullptr;
    QWidget* m_filtersBody = nullptr;
    QComboBox* m_order = nullptr;
    QToolButton* m_listsToggle = nullptr;
    QLabel* m_singleListHint = nullptr;
    QScrollArea* m_listsArea = nullptr;
    QVBoxLayout* m_checkboxColumn = nullptr;
    QList<QPair<QUuid, QString>> m_shownLists;
    QList<QCheckBox*> m_checkboxes;
};

// Where a list of the chosen production is picked: a placeholder without a production or
// without lists, else a grid of list cards that reflows with the width.
class ProjectionListsPanel : public QWidget {
    Q_OBJECT
public:
    enum class State { noProduction, noLists, lists };

    explicit ProjectionListsPanel(ProjectionViewController& controller, QWidget* parent = nullptr);
    void refresh();

    State state() const { return m_state; }
    QList<ProjectionListCard*> cards() const { return m_cards; }
    int columnCount() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCards();

    ProjectionViewController& m_controller;
    State m_state = State::noProduction;
    QStackedWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QList<ProjectionListCard*> m_cards;
    QList<QPair<QUuid, QString>> m_cardKeys;
    std::optional<QUuid> m_cardSelection;
    int m_columns = 0;
};

// The side pane of the projection: filters header, the bulk-action toolbar and the shared clip
// table in its projection mode.
class ProjectionClipListPane : public QWidget {
    Q_OBJECT
public:
    ProjectionClipListPane(ProjectionViewController& controller, UserDefaults& defaults,
                           QWidget* parent = nullptr);
    void refresh();

    ProjectionFiltersHeader* filtersHeader() const { return m_header; }
    ProductionItemsTableView* table() const { return m_table; }
    QLabel* checkedBadge() const { return m_badge; }
    QPushButton* uncheckButton() const { return m_uncheck; }
    QToolButton* selectionMenu() const { return m_selectionMenu; }
    QPushButton* hideShowButton() const { return m_hideShow; }
    bool showsEmptyState() const;

private:
    void buildTable(UserDefaults& defaults);
    void chooseClip(const QUuid& id);

    ProjectionViewController& m_controller;
    ProjectionFiltersHeader* m_header = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_badge = nullptr;
    QPushButton* m_uncheck = nullptr;
    QToolButton* m_selectionMenu = nullptr;
    QPushButton* m_hideShow = nullptr;
    ProductionItemsTableView* m_table = nullptr;
    ProductionItemsTableCallbacks m_tableCallbacks;
    std::pair<quint64, QUuid> m_chosenClip; // the table's choice acted on last, and its clip
};
