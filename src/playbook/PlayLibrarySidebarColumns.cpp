#include "playbook/PlayLibrarySidebarView.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "playbook/PlayLibrarySidebarParts.h"
#include "ui/UiStyle.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

#include <algorithm>
#include <utility>

// The table's model, its sorting and the columns the user moves, hides and resizes.

PlayLibraryColumnSpec playLibraryColumnSpec(int column)
{
    switch (PlayLibraryTableColumnKind(column)) {
    case PlayLibraryTableColumnKind::season:
        return {"diagram.temporada", 52, 68, 96};
    case PlayLibraryTableColumnKind::group:
        return {"diagram.grupo", 80, 140, std::nullopt};
    case PlayLibraryTableColumnKind::team:
        return {"diagram.equipo", 72, 96, 120};
    case PlayLibraryTableColumnKind::playName:
        break;
    }
    return {"diagram.nombre.de.jugada", 100, 160, std::nullopt};
}

// --- Model ----------------------------------------------------------------------------------

void PlayLibraryTableModel::setRows(QList<PlayLibraryEntry> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int PlayLibraryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlayLibraryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kPlayLibraryColumnCount;
}

QVariant PlayLibraryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PlayLibraryEntry& entry = m_rows.at(index.row());
    const auto column = PlayLibraryTableColumnKind(index.column());
    const QString& value = column == PlayLibraryTableColumnKind::season ? entry.season
                           : column == PlayLibraryTableColumnKind::group ? entry.group
                           : column == PlayLibraryTableColumnKind::team  ? entry.team
                                                                         : entry.playName;
    const bool dash = column != PlayLibraryTableColumnKind::playName && value.isEmpty();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return dash ? QStringLiteral("—") : value;
    case Qt::ForegroundRole:
        if (dash)
            return uiColor(UiColor::secondary);
        if (column != PlayLibraryTableColumnKind::playName)
            return uiColor(UiColor::primary);
        return {};
    case Qt::UserRole:
        return entry.identity();
    default:
        return {};
    }
}

QVariant PlayLibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kPlayLibraryColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return localizedAppString(playLibraryColumnSpec(section).titleKey);
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return {};
}

// --- Sorting and columns ------------------------------------------------------------------

void PlayLibrarySidebarView::sortByColumn(int section)
{
    if (m_updating || section < 0 || section >= kPlayLibraryColumnCount)
        return;
    m_sortOrder = playLibrarySortOrderAfterClick(m_sortOrder, PlayLibraryTableColumnKind(section));
    showSortIndicator();
    rebuildRows();
}

void PlayLibrarySidebarView::showSortIndicator()
{
    const bool was = std::exchange(m_updating, true);
    if (!m_sortOrder.isEmpty())
        m_table->horizontalHeader()->setSortIndicator(int(m_sortOrder.first().column),
                                                      m_sortOrder.first().order);
    m_updating = was;
}

void PlayLibrarySidebarView::restoreColumnCustomization()
{
    if (!m_config.defaults)
        return;
    const auto stored = m_config.defaults->data(kPlayLibraryColumnCustomizationKey);
    if (!stored)
        return;
    // Anything but our own form (older header states included) reads as no customisation.
    m_customization = PlayLibraryColumnCustomization::decode(*stored);
    if (!m_customization)
        return;
    m_restoring = true;
    QHeaderView* header = m_table->horizontalHeader();
    int visual = 0;
    for (const auto& column : m_customization->columns) {
        const auto kind = playLibraryTableColumnKindFromText(column.identifier);
        if (!kind)
            continue;
        const int logical = int(*kind);
        header->moveSection(header->visualIndex(logical), visual++);
        header->setSectionHidden(logical, !column.visible);
        if (column.width) {
            const PlayLibraryColumnSpec spec = shownColumnSpec(logical);
            header->resizeSection(logical, std::clamp(*column.width, spec.minimum,
                                                      spec.maximum.value_or(100000)));
        }
    }
    m_restoring = false;
}

PlayLibraryColumnSpec PlayLibrarySidebarView::shownColumnSpec(int logical) const
{
    PlayLibraryColumnSpec spec = playLibraryColumnSpec(logical);
    // The header's own measure of the title in its font, with room for the sort indicator.
    const int title = m_table->horizontalHeader()->sectionSizeHint(logical);
    spec.minimum = std::max(spec.minimum, title);
    spec.ideal = std::max(spec.ideal, title);
    if (spec.maximum)
        spec.maximum = std::max(*spec.maximum, title);
    return spec;
}

void PlayLibrarySidebarView::keepColumnWidth(int logical, int newSize)
{
    if (m_restoring)
        return;
    const PlayLibraryColumnSpec spec = shownColumnSpec(logical);
    QHeaderView* header = m_table->horizontalHeader();
    // The stretched last column takes the pane's width; the others keep their limits.
    const bool stretched = header->logicalIndex(header->count() - 1) == logical;
    if (!stretched && !header->isSectionHidden(logical) && newSize > 0) {
        const int bounded = std::clamp(newSize, spec.minimum, spec.maximum.value_or(100000));
        if (bounded != newSize) {
            header->resizeSection(logical, bounded);
            return;
        }
    }
    columnsChanged();
}

void PlayLibrarySidebarView::columnsChanged()
{
    if (m_restoring)
        return;
    QHeaderView* header = m_table->horizontalHeader();
    PlayLibraryColumnCustomization customization;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        PlayLibraryColumnCustomization::Column column;
        column.identifier = playLibraryTableColumnKindText(PlayLibraryTableColumnKind(logical));
        column.visible = !header->isSectionHidden(logical);
        if (column.visible)
            column.width = header->sectionSize(logical);
        else if (m_customization) {
            for (const auto& old : m_customization->columns) {
                if (old.identifier == column.identifier)
                    column.width = old.width;
            }
        }
        customization.columns.append(column);
    }
    if (customization == m_customization)
        return;
    m_customization = customization;
    if (m_config.defaults)
        m_config.defaults->setData(kPlayLibraryColumnCustomizationKey, customization.encode());
    const auto stored = m_config.defaults
                            ? m_config.defaults->string(kPlayLibraryFilterColumnOrderKey)
                            : std::nullopt;
    const QList<PlayLibraryTableColumnKind> order = playLibraryAppliedFilterOrder(m_customization, stored);
    if (m_config.defaults)
        m_config.defaults->setString(kPlayLibraryFilterColumnOrderKey, playLibraryFilterOrderText(order));
    if (order != m_filterOrder) {
        m_filterOrder = order;
        rebuildFilterBar();
    }
}

void PlayLibrarySidebarView::showHeaderMenu(const QPoint& at)
{
    QHeaderView* header = m_table->horizontalHeader();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    int visibleCount = 0;
    for (int logical = 0; logical < kPlayLibraryColumnCount; ++logical)
        visibleCount += header->isSectionHidden(logical) ? 0 : 1;
    for (int logical = 0; logical < kPlayLibraryColumnCount; ++logical) {
        QAction* action =
            menu->addAction(localizedAppString(playLibraryColumnSpec(logical).titleKey));
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(logical));
        // The last visible column stays: a table without columns cannot be given them back.
        action->setEnabled(header->isSectionHidden(logical) || visibleCount > 1);
        connect(action, &QAction::toggled, this, [this, logical](bool on) {
            m_table->horizontalHeader()->setSectionHidden(logical, !on);
            columnsChanged();
        });
    }
    menu->popup(header->mapToGlobal(at));
}

