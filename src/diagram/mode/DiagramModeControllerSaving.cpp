// Saving of the diagram screen's two open documents: at once, or 0.5 s after the last edit, with
// one pending save per document so that an edit of one never cancels the save of the other.

#include "diagram/mode/DiagramModeController.h"

#include "storage/PersistenceManager.h"
#include "ui/UiTimings.h"

#include <QScopedValueRollback>

DiagramModeCoreTimer& DiagramModeController::autosaveTimer(DiagramAutosaveDocument document)
{
    return document == DiagramAutosaveDocument::draw ? *m_drawAutosave : *m_organizeAutosave;
}

bool DiagramModeController::hasPendingAutosave(DiagramAutosaveDocument document) const
{
    const auto& timer =
        document == DiagramAutosaveDocument::draw ? m_drawAutosave : m_organizeAutosave;
    return timer->isPending();
}

bool DiagramModeController::writeIfChanged(const PlaybookDocument& document)
{
    // The store stamps the date of every write, so the date alone is no change.
    if (const auto stored = m_services.persistence->loadPlaybookDocument(document.id)) {
        PlaybookDocument compared = *stored;
        compared.updatedAt = document.updatedAt;
        if (compared == document)
            return false;
    }
    if (m_savingInBackground)
        m_services.persistence->enqueuePlaybookSave(document);
    else
        m_services.persistence->savePlaybook(document);
    return true;
}

void DiagramModeController::saveCurrentDocument()
{
    Batch batch(*this);
    m_drawAutosave->cancel();
    m_organizeAutosave->cancel();
    saveDrawDocument();
    if (m_fields.organizePlaybook) {
        writeIfChanged(*m_fields.organizePlaybook);
        reloadPlaybooks();
    }
}

void DiagramModeController::saveDrawDocument()
{
    if (!m_fields.drawDocument)
        return;
    Batch batch(*this);
    const PlaybookDocument written = *m_fields.drawDocument;
    writeIfChanged(written);
    if (m_fields.libraryDocument && m_fields.libraryDocument->id == written.id)
        m_fields.libraryDocument = written;
    reloadPlaybooks();
}

void DiagramModeController::saveOrganizePlaybook()
{
    if (!m_fields.organizePlaybook)
        return;
    Batch batch(*this);
    writeIfChanged(*m_fields.organizePlaybook);
    reloadPlaybooks();
}

void DiagramModeController::scheduleAutosave(DiagramAutosaveDocument document)
{
    autosaveTimer(document).start(uiTimings().diagramAutosaveDelayMs,
                                  [this, document] { runAutosave(document); });
}

void DiagramModeController::runAutosave(DiagramAutosaveDocument document)
{
    // Nothing waits for the delayed save: the store encodes and writes it on its queue.
    const QScopedValueRollback inBackground(m_savingInBackground, true);
    if (document == DiagramAutosaveDocument::draw)
        saveDrawDocument();
    else
        saveOrganizePlaybook();
}

void DiagramModeController::flushPendingSaves()
{
    const bool draw = m_drawAutosave->isPending();
    const bool organize = m_organizeAutosave->isPending();
    m_drawAutosave->cancel();
    m_organizeAutosave->cancel();
    if (draw && m_fields.drawDocument)
        writeIfChanged(*m_fields.drawDocument);
    if (organize && m_fields.organizePlaybook)
        writeIfChanged(*m_fields.organizePlaybook);
    // Delayed saves already handed to the store's queue are on disk before the screen goes.
    m_services.persistence->waitForPlaybookWrites();
}

void DiagramModeController::mirrorIntoLibrary()
{
    if (m_fields.drawDocument && m_fields.libraryDocument &&
        m_fields.libraryDocument->id == m_fields.drawDocument->id)
        m_fields.libraryDocument = m_fields.drawDocument;
}

void DiagramModeController::editDrawDocument(
    const std::function<void(PlaybookDocument&)>& edit)
{
    if (!m_fields.drawDocument)
        return;
    Batch batch(*this);
    PlaybookDocument copy = *m_fields.drawDocument;
    edit(copy);
    copy.updatedAt = now();
    m_fields.drawDocument = copy;
    mirrorIntoLibrary();
    scheduleAutosave(DiagramAutosaveDocument::draw);
}

void DiagramModeController::setDrawDocumentNumber(double PlaybookDocument::*property, double value)
{
    editDrawDocument([&](PlaybookDocument& document) { document.*property = value; });
}
