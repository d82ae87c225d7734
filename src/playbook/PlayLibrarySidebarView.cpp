#include "playbook/PlayLibrarySidebarView.h"

#include "platform/Localization.h"
#include "platform/UserDefaults.h"
#include "playbook/PlayLibrarySidebarParts.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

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
    m_table->setAccessibleName(localizedAppString(QStringLiteral("diagram.biblioteca")));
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
    // A selected row would draw every title in bold, wider than the header measures it.
    header->setHighlightSections(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The columns start at their ideal widths; what titles need beyond theirs comes out of the
    // group column, so that the table keeps its width.
    int widened = 0;
    for (int column = 0; column < kPlayLibraryColumnCount; ++column)
        widened += shownColumnSpec(column).ideal - playLibraryColumnSpec(column).ideal;
    for (int column = 0; column < kPlayLibraryColumnCount; ++column) {
        const PlayLibraryColumnSpec spec = shownColumnSpec(column);
        const bool givesWay =
            PlayLibraryTableColumnKind(column) == PlayLibraryTableColumnKind::group;
        header->resizeSection(column,
                              givesWay ? std::max(spec.minimum, spec.ideal - widened) : spec.ideal);
    }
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
    auto* title = new QLabel(localizedAppString("diagram.biblioteca"), header);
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
        button->setText(localizedAppString(key));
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

PlayDiagramLibrarySidebar* PlayLibrarySidebarViewFactory::makeSidebar(
    PlayDiagramLibrarySidebarConfig config, QWidget* parent)
{
    return new PlayLibrarySidebarView(std::move(config), parent);
}
