#include "state/AppState.h"

#include "state/AppStateStorage.h"

#include <QFileInfo>

std::optional<ProductionSnapshot> AppState::productionAtActiveFile()
{
    if (!m_activeProductionFileURL ||
        QFileInfo(m_activeProductionFileURL->toLocalFile()).suffix().toLower() !=
            QLatin1String("pr"))
        return std::nullopt;
    std::optional<ProductionSnapshot> snapshot = readProductionFile(*m_activeProductionFileURL);
    if (snapshot)
        m_storage->saveProduction(*snapshot, m_activeProductionFileURL, true);
    return snapshot;
}

MarkList AppState::marksForMarkIds(const QSet<QUuid>& markIds)
{
    if (markIds.isEmpty())
        return {};
    const OptionalUuid mediaId = m_activeProductionMediaId;
    if (mediaId)
        hydratedAnalysisSnapshot(*mediaId);

    // A later source replaces the copy of an earlier one.
    QHash<QUuid, Mark> gathered;
    gathered.reserve(markIds.size());
    const auto collect = [&](const MarkList& marks) {
        for (const Mark& mark : marks) {
            if (markIds.contains(mark.id))
                gathered.insert(mark.id, mark);
        }
    };
    const auto collectProduction = [&](const ProductionSnapshot& production) {
        if (production.embeddedAnalysisSnapshot)
            collect(production.embeddedAnalysisSnapshot->marks);
        collect(production.marks);
    };

    if (mediaId) {
        collect(m_analysisStore.value(*mediaId).marks);
        if (const auto found = m_storage->findAnalysisForVideo(*mediaId))
            collect(found->marks);
    }
    for (const AnalysisSnapshot& entry : std::as_const(m_analysisStore))
        collect(entry.marks);
    if (const auto production = productionAtActiveFile())
        collectProduction(*production);
    if (mediaId) {
        if (const auto found = m_storage->loadProductionForMedia(*mediaId))
            collectProduction(found->snapshot);
    }
    if (m_activeProductionCustomName) {
        if (const auto found = m_storage->findProductionFile(*m_activeProductionCustomName))
            collectProduction(found->snapshot);
    }
    // The store's own marks last: the copies in files lag behind edits not yet written.
    collect(m_marks);

    MarkList result;
    result.reserve(gathered.size());
    for (const QUuid& markId : markIds) {
        const auto found = gathered.constFind(markId);
        if (found != gathered.constEnd())
            result.append(*found);
    }
    return result;
}

QList<ProductionList> AppState::wiFiSendableManualLists() const
{
    QList<ProductionList> result;
    for (const ProductionList& list : m_manualLists) {
        ProductionList sendable = list;
        // Slides and clips of an outside video alone need files of this computer.
        sendable.items.removeIf([](const ProductionItem& item) {
            return item.kind != ProductionItemKind::clip || !item.markId;
        });
        if (sendable.items.isEmpty())
            continue;
        sendable.normalizeItemPositions();
        result.append(std::move(sendable));
    }
    return result;
}
