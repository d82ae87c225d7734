#pragma once

#include "model/ProductionItem.h"
#include "ui/ModalSheet.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <functional>

class ModalFooter;
class ModalSearchField;
class ModalSelectableRow;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// Picks the lists to merge into one source list. `availableLists` are the production's other
// lists in the order the screen shows them. "Fusionar" hands the chosen ids to onSelectLists in
// that order (the merged list's name and items follow it), then closes; a chosen list that the
// search hides is still handed on. Cancel (or Escape) calls onCancel, then closes.
class MergeListModal : public ModalSheet {
    Q_OBJECT
public:
    MergeListModal(const QString& sourceListName, const QList<ProductionList>& availableLists,
                   std::function<void(const QList<QUuid>& ids)> onSelectLists,
                   std::function<void()> onCancel, QWidget* parent = nullptr);

    QList<ProductionList> filteredLists() const;
    const QSet<QUuid>& selectedListIds() const { return m_selected; }
    void setSearchText(const QString& text);
    void toggleSelection(const QUuid& listId);
    void confirmSelection();
    void cancel();

    ModalFooter* footer() const { return m_footer; }
    QLabel* summaryLabel() const { return m_summary; }
    QList<ModalSelectableRow*> rows() const;

protected:
    void cancelFromKeyboard() override { cancel(); }

private:
    void rebuildRows();
    void refresh();

    QList<ProductionList> m_available;
    std::function<void(const QList<QUuid>&)> m_onSelectLists;
    std::function<void()> m_onCancel;
    QSet<QUuid> m_selected;
    QString m_searchText;
    ModalSearchField* m_search = nullptr;
    QLabel* m_noMatch = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_summary = nullptr;
    ModalFooter* m_footer = nullptr;
};
