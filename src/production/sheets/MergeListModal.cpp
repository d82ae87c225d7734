#include "production/sheets/MergeListModal.h"

#include "production/sheets/SheetRows.h"
#include "platform/LocalizedFormat.h"
#include "ui/ModalCards.h"
#include "ui/ModalSearchField.h"
#include "ui/ModalSheetFrame.h"
#include "ui/NameOrdering.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

MergeListModal::MergeListModal(const QString& sourceListName,
                               const QList<ProductionList>& availableLists,
                               std::function<void(const QList<QUuid>&)> onSelectLists,
                               std::function<void()> onCancel, QWidget* parent)
    : ModalSheet(parent), m_available(availableLists), m_onSelectLists(std::move(onSelectLists)),
      m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("mergeListModal"));
    auto* body = new ModalSheetLayout(480, 420, this);
    // A plain sentence, not a key: the list's name sits inside it.
    body->addContent(new ModalHeader(
        QStringLiteral("production.fusionar.listas"),
        localizedAppFormat("production.selecciona.listas.fusionar.con.fmt", {sourceListName}),
        body));
    if (m_available.isEmpty()) {
        body->addContent(
            makeSheetNote(QStringLiteral("production.no.hay.otras.listas.disponibles.para.fusionar"),
                          body));
    } else {
        m_search = new ModalSearchField(QStringLiteral("production.buscar.listas"), body);
        m_search->setObjectName(QStringLiteral("mergeListSearch"));
        connect(m_search, &ModalSearchField::textChanged, this,
                [this](const QString& text) { setSearchText(text); });
        body->addContent(m_search);
        m_noMatch =
            makeSheetNote(QStringLiteral("production.ninguna.lista.coincide.con.la.busqueda"), body);
        m_noMatch->setObjectName(QStringLiteral("mergeListNoMatch"));
        body->addContent(m_noMatch);
        m_scroll = makeSheetRowsArea(300, m_rowsLayout, body);
        body->addContent(m_scroll, 1);
    }
    m_summary = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                uiColor(UiColor::secondary), false, body);
    m_summary->setObjectName(QStringLiteral("mergeListSummary"));
    body->addContent(m_summary);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = QStringLiteral("production.fusionar");
    footer.onPrimary = [this] { confirmSelection(); };
    m_footer = new ModalFooter(footer, body);
    body->addContent(m_footer);
    setSheetLayout(body);
    if (m_search)
        focusAfterShowing(m_search->lineEdit());
    rebuildRows();
}

QList<ProductionList> MergeListModal::filteredLists() const
{
    const QString query = m_searchText.trimmed();
    if (query.isEmpty())
        return m_available;
    QList<ProductionList> matches;
    for (const ProductionList& list : m_available) {
        if (foldedContains(list.name, query))
            matches.append(list);
    }
    return matches;
}

void MergeListModal::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    if (m_search && m_search->text() != text)
        m_search->setText(text);
    rebuildRows();
}

void MergeListModal::toggleSelection(const QUuid& listId)
{
    if (!m_selected.remove(listId))
        m_selected.insert(listId);
    for (ModalSelectableRow* row : rows())
        row->setSelected(m_selected.contains(row->property("qmListId").toUuid()));
    refresh();
}

void MergeListModal::confirmSelection()
{
    if (m_selected.isEmpty() || m_available.isEmpty())
        return;
    // In the order the lists are shown: the merge names the new list and orders its items by it.
    QList<QUuid> ids;
    for (const ProductionList& list : m_available) {
        if (m_selected.contains(list.id) && !ids.contains(list.id))
            ids.append(list.id);
    }
    const auto onSelectLists = m_onSelectLists;
    if (onSelectLists)
        onSelectLists(ids);
    dismiss();
}

void MergeListModal::cancel()
{
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

QList<ModalSelectableRow*> MergeListModal::rows() const
{
    if (!m_scroll)
        return {};
    return m_scroll->widget()->findChildren<ModalSelectableRow*>(Qt::FindDirectChildrenOnly);
}

void MergeListModal::rebuildRows()
{
    if (m_rowsLayout) {
        clearSheetRows(m_rowsLayout);
        const QList<ProductionList> shown = filteredLists();
        for (const ProductionList& list : shown) {
            const QUuid id = list.id;
            auto* row = new ModalSelectableRow(list.name, clipsCountText(list.items.size()),
                                               m_selected.contains(id),
                                               [this, id] { toggleSelection(id); },
                                               m_scroll->widget());
            row->setProperty("qmListId", id);
            m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        }
        m_noMatch->setVisible(shown.isEmpty());
        m_scroll->setVisible(!shown.isEmpty());
        fitSheetRowsArea(m_scroll);
    }
    refresh();
}

void MergeListModal::refresh()
{
    const bool any = !m_selected.isEmpty();
    m_summary->setVisible(any);
    if (any)
        m_summary->setText(localizedAppFormat(QStringLiteral("production.se.fusionaran.n.listas.fmt"),
                                              {qint64(m_selected.size() + 1)}));
    m_footer->setPrimaryDisabled(!any || m_available.isEmpty());
}
