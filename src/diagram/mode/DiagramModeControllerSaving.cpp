// Saving of the diagram screen's two open documents: at once, or 0.5 s after the last edit, with
// one pending save per document so that an edit of one never cancels the save of the other.

#include "diagram/mode/DiagramModeController.h"

#include "storage/PersistenceManager.h"
#include "ui/UiTimings.h"

#include <QScopedValueRollback>

#include <nlohmann/json.hpp>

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

namespace {

// The store stamps the date of every write, so the date alone is no change.
bool sameContent(const PlaybookDocument& stored, const PlaybookDocument& document)
{
    PlaybookDocument compared = stored;
    compared.updatedAt = document.updatedAt;
    return compared == document;
}

// Equal as files: dates in memory keep fractions of a second the file does not.
bool sameFile(const PlaybookDocument& stored, const PlaybookDocument& document)
{
    PlaybookDocument compared = stored;
    compared.updatedAt = document.updatedAt;
    return compared.toJson() == document.toJson();
}

} // namespace

std::optional<DiagramModeController::DocumentWrite>&
DiagramModeController::lastWrite(DiagramAutosaveDocument kind)
{
    return kind == DiagramAutosaveDocument::draw ? m_drawWrite : m_organizeWrite;
}

void DiagramModeController::writeIfChanged(DiagramAutosaveDocument kind,
                                           const PlaybookDocument& document)
{
    std::optional<PlaybookDocument> stored =
        m_services.persistence->loadPlaybookDocument(document.id);
    if (stored && sameContent(*stored, document))
        return;
    DocumentWrite write{std::move(stored), document, m_savingInBackground, false};
    if (m_savingInBackground)
        m_services.persistence->enqueuePlaybookSave(document);
    else
        write.failed = !m_services.persistence->savePlaybook(document);
    lastWrite(kind) = std::move(write);
}

bool DiagramModeController::lastWriteFailed(DiagramAutosaveDocument kind)
{
    std::optional<DocumentWrite>& write = lastWrite(kind);
    if (!write)
        return false;
    bool failed = write->failed;
    if (write->queued) {
        // A failed queued write leaves the store reading the file it meant to replace.
        const auto now = m_services.persistence->loadPlaybookDocument(write->written.id);
        const bool unchanged =
            now ? write->replaced && sameFile(*now, *write->replaced) : !write->replaced;
        failed = unchanged && !(now && sameFile(*now, write->written));
    }
    write.reset();
    return failed;
}

void DiagramModeController::saveCurrentDocument()
{
    Batch batch(*this);
    m_drawAutosave->cancel();
    m_organizeAutosave->cancel();
    saveDrawDocument();
    if (m_fields.organizePlaybook) {
        writeIfChanged(DiagramAutosaveDocument::organize, *m_fields.organizePlaybook);
        reloadPlaybooks();
    }
}

void DiagramModeController::saveDrawDocument()
{
    if (!m_fields.drawDocument)
        return;
    Batch batch(*this);
    const PlaybookDocument written = *m_fields.drawDocument;
    writeIfChanged(DiagramAutosaveDocument::draw, written);
    if (m_fields.libraryDocument && m_fields.libraryDocument->id == written.id)
        m_fields.libraryDocument = written;
    reloadPlaybooks();
}

void DiagramModeController::saveOrganizePlaybook()
{
    if (!m_fields.organizePlaybook)
        return;
    Batch batch(*this);
    writeIfChanged(DiagramAutosaveDocument::organize, *m_fields.organizePlaybook);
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
    const bool drawPending = m_drawAutosave->isPending();
    const bool organizePending = m_organizeAutosave->isPending();
    m_drawAutosave->cancel();
    m_organizeAutosave->cancel();
    // A delayed save already handed to the store may have failed (a full disk, a read-only
    // folder) with nothing left to retry it: once the queue is done, such a document is written
    // again with the edits still waiting.
    m_services.persistence->waitForPlaybookWrites();
    const bool draw = lastWriteFailed(DiagramAutosaveDocument::draw) || drawPending;
    const bool organize = lastWriteFailed(DiagramAutosaveDocument::organize) || organizePending;
    if (draw && m_fields.drawDocument)
        writeIfChanged(DiagramAutosaveDocument::draw, *m_fields.drawDocument);
    if (organize && m_fields.organizePlaybook)
        writeIfChanged(DiagramAutosaveDocument::organize, *m_fields.organizePlaybook);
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
