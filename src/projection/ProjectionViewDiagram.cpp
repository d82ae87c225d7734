#include "projection/ProjectionViewController.h"

#include "export/SlideContent.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

namespace {

QByteArray idText(const std::optional<QUuid>& id)
{
    return id ? id->toByteArray() : QByteArray("-");
}

} // namespace

std::optional<ProductionItem> ProjectionViewController::shownCurrentItem() const
{
    std::optional<ProductionItem> item = currentItem();
    if (item && item->isHiddenInProjection)
        return std::nullopt;
    return item;
}

bool ProjectionViewController::currentItemHasLinkedPlay() const
{
    const std::optional<ProductionItem> item = shownCurrentItem();
    return item && item->kind == ProductionItemKind::clip
           && m_services.store->listEditor().linkedPlayReferenceForProductionItem(*item);
}

bool ProjectionViewController::isLinkedDiagramDrawable() const
{
    return currentItemHasLinkedPlay() && m_showLinkedDiagram;
}

// Looked up once per item and link: the output sync runs it on every change it watches, and
// the lookup reads playbook files.
void ProjectionViewController::refreshLinkedDiagram()
{
    const std::optional<ProductionItem> item = shownCurrentItem();
    if (!item) {
        m_cachedLinkedDiagram.reset();
        m_cachedLinkedDiagramKey.reset();
        return;
    }
    const std::optional<LinkedPlayReference> reference =
        m_services.store->listEditor().linkedPlayReferenceForProductionItem(*item);
    const QByteArray key = item->id.toByteArray() + idText(item->diagramPlaybookId)
                           + idText(item->diagramPlayId)
                           + idText(reference ? std::optional(reference->playbookId) : std::nullopt)
                           + idText(reference ? std::optional(reference->playId) : std::nullopt);
    if (m_cachedLinkedDiagramKey == key)
        return;
    m_cachedLinkedDiagramKey = key;
    m_cachedLinkedDiagram.reset();
    PersistenceManager& store = *m_services.persistence;
    if (item->kind == ProductionItemKind::diagram) {
        if (const auto content = loadDiagramSlideContent(*item, store)) {
            m_cachedLinkedDiagram = LinkedDiagramContext{item->id, content->first, content->second};
            return;
        }
    }
    if (!reference)
        return;
    std::optional<std::pair<PlaybookDocument, Play>> found =
        store.loadPlay(reference->playbookId, reference->playId);
    if (!found)
        found = store.findPlaybookContainingPlay(reference->playId);
    if (found)
        m_cachedLinkedDiagram = LinkedDiagramContext{item->id, found->first, found->second};
}

void ProjectionViewController::syncOutputDiagram()
{
    ProjectionOutputModel& model = *m_outputModel;
    if (!m_cachedLinkedDiagram) {
        model.clearDiagram();
        return;
    }
    model.setDiagram(m_cachedLinkedDiagram->document, m_cachedLinkedDiagram->play,
                     m_cachedLinkedDiagram->clipItemId);
    const std::optional<ProductionItem> item = shownCurrentItem();
    if (item && item->id == m_cachedLinkedDiagram->clipItemId
        && item->kind == ProductionItemKind::diagram)
        model.setDiagramStepIndex(int(std::max<qint64>(item->diagramStepIndex.value_or(0), 0)));
}

void ProjectionViewController::syncOutputDisplayMode()
{
    ProjectionOutputModel& model = *m_outputModel;
    if (!model.isOutputWindowOpen())
        return;
    switch (m_outputLayoutMode) {
    case OutputLayoutMode::mirror:
        model.updateDisplayMode(m_showLinkedDiagram);
        break;
    case OutputLayoutMode::video:
        model.setDisplayMode(ProjectionOutputModel::DisplayMode::video);
        break;
    case OutputLayoutMode::diagram:
        model.setDisplayMode(ProjectionOutputModel::DisplayMode::diagram);
        break;
    case OutputLayoutMode::videoAndDiagram:
        model.setDisplayMode(ProjectionOutputModel::DisplayMode::videoAndDiagram);
        break;
    }
}

void ProjectionViewController::handleCurrentIndexChange()
{
    refreshLinkedDiagram();
    if (!currentItemHasLinkedPlay()) {
        const bool wasShown = m_showLinkedDiagram || m_animateDiagramSteps;
        m_showLinkedDiagram = false;
        m_animateDiagramSteps = false;
        if (wasShown)
            saveProjectionSession();
    }
    syncOutputDiagram();
    m_drawingStrokes.clear();
    m_diagramDrawingStrokes.clear();
    syncOutputDisplayMode();
}

void ProjectionViewController::handleShowLinkedDiagramChange()
{
    if (!m_showLinkedDiagram)
        m_animateDiagramSteps = false;
    else
        refreshLinkedDiagram();
    syncOutputDisplayMode();
    saveProjectionSession();
}
