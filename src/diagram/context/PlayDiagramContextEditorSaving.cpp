// Linking, saving and unlinking: the playbook file is written first, and the clip side is touched
// only when that write succeeded, so the two sides never disagree because of a failed write.

#include "diagram/context/PlayDiagramContextEditorController.h"

#include "state/AppState.h"
#include "state/PlayLinkCoverage.h"
#include "state/ProductionListEditor.h"
#include "storage/PersistenceManager.h"

void PlayDiagramContextEditorController::mergeContextLinks(Play& play) const
{
    bool appended = false;
    for (const PlayLink& link : contextLinks()) {
        // A link the play already has stays where it is, with the note the user wrote on it.
        const bool present = std::any_of(play.links.cbegin(), play.links.cend(), [&](const PlayLink& l) {
            return l.kind == link.kind && l.targetId == link.targetId;
        });
        if (!present) {
            play.links.append(link);
            appended = true;
        }
    }
    if (appended)
        play.updatedAt = now();
    const QList<PlayLink> kept = playLinksSkippingCoveredMarks(play.links, *m_services.store);
    if (kept.size() < play.links.size()) {
        play.links = kept;
        play.updatedAt = now();
    }
}

bool PlayDiagramContextEditorController::persistPlay(const PlaybookDocument& document,
                                                     const Play& play)
{
    // Plays that other windows added or renamed in this playbook meanwhile are kept: the edited
    // play and settings go into the playbook as it is stored now.
    PlaybookDocument target =
        m_services.persistence->loadPlaybookDocument(document.id).value_or(document);
    applyEditedSettings(target);
    if (!target.replacePlay(play, now())) {
        target.plays.append(play);
        target.updatedAt = now();
    }
    if (!m_services.persistence->savePlaybook(target))
        return false;
    setLibraryDocument(m_services.persistence->loadPlaybookDocument(target.id).value_or(target));
    return true;
}

void PlayDiagramContextEditorController::recordContextLinks(const PlaybookDocument& document,
                                                            const Play& play)
{
    AppState& store = *m_services.store;
    if (const auto* mark = std::get_if<PlayDiagramEditorContext::Mark>(&m_context.value)) {
        store.linkPlayToMark(mark->markId, document.id, play.id);
        return;
    }
    if (const auto listId = m_context.productionListId()) {
        for (const QUuid& itemId : m_context.productionItemIds())
            store.listEditor().linkPlayToProductionItem(*listId, itemId, document.id, play.id);
    }
}

bool PlayDiagramContextEditorController::linkAndSave(Play play)
{
    if (!m_libraryDocument)
        return false;
    mergeContextLinks(play);
    const PlaybookDocument document = *m_libraryDocument;
    if (!persistPlay(document, play))
        return false;
    recordContextLinks(*m_libraryDocument, play);
    dismissEditor();
    return true;
}

bool PlayDiagramContextEditorController::saveEditedPlay()
{
    if (!m_libraryDocument || !m_play)
        return false;
    Play play = *m_play;
    const bool playbookPlay =
        std::holds_alternative<PlayDiagramEditorContext::PlaybookPlay>(m_context.value);
    if (!playbookPlay)
        mergeContextLinks(play);
    const PlaybookDocument document = *m_libraryDocument;
    if (!persistPlay(document, play))
        return false;
    m_play = play;
    if (!playbookPlay)
        recordContextLinks(*m_libraryDocument, play);
    dismissEditor();
    return true;
}

bool PlayDiagramContextEditorController::unlinkProductionItems()
{
    if (std::holds_alternative<PlayDiagramEditorContext::Mark>(m_context.value) ||
        std::holds_alternative<PlayDiagramEditorContext::PlaybookPlay>(m_context.value))
        return false;
    const std::optional<QUuid> listId = m_context.productionListId();
    if (!listId)
        return false;
    for (const QUuid& itemId : m_context.productionItemIds()) {
        if (!unlinkProductionItem(*listId, itemId))
            return false;
    }
    dismissEditor();
    return true;
}

bool PlayDiagramContextEditorController::unlinkProductionItem(const QUuid& listId,
                                                              const QUuid& itemId)
{
    AppState& store = *m_services.store;
    const std::optional<ProductionItem> item = store.listEditor().manualProductionItem(itemId);
    const std::optional<LinkedPlayReference> pointer = itemPointer(itemId);
    if (!item || !pointer)
        return true; // nothing to unlink: skipped
    std::optional<PlaybookDocument> document = m_libraryDocument;
    if (!document)
        document = m_services.persistence->loadPlaybookDocument(pointer->playbookId);
    if (!document)
        return true;
    std::optional<Play> play = m_play;
    if (!play) {
        if (const Play* stored = document->play(pointer->playId))
            play = *stored;
    }
    if (!play)
        return true;

    const auto removeLinks = [&](PlayLinkKind kind, const QUuid& targetId) {
        if (play->links.removeIf([&](const PlayLink& link) {
                return link.kind == kind && link.targetId == targetId;
            }) > 0)
            play->updatedAt = now();
    };
    removeLinks(PlayLinkKind::productionItem, itemId);
    if (item->markId)
        removeLinks(PlayLinkKind::mark, *item->markId);
    if (!persistPlay(*document, *play))
        return false;
    m_play = play;

    // The mark's own link goes only when it names the play the item was unlinked from.
    if (item->markId) {
        const std::optional<Mark> mark = store.markWithId(*item->markId);
        if (mark && linkedPlayReference(*mark) == pointer)
            store.unlinkPlayFromMark(*item->markId);
    }
    store.listEditor().unlinkPlayFromProductionItem(listId, itemId);
    return true;
}

// --- Display settings ------------------------------------------------------------------------

void PlayDiagramContextEditorController::editSetting(
    DocumentSetting setting, const std::function<void(PlaybookDocument&)>& apply)
{
    if (!m_libraryDocument)
        return;
    apply(*m_libraryDocument);
    m_libraryDocument->updatedAt = now();
    m_editedSettings.insert(int(setting));
    emit libraryDocumentChanged();
}

void PlayDiagramContextEditorController::applyEditedSettings(PlaybookDocument& target) const
{
    if (!m_libraryDocument || m_editedSettings.isEmpty())
        return;
    const PlaybookDocument& source = *m_libraryDocument;
    for (int setting : m_editedSettings) {
        switch (DocumentSetting(setting)) {
        case DocumentSetting::showAllPlayerCircles:
            target.showAllPlayerCircles = source.showAllPlayerCircles;
            break;
        case DocumentSetting::defaultPlayerColorHex:
            target.defaultPlayerColorHex = source.defaultPlayerColorHex;
            break;
        case DocumentSetting::defaultLineColorHex:
            target.defaultLineColorHex = source.defaultLineColorHex;
            break;
        case DocumentSetting::playerFontSize:
            target.playerFontSize = source.playerFontSize;
            break;
        case DocumentSetting::playerFontWeight:
            target.playerFontWeight = source.playerFontWeight;
            break;
        case DocumentSetting::playerFontDesign:
            target.playerFontDesign = source.playerFontDesign;
            break;
        case DocumentSetting::courtStyle:
            target.courtStyle = source.courtStyle;
            break;
        }
    }
    target.updatedAt = now();
}

PlaybookDocument PlayDiagramContextEditorController::documentSettings() const
{
    return m_libraryDocument.value_or(PlaybookDocument{});
}

void PlayDiagramContextEditorController::setShowAllPlayerCircles(bool value)
{
    editSetting(DocumentSetting::showAllPlayerCircles,
                [value](PlaybookDocument& d) { d.showAllPlayerCircles = value; });
}

void PlayDiagramContextEditorController::setDefaultPlayerColorHex(const QString& value)
{
    editSetting(DocumentSetting::defaultPlayerColorHex,
                [value](PlaybookDocument& d) { d.defaultPlayerColorHex = value; });
}

void PlayDiagramContextEditorController::setDefaultLineColorHex(const QString& value)
{
    editSetting(DocumentSetting::defaultLineColorHex,
                [value](PlaybookDocument& d) { d.defaultLineColorHex = value; });
}

void PlayDiagramContextEditorController::setPlayerFontSize(double value)
{
    editSetting(DocumentSetting::playerFontSize,
                [value](PlaybookDocument& d) { d.playerFontSize = value; });
}

void PlayDiagramContextEditorController::setPlayerFontWeight(PlayDiagramFontWeight value)
{
    editSetting(DocumentSetting::playerFontWeight,
                [value](PlaybookDocument& d) { d.playerFontWeight = value; });
}

void PlayDiagramContextEditorController::setPlayerFontDesign(PlayDiagramFontDesign value)
{
    editSetting(DocumentSetting::playerFontDesign,
                [value](PlaybookDocument& d) { d.playerFontDesign = value; });
}

void PlayDiagramContextEditorController::setCourtStyle(PlayDiagramCourtStyle value)
{
    editSetting(DocumentSetting::courtStyle,
                [value](PlaybookDocument& d) { d.courtStyle = value; });
}
