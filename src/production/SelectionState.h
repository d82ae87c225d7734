#pragma once

#include "marking/PlayDiagramEditorContext.h"
#include "model/ProductionItem.h"

#include <QObject>
#include <QSet>
#include <QUuid>

#include <optional>

// The clip selection of one screen: the selected rows of the clips table and the clips marked
// in its check column for a block action. Commands act on actionItemIds(). Main thread only;
// each set reports its changes.
class SelectionState : public QObject {
    Q_OBJECT
public:
    explicit SelectionState(QObject* parent = nullptr) : QObject(parent) {}

    const QSet<QUuid>& selectedItemIds() const { return m_selected; }
    const QSet<QUuid>& checkedItemIds() const { return m_checked; }
    void setSelectedItemIds(const QSet<QUuid>& ids);
    void setCheckedItemIds(const QSet<QUuid>& ids);
    void removeItemIds(const QSet<QUuid>& ids);

    // The marked ids when any, else the selected ones.
    const QSet<QUuid>& actionItemIds() const { return m_checked.isEmpty() ? m_selected : m_checked; }
    // One id of the selection, the same one while the selection does not change.
    std::optional<QUuid> firstSelectedItemId() const;

signals:
    void selectedItemIdsChanged();
    void checkedItemIdsChanged();

private:
    QSet<QUuid> m_selected;
    QSet<QUuid> m_checked;
};

// The title of the delete-clips confirmation. The marked colour and count text are the
// tables' (productionAccentRed, productionMarkedCountText).
QString productionDeleteClipsConfirmationText(int count);
// The diagram editor's context for the ids: none for none, one item, or several in the list's
// item order (the editor links and shows them in that order); ids the list lacks come last.
std::optional<PlayDiagramEditorContext> makeDiagramEditorContext(const ProductionList& list,
                                                                 const QSet<QUuid>& itemIds);
// The ids of a set in one fixed order (the set's own iteration order).
QList<QUuid> orderedIds(const QSet<QUuid>& ids);
