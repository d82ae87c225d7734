#include "production/tables/ListsListView.h"

#include "state/AppState.h"

#include <QVBoxLayout>

ListsListView::ListsListView(AppState& store, const ListsListInputs& inputs, UserDefaults& defaults,
                             QWidget* parent)
    : QWidget(parent), m_store(store)
{
    m_table = new ListsTableView(tableInputs(inputs), defaults, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
}

void ListsListView::setInputs(const ListsListInputs& inputs)
{
    m_table->setInputs(tableInputs(inputs));
}

ListsTableInputs ListsListView::tableInputs(const ListsListInputs& inputs) const
{
    ListsTableInputs table;
    table.lists = inputs.lists;
    AppState* store = &m_store;
    table.markLookup = [store](const QUuid& id) { return store->markWithId(id); };
    table.marksRevision = m_store.marksRevision();
    table.listsRevision = m_store.productionListsRevision();
    table.activeListId = inputs.activeListId;
    table.hasCopiedItems = inputs.hasCopiedItems;
    table.callbacks = inputs.callbacks;
    return table;
}
