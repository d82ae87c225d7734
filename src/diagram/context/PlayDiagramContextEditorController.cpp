#include "diagram/context/PlayDiagramContextEditorController.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "export/ProductionItemTitles.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "state/ProductionListEditor.h"
#include "storage/PersistenceManager.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

PlayDiagramContextEditorController::PlayDiagramContextEditorController(
    const PlayDiagramEditorContext& context, PlayDiagramContextEditorServices services,
    QObject* parent)
    : QObject(parent), m_context(context), m_services(std::move(services)),
      m_seasonFilter(ButtonPanelPickerSessionMemory::filterAll),
      m_teamFilter(ButtonPanelPickerSessionMemory::filterAll),
      m_groupFilter(ButtonPanelPickerSessionMemory::filterAll)
{
    if (!m_services.clock)
        m_services.clock = playClockNow;
}

// --- Links of the context -----------------------------------------------------------------------

std::optional<LinkedPlayReference>
PlayDiagramContextEditorController::itemPointer(const QUuid& itemId) const
{
    const ProductionListEditor& lists = m_services.store->listEditor();
    const std::optional<ProductionItem> item = lists.manualProductionItem(itemId);
    if (!item)
        return std::nullopt;
    return lists.linkedPlayReferenceForProductionItem(*item);
}

std::optional<LinkedPlayReference> PlayDiagramContextEditorController::linkedPlayPointer() const
{
    const AppState& store = *m_services.store;
    if (const auto* mark = std::get_if<PlayDiagramEditorContext::Mark>(&m_context.value)) {
        const std::optional<Mark> found = store.markWithId(mark->markId);
        if (!found)
            return std::nullopt;
        if (const auto explicitLink = linkedPlayReference(*found))
            return explicitLink;
        // A mark whose category is named like a system stands for that system's play.
        const DynamicButtonPalette palette =
            m_services.markingSession
                ? m_services.markingSession->pickerSessionMemory().makeDynamicButtonPalette()
                : DynamicButtonPalette{};
        std::optional<QString> name;
        for (const Category& category : store.categories()) {
            if (category.id == found->categoryId) {
                name = category.name;
                break;
            }
        }
        const auto resolved = resolveSystemPlayReference(*m_services.persistence, name,
                                                         palette.systems, palette.lastTeamFilter);
        if (!resolved)
            return std::nullopt;
        return LinkedPlayReference{resolved->first, resolved->second};
    }
    if (const auto* item = std::get_if<PlayDiagramEditorContext::ProductionItem>(&m_context.value))
        return itemPointer(item->itemId);
    if (const auto* items =
            std::get_if<PlayDiagramEditorContext::ProductionItems>(&m_context.value)) {
        std::optional<LinkedPlayReference> common;
        for (const QUuid& itemId : items->itemIds) {
            const auto pointer = itemPointer(itemId);
            if (!pointer || (common && *common != *pointer))
                return std::nullopt;
            common = pointer;
        }
        return common;
    }
    const auto& play = std::get<PlayDiagramEditorContext::PlaybookPlay>(m_context.value);
    return LinkedPlayReference{play.playbookId, play.playId};
}

void PlayDiagramContextEditorController::clearItemClipLink(const QUuid& listId,
                                                           const QUuid& itemId)
{
    AppState& store = *m_services.store;
    const std::optional<LinkedPlayReference> pointer = itemPointer(itemId);
    store.listEditor().unlinkPlayFromProductionItem(listId, itemId);
    const std::optional<ProductionItem> item = store.listEditor().manualProductionItem(itemId);
    if (!item || !item->markId)
        return;
    // The mark loses its link only where the item inherited it: a mark linked to another play
    // keeps that link.
    const std::optional<Mark> mark = store.markWithId(*item->markId);
    if (mark && linkedPlayReference(*mark) && linkedPlayReference(*mark) == pointer)
        store.unlinkPlayFromMark(*item->markId);
}

void PlayDiagramContextEditorController::clearClipLinks()
{
    if (const auto* mark = std::get_if<PlayDiagramEditorContext::Mark>(&m_context.value)) {
        m_services.store->unlinkPlayFromMark(mark->markId);
        return;
    }
    if (const auto listId = m_context.productionListId()) {
        for (const QUuid& itemId : m_context.productionItemIds())
            clearItemClipLink(*listId, itemId);
    }
}

QList<PlayLink> PlayDiagramContextEditorController::contextLinks() const
{
    if (const auto* mark = std::get_if<PlayDiagramEditorContext::Mark>(&m_context.value))
        return {PlayLink{PlayLinkKind::mark, mark->markId, std::nullopt}};
    QList<PlayLink> links;
    for (const QUuid& itemId : m_context.productionItemIds())
        links.append(PlayLink{PlayLinkKind::productionItem, itemId, std::nullopt});
    return links;
}

// --- Loading --------------------------------------------------------------------------------

void PlayDiagramContextEditorController::loadContext()
{
    PersistenceManager& persistence = *m_services.persistence;
    if (const auto* play =
            std::get_if<PlayDiagramEditorContext::PlaybookPlay>(&m_context.value)) {
        if (const auto found = persistence.loadPlay(play->playbookId, play->playId)) {
            enterEditor(found->first, found->second);
            return;
        }
        setPhase(Phase::brokenLink);
        return;
    }
    const std::optional<LinkedPlayReference> pointer = linkedPlayPointer();
    const auto found =
        pointer ? persistence.loadPlay(pointer->playbookId, pointer->playId) : std::nullopt;
    const bool severalItems =
        std::holds_alternative<PlayDiagramEditorContext::ProductionItems>(m_context.value);
    if (!severalItems && found) {
        enterEditor(found->first, found->second);
        return;
    }
    // The library is read only when the picker or the broken link needs it.
    setLibraryDocument(playLibrary());
    setPhase(severalItems && pointer && !found ? Phase::brokenLink : Phase::pickPlay);
}

PlaybookDocument PlayDiagramContextEditorController::playLibrary() const
{
    // Once the store has read every playbook, its cached copy answers without a file read;
    // before that, finding the library by name reads less than reading every playbook.
    PersistenceManager& persistence = *m_services.persistence;
    if (persistence.playbookRuntimeCache().summaries)
        return SystemPlayLibrary::libraryPlaybook(persistence);
    return persistence.defaultPlaybookLibrary();
}

void PlayDiagramContextEditorController::relink()
{
    clearClipLinks();
    setLibraryDocument(playLibrary());
    setPhase(Phase::pickPlay);
}

void PlayDiagramContextEditorController::editPickedPlay(const Play& play)
{
    if (m_libraryDocument)
        enterEditor(*m_libraryDocument, play);
}

void PlayDiagramContextEditorController::enterEditor(const PlaybookDocument& document,
                                                     const Play& play)
{
    setLibraryDocument(document);
    setPlay(play);
    setPhase(Phase::editor);
}

// --- Picker -----------------------------------------------------------------------------------

QList<Play> PlayDiagramContextEditorController::libraryPlays() const
{
    if (!m_libraryDocument)
        return {};
    QList<Play> plays = playsInSortOrder(m_libraryDocument->plays);
    if (inMarkingWorkspace())
        plays.removeIf([](const Play& play) { return play.group == SystemPlayLibrary::playersGroup; });
    // The interface language's collation: an accented initial sorts with its base letter.
    QCollator collator{QLocale(currentLanguageCode())};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(plays.begin(), plays.end(), [&](const Play& a, const Play& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return plays;
}

QList<Play> PlayDiagramContextEditorController::filteredPlays() const
{
    const QString& all = ButtonPanelPickerSessionMemory::filterAll;
    const QString query = m_nameFilter.trimmed();
    QList<Play> plays = libraryPlays();
    plays.removeIf([&](const Play& play) {
        return (m_seasonFilter != all && play.season != m_seasonFilter) ||
               (m_teamFilter != all && play.team != m_teamFilter) ||
               (m_groupFilter != all && play.group != m_groupFilter) ||
               (!query.isEmpty() && !play.name.contains(query, Qt::CaseInsensitive));
    });
    return plays;
}

QString PlayDiagramContextEditorController::linkPrompt() const
{
    if (std::holds_alternative<PlayDiagramEditorContext::ProductionItems>(m_context.value))
        return localizedAppFormat(QStringLiteral("diagram.enlaza.n.clips.a.jugada.fmt"),
                                  {qint64(m_context.productionItemCount())});
    return localizedAppString(QStringLiteral("diagram.enlaza.este.clip.a.una.jugada"));
}

QString PlayDiagramContextEditorController::linkButtonTitle() const
{
    if (std::holds_alternative<PlayDiagramEditorContext::ProductionItems>(m_context.value))
        return localizedAppString(QStringLiteral("diagram.enlazar.todos"));
    return localizedAppString(QStringLiteral("diagram.enlazar"));
}

void PlayDiagramContextEditorController::setSeasonFilter(const QString& value)
{
    m_seasonFilter = value;
    emit filtersChanged();
}

void PlayDiagramContextEditorController::setTeamFilter(const QString& value)
{
    m_teamFilter = value;
    emit filtersChanged();
}

void PlayDiagramContextEditorController::setGroupFilter(const QString& value)
{
    m_groupFilter = value;
    emit filtersChanged();
}

void PlayDiagramContextEditorController::setNameFilter(const QString& value)
{
    m_nameFilter = value;
    emit filtersChanged();
}

// --- Closing and names ------------------------------------------------------------------------

void PlayDiagramContextEditorController::dismissEditor()
{
    m_dismissed = true;
    if (m_services.setPresented)
        m_services.setPresented(false);
    emit dismissed();
    if (m_services.onDismiss)
        m_services.onDismiss();
}

bool PlayDiagramContextEditorController::showsUnlinkButton() const
{
    return std::holds_alternative<PlayDiagramEditorContext::ProductionItem>(m_context.value) &&
           linkedPlayPointer().has_value();
}

QString PlayDiagramContextEditorController::defaultPlayName() const
{
    const QString fallback = localizedAppString(QStringLiteral("diagram.jugada"));
    const AppState& store = *m_services.store;
    const auto categoryName = [&](const QUuid& categoryId) -> std::optional<QString> {
        for (const Category& category : store.categories()) {
            if (category.id == categoryId)
                return category.name;
        }
        return std::nullopt;
    };
    if (const auto* mark = std::get_if<PlayDiagramEditorContext::Mark>(&m_context.value)) {
        const std::optional<Mark> found = store.markWithId(mark->markId);
        return found ? categoryName(found->categoryId).value_or(fallback) : fallback;
    }
    if (const auto* item = std::get_if<PlayDiagramEditorContext::ProductionItem>(&m_context.value)) {
        const auto found = store.listEditor().manualProductionItem(item->itemId);
        if (!found)
            return fallback;
        const std::optional<Mark> mark =
            found->markId ? store.markWithId(*found->markId) : std::nullopt;
        return productionItemDisplayTitle(*found, mark, store.categories(), fallback);
    }
    if (const auto* play = std::get_if<PlayDiagramEditorContext::PlaybookPlay>(&m_context.value)) {
        const auto found = m_services.persistence->loadPlay(play->playbookId, play->playId);
        return found ? found->second.name : fallback;
    }
    return fallback;
}

// --- State ------------------------------------------------------------------------------------

void PlayDiagramContextEditorController::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit phaseChanged();
}

void PlayDiagramContextEditorController::setLibraryDocument(
    const std::optional<PlaybookDocument>& document)
{
    m_libraryDocument = document;
    emit libraryDocumentChanged();
}

void PlayDiagramContextEditorController::setPlay(const std::optional<Play>& play)
{
    m_play = play;
    emit playChanged();
}

Play PlayDiagramContextEditorController::editedPlay() const
{
    if (m_play)
        return *m_play;
    Play fresh;
    fresh.id = QUuid::createUuid();
    fresh.steps = {PlayStep::makeEmpty()};
    fresh.createdAt = now();
    fresh.updatedAt = fresh.createdAt;
    return fresh;
}

void PlayDiagramContextEditorController::setEditedPlay(const Play& play)
{
    setPlay(play);
}

QString PlayDiagramContextEditorController::playName() const
{
    return m_play ? m_play->name : QString();
}

void PlayDiagramContextEditorController::setPlayName(const QString& name)
{
    if (!m_play)
        return;
    m_play->name = name;
    m_play->updatedAt = now();
    emit playChanged();
}

void PlayDiagramContextEditorController::toggleVideoCollapsed()
{
    m_videoCollapsed = !m_videoCollapsed;
    emit videoCollapsedChanged();
}

void PlayDiagramContextEditorController::setShowGridView(bool value)
{
    m_showGridView = value;
    emit viewSettingsChanged();
}

void PlayDiagramContextEditorController::setDiagramZoomPercent(double value)
{
    m_diagramZoomPercent = value;
    emit viewSettingsChanged();
}
