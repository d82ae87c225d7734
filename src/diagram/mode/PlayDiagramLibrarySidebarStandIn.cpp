#include "diagram/mode/PlayDiagramLibrarySidebarStandIn.h"

#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/mode/DiagramModeHost.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/UserDefaults.h"
#include "ui/UiStyle.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

enum Column { seasonColumn, groupColumn, teamColumn, nameColumn, columnCount };
constexpr int kEntryRole = Qt::UserRole + 1;
// Changed on a row's sorted column to have the table move that one row to its place.
constexpr int kPlaceRole = Qt::UserRole + 2;
// With more changed rows than this the table is built again.
constexpr qsizetype kMostUpdatedRows = 32;

using RowKey = std::pair<QUuid, QUuid>;

RowKey rowKey(const PlayLibraryEntry& entry)
{
    return {entry.playbookId, entry.playId};
}

// One row of the table. Rows sort by the text of the sorted column; rows with equal texts keep
// the caller's order of the entries, whichever way the column sorts.
class LibraryRow final : public QTreeWidgetItem {
public:
    LibraryRow(const PlayLibraryEntry& entry, const QHash<RowKey, qsizetype>& callerOrder)
        : m_key(rowKey(entry)), m_callerOrder(callerOrder)
    {
        setData(nameColumn, kEntryRole, entry.identity());
        show(entry);
    }

    void show(const PlayLibraryEntry& entry)
    {
        setText(seasonColumn, entry.season);
        setText(groupColumn, entry.group);
        setText(teamColumn, entry.team);
        setText(nameColumn, entry.playName);
    }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        const QTreeWidget* table = treeWidget();
        const int column = table ? table->sortColumn() : nameColumn;
        const int byText = text(column).compare(other.text(column));
        if (byText != 0)
            return byText < 0;
        const auto* row = dynamic_cast<const LibraryRow*>(&other);
        if (!row)
            return false;
        const qsizetype mine = m_callerOrder.value(m_key);
        const qsizetype theirs = m_callerOrder.value(row->m_key);
        // A descending sort asks whether the other row comes first.
        const bool descending =
            table && table->header()->sortIndicatorOrder() == Qt::DescendingOrder;
        return descending ? theirs < mine : mine < theirs;
    }

private:
    RowKey m_key;
    const QHash<RowKey, qsizetype>& m_callerOrder;
};

std::shared_ptr<PlayDiagramLibrarySidebarFactory>& sharedFactory()
{
    static std::shared_ptr<PlayDiagramLibrarySidebarFactory> factory =
        std::make_shared<PlayDiagramLibrarySidebarFactory>();
    return factory;
}

} // namespace

// --- Free functions -----------------------------------------------------------------------------

QList<PlayLibraryTableColumnKind> allPlayLibraryTableColumnKinds()
{
    return {PlayLibraryTableColumnKind::season, PlayLibraryTableColumnKind::group,
            PlayLibraryTableColumnKind::team, PlayLibraryTableColumnKind::playName};
}

QString playLibraryTableColumnKindText(PlayLibraryTableColumnKind kind)
{
    switch (kind) {
    case PlayLibraryTableColumnKind::season:
        return QStringLiteral("season");
    case PlayLibraryTableColumnKind::group:
        return QStringLiteral("group");
    case PlayLibraryTableColumnKind::team:
        return QStringLiteral("team");
    case PlayLibraryTableColumnKind::playName:
        break;
    }
    return QStringLiteral("playName");
}

std::optional<PlayLibraryTableColumnKind> playLibraryTableColumnKindFromText(const QString& text)
{
    for (PlayLibraryTableColumnKind kind : allPlayLibraryTableColumnKinds()) {
        if (playLibraryTableColumnKindText(kind) == text)
            return kind;
    }
    return std::nullopt;
}

PlayLibraryMetadataCatalog::Kind playLibraryCatalogKind(PlayLibraryTableColumnKind kind)
{
    switch (kind) {
    case PlayLibraryTableColumnKind::season:
        return PlayLibraryMetadataCatalog::Kind::season;
    case PlayLibraryTableColumnKind::team:
        return PlayLibraryMetadataCatalog::Kind::team;
    default:
        return PlayLibraryMetadataCatalog::Kind::group;
    }
}

QList<PlayLibraryTableColumnKind> playLibraryFilterColumnOrder(const std::optional<QString>& stored)
{
    QList<PlayLibraryTableColumnKind> order;
    if (stored) {
        for (const QString& word : stored->split(QLatin1Char(','))) {
            const auto kind = playLibraryTableColumnKindFromText(word.trimmed());
            if (kind && !order.contains(*kind))
                order.append(*kind);
        }
    }
    for (PlayLibraryTableColumnKind kind : allPlayLibraryTableColumnKinds()) {
        if (!order.contains(kind))
            order.append(kind);
    }
    return order;
}

namespace {

// `name` is the name filter already trimmed: a filter of thousands of entries trims it once.
bool passesWithName(const PlayLibraryEntry& entry, const PlayLibrarySidebarFilters& filters,
                    const QString& name)
{
    const auto matches = [](const QString& filter, const QString& value) {
        return filter == diagramFilterAll || filter == value;
    };
    if (!matches(filters.season, entry.season) || !matches(filters.group, entry.group) ||
        !matches(filters.team, entry.team))
        return false;
    return name.isEmpty() || entry.playName.contains(name, Qt::CaseInsensitive);
}

} // namespace

bool playLibrarySidebarPasses(const PlayLibraryEntry& entry, const PlayLibrarySidebarFilters& filters)
{
    return passesWithName(entry, filters, filters.name.trimmed());
}

QList<PlayLibraryEntry> playLibrarySidebarVisibleEntries(const QList<PlayLibraryEntry>& entries,
                                                         const PlayLibrarySidebarFilters& filters)
{
    const QString name = filters.name.trimmed();
    QList<PlayLibraryEntry> visible;
    for (const PlayLibraryEntry& entry : entries) {
        if (passesWithName(entry, filters, name))
            visible.append(entry);
    }
    return visible;
}

QStringList playLibraryOptionsForEntries(const PlayLibraryMetadataCatalog& catalog,
                                         PlayLibraryMetadataCatalog::Kind kind,
                                         const QList<PlayLibraryEntry>& entries)
{
    // Thousands of plays share a handful of values: the catalogue merges the first entry of
    // each value, which gives the same options.
    QList<PlayLibraryEntry> firstOfEachValue;
    QSet<QString> seen;
    for (const PlayLibraryEntry& entry : entries) {
        const QString& value = kind == PlayLibraryMetadataCatalog::Kind::season ? entry.season
                               : kind == PlayLibraryMetadataCatalog::Kind::team ? entry.team
                                                                                : entry.group;
        if (!seen.contains(value)) {
            seen.insert(value);
            firstOfEachValue.append(entry);
        }
    }
    return catalog.optionsForEntries(kind, firstOfEachValue);
}

UiBinding<QString>& playLibraryFilterBinding(PlayDiagramLibrarySidebarConfig& config,
                                             PlayLibraryMetadataCatalog::Kind kind)
{
    switch (kind) {
    case PlayLibraryMetadataCatalog::Kind::season:
        return config.seasonFilter;
    case PlayLibraryMetadataCatalog::Kind::team:
        return config.teamFilter;
    case PlayLibraryMetadataCatalog::Kind::group:
        break;
    }
    return config.groupFilter;
}

void setPlayLibraryPickerKind(PlayLibraryMetadataMenuPicker* picker,
                              PlayLibraryMetadataCatalog::Kind kind)
{
    picker->setProperty("catalogKind", static_cast<int>(kind));
}

PlayLibraryMetadataCatalog::Kind playLibraryPickerKind(const PlayLibraryMetadataMenuPicker* picker)
{
    return static_cast<PlayLibraryMetadataCatalog::Kind>(picker->property("catalogKind").toInt());
}

void refreshPlayLibraryPickerOptions(const PlayLibraryFilterPickers& pickers,
                                     const PlayDiagramLibrarySidebarConfig& config)
{
    if (!config.metadataCatalog)
        return;
    for (const auto& picker : pickers) {
        if (picker)
            picker->setOptions(playLibraryOptionsForEntries(
                *config.metadataCatalog, playLibraryPickerKind(picker), config.entries));
    }
}

void showPlayLibraryPickerSelections(const PlayLibraryFilterPickers& pickers,
                                     PlayDiagramLibrarySidebarConfig& config)
{
    for (const auto& picker : pickers) {
        if (picker)
            picker->setSelection(
                playLibraryFilterBinding(config, playLibraryPickerKind(picker)).value());
    }
}

PlayLibraryMetadataManagerSheet*
presentPlayLibraryCatalogManager(const PlayDiagramLibrarySidebarConfig& config,
                                 PlayLibraryMetadataCatalog::Kind kind, QWidget* parent)
{
    if (!config.metadataCatalog)
        return nullptr;
    auto* sheet = new PlayLibraryMetadataManagerSheet(
        *config.metadataCatalog, config.entries, kind, {},
        [owner = QPointer<QWidget>(parent), changed = config.onMetadataCatalogChanged] {
            if (owner && changed)
                changed();
        },
        parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    return sheet;
}

PlayDiagramLibrarySidebar*
PlayDiagramLibrarySidebarFactory::makeSidebar(PlayDiagramLibrarySidebarConfig config,
                                              QWidget* parent)
{
    return new PlayDiagramLibrarySidebarStandIn(std::move(config), parent);
}

PlayDiagramLibrarySidebarFactory& PlayDiagramLibrarySidebarFactory::shared()
{
    return *sharedFactory();
}

void PlayDiagramLibrarySidebarFactory::setShared(
    std::shared_ptr<PlayDiagramLibrarySidebarFactory> factory)
{
    sharedFactory() =
        factory ? std::move(factory) : std::make_shared<PlayDiagramLibrarySidebarFactory>();
}

// --- The stand-in table -----------------------------------------------------------------------

PlayDiagramLibrarySidebarStandIn::PlayDiagramLibrarySidebarStandIn(
    PlayDiagramLibrarySidebarConfig config, QWidget* parent)
    : PlayDiagramLibrarySidebar(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("playLibrarySidebar"));
    m_filterOrder = playLibraryFilterColumnOrder(
        m_config.defaults ? m_config.defaults->string(kPlayLibraryFilterColumnOrderKey)
                          : std::nullopt);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(makeFilterBar());

    m_table = new QTreeWidget(this);
    m_table->setObjectName(QStringLiteral("playLibraryTable"));
    m_table->setRootIsDecorated(false);
    m_table->setUniformRowHeights(true);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setColumnCount(columnCount);
    m_table->setHeaderLabels(
        {localizedAppString("diagram.temporada"), localizedAppString("diagram.grupo"),
         localizedAppString("diagram.equipo"), localizedAppString("diagram.nombre")});
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(nameColumn, Qt::AscendingOrder);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    restoreColumnCustomization();
    connect(m_table->header(), &QHeaderView::sectionMoved, this,
            [this] { saveColumnCustomization(); });
    connect(m_table->header(), &QHeaderView::sectionResized, this,
            [this] { saveColumnCustomization(); });
    connect(m_table, &QTreeWidget::itemSelectionChanged, this,
            &PlayDiagramLibrarySidebarStandIn::handleSelectionChange);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (selectedEntries().isEmpty())
            return;
        QMenu* menu = makeRowMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_table->viewport()->mapToGlobal(at));
    });
    layout->addWidget(m_table, 1);

    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("playLibraryEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    QPalette palette = m_empty->palette();
    palette.setColor(QPalette::WindowText, uiColor(UiColor::secondary));
    m_empty->setPalette(palette);
    layout->addWidget(m_empty, 1);
    rememberCallerOrder();
    rebuildRows();
}

QWidget* PlayDiagramLibrarySidebarStandIn::makeFilterBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (PlayLibraryTableColumnKind kind : m_filterOrder) {
        if (kind == PlayLibraryTableColumnKind::playName) {
            m_name = new QLineEdit(bar);
            m_name->setObjectName(QStringLiteral("playLibraryNameFilter"));
            m_name->setPlaceholderText(localizedAppString("diagram.buscar"));
            m_name->setClearButtonEnabled(true);
            m_name->setText(m_config.nameFilter.value());
            connect(m_name, &QLineEdit::textEdited, this,
                    [this](const QString& value) { m_config.nameFilter.write(value); });
            row->addWidget(m_name, 1);
            continue;
        }
        PlayLibraryMetadataMenuPicker* picker = makeFilterPicker(playLibraryCatalogKind(kind), bar);
        if (picker)
            row->addWidget(picker);
    }
    m_refresh = new QToolButton(bar);
    m_refresh->setObjectName(QStringLiteral("playLibraryRefresh"));
    m_refresh->setText(QStringLiteral("⟳"));
    m_refresh->setToolTip(localizedAppString("diagram.actualizar.lista"));
    m_refresh->setAccessibleName(m_refresh->toolTip());
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (m_config.onRefresh)
            m_config.onRefresh();
    });
    row->addWidget(m_refresh);
    m_manage = new QToolButton(bar);
    m_manage->setObjectName(QStringLiteral("playLibraryManage"));
    m_manage->setText(localizedAppString("diagram.gestionar"));
    connect(m_manage, &QToolButton::clicked, this,
            &PlayDiagramLibrarySidebarStandIn::openCatalogManager);
    row->addWidget(m_manage);
    return bar;
}

PlayLibraryMetadataMenuPicker*
PlayDiagramLibrarySidebarStandIn::makeFilterPicker(PlayLibraryMetadataCatalog::Kind kind,
                                                   QWidget* parent)
{
    if (!m_config.metadataCatalog)
        return nullptr;
    UiBinding<QString>& binding = playLibraryFilterBinding(m_config, kind);
    PlayLibraryMetadataMenuPicker::Config config;
    config.label = localizedAppString(PlayLibraryMetadataCatalog::titleKey(kind));
    config.allLabel = localizedAppString("diagram.todos");
    config.selection = binding.value();
    config.options =
        playLibraryOptionsForEntries(*m_config.metadataCatalog, kind, m_config.entries);
    config.createTitle = localizedAppString(PlayLibraryMetadataCatalog::createTitleKey(kind));
    config.compact = true;
    config.onSelect = [binding](const QString& value) { binding.write(value); };
    config.onCreateNew = [this] { openCatalogManager(); };
    auto* picker = PlayLibraryMetadataViewFactory::shared().makeMenuPicker(config, parent);
    if (picker)
        setPlayLibraryPickerKind(picker, kind);
    m_pickers.append(picker);
    return picker;
}

PlayLibrarySidebarFilters PlayDiagramLibrarySidebarStandIn::filters() const
{
    return {m_config.seasonFilter.value(), m_config.groupFilter.value(),
            m_config.teamFilter.value(), m_config.nameFilter.value()};
}

void PlayDiagramLibrarySidebarStandIn::setEntries(const QList<PlayLibraryEntry>& entries)
{
    if (entries == m_config.entries)
        return;
    const QList<PlayLibraryEntry> previous = std::exchange(m_config.entries, entries);
    if (m_catalogManager)
        m_catalogManager->setLibraryEntries(m_config.entries);
    if (updateChangedRows(previous))
        return;
    rememberCallerOrder();
    refreshPickerOptions();
    rebuildRows();
}

void PlayDiagramLibrarySidebarStandIn::rememberCallerOrder()
{
    m_callerOrder.clear();
    m_callerOrder.reserve(m_config.entries.size());
    for (qsizetype i = 0; i < m_config.entries.size(); ++i)
        m_callerOrder.insert(rowKey(m_config.entries.at(i)), i);
}

bool PlayDiagramLibrarySidebarStandIn::updateChangedRows(const QList<PlayLibraryEntry>& previous)
{
    const QList<PlayLibraryEntry>& entries = m_config.entries;
    // The caller order still holds the places in `previous`.
    if (entries.size() != previous.size() || m_callerOrder.size() != previous.size())
        return false;
    QList<qsizetype> changed;
    bool valuesChanged = false;
    qsizetype lastKept = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const PlayLibraryEntry& entry = entries.at(i);
        const auto was = m_callerOrder.constFind(rowKey(entry));
        if (was == m_callerOrder.cend())
            return false;
        const PlayLibraryEntry& before = previous.at(*was);
        if (before == entry) {
            // The rows that did not change must keep their order among themselves.
            if (*was < lastKept)
                return false;
            lastKept = *was;
            continue;
        }
        // A row that comes into view is placed by building the rows again.
        if (!m_rows.contains(rowKey(entry)) && playLibrarySidebarPasses(entry, m_shownFilters))
            return false;
        valuesChanged = valuesChanged || before.season != entry.season ||
                        before.team != entry.team || before.group != entry.group;
        changed.append(i);
        if (changed.size() > kMostUpdatedRows)
            return false;
    }
    rememberCallerOrder();
    m_updating = true;
    const int sortColumn = m_table->sortColumn();
    for (qsizetype i : changed) {
        const PlayLibraryEntry& entry = entries.at(i);
        const auto row = m_rows.constFind(rowKey(entry));
        if (row == m_rows.cend())
            continue;
        if (!playLibrarySidebarPasses(entry, m_shownFilters)) {
            delete *row;
            m_rows.erase(row);
            continue;
        }
        static_cast<LibraryRow*>(*row)->show(entry);
        // Also when its text stayed, the row's place among equal texts may have changed.
        (*row)->setData(sortColumn, kPlaceRole, ++m_placeStamp);
    }
    // Several moved rows are placed against each other's old places: the table sorts once.
    if (changed.size() > 1)
        m_table->sortItems(sortColumn, m_table->header()->sortIndicatorOrder());
    m_updating = false;
    if (valuesChanged)
        refreshPickerOptions();
    showEmptyState(m_rows.isEmpty());
    return true;
}

void PlayDiagramLibrarySidebarStandIn::setSelectedEntryId(const std::optional<QString>& entryId)
{
    if (entryId == m_config.selectedEntryId)
        return;
    m_config.selectedEntryId = entryId;
    showSelection();
}

void PlayDiagramLibrarySidebarStandIn::refreshPickerOptions()
{
    refreshPlayLibraryPickerOptions(m_pickers, m_config);
}

void PlayDiagramLibrarySidebarStandIn::refreshFilters()
{
    showPlayLibraryPickerSelections(m_pickers, m_config);
    if (m_name && m_name->text() != m_config.nameFilter.value())
        m_name->setText(m_config.nameFilter.value());
    // Thousands of rows are not laid out again for an edit that changed no filter.
    if (filters() != m_shownFilters)
        rebuildRows();
}

void PlayDiagramLibrarySidebarStandIn::rebuildRows()
{
    m_updating = true;
    m_shownFilters = filters();
    const QList<PlayLibraryEntry> visible =
        playLibrarySidebarVisibleEntries(m_config.entries, m_shownFilters);
    m_table->setSortingEnabled(false);
    m_table->clear();
    m_rows.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(visible.size());
    for (const PlayLibraryEntry& entry : visible) {
        auto* item = new LibraryRow(entry, m_callerOrder);
        m_rows.insert(rowKey(entry), item);
        items.append(item);
    }
    m_table->addTopLevelItems(items);
    m_table->setSortingEnabled(true);
    showEmptyState(visible.isEmpty());
    m_updating = false;
    showSelection();
}

void PlayDiagramLibrarySidebarStandIn::showEmptyState(bool noneShown)
{
    const bool none = m_config.entries.isEmpty();
    m_empty->setText(none ? localizedAppString("diagram.sin.jugadas.usa.nueva.jugada")
                          : localizedAppString("diagram.ninguna.jugada.coincide.con.los.filtros"));
    m_empty->setVisible(noneShown);
    m_table->setVisible(!noneShown);
}

void PlayDiagramLibrarySidebarStandIn::showSelection()
{
    m_updating = true;
    m_table->clearSelection();
    for (int i = 0; i < m_table->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_table->topLevelItem(i);
        if (m_config.selectedEntryId &&
            item->data(nameColumn, kEntryRole).toString() == *m_config.selectedEntryId) {
            item->setSelected(true);
            m_table->setCurrentItem(item, nameColumn, QItemSelectionModel::NoUpdate);
            m_table->scrollToItem(item);
        }
    }
    m_updating = false;
}

QList<PlayLibraryEntry> PlayDiagramLibrarySidebarStandIn::shownEntries() const
{
    QHash<QString, PlayLibraryEntry> byId;
    for (const PlayLibraryEntry& entry : m_config.entries)
        byId.insert(entry.identity(), entry);
    QList<PlayLibraryEntry> shown;
    for (int i = 0; i < m_table->topLevelItemCount(); ++i)
        shown.append(byId.value(m_table->topLevelItem(i)->data(nameColumn, kEntryRole).toString()));
    return shown;
}

QList<PlayLibraryEntry> PlayDiagramLibrarySidebarStandIn::selectedEntries() const
{
    QList<PlayLibraryEntry> selected;
    const QList<PlayLibraryEntry> shown = shownEntries();
    for (int i = 0; i < m_table->topLevelItemCount(); ++i) {
        if (m_table->topLevelItem(i)->isSelected())
            selected.append(shown.at(i));
    }
    return selected;
}

void PlayDiagramLibrarySidebarStandIn::handleSelectionChange()
{
    if (m_updating)
        return;
    const QList<PlayLibraryEntry> selected = selectedEntries();
    if (selected.size() != 1)
        return;
    m_config.selectedEntryId = selected.first().identity();
    if (m_config.onSelect)
        m_config.onSelect(selected.first());
}

QMenu* PlayDiagramLibrarySidebarStandIn::makeRowMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("playLibraryRowMenu"));
    const QList<PlayLibraryEntry> selected = selectedEntries();
    const auto addOne = [&](const char* key,
                            const std::function<void(const PlayLibraryEntry&)>& action) {
        const PlayLibraryEntry entry = selected.value(0);
        QAction* item = menu->addAction(localizedAppString(key));
        QObject::connect(item, &QAction::triggered, menu, [action, entry] {
            if (action)
                action(entry);
        });
    };
    const auto addMany = [&](const QString& title,
                             const std::function<void(const QList<PlayLibraryEntry>&)>& action) {
        QAction* item = menu->addAction(title);
        QObject::connect(item, &QAction::triggered, menu, [action, selected] {
            if (action)
                action(selected);
        });
    };
    if (selected.size() <= 1) {
        addOne("diagram.renombrar", m_config.onRename);
        addOne("diagram.duplicar", m_config.onDuplicate);
        addOne("diagram.exportar.video", m_config.onExportVideo);
        addOne("diagram.abrir.en.exportar", m_config.onOpenExport);
        addOne("diagram.proyectar", m_config.onProject);
        addOne("diagram.organizar.playbook", m_config.onOrganize);
        menu->addSeparator();
        addMany(localizedAppString("diagram.compartir.jugada"), m_config.onSharePlays);
        addMany(localizedAppString("diagram.enviar.a.playbook"), m_config.onSendToPlaybook);
        menu->addSeparator();
        addMany(localizedAppString("app.eliminar"), m_config.onDelete);
        return menu;
    }
    const qint64 count = selected.size();
    addMany(localizedAppFormat(QStringLiteral("diagram.compartir.n.jugadas.fmt"), {count}),
            m_config.onSharePlays);
    addMany(localizedAppFormat(QStringLiteral("diagram.enviar.n.jugadas.a.playbook.fmt"), {count}),
            m_config.onSendToPlaybook);
    const auto duplicate = m_config.onDuplicate;
    addMany(localizedAppFormat(QStringLiteral("diagram.duplicar.n.jugadas.fmt"), {count}),
            [duplicate](const QList<PlayLibraryEntry>& entries) {
                for (const PlayLibraryEntry& entry : entries) {
                    if (duplicate)
                        duplicate(entry);
                }
            });
    menu->addSeparator();
    addMany(localizedAppFormat(QStringLiteral("diagram.eliminar.n.jugadas.fmt"), {count}),
            m_config.onDelete);
    return menu;
}

void PlayDiagramLibrarySidebarStandIn::openCatalogManager()
{
    m_catalogManager =
        presentPlayLibraryCatalogManager(m_config, PlayLibraryMetadataCatalog::Kind::season, this);
}

void PlayDiagramLibrarySidebarStandIn::saveColumnCustomization()
{
    if (m_config.defaults)
        m_config.defaults->setData(kPlayLibraryColumnCustomizationKey,
                                   m_table->header()->saveState());
}

void PlayDiagramLibrarySidebarStandIn::restoreColumnCustomization()
{
    if (!m_config.defaults)
        return;
    if (const auto state = m_config.defaults->data(kPlayLibraryColumnCustomizationKey))
        m_table->header()->restoreState(*state);
}
