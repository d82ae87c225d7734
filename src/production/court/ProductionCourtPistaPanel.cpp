#include "production/court/ProductionCourtPistaPanel.h"

#include "court/BasketballCourtShotChartView.h"
#include "court/CourtChartFilterState.h"
#include "court/CourtPistaChartColumn.h"
#include "court/CourtPistaKeyboardMonitorView.h"
#include "court/CourtPistaListSheets.h"
#include "court/CourtSplitHooks.h"
#include "marking/MarkingCourtLayout.h"
#include "platform/Localization.h"
#include "production/PaneFade.h"
#include "production/SelectionState.h"
#include "production/court/ProductionCourtPistaController.h"
#include "production/court/ProductionCourtPistaVideoSidebar.h"
#include "production/court/ProductionPistaMarkInOutSheet.h"
#include "production/court/ProductionPistaWindowCloseGuard.h"
#include "state/AppState.h"
#include "ui/BrandingViews.h"
#include "ui/KeyEventInfo.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

ProductionCourtPistaPanel::ProductionCourtPistaPanel(Services services,
                                                     std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_store(*m_services.store),
      m_onBack(std::move(onBack)), m_controller(new ProductionCourtPistaController(m_store, this))
{
    setObjectName(QStringLiteral("productionCourtView"));
    m_controller->setOnVideoNeedsRelinking(m_services.onVideoNeedsRelinking);
    // The screen shown next may use the store's player at once; this view goes later.
    if (m_onBack)
        m_onBack = [controller = m_controller, onBack = std::move(m_onBack)] {
            controller->releasePlayer();
            onBack();
        };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    const CourtChartSplit split =
        makeCourtChartSplit(m_controller->filters(), true, QStringLiteral("pistaSplit"), this);
    m_splitter = split.splitter;
    m_column = split.column;
    m_chart = split.chart;
    m_chart->setOnMarkPlay([this](const Mark& mark, const QList<QUuid>& ids) {
        m_controller->playChartMark(mark, ids);
    });
    m_chart->setOnMarkDoubleClick([this](const Mark& mark) { m_controller->openMark(mark); });
    m_sidebar =
        new ProductionCourtPistaVideoSidebar(*m_controller, *m_services.defaults, m_splitter);
    addCourtVideoSidebar(split, m_sidebar);
    column->addWidget(m_splitter, 1);

    // The banner's holder leaves room for the shadow; the banner slides in from the top edge.
    // It fades through its own colours: a fading effect on the holder would hide the shadow
    // effect nested in it.
    m_bannerHolder = new QWidget(this);
    m_bannerHolder->setObjectName(QStringLiteral("pistaBannerHolder"));
    m_bannerHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bannerHolder->hide();
    m_banner = new QLabel(m_bannerHolder);
    m_banner->setObjectName(QStringLiteral("pistaBanner"));
    m_banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setWordWrap(true);
    m_banner->setFont(
        uiSystemFont(uiTextStylePixelSize(UiTextStyle::subheadline), UiFontWeight::semibold));
    m_bannerShadow = new QGraphicsDropShadowEffect(m_banner);
    m_bannerShadow->setBlurRadius(20);
    m_bannerShadow->setOffset(0, 3);
    m_banner->setGraphicsEffect(m_bannerShadow);
    applyBannerOpacity();

    m_keyMonitor = CourtPistaKeyboardShortcutsHook::attach(this, [this](QKeyEvent& event,
                                                                        QWidget* window) {
        return m_controller->handlePistaKey(
            keyEventInfo(event), CourtPistaKeyboardMonitorView::isTextInputFirstResponder(window));
    });
    m_closeGuard = new ProductionPistaWindowCloseGuard(m_onBack, this);

    m_previewOverlay = new QWidget(this);
    m_previewOverlay->setObjectName(QStringLiteral("pistaPreviewOverlay"));
    m_previewOverlay->setAutoFillBackground(true);
    auto* overlayLayout = new QVBoxLayout(m_previewOverlay);
    overlayLayout->setContentsMargins(0, 0, 0, 0);
    m_previewOverlay->hide();

    connect(m_controller, &ProductionCourtPistaController::changed, this,
            &ProductionCourtPistaPanel::refresh);
    connect(m_controller, &ProductionCourtPistaController::appendConfirmationRequested, this,
            &ProductionCourtPistaPanel::presentAppendConfirmation);
    connect(m_controller, &ProductionCourtPistaController::newListSheetRequested, this,
            &ProductionCourtPistaPanel::presentNewListSheet);
    connect(m_controller, &ProductionCourtPistaController::markInOutSheetRequested, this,
            &ProductionCourtPistaPanel::presentMarkInOutSheet);
    connect(m_controller, &ProductionCourtPistaController::previewRequested, this,
            &ProductionCourtPistaPanel::showPreview);
    connectStore();
    m_listCount = m_store.productionLists().size();
    m_markCount = m_store.marks().size();
    feedColumn();
    refresh();
}

ProductionCourtPistaPanel::~ProductionCourtPistaPanel() = default;

QWidget* ProductionCourtPistaPanel::makeHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pistaHeader"));
    header->setAutoFillBackground(true);
    QPalette background = header->palette();
    background.setColor(QPalette::Window, uiColor(UiColor::controlBackground, palette()));
    header->setPalette(background);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(44, 28, 44, 28);
    row->setSpacing(12);
    row->addWidget(
        new QuillmereBrandMark(40, 28, 10, uiColor(UiColor::primary, palette()), header));
    m_title = new ElidedLabel(QString(), Qt::ElideMiddle, header);
    m_title->setObjectName(QStringLiteral("pistaTitle"));
    m_title->setFont(
        uiSystemFont(uiTextStylePixelSize(UiTextStyle::title3), UiFontWeight::semibold));
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_title);
    // The room the title leaves goes here, never to the buttons, with or without a title.
    row->addSpacerItem(
        new QSpacerItem(16, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));

    m_targetButton = new QToolButton(header);
    m_targetButton->setObjectName(QStringLiteral("pistaTargetList"));
    m_targetButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_targetButton->setIcon(uiSymbolIcon(QStringLiteral("list.bullet.rectangle")));
    m_targetButton->setPopupMode(QToolButton::InstantPopup);
    m_targetMenu = new QMenu(m_targetButton);
    m_targetMenu->setObjectName(QStringLiteral("pistaTargetListMenu"));
    m_targetButton->setMenu(m_targetMenu);
    connect(m_targetMenu, &QMenu::aboutToShow, this,
            &ProductionCourtPistaPanel::rebuildTargetListMenu);
    // Every button keeps the size it asks for, however long the title.
    const auto addButton = [row](QWidget* button) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(button);
    };
    addButton(m_targetButton);

    m_addButton = new QPushButton(header);
    m_addButton->setObjectName(QStringLiteral("pistaAddMarks"));
    applyButtonLook(m_addButton, UiButtonLook::bordered);
    connect(m_addButton, &QPushButton::clicked, this,
            [this] { m_controller->requestAppendFilteredMarks(); });
    addButton(m_addButton);

    m_back = new QPushButton(localizedAppString(QStringLiteral("production.volver")), header);
    m_back->setObjectName(QStringLiteral("pistaBack"));
    applyButtonLook(m_back, UiButtonLook::prominent);
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_onBack)
            m_onBack();
    });
    addButton(m_back);
    return header;
}

void ProductionCourtPistaPanel::rebuildTargetListMenu()
{
    m_targetMenu->clear();
    QAction* newList =
        m_targetMenu->addAction(localizedAppString(QStringLiteral("production.nueva.lista")), this,
                                [this] { m_controller->beginNewListFromPista(); });
    newList->setObjectName(QStringLiteral("pistaNewList"));
    newList->setEnabled(!m_controller->filteredPistaMarkIds().isEmpty());
    m_targetMenu->addSeparator();
    const QList<ProductionList>& lists = m_store.productionLists();
    if (lists.isEmpty()) {
        QAction* none = m_targetMenu->addAction(
            localizedAppString(QStringLiteral("production.no.hay.listas.todavia")));
        none->setEnabled(false);
        return;
    }
    const std::optional<QUuid>& target = m_controller->selectedTargetListId();
    for (const ProductionList& list : lists) {
        const QUuid id = list.id;
        QAction* action = m_targetMenu->addAction(
            list.name, this, [this, id] { m_controller->chooseTargetList(id); });
        action->setData(id);
        action->setCheckable(true);
        action->setChecked(target && *target == id);
    }
}

void ProductionCourtPistaPanel::connectStore()
{
    connect(&m_store, &AppState::activeProductionListIdChanged, this,
            [this] { m_controller->selectActiveListAsTarget(m_store.activeProductionListId()); });
    connect(&m_store, &AppState::productionListsChanged, this, [this] {
        if (m_store.productionLists().size() != m_listCount) {
            m_listCount = m_store.productionLists().size();
            m_controller->syncSelectedTargetList();
        }
        feedColumn();
    });
    connect(&m_store, &AppState::activeProductionMediaIdChanged, this, [this] {
        m_controller->reloadPistaPlayer();
        feedColumn();
    });
    connect(&m_store, &AppState::marksRevisionChanged, this, [this] {
        if (m_store.marks().size() != m_markCount) {
            m_markCount = m_store.marks().size();
            m_controller->reloadPistaPlayer();
        }
        feedColumn();
    });
    for (auto signal : {&AppState::categoriesChanged, &AppState::descriptorsChanged,
                        &AppState::currentMediaChanged, &AppState::mediaItemsChanged})
        connect(&m_store, signal, this, &ProductionCourtPistaPanel::feedColumn);
}

void ProductionCourtPistaPanel::feedColumn()
{
    m_column->setMarks(m_controller->mediaMarks());
    m_column->setTaxonomy(m_store.categories(), m_store.descriptors());
    m_column->setMediaNameById(m_controller->mediaNameById());
    m_column->setProductionDisplayNamesByMarkId(m_controller->productionDisplayNames());
    m_column->setMarksRevision(m_store.marksRevision());
}

void ProductionCourtPistaPanel::refresh()
{
    const std::optional<QString> title = m_controller->pistaTitle();
    m_title->setText(title.value_or(QString()));
    m_title->setVisible(title.has_value());
    m_targetButton->setText(m_controller->targetListMenuTitle());
    m_targetButton->setToolTip(m_controller->targetListMenuToolTip());
    m_addButton->setText(m_controller->addMarksButtonTitle());
    m_addButton->setEnabled(m_controller->canAddMarks());

    const std::optional<QString> banner = m_controller->shownBannerText();
    if (banner) {
        m_banner->setText(*banner);
        if (!m_bannerShown) {
            m_bannerShown = true;
            m_bannerHolder->show();
            animateBanner(1.0);
        }
        placeBanner();
        m_bannerHolder->raise();
        if (m_previewOverlay->isVisible())
            m_previewOverlay->raise();
    } else if (m_bannerShown) {
        m_bannerShown = false;
        animateBanner(0.0);
    }
    if (!m_controller->previewContext() && m_previewOverlay->isVisible())
        closePreviewOverlay();
}

void ProductionCourtPistaPanel::placeBanner()
{
    // One line when it fits; a long text wraps within the panel's width.
    const int maxWidth = std::max(200, width() - 80);
    const QMargins padding(18, 11, 18, 11);
    const int textWidth = m_banner->fontMetrics().horizontalAdvance(m_banner->text());
    const int bannerWidth = std::min(maxWidth, textWidth + padding.left() + padding.right() + 2);
    const int bannerHeight = std::max(m_banner->heightForWidth(bannerWidth),
                                      m_banner->fontMetrics().height() + 22);
    m_banner->setGeometry(kBannerShadowRoom, kBannerShadowRoom, bannerWidth, bannerHeight);
    const QSize holder(bannerWidth + 2 * kBannerShadowRoom, bannerHeight + 2 * kBannerShadowRoom);
    // Shown, the banner stands 20 points below the top; hidden, just above the top edge.
    const double shownY = 20 - kBannerShadowRoom;
    const double hiddenY = -holder.height();
    const int y = int(std::lround(hiddenY + (shownY - hiddenY) * m_bannerProgress));
    m_bannerHolder->setGeometry((width() - holder.width()) / 2, y, holder.width(),
                                holder.height());
    applyBannerOpacity();
}

void ProductionCourtPistaPanel::applyBannerOpacity()
{
    const double shown = std::clamp(m_bannerProgress, 0.0, 1.0);
    if (m_bannerAppliedOpacity == shown)
        return;
    m_bannerAppliedOpacity = shown;
    m_banner->setStyleSheet(QStringLiteral("QLabel { background: rgba(236,236,240,%1);"
                                           " color: rgba(28,28,30,%2); border-radius: 18px;"
                                           " padding: 11px 18px; }")
                                .arg(int(std::lround(235 * shown)))
                                .arg(int(std::lround(255 * shown))));
    m_bannerShadow->setColor(QColor(0, 0, 0, int(std::lround(71 * shown))));
}

void ProductionCourtPistaPanel::animateBanner(double target)
{
    if (m_bannerAnimation)
        m_bannerAnimation->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setObjectName(QStringLiteral("pistaBannerAnimation"));
    animation->setDuration(200);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(m_bannerProgress);
    animation->setEndValue(target);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_bannerProgress = value.toDouble();
        placeBanner();
    });
    connect(animation, &QVariantAnimation::finished, this, [this, target] {
        m_bannerProgress = target;
        placeBanner();
        if (target == 0.0 && !m_bannerShown)
            m_bannerHolder->hide();
    });
    m_bannerAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ProductionCourtPistaPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_bannerHolder->isVisible())
        placeBanner();
    m_previewOverlay->setGeometry(rect());
}

void ProductionCourtPistaPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    m_controller->prepareOnAppear();
    feedColumn();
    m_column->rebuildSnapshot();
}

// --- Sheets -----------------------------------------------------------------------------------

void ProductionCourtPistaPanel::presentSheet(ModalSheet* sheet)
{
    if (m_sheet)
        m_sheet->deleteLater();
    m_sheet = sheet;
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->present();
}

void ProductionCourtPistaPanel::presentAppendConfirmation()
{
    const auto& context = m_controller->pendingAppendConfirmation();
    if (!context)
        return;
    auto* sheet = new CourtPistaAppendMarksConfirmSheet(
        context->listName, context->summary,
        [this] {
            m_controller->cancelAppendConfirmation();
            if (m_sheet)
                m_sheet->dismiss();
        },
        [this] {
            if (m_sheet)
                m_sheet->dismiss();
            m_controller->confirmAppend();
        },
        this);
    sheet->setObjectName(QStringLiteral("pistaAppendConfirmSheet"));
    presentSheet(sheet);
}

void ProductionCourtPistaPanel::presentNewListSheet()
{
    QStringList names;
    for (const ProductionList& list : m_store.productionLists())
        names.append(list.name);
    const int count = int(m_controller->filteredPistaMarkIds().size());
    auto* sheet = new CourtPistaNewListSheet(
        m_controller->newListName(), count, names, courtNewListDetailText(count),
        [this](const QString& name) { m_controller->setNewListName(name); },
        [this] {
            m_controller->cancelNewList();
            if (m_sheet)
                m_sheet->dismiss();
        },
        [this] {
            if (m_controller->createListFromFilter() && m_sheet)
                m_sheet->dismiss();
        },
        this);
    sheet->setObjectName(QStringLiteral("pistaNewListSheet"));
    presentSheet(sheet);
}

void ProductionCourtPistaPanel::presentMarkInOutSheet()
{
    const std::optional<Mark>& mark = m_controller->markInOutSheetMark();
    if (!mark)
        return;
    auto* sheet = new ProductionPistaMarkInOutSheet(m_store, *mark, this);
    connect(sheet, &QDialog::finished, this, [this] { m_controller->closeMarkInOutSheet(); });
    presentSheet(sheet);
}

// --- Clip preview -----------------------------------------------------------------------------

void ProductionCourtPistaPanel::showPreview()
{
    const auto& context = m_controller->previewContext();
    if (!context || !m_services.makeClipPreview)
        return;
    const ProductionList* list = nullptr;
    for (const ProductionList& candidate : m_store.productionLists()) {
        if (candidate.id == context->listId) {
            list = &candidate;
            break;
        }
    }
    // A list deleted meanwhile shows no preview; the court view stays usable.
    if (!list)
        return;
    ProductionClipPreviewRequest request;
    request.list = *list;
    request.marks = m_store.marks();
    request.categories = m_store.categories();
    request.descriptors = m_store.descriptors();
    request.mediaItems = m_store.productionMediaItems();
    request.currentMedia = m_store.currentMedia();
    if (!request.currentMedia) {
        if (const std::optional<QUuid> mediaId = m_controller->pistaMediaId()) {
            for (const Media& media : std::as_const(request.mediaItems)) {
                if (media.id == *mediaId) {
                    request.currentMedia = media;
                    break;
                }
            }
        }
    }
    request.initialItemId = context->itemId;
    request.initialClipAction = DazudadurePreviewClipAction::openClipEditor;
    AppState* store = &m_store;
    request.onUpdateTimes = [store](const QUuid& listId, const QUuid& itemId,
                                    std::optional<qint64> inMs, std::optional<qint64> outMs) {
        store->listEditor().updateProductionItemTimes(listId, itemId, inMs, outMs);
    };
    request.onUpdateMetadata = [store](const QUuid& listId, const QUuid& itemId,
                                       const std::optional<QString>& description,
                                       bool includeInOverlay) {
        store->listEditor().updateProductionItemMetadata(listId, itemId, description,
                                                         includeInOverlay);
    };
    request.onEditItemCategoryName = [store](const QUuid& listId, const QUuid& itemId,
                                             const std::optional<QString>& name,
                                             const std::optional<QString>& note) {
        store->listEditor().updateProductionItemCategoryName(listId, itemId, name, note);
    };
    request.onDuplicateItem = [store](const QUuid& listId, const QUuid& itemId) {
        store->listEditor().duplicateProductionItem(listId, itemId);
    };
    request.onDeleteItem = [store](const QUuid& listId, const QUuid& itemId) {
        store->listEditor().deleteProductionItem(listId, itemId);
    };
    request.onReorderItem = [store](const QUuid& listId, const QUuid& itemId, int index) {
        store->listEditor().reorderProductionItem(listId, itemId, index);
    };
    request.onSortItems = [store](const QUuid& listId, const QList<QUuid>& itemIds) {
        store->listEditor().reorderProductionItems(listId, itemIds);
    };
    request.onUndo = [store] { return store->listEditor().undoLastProductionAction(); };
    request.onUpdateDetailedEdit = [store](const QUuid& listId, const QUuid& itemId,
                                           const std::optional<DetailedEditConfig>& config) {
        store->listEditor().setProductionItemDetailedEdit(listId, itemId, config);
    };
    QPointer<ProductionCourtPistaPanel> self(this);
    request.onClose = [self](const std::optional<QUuid>&) {
        if (self)
            self->m_controller->closePreview();
    };
    // Relinking from the preview is the production screen's; here it does nothing.
    request.onVideoNeedsRelinking = [](const QUuid&, const QString&,
                                       const std::optional<QString>&) {};

    if (m_preview)
        m_preview->deleteLater();
    m_preview = m_services.makeClipPreview(request, m_previewOverlay);
    if (m_preview)
        m_previewOverlay->layout()->addWidget(m_preview);
    m_previewOverlay->setGeometry(rect());
    const bool appearing = m_previewOverlay->isHidden();
    m_previewOverlay->show();
    m_previewOverlay->raise();
    if (appearing)
        fadePaneIn(*m_previewOverlay);
}

void ProductionCourtPistaPanel::closePreviewOverlay()
{
    fadePaneOut(*m_previewOverlay);
    m_previewOverlay->hide();
    // Not at once: the preview's own close handler is still running.
    if (m_preview)
        m_preview->deleteLater();
    m_preview = nullptr;
}

QWidget* makeProductionCourtView(ProductionCourtPistaPanel::Services services,
                                 std::function<void()> onBack, QWidget* parent)
{
    return new ProductionCourtPistaPanel(std::move(services), std::move(onBack), parent);
}
