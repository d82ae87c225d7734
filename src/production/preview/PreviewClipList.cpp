#include "production/preview/DazudadurePreviewView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/UserDefaults.h"
#include "production/tables/ProductionItemsTableView.h"
#include "production/tables/TableToolbarView.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

// The clip list beside the video: the count, the action bar and the production clips table.

namespace {

QToolButton* barButton(QWidget* parent, const QString& objectName, const QString& symbol,
                       const QString& textKey)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(uiSymbolIcon(symbol));
    button->setAutoRaise(true);
    if (!textKey.isEmpty()) {
        button->setText(localizedAppString(textKey));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

QString countTooltip(qsizetype n, const QString& oneKey, const QString& manyKey, bool format)
{
    if (n == 1)
        return localizedAppString(oneKey);
    return format ? localizedAppFormat(manyKey, {qint64(n)}) : localizedAppString(manyKey);
}

} // namespace

QWidget* DazudadurePreviewView::buildClipList()
{
    m_listPane = new QWidget(m_split);
    m_listPane->setObjectName(QStringLiteral("previewClipList"));
    auto* layout = new QVBoxLayout(m_listPane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(m_listPane);
    header->setFixedHeight(32);
    const auto onControlBackground = [](QWidget* widget) {
        widget->setAutoFillBackground(true);
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
        widget->setPalette(palette);
    };
    onControlBackground(header);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 0, 16, 0);
    auto* title = new QLabel(localizedAppString(QStringLiteral("production.clips")), header);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    m_clipCount = new QLabel(header);
    m_clipCount->setObjectName(QStringLiteral("previewClipCount"));
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    headerLayout->addWidget(m_clipCount);
    layout->addWidget(header);

    DazudadurePreviewController* c = m_controller.get();
    auto* bar = new QWidget(m_listPane);
    bar->setObjectName(QStringLiteral("previewListBar"));
    m_listBar = bar;
    bar->setFixedHeight(36);
    onControlBackground(bar);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 0, 16, 0);
    barLayout->setSpacing(8);
    m_checkedBadge = new QLabel(bar);
    m_checkedBadge->setObjectName(QStringLiteral("previewCheckedBadge"));
    m_checkedBadge->setStyleSheet(
        QStringLiteral("color: rgb(230,46,46); background: rgba(230,46,46,38); border-radius: 8px;"
                       " padding: 2px 6px;"));
    m_clearChecks = new QToolButton(bar);
    m_clearChecks->setObjectName(QStringLiteral("previewClearChecks"));
    m_clearChecks->setIcon(QIcon(
        uiSymbolPixmap(QStringLiteral("xmark.circle.fill"), 12, uiColor(UiColor::secondary), 2.0)));
    m_clearChecks->setAutoRaise(true);
    m_clearChecks->setToolTip(localizedAppString(QStringLiteral("production.desmarcar")));
    m_clearChecks->setAccessibleName(m_clearChecks->toolTip());
    connect(m_clearChecks, &QToolButton::clicked, c, [c] { c->setCheckedItemIds({}); });
    m_checkedDivider = new ToolbarDivider(bar);
    m_checkedDivider->setObjectName(QStringLiteral("previewCheckedDivider"));
    auto* selectMenu =
        barButton(bar, QStringLiteral("previewSelectMenu"), QStringLiteral("checkmark.square"),
                  QStringLiteral("production.seleccionar"));
    selectMenu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(selectMenu);
    menu->addAction(localizedAppString(QStringLiteral("production.seleccionar.todo")), c, [c] {
        QSet<QUuid> all;
        for (const ProductionItem& item : c->currentItems())
            all.insert(item.id);
        c->setCheckedItemIds(all);
    });
    menu->addAction(localizedAppString(QStringLiteral("production.desmarcar.todo")), c,
                    [c] { c->setCheckedItemIds({}); });
    selectMenu->setMenu(menu);
    selectMenu->setToolTip(
        localizedAppString(QStringLiteral("production.marcar.todos.los.clips.o.quitar.marcas")));
    m_selectMenu = selectMenu;
    m_exportButton =
        barButton(bar, QStringLiteral("previewExportButton"), QStringLiteral("square.and.arrow.up"),
                  QStringLiteral("production.exportar"));
    m_duplicateButton =
        barButton(bar, QStringLiteral("previewDuplicateButton"),
                  QStringLiteral("plus.square.on.square"), QStringLiteral("production.duplicar"));
    m_editButton = barButton(bar, QStringLiteral("previewEditButton"), QStringLiteral("pencil"),
                             QStringLiteral("production.editar.clip"));
    m_deleteButton =
        barButton(bar, QStringLiteral("previewDeleteButton"), QStringLiteral("trash"), {});
    // Export and delete are drawn in red.
    for (QToolButton* red : {m_exportButton, m_deleteButton}) {
        QPalette palette = red->palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, QPalette::ButtonText, uiSystemRed());
        red->setPalette(palette);
    }
    m_deleteButton->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("trash"), 16, uiSystemRed(), 2.0)));
    m_exportButton->setIcon(
        QIcon(uiSymbolPixmap(QStringLiteral("square.and.arrow.up"), 16, uiSystemRed(), 2.0)));
    connect(m_exportButton, &QToolButton::clicked, c, [c] { c->setShowingPreviewExport(true); });
    connect(m_duplicateButton, &QToolButton::clicked, c,
            [c] { c->duplicateItems(c->actionItemIds()); });
    connect(m_editButton, &QToolButton::clicked, c, [c] {
        const QList<QUuid> ids = c->actionItemIds();
        if (ids.size() < 2)
            c->openEditItemCategory();
        else
            c->openBulkEditItemCategory(ids);
    });
    connect(m_deleteButton, &QToolButton::clicked, c,
            [c] { c->requestDeleteItems(c->actionItemIds()); });
    barLayout->addWidget(m_checkedBadge);
    barLayout->addWidget(m_clearChecks);
    barLayout->addWidget(m_checkedDivider);
    for (QWidget* w : {static_cast<QWidget*>(selectMenu), static_cast<QWidget*>(m_exportButton),
                       static_cast<QWidget*>(m_duplicateButton),
                       static_cast<QWidget*>(m_editButton), static_cast<QWidget*>(m_deleteButton)})
        barLayout->addWidget(w);
    barLayout->addStretch();
    layout->addWidget(bar);

    ProductionItemsTableInputs inputs;
    inputs.listId = c->inputs().list.id;
    inputs.interactionMode = ProductionItemsTableInteractionMode::production();
    inputs.autoFocusOnAppear = true;
    auto& cb = inputs.callbacks;
    cb.onSelectionChanged = [c](const QSet<QUuid>& ids) {
        if (ids != c->selectedItemIds())
            c->setSelectedItemIds(ids);
    };
    cb.onCheckedChanged = [c](const QSet<QUuid>& ids) { c->setCheckedItemIds(ids); };
    cb.onRepeatSelect = [c](const QUuid&) { c->togglePlayPause(); };
    cb.onDoubleClick = [c](const QUuid& id) { c->openEditItemCategory(id); };
    cb.onEditItem = [c](const QUuid& id) { c->openEditItemCategory(id); };
    cb.onEditItems = [c](const QList<QUuid>& ids) {
        if (ids.size() >= 2)
            c->openBulkEditItemCategory(ids);
        else if (ids.size() == 1)
            c->openEditItemCategory(ids.first());
    };
    cb.onDuplicateItem = [c](const QUuid& id) { c->duplicateItems({id}); };
    cb.onDuplicateItems = [c](const QList<QUuid>& ids) { c->duplicateItems(ids); };
    cb.onCopyItems = [c](const QList<QUuid>& ids) { c->copyItems(ids); };
    cb.onPasteItems = [c](const QUuid&) { c->pasteItemsAfterSelection(); };
    cb.onDeleteItem = [c](const QUuid& id) { c->requestDeleteItems({id}); };
    cb.onDeleteItems = [c](const QList<QUuid>& ids) { c->requestDeleteItems(ids); };
    cb.onReorderItem = [c](const QUuid& id, int index) { c->reorderItem(id, index); };
    cb.onSortItems = [c](const QUuid&, const QList<QUuid>& ids) { c->sortItems(ids); };
    cb.onSelectPreviousItem = [c] { c->selectAdjacentItem(-1); };
    cb.onSelectNextItem = [c] { c->selectAdjacentItem(+1); };
    AppState* store = m_services.appState;
    cb.onSetProjectionRowColor = [store](const QSet<QUuid>& ids,
                                         const std::optional<QString>& hex) {
        store->listEditor().setProductionItemProjectionRowColor(ids, hex);
    };
    if (m_presenters.openDiagramEditor)
        cb.onOpenDiagram = [this](const QSet<QUuid>& ids) {
            m_controller->setOtherModalPresented(true);
            QPointer<DazudadurePreviewController> controller(m_controller.get());
            m_presenters.openDiagramEditor(this, ids, m_controller->inputs().list, [controller] {
                if (controller)
                    controller->setOtherModalPresented(false);
            });
        };
    m_tableCallbacks = inputs.callbacks;
    m_table = new ProductionItemsTableView(inputs, *m_services.defaults, m_listPane);
    m_table->setObjectName(QStringLiteral("previewClipsTable"));
    layout->addWidget(m_table, 1);
    return m_listPane;
}

void DazudadurePreviewView::fitListBar()
{
    if (!m_listBar || !m_listPane)
        return;
    const QList<QToolButton*> byNeed = {m_editButton, m_duplicateButton, m_exportButton,
                                        m_selectMenu};
    for (QToolButton* button : byNeed)
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const int room = m_listPane->width();
    for (QToolButton* button : byNeed) {
        m_listBar->layout()->invalidate();
        if (m_listBar->layout()->sizeHint().width() <= room)
            return;
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void DazudadurePreviewView::refreshClipList()
{
    const DazudadurePreviewController& c = *m_controller;
    const qsizetype count = c.previewItems().size();
    m_clipCount->setText(
        count == 1
            ? localizedAppFormat(QStringLiteral("production.un.clip.fmt"), {qint64(1)})
            : localizedAppFormat(QStringLiteral("production.n.clips.lower.fmt"), {qint64(count)}));
    const qsizetype checked = c.checkedItemIds().size();
    m_checkedBadge->setVisible(checked > 0);
    m_clearChecks->setVisible(checked > 0);
    m_checkedDivider->setVisible(checked > 0);
    m_selectMenu->setVisible(!c.currentItems().isEmpty());
    m_checkedBadge->setText(localizedAppFormat(QStringLiteral("production.marcado.n.fmt"),
                                               {qint64(checked), checked == 1 ? "" : "s"}));
    const qsizetype n = c.actionItemIds().size();
    for (QToolButton* button : {m_exportButton, m_duplicateButton, m_editButton, m_deleteButton})
        button->setEnabled(n > 0);
    m_exportButton->setToolTip(
        countTooltip(n, QStringLiteral("production.exportar.clip"),
                     QStringLiteral("production.exportar.n.clips.marcados.fmt"), true));
    m_duplicateButton->setToolTip(countTooltip(n, QStringLiteral("production.duplicar.clip"),
                                               QStringLiteral("production.duplicar.clips.marcados"),
                                               false));
    m_editButton->setText(localizedAppString(n < 2 ? QStringLiteral("production.editar.clip")
                                                   : QStringLiteral("production.editar.clips")));
    m_editButton->setToolTip(countTooltip(n, QStringLiteral("production.editar.clip"),
                                          QStringLiteral("production.editar.clips.marcados"),
                                          false));
    m_deleteButton->setToolTip(localizedAppString(
        n == 0 || n == 1 ? QStringLiteral("production.eliminar.clip.2")
                         : QStringLiteral("production.eliminar.clips.marcados")));
    m_deleteButton->setAccessibleName(m_deleteButton->toolTip()); // it shows its symbol alone
    fitListBar();

    ProductionItemsTableInputs inputs;
    AppState* store = m_services.appState;
    inputs.items = c.currentItems();
    inputs.listId = c.inputs().list.id;
    inputs.markLookup = [store](const QUuid& id) { return store->markWithId(id); };
    inputs.marksRevision = store->marksRevision();
    inputs.categories = c.inputs().categories;
    inputs.descriptors = c.inputs().descriptors;
    inputs.mediaItems = c.inputs().mediaItems;
    inputs.videoResolutionRevision = store->productionVideoResolutionRevision();
    inputs.listsRevision = store->productionListsRevision();
    inputs.interactionMode = ProductionItemsTableInteractionMode::production();
    inputs.selectedItemIds = c.selectedItemIds();
    inputs.checkedItemIds = c.checkedItemIds();
    inputs.diagramLinkProvider =
        [store](const ProductionItem& item) -> std::optional<std::pair<QUuid, QUuid>> {
        if (const auto link = store->listEditor().linkedPlayReferenceForProductionItem(item))
            return std::pair{link->playbookId, link->playId};
        return std::nullopt;
    };
    inputs.autoFocusOnAppear = true;
    inputs.focusNonce = c.tableFocusNonce();
    inputs.callbacks = m_tableCallbacks;
    m_table->setInputs(inputs);
}
