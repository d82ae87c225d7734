#include "projection/ProjectionListViews.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/tables/ProductionItemsTableView.h"
#include "projection/ProjectionViewController.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int cardMinimumWidth = 260;
constexpr int gridSpacing = 16;
constexpr int gridMargin = 24;

QColor badgeRed()
{
    return QColor::fromRgbF(0.9f, 0.18f, 0.18f, 1.0f);
}

QLabel* symbolLabel(const QString& symbol, int side, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(uiSymbolPixmap(symbol, side, color, parent ? parent->devicePixelRatioF() : 1.0));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(
        QStringLiteral("color: %1;").arg(uiColor(UiColor::separator).name(QColor::HexArgb)));
    return line;
}

// A disclosure group's header: a toggling button with an arrow and a headline title.
QToolButton* disclosureToggle(const QString& title, QWidget* parent)
{
    auto* toggle = new QToolButton(parent);
    toggle->setText(title);
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setFont(uiFont(UiTextStyle::headline));
    QObject::connect(toggle, &QToolButton::toggled, toggle, [toggle](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    toggle->setArrowType(Qt::RightArrow);
    return toggle;
}

QWidget* placeholder(const QString& symbol, int symbolSide, const QColor& symbolColor,
                     const QList<std::pair<QString, std::pair<UiTextStyle, UiColor>>>& lines,
                     int spacing, int verticalMargin, QWidget* parent)
{
    auto* pane = new QWidget(parent);
    auto* column = new QVBoxLayout(pane);
    column->setSpacing(spacing);
    column->setContentsMargins(0, verticalMargin, 0, verticalMargin);
    if (verticalMargin == 0)
        column->addStretch(1);
    column->addWidget(symbolLabel(symbol, symbolSide, symbolColor, pane), 0, Qt::AlignHCenter);
    for (const auto& [line, look] : lines) {
        QLabel* label = makeStyledLabel(line, uiFont(look.first), uiColor(look.second), true, pane);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    column->addStretch(1);
    return pane;
}

} // namespace

QString projectionListClipCountText(qsizetype count)
{
    return localizedAppFormat(QStringLiteral("%lld clips"), {qint64(count)});
}

QString projectionCheckedBadgeText(qsizetype count)
{
    return localizedAppFormat(QStringLiteral("projection.n.marcados.fmt"), {qint64(count)});
}

int projectionListCardColumns(double innerWidth)
{
    return std::max(1, int(std::floor((innerWidth + gridSpacing) / (cardMinimumWidth + gridSpacing))));
}

// --- List card -----------------------------------------------------------------------------------

ProjectionListCard::ProjectionListCard(const ProductionList& list, bool isSelected,
                                       std::function<void()> onSelect, QWidget* parent)
    : QAbstractButton(parent), m_selected(isSelected)
{
    setObjectName(QStringLiteral("projectionListCard"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const QColor white(Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->addWidget(symbolLabel(QStringLiteral("list.bullet.rectangle.fill"), 22,
                               isSelected ? white : uiColor(UiColor::secondary), this));
    top->addStretch(1);
    if (isSelected)
        top->addWidget(symbolLabel(QStringLiteral("checkmark.circle.fill"), 18, white, this));
    column->addLayout(top);
    m_name = makeStyledLabel(list.name, uiFont(UiTextStyle::headline),
                             isSelected ? white : uiColor(UiColor::primary), true, this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_name);
    m_count = makeStyledLabel(projectionListClipCountText(list.items.size()),
                              uiFont(UiTextStyle::subheadline),
                              isSelected ? uiColorWithOpacity(white, 0.9) : uiColor(UiColor::secondary),
                              false, this);
    m_count->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_count);
    setAccessibleName(list.name);
    connect(this, &QAbstractButton::clicked, this, [onSelect = std::move(onSelect)] {
        if (onSelect)
            onSelect();
    });
}

QString ProjectionListCard::countText() const
{
    return m_count->text();
}

QSize ProjectionListCard::sizeHint() const
{
    return layout()->sizeHint();
}

QSize ProjectionListCard::minimumSizeHint() const
{
    return layout()->minimumSize();
}

int ProjectionListCard::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

void ProjectionListCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, m_selected ? uiColor(UiColor::accent) : uiColor(UiColor::controlBackground));
}

// --- Filters header ------------------------------------------------------------------------------

ProjectionFiltersHeader::ProjectionFiltersHeader(ProjectionViewController& controller,
                                                 QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("projectionFiltersHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    const int pad = 12;

    m_filtersToggle =
        disclosureToggle(localizedAppString(QStringLiteral("projection.filtros")), this);
    m_filtersToggle->setObjectName(QStringLiteral("projectionFiltersToggle"));
    column->addWidget(m_filtersToggle);
    m_filtersBody = new QWidget(this);
    auto* filters = new QVBoxLayout(m_filtersBody);
    filters->setContentsMargins(pad * 2, 0, pad * 2, 8);
    filters->setSpacing(8);
    filters->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("production.ordenar.por")),
                                       uiFont(UiTextStyle::subheadline),
                                       uiColor(UiColor::secondary), false, m_filtersBody));
    m_order = new QComboBox(m_filtersBody);
    m_order->setObjectName(QStringLiteral("projectionSortOrder"));
    m_order->setAccessibleName(localizedAppString(QStringLiteral("projection.ordenar.por")));
    for (const SortOrder order : allSortOrders())
        m_order->addItem(localizedAppString(sortOrderTitleKey(order)), sortOrderRawValue(order));
    filters->addWidget(m_order);
    column->addWidget(m_filtersBody);
    connect(m_filtersToggle, &QToolButton::toggled, this, [this](bool open) {
        if (!m_refreshing)
            m_controller.setFiltersExpanded(open);
    });
    connect(m_order, &QComboBox::activated, this, [this](int index) {
        if (const auto order = sortOrderFromRawValue(m_order->itemData(index).toString()))
            m_controller.setSortOrder(*order);
    });

    column->addSpacing(4);
    column->addWidget(divider(this));
    column->addSpacing(4);

    m_listsToggle = disclosureToggle(localizedAppString(QStringLiteral("projection.listas")), this);
    m_listsToggle->setObjectName(QStringLiteral("projectionListsToggle"));
    column->addWidget(m_listsToggle);
    connect(m_listsToggle, &QToolButton::toggled, this, [this](bool open) {
        if (!m_refreshing)
            m_controller.setListsExpanded(open);
    });
    m_singleListHint =
        makeStyledLabel(localizedAppString(QStringLiteral("production.una.sola.lista")),
                        uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary), true, this);
    m_singleListHint->setObjectName(QStringLiteral("projectionSingleListHint"));
    m_singleListHint->setContentsMargins(pad * 2, 0, pad * 2, 8);
    column->addWidget(m_singleListHint);
    m_listsArea = new QScrollArea(this);
    m_listsArea->setObjectName(QStringLiteral("projectionListCheckboxes"));
    m_listsArea->setFixedHeight(168);
    m_listsArea->setWidgetResizable(true);
    m_listsArea->setFrameShape(QFrame::NoFrame);
    m_listsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_listsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* checkboxes = new QWidget(m_listsArea);
    m_checkboxColumn = new QVBoxLayout(checkboxes);
    m_checkboxColumn->setContentsMargins(pad * 2, 0, pad, 0);
    m_checkboxColumn->setSpacing(4);
    m_checkboxColumn->addStretch(1);
    m_listsArea->setWidget(checkboxes);
    column->addWidget(m_listsArea);
    column->addSpacing(8);

    column->addSpacing(4);
    column->addWidget(divider(this));
    column->addSpacing(4);
    QLabel* clips =
        makeStyledLabel(localizedAppString(QStringLiteral("projection.clips")),
                        uiFont(UiTextStyle::headline), uiColor(UiColor::primary), false, this);
    clips->setContentsMargins(pad, 0, pad, 4);
    column->addWidget(clips);
    refresh();
}

QCheckBox* ProjectionFiltersHeader::listCheckbox(const QUuid& listId) const
{
    for (int i = 0; i < m_shownLists.size(); ++i)
        if (m_shownLists[i].first == listId)
            return m_checkboxes[i];
    return nullptr;
}

void ProjectionFiltersHeader::rebuildListCheckboxes(const QList<ProductionList>& lists)
{
    QList<QPair<QUuid, QString>> keys;
    for (const ProductionList& list : lists)
        keys.append({list.id, list.name});
    if (keys == m_shownLists)
        return;
    qDeleteAll(m_checkboxes);
    m_checkboxes.clear();
    m_shownLists = keys;
    for (const auto& [id, name] : keys) {
        auto* box = new QCheckBox(name, m_checkboxColumn->parentWidget());
        box->setObjectName(QStringLiteral("projectionListCheckbox"));
        connect(box, &QCheckBox::clicked, this, [this, id = id](bool on) {
            QSet<QUuid> chosen = m_controller.selectedLists();
            if (on)
                chosen.insert(id);
            else if (chosen.size() >= 2)
                chosen.remove(id);
            if (chosen != m_controller.selectedLists())
                m_controller.setSelectedLists(chosen);
            refresh(); // the last chosen list shows checked again
        });
        m_checkboxColumn->insertWidget(m_checkboxColumn->count() - 1, box);
        m_checkboxes.append(box);
    }
}

void ProjectionFiltersHeader::refresh()
{
    m_refreshing = true;
    const ProjectionViewController& c = m_controller;
    m_filtersToggle->setChecked(c.filtersExpanded());
    m_filtersToggle->setArrowType(c.filtersExpanded() ? Qt::DownArrow : Qt::RightArrow);
    m_filtersBody->setVisible(c.filtersExpanded());
    m_order->setCurrentIndex(m_order->findData(sortOrderRawValue(c.sortOrder())));
    m_listsToggle->setChecked(c.listsExpanded());
    m_listsToggle->setArrowType(c.listsExpanded() ? Qt::DownArrow : Qt::RightArrow);
    const QList<ProductionList> lists = c.availableLists();
    rebuildListCheckboxes(lists.size() >= 2 ? lists : QList<ProductionList>{});
    m_singleListHint->setVisible(c.listsExpanded() && lists.size() < 2);
    m_listsArea->setVisible(c.listsExpanded() && lists.size() >= 2);
    for (int i = 0; i < m_shownLists.size(); ++i)
        m_checkboxes[i]->setChecked(c.selectedLists().contains(m_shownLists[i].first));
    m_refreshing = false;
}

// --- Lists panel ---------------------------------------------------------------------------------

ProjectionListsPanel::ProjectionListsPanel(ProjectionViewController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("projectionListsPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QFont titleFont = uiFont(UiTextStyle::title2);
    titleFont.setBold(true);
    QLabel* title = makeStyledLabel(localizedAppString(QStringLiteral("projection.listas")),
                                    titleFont, uiColor(UiColor::primary), false, this);
    title->setContentsMargins(32, 0, 32, 0);
    column->addWidget(title);
    m_body = new QStackedWidget(this);
    m_body->addWidget(
        placeholder(QStringLiteral("doc.on.doc"), 56, uiColor(UiColor::tertiary),
                    {{localizedAppString(QStringLiteral("production.elige.una.produccion.arriba")),
                      {UiTextStyle::title3, UiColor::secondary}},
                     {localizedAppString(QStringLiteral(
                          "production.luego.selecciona.la.lista.que.quieres.proyectar")),
                      {UiTextStyle::subheadline, UiColor::tertiary}}},
                    16, 0, m_body));
    m_body->widget(0)->setObjectName(QStringLiteral("projectionNoProductionPlaceholder"));
    QWidget* noLists = placeholder(
        QStringLiteral("list.bullet.rectangle"), 48, uiColor(UiColor::secondary),
        {{localizedAppString(QStringLiteral("projection.no.hay.listas.en.esta.produccion")),
          {UiTextStyle::body, UiColor::secondary}}},
        12, 48, m_body);
    noLists->setObjectName(QStringLiteral("projectionNoListsPlaceholder"));
    m_body->addWidget(noLists);
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(QStringLiteral("projectionListCards"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new QWidget(m_scroll);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(gridMargin, gridMargin, gridMargin, gridMargin);
    m_gridLayout->setSpacing(gridSpacing);
    m_gridLayout->setAlignment(Qt::AlignTop);
    m_scroll->setWidget(m_grid);
    m_body->addWidget(m_scroll);
    column->addWidget(m_body, 1);
    refresh();
}

void ProjectionListsPanel::refresh()
{
    const std::optional<ProductionSnapshot>& production = m_controller.selectedProduction();
    m_state = !production ? State::noProduction
              : production->manualLists.isEmpty() ? State::noLists
                                                  : State::lists;
    m_body->setCurrentIndex(int(m_state));
    QList<QPair<QUuid, QString>> keys;
    if (m_state == State::lists)
        for (const ProductionList& list : production->manualLists)
            keys.append({list.id, list.name + QChar(0) + QString::number(list.items.size())});
    std::optional<QUuid> selection;
    if (m_controller.selectedList())
        selection = m_controller.selectedList()->id;
    if (keys == m_cardKeys && selection == m_cardSelection)
        return;
    m_cardKeys = keys;
    m_cardSelection = selection;
    qDeleteAll(m_cards);
    m_cards.clear();
    m_columns = 0;
    if (m_state != State::lists)
        return;
    for (const ProductionList& list : production->manualLists) {
        const QUuid id = list.id;
        m_cards.append(new ProjectionListCard(list, selection == id, [this, id] {
            // The production the panel shows, as it stands at the tap.
            const std::optional<ProductionSnapshot> shown = m_controller.selectedProduction();
            if (!shown)
                return;
            for (const ProductionList& candidate : shown->manualLists)
                if (candidate.id == id) {
                    m_controller.selectListForProjection(candidate, *shown);
                    return;
                }
        }, m_grid));
    }
    placeCards();
}

void ProjectionListsPanel::placeCards()
{
    const int inner = m_scroll->viewport()->width() - 2 * gridMargin;
    const int columns = projectionListCardColumns(inner);
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (ProjectionListCard* card : m_cards)
        m_gridLayout->removeWidget(card);
    for (int i = 0; i < m_cards.size(); ++i)
        m_gridLayout->addWidget(m_cards[i], i / columns, i % columns);
    for (int c = 0; c < m_gridLayout->columnCount(); ++c)
        m_gridLayout->setColumnStretch(c, c < columns ? 1 : 0);
}

void ProjectionListsPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCards();
}

// --- Clip list pane ------------------------------------------------------------------------------

ProjectionClipListPane::ProjectionClipListPane(ProjectionViewController& controller,
                                               UserDefaults& defaults, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("projectionClipListPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new ProjectionFiltersHeader(controller, this);
    column->addWidget(m_header);
    column->addWidget(divider(this));
    m_body = new QStackedWidget(this);
    auto* empty = new QWidget(m_body);
    empty->setObjectName(QStringLiteral("projectionClipListEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(12);
    emptyColumn->addSpacing(24);
    QLabel* emptyText = makeStyledLabel(
        localizedAppString(QStringLiteral("production.no.hay.clips.en.las.listas.seleccionadas")),
        uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary), true, empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setContentsMargins(16, 0, 16, 0);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(1);
    m_body->addWidget(empty);

    auto* tablePane = new QWidget(m_body);
    auto* tableColumn = new QVBoxLayout(tablePane);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    auto* toolbar = new QWidget(tablePane);
    toolbar->setObjectName(QStringLiteral("projectionClipToolbar"));
    toolbar->setFixedHeight(36);
    toolbar->setAutoFillBackground(true);
    QPalette palette = toolbar->palette();
    palette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    toolbar->setPalette(palette);
    auto* row = new QHBoxLayout(toolbar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);

    const QColor red = badgeRed();
    m_badge = new QLabel(toolbar);
    m_badge->setObjectName(QStringLiteral("projectionCheckedBadge"));
    m_badge->setFont(uiFont(UiTextStyle::caption2));
    m_badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 8px;"
                                          " padding: 2px 6px;")
                               .arg(red.name(QColor::HexArgb),
                                    uiColorWithOpacity(red, 0.15).name(QColor::HexArgb)));
    row->addWidget(m_badge);
    m_uncheck = new QPushButton(toolbar);
    m_uncheck->setObjectName(QStringLiteral("projectionUncheck"));
    m_uncheck->setFlat(true);
    m_uncheck->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("xmark.circle.fill"), 12,
                                            uiColor(UiColor::secondary), devicePixelRatioF())));
    m_uncheck->setToolTip(localizedAppString(QStringLiteral("production.desmarcar")));
    m_uncheck->setAccessibleName(m_uncheck->toolTip());
    connect(m_uncheck, &QPushButton::clicked, this, [this] { m_controller.clearCheckedClips(); });
    row->addWidget(m_uncheck);

    m_selectionMenu = new QToolButton(toolbar);
    m_selectionMenu->setObjectName(QStringLiteral("projectionSelectionMenu"));
    m_selectionMenu->setAutoRaise(true);
    m_selectionMenu->setPopupMode(QToolButton::InstantPopup);
    m_selectionMenu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_selectionMenu->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("checkmark.square"), 14, red,
                                                  devicePixelRatioF())));
    m_selectionMenu->setText(localizedAppString(QStringLiteral("app.seleccionar")));
    m_selectionMenu->setStyleSheet(QStringLiteral("color: %1;").arg(red.name()));
    m_selectionMenu->setToolTip(localizedAppString(
        QStringLiteral("production.marcar.clips.para.ocultar.color.de.fila.u.otras.")));
    auto* menu = new QMenu(m_selectionMenu);
    menu->addAction(localizedAppString(QStringLiteral("production.seleccionar.todo")), this,
                    [this] { m_controller.checkAllTableItems(); })
        ->setObjectName(QStringLiteral("projectionCheckAll"));
    menu->addAction(localizedAppString(QStringLiteral("production.desmarcar.todo")), this,
                    [this] { m_controller.clearCheckedClips(); })
        ->setObjectName(QStringLiteral("projectionUncheckAll"));
    m_selectionMenu->setMenu(menu);
    row->addWidget(m_selectionMenu);

    m_hideShow = new QPushButton(toolbar);
    m_hideShow->setObjectName(QStringLiteral("projectionHideShow"));
    m_hideShow->setFlat(true);
    connect(m_hideShow, &QPushButton::clicked, this, [this] {
        const bool allHidden = m_controller.allActionClipsHidden();
        m_controller.setClipsHiddenInProjection(m_controller.actionClipIds(), !allHidden);
    });
    row->addWidget(m_hideShow);
    row->addStretch(1);
    tableColumn->addWidget(toolbar);
    tableColumn->addWidget(divider(tablePane));
    m_body->addWidget(tablePane);
    column->addWidget(m_body, 1);
    buildTable(defaults);
    tableColumn->addWidget(m_table, 1);
    refresh();
}

void ProjectionClipListPane::buildTable(UserDefaults& defaults)
{
    ProductionItemsTableInputs inputs;
    inputs.interactionMode = ProductionItemsTableInteractionMode::projection(false);
    ProjectionViewController* c = &m_controller;
    auto& cb = inputs.callbacks;
    // Rows selected together are one choice of the topmost of them, the clip the select that
    // follows names too; the rows stay selected for the row menu and the toolbar.
    cb.onSelectionChanged = [this, c](const QSet<QUuid>& ids) {
        c->setSelectedClipIds(ids);
        if (const std::optional<QUuid> chosen = m_table->reportedChoiceItem())
            chooseClip(*chosen);
    };
    cb.onCheckedChanged = [c](const QSet<QUuid>& ids) { c->setCheckedClipIds(ids); };
    cb.onSelect = [this](const QUuid& id) { chooseClip(id); };
    cb.onRepeatSelect = [c](const QUuid& id) { c->repeatSelectClip(id); };
    cb.onDoubleClick = [this](const QUuid& id) { chooseClip(id); };
    cb.onReorderItem = [c](const QUuid& id, int index) { c->reorderClip(id, index); };
    cb.onSortItems = [c](const QUuid& listId, const QList<QUuid>& ids) { c->sortClips(listId, ids); };
    cb.onSelectPreviousItem = [c] { c->previousClip(); };
    cb.onSelectNextItem = [c] { c->nextClip(); };
    cb.onSetProjectionRowColor = [c](const QSet<QUuid>& ids, const std::optional<QString>& hex) {
        c->setClipsRowColor(ids, hex);
    };
    cb.onSetHiddenInProjection = [c](const QSet<QUuid>& ids, bool hidden) {
        c->setClipsHiddenInProjection(ids, hidden);
    };
    m_tableCallbacks = inputs.callbacks;
    m_table = new ProductionItemsTableView(inputs, defaults, this);
    m_table->setObjectName(QStringLiteral("projectionClipTable"));
    m_table->setInputs(inputs);
}

// The table tells of one choice of a row more than once (its selection and its select, a
// double click and the click that selected the row): chosen again, the clip that choice started
// would count as the same clip chosen again and rest paused on its start.
void ProjectionClipListPane::chooseClip(const QUuid& id)
{
    const std::pair choice{m_table->reportedChoice(), id};
    if (choice == m_chosenClip)
        return;
    m_chosenClip = choice;
    m_controller.selectClip(id);
}

bool ProjectionClipListPane::showsEmptyState() const
{
    return m_body->currentIndex() == 0;
}

void ProjectionClipListPane::refresh()
{
    ProjectionViewController& c = m_controller;
    m_header->refresh();
    const bool empty = c.filteredItems().isEmpty();
    m_body->setCurrentIndex(empty ? 0 : 1);
    const qsizetype checked = c.checkedClipIds().size();
    m_badge->setVisible(checked > 0);
    m_uncheck->setVisible(checked > 0);
    m_badge->setText(projectionCheckedBadgeText(checked));
    m_selectionMenu->setVisible(!c.tableItems().isEmpty());
    const bool allHidden = c.allActionClipsHidden();
    m_hideShow->setText(localizedAppString(allHidden ? QStringLiteral("projection.mostrar")
                                                     : QStringLiteral("projection.ocultar")));
    m_hideShow->setIcon(QIcon(uiSymbolPixmap(allHidden ? QStringLiteral("eye")
                                                       : QStringLiteral("eye.slash"),
                                             14, uiColor(UiColor::primary), devicePixelRatioF())));
    m_hideShow->setToolTip(
        localizedAppString(allHidden ? QStringLiteral("projection.volver.a.incluir")
                                     : QStringLiteral("projection.ocultar.de.la.proyeccion")));
    m_hideShow->setEnabled(!c.actionClipIds().isEmpty());
    if (empty)
        return;

    ProductionItemsTableInputs inputs;
    AppState* store = &c.store();
    inputs.items = c.tableItems();
    inputs.listId = c.targetListId();
    inputs.markLookup = [controller = &c](const QUuid& id) -> std::optional<Mark> {
        if (const Mark* mark = controller->markIndex().find(id))
            return *mark;
        return std::nullopt;
    };
    inputs.marksRevision = store->marksRevision();
    inputs.categories = c.effectiveCategories();
    inputs.descriptors = c.tableDescriptors();
    inputs.mediaItems = c.effectiveMedia();
    inputs.videoResolutionRevision = store->productionVideoResolutionRevision();
    inputs.listsRevision = store->productionListsRevision();
    inputs.interactionMode = ProductionItemsTableInteractionMode::projection(c.allowsClipReorder());
    inputs.selectedItemIds = c.selectedClipIds();
    inputs.checkedItemIds = c.checkedClipIds();
    inputs.diagramLinkProvider =
        [store](const ProductionItem& item) -> std::optional<std::pair<QUuid, QUuid>> {
        if (const auto link = store->listEditor().linkedPlayReferenceForProductionItem(item))
            return std::pair{link->playbookId, link->playId};
        return std::nullopt;
    };
    inputs.callbacks = m_tableCallbacks;
    m_table->setInputs(inputs);
}
