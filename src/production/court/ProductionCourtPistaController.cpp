#include "production/court/ProductionCourtPistaController.h"

#include "court/CourtChartFilterState.h"
#include "court/CourtChartSearch.h"
#include "court/SearchTokens.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/ProductionScreenLogic.h"
#include "production/court/ProductionTimelineMarkIndex.h"
#include "state/AppState.h"

#include <QSet>

ProductionCourtPistaController::ProductionCourtPistaController(AppState& store, QObject* parent)
    : QObject(parent), m_store(store), m_filters(new CourtChartFilterState(this))
{
    m_bannerTimer.setSingleShot(true);
    m_bannerTimer.setInterval(bannerDurationMs);
    connect(&m_bannerTimer, &QTimer::timeout, this, [this] {
        m_listActionBanner.reset();
        emit changed();
    });
    for (auto signal : {&CourtChartFilterState::categoryFilterChanged,
                        &CourtChartFilterState::descriptorOrFilterChanged,
                        &CourtChartFilterState::descriptorAndFilterChanged,
                        &CourtChartFilterState::searchTextChanged})
        connect(m_filters, signal, this, [this] {
            ++m_filterGeneration;
            emit changed();
        });
    // Names are part of the search text: a renamed category or video searches anew.
    for (auto signal : {&AppState::categoriesChanged, &AppState::descriptorsChanged,
                        &AppState::mediaItemsChanged, &AppState::currentMediaChanged})
        connect(&m_store, signal, this, [this] {
            ++m_filterGeneration;
            emit changed();
        });
    for (auto signal : {&AppState::marksRevisionChanged, &AppState::productionListsRevisionChanged,
                        &AppState::playerChanged})
        connect(&m_store, signal, this, &ProductionCourtPistaController::changed);
}

ProductionCourtPistaController::~ProductionCourtPistaController()
{
    releasePlayer();
}

// --- Derived values ---------------------------------------------------------------------------

std::optional<QUuid> ProductionCourtPistaController::pistaMediaId() const
{
    if (m_store.activeProductionMediaId())
        return m_store.activeProductionMediaId();
    if (m_store.currentMedia())
        return m_store.currentMedia()->id;
    return std::nullopt;
}

QHash<QUuid, QString> ProductionCourtPistaController::mediaNameById() const
{
    QHash<QUuid, QString> names;
    const std::optional<QUuid> mediaId = pistaMediaId();
    if (!mediaId)
        return names;
    for (const Media& media : m_store.productionMediaItems()) {
        if (media.id == *mediaId) {
            names.insert(media.id, media.videoFilename);
            break;
        }
    }
    return names;
}

void ProductionCourtPistaController::rebuildIfNeeded() const
{
    const CacheKey key{m_store.marksRevision(), m_store.productionListsRevision(), pistaMediaId(),
                       m_filters->searchText(), m_filterGeneration};
    if (m_valid && key == m_key)
        return;
    // The video's marks and the clip texts follow the store only, not the filters or the search.
    const bool sameBase = m_valid && key.marksRevision == m_key.marksRevision &&
                          key.listsRevision == m_key.listsRevision && key.mediaId == m_key.mediaId;
    m_valid = true;
    m_key = key;
    ++m_builds;
    if (!sameBase) {
        m_mediaMarks = key.mediaId ? m_store.marksForMediaId(*key.mediaId) : QList<Mark>();
        m_displayNames = productionDisplayNamesByMarkId(m_store.productionLists());
    }
    m_chartFiltered = CourtChartSnapshot::filterMarks(m_mediaMarks, m_filters->categoryFilter(),
                                                      m_filters->descriptorOrFilter(),
                                                      m_filters->descriptorAndFilter());
    if (searchTokens(key.searchText).isEmpty()) {
        m_filtered = m_chartFiltered;
    } else {
        const QHash<QUuid, QString> mediaNames = mediaNameById();
        const CourtMarkSearch search(key.searchText, m_store.categories(), m_store.descriptors(),
                                     mediaNames, m_displayNames);
        m_filtered.clear();
        m_filtered.reserve(m_chartFiltered.size());
        for (const Mark& mark : std::as_const(m_chartFiltered)) {
            if (search.matches(mark))
                m_filtered.append(mark);
        }
    }
    m_filteredIds.clear();
    m_playableIds.clear();
    m_filteredIds.reserve(m_filtered.size());
    for (const Mark& mark : std::as_const(m_filtered)) {
        m_filteredIds.append(mark.id);
        if (hasCourtPosition(mark))
            m_playableIds.append(mark.id);
    }
}

const QList<Mark>& ProductionCourtPistaController::mediaMarks() const
{
    rebuildIfNeeded();
    return m_mediaMarks;
}

const QList<Mark>& ProductionCourtPistaController::chartFilteredMarks() const
{
    rebuildIfNeeded();
    return m_chartFiltered;
}

const QList<Mark>& ProductionCourtPistaController::filteredPistaMarks() const
{
    rebuildIfNeeded();
    return m_filtered;
}

const QList<QUuid>& ProductionCourtPistaController::filteredPistaMarkIds() const
{
    rebuildIfNeeded();
    return m_filteredIds;
}

const QList<QUuid>& ProductionCourtPistaController::playableFilteredMarkIds() const
{
    rebuildIfNeeded();
    return m_playableIds;
}

const QHash<QUuid, QStringList>& ProductionCourtPistaController::productionDisplayNames() const
{
    rebuildIfNeeded();
    return m_displayNames;
}

std::optional<QString> ProductionCourtPistaController::pistaTitle() const
{
    return productionHeaderTitle(pistaMediaId(), m_store.productionMediaItems(),
                                 m_store.activeProductionCustomName());
}

// --- Target list ------------------------------------------------------------------------------

namespace {

const ProductionList* listWithId(const QList<ProductionList>& lists, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    for (const ProductionList& list : lists) {
        if (list.id == *id)
            return &list;
    }
    return nullptr;
}

} // namespace

std::optional<QString> ProductionCourtPistaController::selectedTargetListName() const
{
    if (const ProductionList* list = listWithId(m_store.productionLists(), m_selectedTargetListId))
        return list->name;
    return std::nullopt;
}

void ProductionCourtPistaController::syncSelectedTargetList()
{
    if (listWithId(m_store.productionLists(), m_selectedTargetListId))
        return;
    if (m_store.activeProductionListId())
        m_selectedTargetListId = m_store.activeProductionListId();
    else if (!m_store.productionLists().isEmpty())
        m_selectedTargetListId = m_store.productionLists().first().id;
    else
        m_selectedTargetListId.reset();
    emit changed();
}

void ProductionCourtPistaController::selectActiveListAsTarget(const std::optional<QUuid>& newId)
{
    if (!listWithId(m_store.productionLists(), newId))
        return;
    m_selectedTargetListId = newId;
    emit changed();
}

void ProductionCourtPistaController::prepareOnAppear()
{
    syncSelectedTargetList();
    reloadPistaPlayer();
}

void ProductionCourtPistaController::reloadPistaPlayer()
{
    if (const std::optional<QUuid> mediaId = pistaMediaId())
        m_store.makeProductionPreviewPlayer(*mediaId);
}

void ProductionCourtPistaController::chooseTargetList(const QUuid& listId)
{
    const ProductionList* list = listWithId(m_store.productionLists(), listId);
    if (!list)
        return;
    const QString name = list->name;
    m_selectedTargetListId = listId;
    m_store.setActiveProductionListId(listId);
    showListActionBanner(localizedAppFormat(QStringLiteral("production.destino.fmt"), {name}));
}

std::optional<CourtPistaAppendMarksSummary>
ProductionCourtPistaController::appendSummaryForTargetList() const
{
    if (!m_selectedTargetListId)
        return std::nullopt;
    CourtIdSet existing;
    if (const ProductionList* list =
            listWithId(m_store.productionLists(), m_selectedTargetListId)) {
        for (const ProductionItem& item : list->items) {
            if (item.markId)
                existing.insert(*item.markId);
        }
    }
    return CourtPistaAppendMarksSummary(filteredPistaMarks(), existing);
}

QString ProductionCourtPistaController::addMarksButtonTitle() const
{
    const int count = int(filteredPistaMarkIds().size());
    const std::optional<QString> name = selectedTargetListName();
    if (name && count >= 1)
        return localizedAppFormat(QStringLiteral("court.anadir.n.marcas.a.fmt"), {count, *name});
    if (name)
        return localizedAppFormat(QStringLiteral("court.anadir.marcas.a.fmt"), {*name});
    if (count == 0)
        return localizedAppString(QStringLiteral("court.anadir.marcas"));
    return localizedAppFormat(QStringLiteral("court.anadir.n.marcas.fmt"), {count});
}

bool ProductionCourtPistaController::canAddMarks() const
{
    return !filteredPistaMarkIds().isEmpty() && m_selectedTargetListId.has_value();
}

QString ProductionCourtPistaController::targetListMenuTitle() const
{
    if (const std::optional<QString> name = selectedTargetListName())
        return localizedAppFormat("production.listas.nombre.fmt", {*name});
    return localizedAppString(QStringLiteral("production.listas"));
}

QString ProductionCourtPistaController::targetListMenuToolTip() const
{
    if (const std::optional<QString> name = selectedTargetListName())
        return localizedAppFormat("production.destino.elige.otra.lista.fmt", {*name});
    return localizedAppString(QStringLiteral("production.elige.lista.destino.o.crea"));
}

// --- List actions -----------------------------------------------------------------------------

void ProductionCourtPistaController::requestAppendFilteredMarks()
{
    const std::optional<QString> name = selectedTargetListName();
    if (!m_selectedTargetListId || !name)
        return;
    const std::optional<CourtPistaAppendMarksSummary> summary = appendSummaryForTargetList();
    if (!summary || summary->totalCount < 1)
        return;
    if (summary->totalCount > 20 || summary->withoutCourtCoordinateCount >= 1) {
        m_pendingAppendConfirmation =
            ProductionPistaAppendConfirmationContext{QUuid::createUuid(), *name, *summary};
        emit changed();
        emit appendConfirmationRequested();
        return;
    }
    appendFilteredMarksToTargetList();
}

void ProductionCourtPistaController::appendFilteredMarksToTargetList()
{
    if (!m_selectedTargetListId)
        return;
    const std::optional<QString> name = selectedTargetListName();
    if (!name)
        return;
    const QList<QUuid> ids = filteredPistaMarkIds();
    if (ids.isEmpty())
        return;
    const int newCount =
        appendSummaryForTargetList().value_or(CourtPistaAppendMarksSummary{}).newToListCount;
    m_store.listEditor().appendMarksToManualList(*m_selectedTargetListId, ids);
    showListActionBanner(
        newCount > 0
            ? localizedAppFormat("production.n.marcas.anadidas.a.fmt", {qint64(newCount), *name})
            : localizedAppFormat("production.marcas.del.filtro.ya.en.fmt", {*name}));
}

void ProductionCourtPistaController::cancelAppendConfirmation()
{
    m_pendingAppendConfirmation.reset();
    emit changed();
}

void ProductionCourtPistaController::confirmAppend()
{
    m_pendingAppendConfirmation.reset();
    appendFilteredMarksToTargetList();
    emit changed();
}

QString ProductionCourtPistaController::defaultNewListName()
{
    return localizedAppString(QStringLiteral("court.lista.desde.pista"));
}

void ProductionCourtPistaController::beginNewListFromPista()
{
    m_newListName = defaultNewListName();
    m_showingNewListSheet = true;
    emit changed();
    emit newListSheetRequested();
}

void ProductionCourtPistaController::cancelNewList()
{
    m_showingNewListSheet = false;
    emit changed();
}

bool ProductionCourtPistaController::createListFromFilter()
{
    QString name = m_newListName.trimmed();
    if (name.isEmpty())
        name = defaultNewListName();
    const QList<QUuid> ids = filteredPistaMarkIds();
    const int count = int(ids.size());
    if (!m_store.listEditor().createManualList(name, ids))
        return false;
    m_selectedTargetListId = m_store.activeProductionListId();
    m_showingNewListSheet = false;
    showListActionBanner(count == 0 ? localizedAppFormat("production.lista.creada.fmt", {name})
                                    : localizedAppFormat("production.lista.creada.con.n.marcas.fmt",
                                                         {name, qint64(count)}));
    return true;
}

// --- Banner -----------------------------------------------------------------------------------

std::optional<QString> ProductionCourtPistaController::shownBannerText() const
{
    if (!m_listActionBanner)
        return std::nullopt;
    return isLocalizationKey(*m_listActionBanner) ? localizedAppString(*m_listActionBanner)
                                                  : *m_listActionBanner;
}

void ProductionCourtPistaController::showListActionBanner(const QString& text)
{
    m_listActionBanner = text;
    // A newer banner restarts the time, so it always stays its full duration.
    m_bannerTimer.start();
    emit changed();
}
