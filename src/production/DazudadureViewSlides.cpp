// Title cards, still images and diagram slides from the production screen: the pending values
// the slide sheets edit, and what Save and Cancel hand to the store.

#include "production/DazudadureView.h"

#include "platform/Localization.h"
#include "production/ProductionScreenLogic.h"
#include "production/slides/ProductionDiagramSlideSheet.h"
#include "production/slides/ProductionStaticImageSlideSheet.h"
#include "production/slides/ProductionTitleCardSheet.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include <QPushButton>

#include <algorithm>

namespace {

// The title a new title card would be stored under.
bool hasStorableTitle(const ProductionTitleCardConfig& config)
{
    ProductionTitleCardConfig prepared = config;
    if (!prepared.layers || prepared.layers->isEmpty()) {
        prepared.layers = prepared.legacyLayers();
        prepared.usesCustomLayout = true;
    }
    prepared.ensureBrandLogoLayer();
    prepared.normalize();
    prepared.syncLegacyFieldsFromLayers();
    return !prepared.title.trimmed().isEmpty();
}

} // namespace

void DazudadureView::prepareTitleCardDraft(const std::optional<ProductionItem>& item)
{
    if (item && item->titleCardConfig) {
        m_titleCardDraft = *item->titleCardConfig;
        m_titleCardDraft.normalize();
        m_drafts.titleCardDurationSec = slideDurationSeconds(item->staticDurationMs);
        return;
    }
    const QString title = m_inputs.activeList
                              ? m_inputs.activeList->name
                              : localizedAppString(QStringLiteral("production.portada"));
    m_titleCardDraft = ProductionTitleCardConfig::makeDefault(title, std::nullopt);
    m_drafts.titleCardDurationSec = 3.0;
}

void DazudadureView::beginNewTitleCard(const QUuid& listId)
{
    m_drafts.editListId = listId;
    m_drafts.editItemId.reset();
    prepareTitleCardDraft(std::nullopt);
    presentTitleCardSheet();
}

void DazudadureView::beginEditTitleCard(const QUuid& listId, const ProductionItem& item)
{
    m_drafts.editListId = listId;
    m_drafts.editItemId = item.id;
    prepareTitleCardDraft(item);
    presentTitleCardSheet();
}

void DazudadureView::beginEditStaticImage(const QUuid& listId, const ProductionItem& item)
{
    m_drafts.editListId = listId;
    m_drafts.editItemId = item.id;
    m_drafts.staticImageFilename = item.staticImageFilename.value_or(
        localizedAppString(QStringLiteral("production.imagen.default")));
    m_drafts.staticImageURL = item.staticImageURL;
    m_drafts.staticImageDurationSec = slideDurationSeconds(item.staticDurationMs);
    presentStaticImageSheet();
}

void DazudadureView::beginNewDiagramSlide(const QUuid& listId)
{
    m_drafts.editListId = listId;
    m_drafts.editItemId.reset();
    m_drafts.diagramMode = ProductionDiagramMode::staticFrame;
    m_drafts.diagramDurationSec = 3.0;
    m_drafts.diagramPlaybackSpeed = 0.375;
    m_drafts.diagramStepIndex = 0;
    m_drafts.diagramPlaybookId.reset();
    m_drafts.diagramPlayId.reset();
    presentDiagramSlideSheet();
}

void DazudadureView::beginEditDiagramSlide(const QUuid& listId, const ProductionItem& item)
{
    m_drafts.editListId = listId;
    m_drafts.editItemId = item.id;
    m_drafts.diagramPlaybookId = item.diagramPlaybookId;
    m_drafts.diagramPlayId = item.diagramPlayId;
    m_drafts.diagramMode = item.diagramMode.value_or(ProductionDiagramMode::staticFrame);
    m_drafts.diagramStepIndex = int(item.diagramStepIndex.value_or(0));
    m_drafts.diagramDurationSec = slideDurationSeconds(item.staticDurationMs);
    m_drafts.diagramPlaybackSpeed = item.diagramPlaybackSpeed.value_or(0.375);
    presentDiagramSlideSheet();
}

// --- Sheets
// ------------------------------------------------------------------------------------------

void DazudadureView::presentTitleCardSheet()
{
    QPointer<DazudadureView> self(this);
    const bool isNew = !m_drafts.editItemId;
    auto* sheet = new ProductionTitleCardSheet(
        UiBinding<ProductionTitleCardConfig>::of(m_titleCardDraft),
        UiBinding<double>::of(m_drafts.titleCardDurationSec), !isNew,
        [self] {
            if (self)
                self->saveTitleCardSlide();
        },
        [self] {
            if (self)
                self->cancelSlideSheet();
        },
        this);
    // A new card is only added with a title: Save stays disabled until it has one.
    if (isNew)
        sheet->setSaveCondition(hasStorableTitle);
    present(sheet);
}

void DazudadureView::presentStaticImageSheet()
{
    QPointer<DazudadureView> self(this);
    present(new ProductionStaticImageSlideSheet(
        m_drafts.staticImageFilename, m_drafts.staticImageURL,
        UiBinding<double>::of(m_drafts.staticImageDurationSec),
        [self] {
            if (self)
                self->saveStaticImageSlide();
        },
        [self] {
            if (self)
                self->cancelSlideSheet();
        },
        this));
}

void DazudadureView::presentDiagramSlideSheet()
{
    QPointer<DazudadureView> self(this);
    ProductionDiagramSlideSheet::Bindings bindings{
        UiBinding<std::optional<QUuid>>::of(m_drafts.diagramPlaybookId),
        UiBinding<std::optional<QUuid>>::of(m_drafts.diagramPlayId),
        UiBinding<ProductionDiagramMode>::of(m_drafts.diagramMode),
        UiBinding<int>::of(m_drafts.diagramStepIndex),
        UiBinding<double>::of(m_drafts.diagramDurationSec),
        UiBinding<double>::of(m_drafts.diagramPlaybackSpeed)};
    present(new ProductionDiagramSlideSheet(
        m_drafts.editItemId.has_value(), bindings,
        [self] {
            if (self)
                self->saveDiagramSlide();
        },
        [self] {
            if (self)
                self->cancelSlideSheet();
        },
        m_env.catalog, m_env.persistence, this));
}

void DazudadureView::cancelSlideSheet()
{
    m_drafts.editListId.reset();
    m_drafts.editItemId.reset();
    closeSheet();
}

void DazudadureView::finishSlideSheet()
{
    const std::optional<QUuid> listId = m_drafts.editListId;
    m_drafts.editListId.reset();
    m_drafts.editItemId.reset();
    closeSheet();
    if (listId)
        reloadCurrentItems(*listId);
}

// --- Saving
// --------------------------------------------------------------------------------------------

void DazudadureView::saveTitleCardSlide()
{
    if (!m_drafts.editListId)
        return;
    const QUuid listId = *m_drafts.editListId;
    const qint64 durationMs = slideDurationMs(m_drafts.titleCardDurationSec);
    ProductionTitleCardConfig config = m_titleCardDraft;
    if (!config.layers || config.layers->isEmpty()) {
        config.layers = config.legacyLayers();
        config.usesCustomLayout = true;
    }
    config.ensureBrandLogoLayer();
    config.normalize();
    config.syncLegacyFieldsFromLayers();
    if (m_drafts.editItemId) {
        m_env.store.listEditor().setProductionItemTitleCardConfig(listId, *m_drafts.editItemId,
                                                                  config);
        m_env.store.listEditor().setProductionItemStaticDuration(listId, *m_drafts.editItemId,
                                                                 durationMs);
    } else {
        // The store adds no card without a title: the sheet stays open rather than lose it.
        if (config.title.trimmed().isEmpty())
            return;
        if (const std::optional<QUuid> id =
                m_env.store.listEditor().appendTitleCard(listId, config, durationMs, std::nullopt))
            m_selection.setSelectedItemIds({*id});
    }
    finishSlideSheet();
}

void DazudadureView::saveStaticImageSlide()
{
    if (!m_drafts.editListId || !m_drafts.editItemId)
        return;
    m_env.store.listEditor().setProductionItemStaticDuration(
        *m_drafts.editListId, *m_drafts.editItemId,
        slideDurationMs(m_drafts.staticImageDurationSec));
    finishSlideSheet();
}

void DazudadureView::saveDiagramSlide()
{
    if (!m_drafts.editListId || !m_drafts.diagramPlaybookId || !m_drafts.diagramPlayId)
        return;
    const QUuid listId = *m_drafts.editListId;
    const auto loaded =
        m_env.persistence.loadPlay(*m_drafts.diagramPlaybookId, *m_drafts.diagramPlayId);
    const QString label =
        loaded ? loaded->second.name : localizedAppString(QStringLiteral("production.diagrama"));
    const qint64 durationMs = slideDurationMs(m_drafts.diagramDurationSec);
    const bool still = m_drafts.diagramMode == ProductionDiagramMode::staticFrame;
    if (!m_drafts.editItemId) {
        ProductionItem item;
        item.id = QUuid::createUuid();
        item.position = 0;
        item.showTitle = true;
        item.displayCategoryName = label;
        item.kind = ProductionItemKind::diagram;
        if (still)
            item.staticDurationMs = durationMs;
        item.diagramPlaybookId = m_drafts.diagramPlaybookId;
        item.diagramPlayId = m_drafts.diagramPlayId;
        item.diagramMode = m_drafts.diagramMode;
        item.diagramStepIndex = std::max(m_drafts.diagramStepIndex, 0);
        item.diagramPlaybackSpeed = m_drafts.diagramPlaybackSpeed;
        const QList<QUuid> ids = m_env.store.listEditor().appendStaticSlides({item}, listId);
        if (!ids.isEmpty())
            m_selection.setSelectedItemIds({ids.first()});
    } else {
        for (const ProductionList& manual : m_env.store.manualLists()) {
            if (manual.id != listId)
                continue;
            ProductionList list = manual;
            for (ProductionItem& item : list.items) {
                if (item.id != *m_drafts.editItemId || item.kind != ProductionItemKind::diagram)
                    continue;
                item.diagramMode = m_drafts.diagramMode;
                item.diagramStepIndex = std::max(m_drafts.diagramStepIndex, 0);
                item.diagramPlaybackSpeed = std::clamp(m_drafts.diagramPlaybackSpeed, 0.1875, 0.75);
                if (still)
                    item.staticDurationMs = durationMs;
                item.normalizeStaticContent();
                m_env.store.replaceProductionList(list);
                break;
            }
            break;
        }
    }
    finishSlideSheet();
}
