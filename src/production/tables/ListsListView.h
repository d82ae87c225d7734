#pragma once

#include "production/tables/ListsTableView.h"

class AppState;

// The lists pane's content: the lists table, given the store's marks (for the durations) and
// its revisions on every update, with everything else passed through.
struct ListsListInputs {
    QList<ProductionList> lists;
    std::optional<QUuid> activeListId;
    bool hasCopiedItems = false;
    ListsTableCallbacks callbacks;
};

class ListsListView : public QWidget {
    Q_OBJECT
public:
    ListsListView(AppState& store, const ListsListInputs& inputs, UserDefaults& defaults,
                  QWidget* parent = nullptr);
    void setInputs(const ListsListInputs& inputs);
    ListsTableView* tableView() const { return m_table; }

private:
    ListsTableInputs tableInputs(const ListsListInputs& inputs) const;

    AppState& m_store;
    ListsTableView* m_table = nullptr;
};
