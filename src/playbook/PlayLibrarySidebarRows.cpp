#include "playbook/PlayLibrarySidebarView.h"

#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlayLibrarySidebarParts.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

#include <utility>

// The rows shown, the selection and the row menu.

// --- Rows and selection ---------------------------------------------------------------------

void PlayLibrarySidebarView::setEntries(const QList<PlayLibraryEntry>& entries)
{
    if (entries == m_config.entries)
        return;
    m_config.entries = entries;
    if (m_manager)
        m_manager->setLibraryEntries(m_config.entries);
    refreshPlayLibraryPickerOptions(m_pickers, m_config);
    rebuildRows();
}

void PlayLibrarySidebarView::setSelectedEntryId(const std::optional<QString>& entryId)
{
    if (entryId == m_config.selectedEntryId)
        return;
    m_config.selectedEntryId = entryId;
    setTableSelection(playLibrarySyncedSelection(m_tableSelection, entryId));
}

void PlayLibrarySidebarView::rebuildRows()
{
    m_shownFilters = filters();
    if (!m_sortedEntries || m_sortedEntries->order != m_sortOrder ||
        m_sortedEntries->entries != m_config.entries)
        m_sortedEntries = SortedEntries{
            m_config.entries, m_sortOrder,
            sortPlayLibraryEntries(m_config.entries, m_sortOrder, &m_collationKeys)};
    m_model->setRows(playLibrarySidebarVisibleEntries(m_sortedEntries->sorted, m_shownFilters));
    const bool noEntries = m_config.entries.isEmpty();
    const bool noRows = m_model->rowCount() == 0;
    m_filterBar->setVisible(!noEntries);
    m_filterDivider->setVisible(!noEntries);
    m_empty->setText(noEntries
                         ? localizedAppString("diagram.sin.jugadas.usa.nueva.jugada")
                         : localizedAppString("diagram.ninguna.jugada.coincide.con.los.filtros"));
    m_empty->setVisible(noRows);
    m_table->setVisible(!noRows);
    showSelectionInTable();
    showCounts();
}

void PlayLibrarySidebarView::showCounts()
{
    m_count->setText(QString::number(m_model->rowCount()));
    const qint64 selected = selectedEntries().size();
    m_badge->setText(localizedAppFormat(selected == 1 ? QStringLiteral("%lld seleccionada")
                                                      : QStringLiteral("%lld seleccionadas"),
                                        {selected}));
    m_selectionBar->setVisible(!m_tableSelection.isEmpty());
}

QList<PlayLibraryEntry> PlayLibrarySidebarView::selectedEntries() const
{
    if (m_tableSelection.isEmpty())
        return {};
    return playLibrarySelectedEntries(m_model->rows(), m_tableSelection);
}

void PlayLibrarySidebarView::showSelectionInTable()
{
    m_updating = true;
    // Rows are matched by their ids: thousands of identity texts per keystroke would show.
    const auto idsOf = [](const QString& identity) -> std::optional<std::pair<QUuid, QUuid>> {
        if (identity.size() != 73 || identity.at(36) != QLatin1Char('-'))
            return std::nullopt;
        return std::pair{QUuid::fromString(identity.left(36)), QUuid::fromString(identity.mid(37))};
    };
    QSet<std::pair<QUuid, QUuid>> selected;
    for (const QString& identity : std::as_const(m_tableSelection)) {
        if (const auto ids = idsOf(identity))
            selected.insert(*ids);
    }
    const auto edited = m_config.selectedEntryId ? idsOf(*m_config.selectedEntryId) : std::nullopt;
    QItemSelection selection;
    std::optional<int> editedRow;
    const QList<PlayLibraryEntry>& rows = m_model->rows();
    if (!selected.isEmpty() || edited) {
        for (int row = 0; row < rows.size(); ++row) {
            const std::pair ids{rows.at(row).playbookId, rows.at(row).playId};
            if (selected.contains(ids))
                selection.select(m_model->index(row, 0), m_model->index(row, kPlayLibraryColumnCount - 1));
            if (edited && ids == *edited)
                editedRow = row;
        }
    }
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (editedRow) {
        m_table->selectionModel()->setCurrentIndex(m_model->index(*editedRow, 0),
                                                   QItemSelectionModel::NoUpdate);
        m_table->scrollTo(m_model->index(*editedRow, 0));
    }
    m_updating = false;
}

void PlayLibrarySidebarView::readTableSelection()
{
    if (m_updating)
        return;
    QSet<QString> selection;
    const QList<PlayLibraryEntry>& rows = m_model->rows();
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        selection.insert(rows.at(index.row()).identity());
    // Rows the filters hide stay selected while the user adds to the selection.
    if (m_pressModifiers & (Qt::ControlModifier | Qt::ShiftModifier)) {
        QSet<QString> shown;
        for (const PlayLibraryEntry& row : rows)
            shown.insert(row.identity());
        for (const QString& identity : std::as_const(m_tableSelection)) {
            if (!shown.contains(identity))
                selection.insert(identity);
        }
    }
    if (selection == m_tableSelection)
        return;
    m_tableSelection = selection;
    selectionChanged();
}

void PlayLibrarySidebarView::setTableSelection(const QSet<QString>& selection)
{
    if (selection == m_tableSelection)
        return;
    m_tableSelection = selection;
    showSelectionInTable();
    selectionChanged();
}

void PlayLibrarySidebarView::selectionChanged()
{
    showCounts();
    const auto candidate = playLibrarySelectionCandidate(
        m_tableSelection, m_config.selectedEntryId, m_model->rows(), m_config.entries);
    if (candidate && m_config.onSelect)
        m_config.onSelect(*candidate);
}

bool PlayLibrarySidebarView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        m_pressModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    else if (watched == m_table && event->type() == QEvent::KeyPress)
        m_pressModifiers = static_cast<QKeyEvent*>(event)->modifiers();
    return PlayDiagramLibrarySidebar::eventFilter(watched, event);
}

// --- Row menu -------------------------------------------------------------------------------

QMenu* PlayLibrarySidebarView::makeContextMenu(const PlayLibraryEntry& row, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("playLibraryRowMenu"));
    const QList<PlayLibraryEntry> targets =
        playLibraryContextMenuTargets(row, m_tableSelection, selectedEntries());
    if (targets.isEmpty())
        return menu;
    const PlayDiagramLibrarySidebarConfig& c = m_config;
    const auto add = [menu](const QString& title, std::function<void()> action) {
        QAction* item = menu->addAction(title);
        QObject::connect(item, &QAction::triggered, menu, std::move(action));
        return item;
    };
    const auto one = [](const std::function<void(const PlayLibraryEntry&)>& f,
                        const PlayLibraryEntry& e) {
        return [f, e] {
            if (f)
                f(e);
        };
    };
    const auto many = [](const std::function<void(const QList<PlayLibraryEntry>&)>& f,
                         const QList<PlayLibraryEntry>& list) {
        return [f, list] {
            if (f)
                f(list);
        };
    };
    if (targets.size() == 1) {
        const PlayLibraryEntry& t = targets.first();
        add(localizedAppString("diagram.renombrar"), one(c.onRename, t));
        add(localizedAppString("diagram.duplicar"), one(c.onDuplicate, t));
        menu->addSeparator();
        add(localizedAppString("diagram.exportar.video"), one(c.onExportVideo, t));
        add(localizedAppString("diagram.abrir.en.exportar"), one(c.onOpenExport, t));
        add(localizedAppString("diagram.proyectar"), one(c.onProject, t));
        add(localizedAppString("diagram.organizar.playbook"), one(c.onOrganize, t));
        add(localizedAppString("diagram.compartir.jugada"), many(c.onSharePlays, {t}));
        add(localizedAppString("diagram.enviar.a.playbook"), many(c.onSendToPlaybook, {t}));
        menu->addSeparator();
        add(localizedAppString("app.eliminar"), many(c.onDelete, {t}))
            ->setProperty("destructive", true);
        return menu;
    }
    const qint64 n = targets.size();
    add(localizedAppFormat(QStringLiteral("diagram.compartir.n.jugadas.fmt"), {n}),
        many(c.onSharePlays, targets));
    add(localizedAppFormat(QStringLiteral("diagram.enviar.n.jugadas.a.playbook.fmt"), {n}),
        many(c.onSendToPlaybook, targets));
    const auto duplicate = c.onDuplicate;
    add(localizedAppFormat(QStringLiteral("diagram.duplicar.n.jugadas.fmt"), {n}),
        [duplicate, targets] {
            for (const PlayLibraryEntry& entry : targets) {
                if (duplicate)
                    duplicate(entry);
            }
        });
    menu->addSeparator();
    add(localizedAppFormat(QStringLiteral("diagram.eliminar.n.jugadas.fmt"), {n}),
        many(c.onDelete, targets))
        ->setProperty("destructive", true);
    return menu;
}

