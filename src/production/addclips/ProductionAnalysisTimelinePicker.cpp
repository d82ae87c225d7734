#include "production/addclips/ProductionAnalysisTimelinePicker.h"

#include "court/CourtPistaKeyboardMonitorView.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/addclips/ProductionTimelineLanesView.h"
#include "ui/ModalSearchField.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kSearchFocusDelayMs = 80;
enum StackPage { lanesPage, noMarksPage, noResultsPage };

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, uiColor(UiColor::separator));
    line->setPalette(palette);
    return line;
}

QPushButton* footerButton(const QString& title, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    return button;
}

// The small borderless selection shortcuts of the footer.
void makeSmallBorderless(QPushButton* button)
{
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setFont(uiFont(UiTextStyle::footnote));
}

} // namespace

ProductionAddClipsFilterMenu::ProductionAddClipsFilterMenu(
    ProductionAddClipsSession& session, ProductionTimelinePickerLogic::FilterMenuKind kind,
    QWidget* parent)
    : QToolButton(parent), m_session(session), m_kind(kind),
      m_spec(ProductionTimelinePickerLogic::filterMenuSpec(kind))
{
    setObjectName(m_spec.objectName);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setMinimumWidth(m_spec.minimumWidth);
    setMaximumWidth(m_spec.maximumWidth);
    setToolTip(localizedIfKey(m_spec.helpKey));
    auto* menu = new QMenu(this);
    menu->setObjectName(m_spec.objectName + QStringLiteral("Items"));
    setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &ProductionAddClipsFilterMenu::fillMenu);
    refresh();
}

void ProductionAddClipsFilterMenu::refresh()
{
    const QString label = ProductionTimelinePickerLogic::filterMenuLabel(
        m_spec, ProductionTimelinePickerLogic::filterMenuOptions(m_session, m_kind),
        ProductionTimelinePickerLogic::filterMenuKeys(m_session, m_kind));
    const QString shown = fontMetrics().elidedText(label, Qt::ElideRight, m_spec.maximumWidth - 36);
    if (text() != shown)
        setText(shown);
    setAccessibleName(label);
}

void ProductionAddClipsFilterMenu::fillMenu()
{
    QMenu* items = menu();
    items->clear();
    const auto options = ProductionTimelinePickerLogic::filterMenuOptions(m_session, m_kind);
    if (options.isEmpty()) {
        QAction* none = items->addAction(localizedAppString(m_spec.noOptionsKey));
        none->setEnabled(false);
        return;
    }
    const QSet<QString>& chosen = ProductionTimelinePickerLogic::filterMenuKeys(m_session, m_kind);
    for (const auto& option : options) {
        QAction* action = items->addAction(option.displayName);
        action->setCheckable(true);
        action->setChecked(chosen.contains(option.nameKey));
        const QString key = option.nameKey;
        connect(action, &QAction::triggered, this, [this, key] {
            ProductionTimelinePickerLogic::toggleFilterMenuKey(m_session, m_kind, key);
        });
    }
    if (!chosen.isEmpty()) {
        items->addSeparator();
        QAction* clear = items->addAction(localizedAppString(m_spec.clearKey));
        connect(clear, &QAction::triggered, this,
                [this] { ProductionTimelinePickerLogic::clearFilterMenu(m_session, m_kind); });
    }
}

ProductionAnalysisTimelinePicker::ProductionAnalysisTimelinePicker(
    ProductionAddClipsSession& session, std::function<void()> bringViewerForward, QWidget* parent)
    : QWidget(parent), m_session(session), m_bringViewerForward(std::move(bringViewerForward))
{
    setObjectName(QStringLiteral("productionAnalysisTimelinePicker"));
    setMinimumSize(720, 360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(divider(this));

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("addClipsLanesStack"));
    m_lanes = new ProductionTimelineLanesView(m_session, m_stack);
    m_lanes->onMarkClicked = [this](const Mark&) {
        if (m_bringViewerForward)
            m_bringViewerForward();
    };
    m_stack->insertWidget(lanesPage, m_lanes);
    // The empty states sit in the middle of the lanes' place, at their own height.
    auto* noMarksHolder = new QWidget(m_stack);
    auto* noMarksColumn = new QVBoxLayout(noMarksHolder);
    noMarksColumn->addStretch(1);
    m_noMarks = new ModalEmptyState(QStringLiteral("timeline.selection"),
                                    QStringLiteral("production.sin.marcas.timeline"),
                                    QStringLiteral("production.no.hay.marcas.en.el.alcance.actual"),
                                    std::nullopt, {}, noMarksHolder);
    m_noMarks->setObjectName(QStringLiteral("addClipsNoMarks"));
    noMarksColumn->addWidget(m_noMarks);
    noMarksColumn->addStretch(1);
    m_stack->insertWidget(StackPage::noMarksPage, noMarksHolder);
    m_noResults = new QWidget(m_stack);
    auto* noResultsColumn = new QVBoxLayout(m_noResults);
    noResultsColumn->addStretch(1);
    noResultsColumn->addStretch(1);
    m_stack->insertWidget(noResultsPage, m_noResults);
    column->addWidget(m_stack, 1);

    column->addWidget(divider(this));
    column->addWidget(buildFooter());

    // The add-visible button is the window's default action while it shows.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { m_session.confirmAllVisible(); });
        m_returnShortcuts.append(shortcut);
    }

    m_keyMonitor = CourtPistaKeyboardShortcutsHook::attach(
        this, [this](QKeyEvent& event, QWidget* window) { return forwardKey(event, window); });

    connect(&m_session, &ProductionAddClipsSession::changed, this,
            &ProductionAnalysisTimelinePicker::refresh);
    refresh();
}

ProductionAnalysisTimelinePicker::~ProductionAnalysisTimelinePicker() = default;

QWidget* ProductionAnalysisTimelinePicker::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("addClipsHeader"));
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(new ModalHeader(
        QStringLiteral("production.anadir.clips"),
        localizedAppFormat(QStringLiteral("production.timeline.subtitulo"), {m_session.listName()}),
        header));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    rows->addWidget(buildSearchRow());
    rows->addWidget(buildFilterRow());
    auto* help = makeStyledLabel(
        localizedAppString("production.categorias.or.cualquiera.de.or.debe.incluir.and."),
        uiFont(UiTextStyle::caption2), uiColor(UiColor::tertiary), true, header);
    help->setObjectName(QStringLiteral("addClipsFilterHelp"));
    rows->addWidget(help);
    column->addLayout(rows);
    return header;
}

namespace {

// The search row: the modal search field outlined one point wide in the separator colour.
class OutlinedSearchField : public ModalSearchField {
public:
    using ModalSearchField::ModalSearchField;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ModalSearchField::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(uiColor(UiColor::separator, palette()), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

QWidget* ProductionAnalysisTimelinePicker::buildSearchRow()
{
    auto* field =
        new OutlinedSearchField(QStringLiteral("production.buscar.timeline.placeholder"), this);
    field->setObjectName(QStringLiteral("addClipsSearchRow"));
    field->layout()->setContentsMargins(10, 7, 10, 7);
    m_search = field->lineEdit();
    m_search->setObjectName(QStringLiteral("addClipsSearchField"));
    m_clearSearch = field->clearButton();
    m_clearSearch->setObjectName(QStringLiteral("addClipsClearSearch"));
    m_clearSearch->setToolTip(localizedAppString("production.limpiar.busqueda"));
    m_clearSearch->setAccessibleName(m_clearSearch->toolTip());
    // Typing and the clear button both change the text; each change restarts the debounce.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& typed) {
        if (m_refreshing || typed == m_session.searchText())
            return;
        m_session.setSearchText(typed);
        m_session.scheduleSearchApply();
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_session.confirmAllVisible(); });
    return field;
}

QWidget* ProductionAnalysisTimelinePicker::buildFilterRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_videoScope = new QWidget(row);
    auto* scope = new QHBoxLayout(m_videoScope);
    scope->setContentsMargins(0, 0, 0, 0);
    scope->setSpacing(6);
    scope->addWidget(new QLabel(localizedAppString("production.video"), m_videoScope));
    m_videoPicker = new QComboBox(m_videoScope);
    m_videoPicker->setObjectName(QStringLiteral("addClipsVideoPicker"));
    m_videoPicker->setAccessibleName(localizedAppString("production.video"));
    m_videoPicker->setMaximumWidth(260);
    m_videoPicker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_videoPicker->setToolTip(
        localizedAppString("production.todos.una.sola.timeline.con.marcas.de.todos.los."));
    scope->addWidget(m_videoPicker);
    layout->addWidget(m_videoScope);
    connect(m_videoPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_videoPicker->itemData(index);
        const std::optional<QUuid> chosen =
            data.isValid() ? std::optional<QUuid>(data.toUuid()) : std::nullopt;
        if (chosen == m_session.selectedMediaId())
            return;
        m_session.setSelectedMediaId(chosen);
        m_session.recomputeMarkIndex(false);
    });

    m_anyOf = new ProductionAddClipsFilterMenu(
        m_session, ProductionTimelinePickerLogic::FilterMenuKind::anyOf, row);
    m_mustInclude = new ProductionAddClipsFilterMenu(
        m_session, ProductionTimelinePickerLogic::FilterMenuKind::mustInclude, row);
    m_categories = new ProductionAddClipsFilterMenu(
        m_session, ProductionTimelinePickerLogic::FilterMenuKind::categories, row);
    layout->addWidget(m_anyOf);
    layout->addWidget(m_mustInclude);
    layout->addWidget(m_categories);
    layout->addSpacing(8);
    layout->addStretch(1);
    m_status = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), false, row);
    m_status->setObjectName(QStringLiteral("addClipsStatusCounts"));
    layout->addWidget(m_status);
    return row;
}

QWidget* ProductionAnalysisTimelinePicker::buildFooter()
{
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("addClipsFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);

    m_addVisible = footerButton({}, QStringLiteral("addClipsAddVisible"), footer);
    applyButtonLook(m_addVisible, UiButtonLook::prominent);
    m_addVisible->setToolTip(
        localizedAppString("production.anadir.a.la.lista.todas.las.marcas.visibles.filt"));
    connect(m_addVisible, &QPushButton::clicked, this, [this] { m_session.confirmAllVisible(); });
    row->addWidget(m_addVisible);

    m_selectVisible = footerButton(localizedAppString("production.visibles"),
                                   QStringLiteral("addClipsSelectVisible"), footer);
    makeSmallBorderless(m_selectVisible);
    m_selectVisible->setToolTip(
        localizedAppString("production.seleccionar.todas.las.marcas.visibles.para.revis"));
    connect(m_selectVisible, &QPushButton::clicked, this,
            [this] { m_session.selectMarks(m_session.visibleAddableMarkIds()); });
    row->addWidget(m_selectVisible);

    m_selectNone = footerButton(localizedAppString("production.ninguna"),
                                QStringLiteral("addClipsSelectNone"), footer);
    makeSmallBorderless(m_selectNone);
    connect(m_selectNone, &QPushButton::clicked, this, [this] { m_session.clearSelection(); });
    row->addWidget(m_selectNone);

    row->addStretch(1);

    m_cancel = footerButton(localizedAppString("production.cancelar"),
                            QStringLiteral("addClipsCancel"), footer);
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_session.cancel(); });
    row->addWidget(m_cancel);

    m_addSelection = footerButton(localizedAppString("production.anadir.seleccion"),
                                  QStringLiteral("addClipsAddSelection"), footer);
    applyButtonLook(m_addSelection, UiButtonLook::prominent);
    connect(m_addSelection, &QPushButton::clicked, this, [this] { m_session.confirmSelection(); });
    row->addWidget(m_addSelection);
    return footer;
}

ProductionAddClipsFilterMenu* ProductionAnalysisTimelinePicker::filterMenu(
    ProductionTimelinePickerLogic::FilterMenuKind kind) const
{
    switch (kind) {
    case ProductionTimelinePickerLogic::FilterMenuKind::anyOf:
        return m_anyOf;
    case ProductionTimelinePickerLogic::FilterMenuKind::mustInclude:
        return m_mustInclude;
    case ProductionTimelinePickerLogic::FilterMenuKind::categories:
        break;
    }
    return m_categories;
}

void ProductionAnalysisTimelinePicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    QTimer::singleShot(kSearchFocusDelayMs, this, [this] { m_search->setFocus(Qt::OtherFocusReason); });
}

bool ProductionAnalysisTimelinePicker::forwardKey(QKeyEvent& event, QWidget* eventWindow)
{
    const auto& handler = m_session.viewerKeyboardHandler();
    if (!handler)
        return false;
    // A copy: the handler may replace itself in the session while it runs.
    const auto call = handler;
    return call(event, eventWindow);
}

void ProductionAnalysisTimelinePicker::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    if (m_search->text() != m_session.searchText())
        m_search->setText(m_session.searchText());
    refreshVideoPicker();
    m_anyOf->refresh();
    m_mustInclude->refresh();
    m_categories->refresh();
    m_status->setText(ProductionTimelinePickerLogic::statusCountsText(m_session));
    refreshLanesArea();
    refreshFooter();
    m_refreshing = false;
}

void ProductionAnalysisTimelinePicker::refreshVideoPicker()
{
    const auto& options = m_session.videoOptions();
    m_videoScope->setVisible(options.size() >= 2);
    if (m_videoPicker->count() != options.size() + 1) {
        m_videoPicker->clear();
        m_videoPicker->addItem(localizedAppString("production.todos.los.videos"));
        for (const auto& option : options)
            m_videoPicker->addItem(option.name, option.id);
    }
    int current = 0;
    if (const auto& chosen = m_session.selectedMediaId()) {
        const int found = m_videoPicker->findData(*chosen);
        current = found >= 0 ? found : 0;
    }
    if (m_videoPicker->currentIndex() != current)
        m_videoPicker->setCurrentIndex(current);
}

void ProductionAnalysisTimelinePicker::refreshLanesArea()
{
    switch (ProductionTimelinePickerLogic::lanesState(m_session)) {
    case ProductionTimelinePickerLogic::LanesState::lanes:
        m_stack->setCurrentIndex(lanesPage);
        m_lanes->refresh();
        return;
    case ProductionTimelinePickerLogic::LanesState::noMarksInScope:
        m_stack->setCurrentIndex(noMarksPage);
        return;
    case ProductionTimelinePickerLogic::LanesState::noResults:
        break;
    }
    const QString description = ProductionTimelinePickerLogic::noResultsDescription(m_session);
    if (description != m_noResultsText || !m_noResultsState) {
        m_noResultsText = description;
        delete m_noResultsState;
        m_noResultsState = new ModalEmptyState(QStringLiteral("line.3.horizontal.decrease.circle"),
                                               QStringLiteral("production.sin.resultados"),
                                               description, std::nullopt, {}, m_noResults);
        m_noResultsState->setObjectName(QStringLiteral("addClipsNoResults"));
        static_cast<QVBoxLayout*>(m_noResults->layout())->insertWidget(1, m_noResultsState);
    }
    m_stack->setCurrentIndex(noResultsPage);
}

void ProductionAnalysisTimelinePicker::refreshFooter()
{
    const int addable = int(m_session.visibleAddableMarkIds().size());
    m_addVisible->setVisible(addable > 0);
    if (addable > 0)
        m_addVisible->setText(ProductionTimelinePickerLogic::addVisibleTitle(addable));
    for (QShortcut* shortcut : std::as_const(m_returnShortcuts))
        shortcut->setEnabled(addable > 0);
    m_selectVisible->setEnabled(addable > 0);
    const bool anySelected = !m_session.selectedMarkIds().isEmpty();
    m_selectNone->setEnabled(anySelected);
    m_addSelection->setEnabled(anySelected);
    const bool prominent = !m_session.hasNarrowing();
    if (prominent != m_addSelectionProminent) {
        m_addSelectionProminent = prominent;
        applyButtonLook(m_addSelection, prominent ? UiButtonLook::prominent : UiButtonLook::bordered);
    }
}
