#include "production/DazudadureView.h"

#include "platform/Localization.h"
#include "production/PaneFade.h"
#include "production/ProductionScreenLogic.h"
#include "production/tables/ListsListView.h"
#include "production/tables/TableToolbarView.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "ui/BrandingViews.h"
#include "ui/FullscreenWorkspace.h"
#include "ui/KeyboardShortcutsPanel.h"
#include "ui/ModalSheet.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame* makeDivider(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setAutoFillBackground(true);
    QPalette colors = line->palette();
    colors.setColor(QPalette::Window, uiColor(UiColor::separator, colors));
    line->setPalette(colors);
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(1);
    else
        line->setFixedWidth(1);
    return line;
}

// The title row of a pane: the title (looked up when it is a key) at the leading edge.
QWidget* makeSectionHeader(QLabel*& title, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setFixedHeight(32);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 0);
    title = makeStyledLabel(localizedIfKey(text), uiFont(UiTextStyle::headline),
                            uiColor(UiColor::primary), false, row);
    layout->addWidget(title);
    layout->addStretch(1);
    return row;
}

QString compactMenuButtonStyle()
{
    return QStringLiteral("QToolButton { padding-right: 2px; } "
                          "QToolButton::menu-indicator { width: 7px; }");
}

void fillBackground(QWidget* widget, UiColor color)
{
    widget->setAutoFillBackground(true);
    QPalette colors = widget->palette();
    colors.setColor(QPalette::Window, uiColor(color, colors));
    widget->setPalette(colors);
}

} // namespace

DazudadureView::DazudadureView(DazudadureEnvironment environment, const DazudadureInputs& inputs,
                               DazudadureCallbacks callbacks, QWidget* parent)
    : QWidget(parent), m_env(environment), m_inputs(inputs), m_callbacks(std::move(callbacks)),
      m_nowMs([] { return QDateTime::currentMSecsSinceEpoch(); }),
      m_titleCardDraft(ProductionTitleCardConfig::makeDefault(
          localizedAppString("production.portada"), std::nullopt))
{
    setObjectName(QStringLiteral("productionScreen"));
    m_currentLists = m_inputs.lists;
    if (m_inputs.activeList)
        m_currentItems = resolvedItemsOf(*m_inputs.activeList);
    connect(&m_selection, &SelectionState::selectedItemIdsChanged, this, [this] { refresh(); });
    connect(&m_selection, &SelectionState::checkedItemIdsChanged, this, [this] { refresh(); });
    countMissingVideos();
    buildBody();
    refresh();
}

void DazudadureView::countMissingVideos()
{
    m_missingVideoCount = m_env.store.missingProductionVideos().size();
}

DazudadureView::~DazudadureView()
{
    removeKeyMonitor();
    if (m_sheet)
        m_sheet->dismiss();
    if (m_alert)
        m_alert->deleteLater();
}

// --- Inputs and mirrors -------------------------------------------------------------------------

void DazudadureView::setInputs(const DazudadureInputs& inputs)
{
    const DazudadureInputs old = m_inputs;
    m_inputs = inputs;
    const bool listsChanged =
        inputs.listsRevision != old.listsRevision || inputs.lists.size() != old.lists.size();
    if (listsChanged)
        m_currentLists = inputs.lists;
    const std::optional<QUuid> oldActive =
        old.activeList ? std::optional<QUuid>(old.activeList->id) : std::nullopt;
    const std::optional<QUuid> newActive =
        inputs.activeList ? std::optional<QUuid>(inputs.activeList->id) : std::nullopt;
    if (oldActive != newActive)
        activeListDidChange(newActive);
    else if (listsChanged && inputs.activeList)
        m_currentItems = resolvedItemsOf(*inputs.activeList);
    // A preview whose list went away would leave the screen without its keys: close it.
    if (m_preview && !inputList(m_preview->listId))
        closePreview(std::nullopt);
    if (listsChanged || inputs.videoResolutionRevision != old.videoResolutionRevision ||
        inputs.mediaItems.size() != old.mediaItems.size())
        countMissingVideos();
    refresh();
}

// --- Lifecycle
// ------------------------------------------------------------------------------------

void DazudadureView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_disappeared = false;
    if (!m_preview)
        installKeyMonitor();
    layoutColumns();
}

void DazudadureView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || m_disappeared)
        return;
    m_disappeared = true;
    m_env.presenters.closeAddClipsWindows();
    if (m_callbacks.onWillDisappear)
        m_callbacks.onWillDisappear();
    removeKeyMonitor();
}

void DazudadureView::goBack()
{
    m_env.presenters.closeAddClipsWindows();
    if (m_callbacks.onBack)
        m_callbacks.onBack();
}

void DazudadureView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutColumns();
}

void DazudadureView::layoutColumns()
{
    if (m_listsColumn)
        m_listsColumn->setFixedWidth(listsColumnWidth(width()));
    if (m_previewPane)
        m_previewPane->setGeometry(rect());
}

// --- Building
// -------------------------------------------------------------------------------------

void DazudadureView::buildBody()
{
    fillBackground(this, UiColor::windowBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    m_body = new QWidget(m_stack);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(makeDivider(Qt::Horizontal, m_body));
    auto* panes = new QHBoxLayout();
    panes->setContentsMargins(0, 0, 0, 0);
    panes->setSpacing(0);
    panes->addWidget(buildListsPane());
    panes->addWidget(makeDivider(Qt::Vertical, m_body));
    panes->addWidget(buildClipsPane(), 1);
    column->addLayout(panes, 1);
    m_stack->addWidget(m_body);

    m_previewPane = new QWidget(this);
    m_previewPane->setObjectName(QStringLiteral("previewPane"));
    auto* previewLayout = new QVBoxLayout(m_previewPane);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_previewPane->hide();
}

QWidget* DazudadureView::buildHeader()
{
    auto* header = new QWidget(m_body);
    header->setObjectName(QStringLiteral("productionHeader"));
    fillBackground(header, UiColor::controlBackground);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(12);
    row->addWidget(new QuillmereBrandMark(40, 28, 10, uiColor(UiColor::primary), header));
    QFont titleFont = uiFont(UiTextStyle::title3);
    titleFont.setWeight(QFont::DemiBold);
    // One line, cut in the middle, keeping its width before the controls give up theirs.
    m_headerTitle = new ElidedLabel(QString(), Qt::ElideMiddle, header);
    m_headerTitle->setFont(titleFont);
    m_headerTitle->setObjectName(QStringLiteral("productionTitle"));
    m_headerTitle->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_headerTitle);
    // The room the title leaves goes here, never to the controls, with or without a title.
    row->addSpacerItem(
        new QSpacerItem(16, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));

    const auto iconButton = [header](const QString& name, const QString& symbol,
                                     const QString& helpKey) {
        auto* button = new QToolButton(header);
        button->setObjectName(name);
        button->setFixedSize(40, 32);
        auto* centre = new QHBoxLayout(button);
        centre->setContentsMargins(0, 0, 0, 0);
        auto* label = new QuillmereWorkspaceHeaderIconLabel(symbol, button);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        centre->addWidget(label, 0, Qt::AlignCenter);
        if (!helpKey.isEmpty()) {
            button->setToolTip(localizedAppString(helpKey));
            button->setAccessibleName(button->toolTip());
        }
        return button;
    };
    QToolButton* projection = iconButton(QStringLiteral("projectionButton"),
                                         QStringLiteral("play.rectangle.on.rectangle"),
                                         QStringLiteral("production.modo.proyeccion.2"));
    connect(projection, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onOpenProjection)
            m_callbacks.onOpenProjection();
    });
    row->addWidget(projection);
    m_courtButton = iconButton(QStringLiteral("courtButton"), QStringLiteral("sportscourt"), {});
    connect(m_courtButton, &QToolButton::clicked, this, [this] { showCourtView(true); });
    row->addWidget(m_courtButton);
    QToolButton* send =
        iconButton(QStringLiteral("sendToiPadButton"), QStringLiteral("ipad.and.arrow.forward"),
                   QStringLiteral("production.enviar.listas.al.ipad.por.wi.fi"));
    connect(send, &QToolButton::clicked, this,
            [this] { present(m_env.presenters.makeSendToiPadSheet([] {}, this)); });
    row->addWidget(send);
    // Every control keeps the size it asks for, however long the title.
    const auto addControl = [row](QWidget* control) {
        control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(control);
    };
    if (QWidget* help = m_env.presenters.makeHelpButton(header))
        addControl(help);
    if (QWidget* preferences = m_env.presenters.makePreferencesButton(header))
        addControl(preferences);
    auto* shortcuts = new QuillmereKeyboardShortcutsButton(
        QuillmereShortcutsSurface::production, QuillmereKeyboardShortcutsButton::Style::bordered,
        header);
    shortcuts->setObjectName(QStringLiteral("shortcutsButton"));
    connect(shortcuts, &QuillmereKeyboardShortcutsButton::presentedChanged, this,
            [this](bool presented) { m_showingShortcutsHelp = presented; });
    row->addWidget(shortcuts);
    auto* back = new QPushButton(localizedAppString("production.volver"), header);
    back->setObjectName(QStringLiteral("backButton"));
    applyButtonLook(back, UiButtonLook::prominent);
    connect(back, &QPushButton::clicked, this, [this] { goBack(); });
    addControl(back);
    return header;
}

QWidget* DazudadureView::buildListsPane()
{
    m_listsColumn = new QWidget(m_body);
    m_listsColumn->setObjectName(QStringLiteral("listsPane"));
    auto* column = new QVBoxLayout(m_listsColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QLabel* title = nullptr;
    column->addWidget(makeSectionHeader(title, QStringLiteral("production.listas"), m_listsColumn));

    auto* toolbar = new QWidget(m_listsColumn);
    toolbar->setFixedHeight(36);
    fillBackground(toolbar, UiColor::controlBackground);
    auto* row = new QHBoxLayout(toolbar);
    // The column is at most 300 wide: small controls, tight spacing, so every label shows.
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(2);
    auto* create = new QToolButton(toolbar);
    create->setObjectName(QStringLiteral("createListButton"));
    create->setIcon(uiSymbolIcon(QStringLiteral("list.bullet.rectangle")));
    create->setText(localizedAppString("production.crear.lista"));
    create->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    create->setAutoRaise(true);
    create->setFont(uiFont(UiTextStyle::footnote));
    create->setIconSize(QSize(14, 14));
    create->setToolTip(
        localizedAppString("production.crear.lista.nombre.y.si.quieres.anadir.clips.ens"));
    connect(create, &QToolButton::clicked, this, [this] { requestCreateList(); });
    row->addWidget(create);

    QToolButton* import = makeToolbarMenuButton(QStringLiteral("tray.and.arrow.down"),
                                                QStringLiteral("production.importar"), toolbar);
    import->setObjectName(QStringLiteral("importMenu"));
    import->setFont(uiFont(UiTextStyle::footnote));
    import->setStyleSheet(compactMenuButtonStyle());
    import->setIconSize(QSize(14, 14));
    import->setToolTip(localizedAppString("production.importar.lista.o.produccion.pr"));
    QAction* importLists =
        import->menu()->addAction(uiSymbolIcon(QStringLiteral("list.bullet.rectangle")),
                                  localizedAppString("production.lista"));
    importLists->setObjectName(QStringLiteral("importListsAction"));
    connect(importLists, &QAction::triggered, this, [this] { chooseImportFile(false); });
    QAction* importProduction =
        import->menu()->addAction(uiSymbolIcon(QStringLiteral("folder.badge.plus")),
                                  localizedAppString("production.submenu.produccion"));
    importProduction->setObjectName(QStringLiteral("importProductionAction"));
    connect(importProduction, &QAction::triggered, this, [this] { chooseImportFile(true); });
    row->addWidget(import);

    m_organizeListsButton = makeToolbarMenuButton(QStringLiteral("arrow.up.arrow.down"),
                                                  QStringLiteral("production.organizar"), toolbar);
    m_organizeListsButton->setObjectName(QStringLiteral("organizeListsMenu"));
    m_organizeListsButton->setFont(uiFont(UiTextStyle::footnote));
    m_organizeListsButton->setStyleSheet(compactMenuButtonStyle());
    m_organizeListsButton->setIconSize(QSize(14, 14));
    m_organizeListsButton->setToolTip(
        localizedAppString("production.reordenar.por.color.de.fila.o.por.nombre"));
    const QList<std::pair<const char*, ProductionSortMode>> modes = {
        {"production.por.color", ProductionSortMode::byColor},
        {"production.ascendente", ProductionSortMode::ascending},
        {"production.descendente", ProductionSortMode::descending}};
    for (const auto& [key, mode] : modes) {
        QAction* action = m_organizeListsButton->menu()->addAction(localizedAppString(key));
        const ProductionSortMode chosen = mode;
        connect(action, &QAction::triggered, this, [this, chosen] { organizeLists(chosen); });
    }
    row->addWidget(m_organizeListsButton);
    row->addStretch(1);
    m_locateDivider = new ToolbarDivider(toolbar);
    row->addWidget(m_locateDivider);
    m_locateVideosButton = new QToolButton(toolbar);
    m_locateVideosButton->setObjectName(QStringLiteral("locateVideosButton"));
    m_locateVideosButton->setIcon(uiSymbolIcon(QStringLiteral("link.circle")));
    m_locateVideosButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_locateVideosButton->setAutoRaise(true);
    m_locateVideosButton->setToolTip(
        localizedAppString("production.localizar.archivos.de.video.clips.externos.o.pro"));
    m_locateVideosButton->setEnabled(bool(m_callbacks.onOpenMissingVideosModal));
    QPalette orange = m_locateVideosButton->palette();
    orange.setColor(QPalette::ButtonText, uiSystemOrange());
    m_locateVideosButton->setPalette(orange);
    connect(m_locateVideosButton, &QToolButton::clicked, this, [this] {
        if (m_callbacks.onOpenMissingVideosModal)
            m_callbacks.onOpenMissingVideosModal();
    });
    row->addWidget(m_locateVideosButton);
    column->addWidget(toolbar);
    column->addWidget(makeDivider(Qt::Horizontal, m_listsColumn));

    ListsListInputs lists;
    lists.lists = m_currentLists;
    lists.callbacks = listsCallbacks();
    m_listsView = new ListsListView(m_env.store, lists, m_env.defaults, m_listsColumn);
    column->addWidget(m_listsView, 1);
    return m_listsColumn;
}

QWidget* DazudadureView::buildClipsPane()
{
    auto* pane = new QWidget(m_body);
    pane->setObjectName(QStringLiteral("clipsPane"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeSectionHeader(m_clipsTitle, QStringLiteral("—"), pane));
    m_clipsTitle->setObjectName(QStringLiteral("clipsTitle"));

    m_clipsToolbarStack = new QStackedWidget(pane);
    m_clipsToolbarStack->setFixedHeight(37);
    auto* placeholder = new QWidget(m_clipsToolbarStack);
    placeholder->setObjectName(QStringLiteral("toolbarPlaceholder"));
    auto* placeholderLayout = new QVBoxLayout(placeholder);
    placeholderLayout->setContentsMargins(0, 36, 0, 0);
    placeholderLayout->addWidget(makeDivider(Qt::Horizontal, placeholder));
    m_clipsToolbarStack->addWidget(placeholder);
    m_clipsToolbar = new TableToolbarView(TableToolbarInputs{}, m_clipsToolbarStack);
    m_clipsToolbarStack->addWidget(m_clipsToolbar);
    column->addWidget(m_clipsToolbarStack);

    m_clipsArea = new QStackedWidget(pane);
    m_clipsArea->addWidget(new QWidget(m_clipsArea));
    auto* empty = new QWidget(m_clipsArea);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->setContentsMargins(16, 16, 16, 16);
    QLabel* emptyText = makeStyledLabel(localizedAppString("production.sin.elementos"),
                                        uiFont(UiTextStyle::subheadline),
                                        uiColor(UiColor::secondary), false, empty);
    emptyText->setObjectName(QStringLiteral("noItemsText"));
    emptyLayout->addWidget(emptyText, 0, Qt::AlignLeft | Qt::AlignTop);
    emptyLayout->addStretch(1);
    m_clipsArea->addWidget(empty);
    m_itemsTable = new ProductionItemsTableView(itemsTableInputs(), m_env.defaults, m_clipsArea);
    m_clipsArea->addWidget(m_itemsTable);
    column->addWidget(m_clipsArea, 1);
    return pane;
}

// --- Refreshing
// -----------------------------------------------------------------------------------

void DazudadureView::refresh()
{
    if (!m_stack)
        return;
    refreshHeader();
    refreshListsPane();
    refreshClipsPane();
    refreshPreview();
}

void DazudadureView::refreshHeader()
{
    const std::optional<QString> title = productionHeaderTitle(
        m_inputs.productionMediaId, m_inputs.mediaItems, m_inputs.productionCustomName);
    m_headerTitle->setText(title.value_or(QString()));
    m_headerTitle->setVisible(title.has_value());
    const QList<Mark> marks = productionMarks();
    m_courtButton->setEnabled(!productionCourtShotMarks(marks).isEmpty());
    m_courtButton->setToolTip(localizedAppString(productionCourtButtonHelpKey(marks)));
    m_courtButton->setAccessibleName(m_courtButton->toolTip());
    if (m_showingPista && !m_courtView) {
        m_courtView = m_env.presenters.makeCourtView([this] { showCourtView(false); }, m_stack);
        m_stack->addWidget(m_courtView);
    }
    m_stack->setCurrentWidget(m_showingPista && m_courtView ? m_courtView.data() : m_body);
    if (!m_showingPista && m_courtView)
        m_courtView->deleteLater();
}

void DazudadureView::refreshListsPane()
{
    m_organizeListsButton->setVisible(!m_currentLists.isEmpty());
    m_organizeListsButton->setEnabled(m_currentLists.size() >= 2);
    const qsizetype missing = m_missingVideoCount;
    const bool showLocate = !m_inputs.productionMediaId || missing > 0;
    m_locateVideosButton->setVisible(showLocate);
    m_locateDivider->setVisible(showLocate);
    m_locateVideosButton->setText(missing > 0 ? QString::number(missing) : QString());
    ListsListInputs lists;
    lists.lists = m_currentLists;
    if (m_inputs.activeList)
        lists.activeListId = m_inputs.activeList->id;
    lists.hasCopiedItems = m_env.store.listEditor().canPasteProductionItems();
    lists.callbacks = listsCallbacks();
    m_listsView->setInputs(lists);
}

void DazudadureView::refreshClipsPane()
{
    const std::optional<ProductionList>& active = m_inputs.activeList;
    m_clipsTitle->setText(active ? active->name : QStringLiteral("—"));
    m_clipsToolbarStack->setCurrentIndex(active ? 1 : 0);
    if (active)
        fillToolbar();
    if (!active)
        m_clipsArea->setCurrentIndex(0);
    else if (active->items.isEmpty())
        m_clipsArea->setCurrentIndex(1);
    else
        m_clipsArea->setCurrentIndex(2);
    m_itemsTable->setInputs(itemsTableInputs());
}

void DazudadureView::refreshPreview()
{
    std::optional<ProductionList> list;
    if (m_preview)
        list = inputList(m_preview->listId);
    if (!m_preview || !list) {
        fadePaneOut(*m_previewPane);
        if (m_previewView)
            m_previewView->deleteLater();
        m_previewView = nullptr;
        m_previewPane->hide();
        return;
    }
    if (m_previewView && m_previewViewContextId == m_preview->id)
        return;
    if (m_previewView)
        m_previewView->deleteLater();
    ProductionClipPreviewRequest request;
    request.list = *list;
    request.marks = m_inputs.marks;
    request.categories = m_inputs.categories;
    request.descriptors = m_inputs.descriptors;
    request.mediaItems = m_inputs.mediaItems;
    request.currentMedia = m_inputs.currentMedia;
    request.initialItemId = m_preview->itemId;
    request.initialClipAction = m_preview->clipAction;
    request.onUpdateTimes = m_callbacks.onUpdateItemTimes;
    request.onUpdateMetadata = m_callbacks.onUpdateItemMetadata;
    request.onEditItemCategoryName = m_callbacks.onEditItemCategoryName;
    request.onDuplicateItem = m_callbacks.onDuplicateItem;
    request.onDeleteItem = m_callbacks.onDeleteItem;
    request.onReorderItem = m_callbacks.onReorderItem;
    request.onSortItems = m_callbacks.onSortItems;
    request.onVideoNeedsRelinking = m_callbacks.onVideoNeedsRelinking;
    request.onOpenMissingVideosModal = m_callbacks.onOpenMissingVideosModal;
    QPointer<DazudadureView> self(this);
    request.onClose = [self](const std::optional<QUuid>& lastItemId) {
        if (self)
            self->closePreview(lastItemId);
    };
    AppState* store = &m_env.store;
    request.onUndo = [store] { return store->listEditor().undoLastProductionAction(); };
    request.onUpdateDetailedEdit = [store](const QUuid& listId, const QUuid& itemId,
                                           const std::optional<DetailedEditConfig>& config) {
        store->listEditor().setProductionItemDetailedEdit(listId, itemId, config);
    };
    m_previewView = m_env.presenters.makeClipPreview(request, m_previewPane);
    m_previewViewContextId = m_preview->id;
    if (m_previewView)
        m_previewPane->layout()->addWidget(m_previewView);
    m_previewPane->setGeometry(rect());
    const bool appearing = m_previewPane->isHidden();
    m_previewPane->show();
    m_previewPane->raise();
    if (appearing)
        fadePaneIn(*m_previewPane);
}

// --- Preview and court view
// -------------------------------------------------------------------------

void DazudadureView::openPreview(const QUuid& itemId, DazudadurePreviewClipAction action)
{
    if (!m_inputs.activeList)
        return;
    const bool wasClosed = !m_preview;
    m_preview =
        DazudadurePreviewContext{QUuid::createUuid(), m_inputs.activeList->id, itemId, action};
    if (wasClosed)
        removeKeyMonitor();
    refresh();
}

void DazudadureView::closePreview(const std::optional<QUuid>& lastItemId)
{
    if (lastItemId)
        m_selection.setSelectedItemIds({*lastItemId});
    const bool wasOpen = m_preview.has_value();
    m_preview.reset();
    if (wasOpen && isVisible())
        installKeyMonitor();
    refresh();
}

void DazudadureView::showCourtView(bool shown)
{
    m_showingPista = shown;
    refresh();
}
