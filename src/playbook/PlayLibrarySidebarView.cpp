#include "playbook/PlayLibrarySidebarView.h"

#include "buttonpanel/PlayLibraryMetadataViews.h"
#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/mode/DiagramModeHost.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/UserDefaults.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QString text(const char* key)
{
    return localizedAppString(QString::fromLatin1(key));
}

struct ColumnSpec {
    const char* titleKey;
    int minimum;
    int ideal;
    std::optional<int> maximum;
};

ColumnSpec columnSpec(int column)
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

constexpr int kColumnCount = 4;


QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, uiColorWithOpacity(uiColor(UiColor::secondary), 0.3));
    line->setPalette(palette);
    return line;
}

QToolButton* symbolButton(const QString& symbol, const QString& fallback, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    const QIcon icon = uiSymbolIcon(symbol);
    if (icon.isNull())
        button->setText(fallback);
    else
        button->setIcon(icon);
    return button;
}

void setSecondary(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, uiColor(UiColor::secondary));
    widget->setPalette(palette);
}

} // namespace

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
    return parent.isValid() ? 0 : kColumnCount;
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
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return text(columnSpec(section).titleKey);
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return {};
}

// --- View -----------------------------------------------------------------------------------

PlayLibrarySidebarView::PlayLibrarySidebarView(PlayDiagramLibrarySidebarConfig config,
                                               QWidget* parent)
    : PlayDiagramLibrarySidebar(parent), m_config(std::move(config))
{
    setObjectName(QStringLiteral("playLibrarySidebar"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(makeSelectionBar());
    m_filterDivider = divider(this);
    layout->addWidget(m_filterDivider);
    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("playLibraryFilterBar"));
    m_filterBar->setAutoFillBackground(true);
    QPalette barPalette = m_filterBar->palette();
    barPalette.setColor(QPalette::Window,
                        uiColorWithOpacity(barPalette.color(QPalette::Base), 0.55));
    m_filterBar->setPalette(barPalette);
    m_filterRow = new QHBoxLayout(m_filterBar);
    m_filterRow->setContentsMargins(6, 5, 6, 5);
    m_filterRow->setSpacing(0);
    layout->addWidget(m_filterBar);
    layout->addWidget(divider(this));

    m_model = new PlayLibraryTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("playLibraryTable"));
    m_table->setModel(m_model);
    m_table->setFont(uiSystemFont(11));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setWordWrap(true);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Two lines of text at most.
    m_table->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_table->font()).lineSpacing() * 2 + 6);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(40);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int column = 0; column < kColumnCount; ++column)
        header->resizeSection(column, columnSpec(column).ideal);
    restoreColumnCustomization();
    showSortIndicator();
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder) { sortByColumn(section); });
    connect(header, &QHeaderView::sectionMoved, this, [this] { columnsChanged(); });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { keepColumnWidth(logical, newSize); });
    connect(header, &QWidget::customContextMenuRequested, this,
            &PlayLibrarySidebarView::showHeaderMenu);
    m_table->viewport()->installEventFilter(this);
    m_table->installEventFilter(this);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { readTableSelection(); });
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = m_table->indexAt(at);
        if (!index.isValid())
            return;
        QMenu* menu = makeContextMenu(m_model->rows().at(index.row()), this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_table->viewport()->mapToGlobal(at));
    });
    layout->addWidget(m_table, 1);

    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("playLibraryEmpty"));
    m_empty->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(12, 12, 12, 12);
    m_empty->setFont(uiFont(UiTextStyle::caption));
    setSecondary(m_empty);
    layout->addWidget(m_empty, 1);

    // Shown: the edited play selected, then the filter bar in the columns' order.
    m_tableSelection = playLibrarySyncedSelection(m_tableSelection, m_config.selectedEntryId);
    const auto stored = m_config.defaults
                            ? m_config.defaults->string(kPlayLibraryFilterColumnOrderKey)
                            : std::nullopt;
    m_filterOrder = playLibraryAppliedFilterOrder(m_customization, stored);
    if (m_config.defaults)
        m_config.defaults->setString(kPlayLibraryFilterColumnOrderKey,
                                     playLibraryFilterOrderText(m_filterOrder));
    rebuildFilterBar();
    rebuildRows();
}

QWidget* PlayLibrarySidebarView::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(10, 10, 10, 10);
    auto* title = new QLabel(text("diagram.biblioteca"), header);
    title->setFont(uiFont(UiTextStyle::headline));
    row->addWidget(title);
    row->addStretch(1);
    m_count = new QLabel(header);
    m_count->setObjectName(QStringLiteral("playLibraryCount"));
    m_count->setFont(uiFont(UiTextStyle::caption));
    setSecondary(m_count);
    row->addWidget(m_count);
    m_manage = symbolButton(QStringLiteral("tag"), QStringLiteral("#"), header);
    m_manage->setObjectName(QStringLiteral("playLibraryManage"));
    m_manage->setFixedSize(24, 24);
    m_manage->setToolTip(localizedText(QStringLiteral("diagram.gestionar.temporada.equipo.y.grupo")));
    m_manage->setAccessibleName(m_manage->toolTip());
    connect(m_manage, &QToolButton::clicked, this,
            [this] { openManager(PlayLibraryMetadataCatalog::Kind::season); });
    row->addWidget(m_manage);
    m_refresh = symbolButton(QStringLiteral("arrow.clockwise"), QStringLiteral("⟳"), header);
    m_refresh->setObjectName(QStringLiteral("playLibraryRefresh"));
    m_refresh->setFixedSize(24, 24);
    m_refresh->setToolTip(localizedText(QStringLiteral("diagram.actualizar.lista")));
    m_refresh->setAccessibleName(m_refresh->toolTip());
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (m_config.onRefresh)
            m_config.onRefresh();
    });
    row->addWidget(m_refresh);
    return header;
}

QWidget* PlayLibrarySidebarView::makeSelectionBar()
{
    m_selectionBar = new QWidget(this);
    m_selectionBar->setObjectName(QStringLiteral("playLibrarySelectionBar"));
    auto* row = new QHBoxLayout(m_selectionBar);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    m_badge = new QLabel(m_selectionBar);
    m_badge->setObjectName(QStringLiteral("playLibrarySelectionBadge"));
    m_badge->setFont(uiFont(UiTextStyle::caption2));
    m_badge->setContentsMargins(6, 2, 6, 2);
    const QColor accent = uiColorWithOpacity(uiColor(UiColor::accent), 0.15);
    m_badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; color: %2; }")
                               .arg(accent.name(QColor::HexArgb), uiColor(UiColor::secondary).name()));
    row->addWidget(m_badge);
    m_deselect = symbolButton(QStringLiteral("xmark.circle.fill"), QStringLiteral("×"), m_selectionBar);
    m_deselect->setObjectName(QStringLiteral("playLibraryDeselect"));
    m_deselect->setToolTip(localizedText(QStringLiteral("Deseleccionar")));
    m_deselect->setAccessibleName(m_deselect->toolTip());
    connect(m_deselect, &QToolButton::clicked, this, [this] { setTableSelection({}); });
    row->addWidget(m_deselect);
    row->addStretch(1);
    const auto action = [this, row](const char* symbol, const char* key, const char* name,
                                    std::function<void(const QList<PlayLibraryEntry>&)>
                                        PlayDiagramLibrarySidebarConfig::*callback) {
        auto* button = new QToolButton(m_selectionBar);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(uiSymbolIcon(QString::fromLatin1(symbol)));
        button->setText(text(key));
        connect(button, &QToolButton::clicked, this, [this, callback] {
            const auto& handler = m_config.*callback;
            if (handler)
                handler(selectedEntries());
        });
        row->addWidget(button);
        return button;
    };
    m_share = action("square.and.arrow.up", "diagram.compartir", "playLibraryShareSelection",
                     &PlayDiagramLibrarySidebarConfig::onSharePlays);
    m_send = action("arrow.right.doc.on.clipboard", "diagram.enviar.a.playbook",
                    "playLibrarySendSelection", &PlayDiagramLibrarySidebarConfig::onSendToPlaybook);
    m_delete = action("trash", "app.eliminar", "playLibraryDeleteSelection",
                      &PlayDiagramLibrarySidebarConfig::onDelete);
    QPalette red = m_delete->palette();
    red.setColor(QPalette::ButtonText, QColor(0xd7, 0x26, 0x2b));
    m_delete->setPalette(red);
    m_selectionBar->hide();
    return m_selectionBar;
}

void PlayLibrarySidebarView::rebuildFilterBar()
{
    while (QLayoutItem* item = m_filterRow->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A picker may be inside its own callback: it goes once that returns.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    m_pickers.clear();
    m_name = nullptr;
    for (PlayLibraryTableColumnKind kind : m_filterOrder) {
        if (kind == PlayLibraryTableColumnKind::playName) {
            QWidget* field = makeNameField(m_filterBar);
            field->setMinimumWidth(140);
            m_filterRow->addWidget(field, 1);
            continue;
        }
        if (!m_config.metadataCatalog)
            continue;
        const PlayLibraryMetadataCatalog::Kind catalogKind = playLibraryCatalogKind(kind);
        UiBinding<QString> binding = playLibraryFilterBinding(m_config, catalogKind);
        PlayLibraryMetadataMenuPicker::Config config;
        config.allLabel = text("diagram.todos");
        config.selection = binding.value();
        config.options = playLibraryOptionsForEntries(*m_config.metadataCatalog, catalogKind,
                                                      m_config.entries);
        config.createTitle = localizedAppString(PlayLibraryMetadataCatalog::createTitleKey(catalogKind));
        config.compact = true;
        config.onSelect = [this, catalogKind](const QString& value) {
            playLibraryFilterBinding(m_config, catalogKind).write(value);
            rebuildRows();
        };
        config.onCreateNew = [this, catalogKind] { openCreate(catalogKind); };
        config.onManage = [this, catalogKind] { openManager(catalogKind); };
        PlayLibraryMetadataMenuPicker* picker =
            PlayLibraryMetadataViewFactory::shared().makeMenuPicker(config, m_filterBar);
        if (!picker)
            continue;
        setPlayLibraryPickerKind(picker, catalogKind);
        picker->setObjectName(QStringLiteral("playLibraryFilter.") +
                              playLibraryTableColumnKindText(kind));
        if (kind == PlayLibraryTableColumnKind::group) {
            picker->setMinimumWidth(120);
            m_filterRow->addWidget(picker, 1);
        } else {
            picker->setFixedWidth(kind == PlayLibraryTableColumnKind::season ? 72 : 100);
            m_filterRow->addWidget(picker);
        }
        m_pickers.append(picker);
    }
}

QWidget* PlayLibrarySidebarView::makeNameField(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("playLibraryNameFilterFrame"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    auto* glass = new QLabel(frame);
    glass->setPixmap(uiSymbolPixmap(QStringLiteral("magnifyingglass"), 11,
                                    uiColor(UiColor::secondary), devicePixelRatioF()));
    row->addWidget(glass);
    m_name = new QLineEdit(frame);
    m_name->setObjectName(QStringLiteral("playLibraryNameFilter"));
    m_name->setFrame(false);
    m_name->setFont(uiFont(UiTextStyle::caption));
    m_name->setPlaceholderText(text("diagram.nombre"));
    m_name->setText(m_config.nameFilter.value());
    const auto restyle = [frame, glass, this] {
        const bool empty = m_name->text().isEmpty();
        const QColor border = uiColorWithOpacity(uiColor(UiColor::secondary), empty ? 0.2 : 0.45);
        frame->setStyleSheet(QStringLiteral("QFrame#playLibraryNameFilterFrame { background: palette(base);"
                                            " border: 1px solid %1; border-radius: 4px; }")
                                 .arg(border.name(QColor::HexArgb)));
        glass->setPixmap(uiSymbolPixmap(QStringLiteral("magnifyingglass"), 11,
                                        uiColor(empty ? UiColor::secondary : UiColor::accent),
                                        devicePixelRatioF()));
    };
    restyle();
    connect(m_name, &QLineEdit::textChanged, frame, restyle);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& value) {
        m_config.nameFilter.write(value);
        rebuildRows();
    });
    row->addWidget(m_name, 1);
    auto* outer = new QWidget(parent);
    auto* outerRow = new QHBoxLayout(outer);
    outerRow->setContentsMargins(2, 0, 2, 0);
    outerRow->addWidget(frame);
    return outer;
}

PlayLibrarySidebarFilters PlayLibrarySidebarView::filters() const
{
    return {m_config.seasonFilter.value(), m_config.groupFilter.value(),
            m_config.teamFilter.value(), m_config.nameFilter.value()};
}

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

void PlayLibrarySidebarView::refreshFilters()
{
    showPlayLibraryPickerSelections(m_pickers, m_config);
    if (m_name && m_name->text() != m_config.nameFilter.value())
        m_name->setText(m_config.nameFilter.value());
    if (filters() != m_shownFilters)
        rebuildRows();
}

void PlayLibrarySidebarView::rebuildRows()
{
    m_shownFilters = filters();
    m_model->setRows(sortPlayLibraryEntries(
        playLibrarySidebarVisibleEntries(m_config.entries, m_shownFilters), m_sortOrder,
        &m_collationKeys));
    const bool noEntries = m_config.entries.isEmpty();
    const bool noRows = m_model->rowCount() == 0;
    m_filterBar->setVisible(!noEntries);
    m_filterDivider->setVisible(!noEntries);
    m_empty->setText(noEntries ? text("diagram.sin.jugadas.usa.nueva.jugada")
                               : text("diagram.ninguna.jugada.coincide.con.los.filtros"));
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
                selection.select(m_model->index(row, 0), m_model->index(row, kColumnCount - 1));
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

// --- Sorting and columns ------------------------------------------------------------------

void PlayLibrarySidebarView::sortByColumn(int section)
{
    if (m_updating || section < 0 || section >= kColumnCount)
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
            const ColumnSpec spec = columnSpec(logical);
            header->resizeSection(logical, std::clamp(*column.width, spec.minimum,
                                                      spec.maximum.value_or(100000)));
        }
    }
    m_restoring = false;
}

void PlayLibrarySidebarView::keepColumnWidth(int logical, int newSize)
{
    if (m_restoring)
        return;
    const ColumnSpec spec = columnSpec(logical);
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
    for (int logical = 0; logical < kColumnCount; ++logical)
        visibleCount += header->isSectionHidden(logical) ? 0 : 1;
    for (int logical = 0; logical < kColumnCount; ++logical) {
        QAction* action = menu->addAction(text(columnSpec(logical).titleKey));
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
        add(text("diagram.renombrar"), one(c.onRename, t));
        add(text("diagram.duplicar"), one(c.onDuplicate, t));
        menu->addSeparator();
        add(text("diagram.exportar.video"), one(c.onExportVideo, t));
        add(text("diagram.abrir.en.exportar"), one(c.onOpenExport, t));
        add(text("diagram.proyectar"), one(c.onProject, t));
        add(text("diagram.organizar.playbook"), one(c.onOrganize, t));
        add(text("diagram.compartir.jugada"), many(c.onSharePlays, {t}));
        add(text("diagram.enviar.a.playbook"), many(c.onSendToPlaybook, {t}));
        menu->addSeparator();
        add(text("app.eliminar"), many(c.onDelete, {t}))->setProperty("destructive", true);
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

// --- Catalogue sheets -----------------------------------------------------------------------

ModalSheet* PlayLibrarySidebarView::presentedSheet() const
{
    if (m_createSheet)
        return m_createSheet;
    return m_manager;
}

void PlayLibrarySidebarView::openManager(PlayLibraryMetadataCatalog::Kind kind)
{
    if (!m_manager)
        m_manager = presentPlayLibraryCatalogManager(m_config, kind, this);
}

void PlayLibrarySidebarView::openCreate(PlayLibraryMetadataCatalog::Kind kind)
{
    if (!m_config.metadataCatalog || m_createSheet)
        return;
    QPointer<PlayLibrarySidebarView> self(this);
    ModalSheet* sheet = PlayLibraryMetadataViewFactory::shared().makeCreateMetadataSheet(
        kind, [] {},
        [self, kind](const QString& value) {
            if (self)
                self->registerCreatedValue(value, kind);
        },
        this);
    if (!sheet)
        return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_createSheet = sheet;
    sheet->present();
}

void PlayLibrarySidebarView::registerCreatedValue(const QString& value,
                                                  PlayLibraryMetadataCatalog::Kind kind)
{
    if (!m_config.metadataCatalog)
        return;
    const std::optional<QString> registered = m_config.metadataCatalog->registerValue(value, kind);
    if (!registered)
        return;
    playLibraryFilterBinding(m_config, kind).write(*registered);
    refreshPlayLibraryPickerOptions(m_pickers, m_config);
    for (const auto& picker : m_pickers) {
        if (picker && playLibraryPickerKind(picker) == kind)
            picker->setSelection(*registered);
    }
    rebuildRows();
}

PlayDiagramLibrarySidebar* PlayLibrarySidebarViewFactory::makeSidebar(
    PlayDiagramLibrarySidebarConfig config, QWidget* parent)
{
    return new PlayLibrarySidebarView(std::move(config), parent);
}
