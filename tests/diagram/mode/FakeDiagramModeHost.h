#pragma once

#include "diagram/mode/DiagramModeHost.h"
#include "storage/PersistenceManager.h"

#include <QObject>
#include <QPointer>

#include <utility>

// The screen controller's side of the diagram screen over the real store: its saving, reload,
// selection and the change reactions as the screen does them; delayed saves wait for the test to
// fire them, one pending save per document.
class FakeDiagramModeHost : public DiagramModeHost {
public:
    FakeDiagramModeHost(AppState& state, PersistenceManager& store,
                        PlayLibraryMetadataCatalog& catalog)
        : m_state(state), m_store(store), m_catalog(catalog)
    {
    }

    // The start-up: the library opened for drawing, the lists read, the first play selected.
    void appear()
    {
        const PlaybookDocument library = m_store.defaultPlaybookLibrary();
        mutate([&](DiagramModeFields& f) {
            f.libraryDocument = library;
            f.drawDocument = library;
        });
        reloadPlaybooks();
        ensureDocumentAndSelection();
    }

    AppState& appState() override { return m_state; }
    PersistenceManager& persistence() override { return m_store; }
    PlayLibraryMetadataCatalog& metadataCatalog() override { return m_catalog; }
    const DiagramModeFields& fields() const override { return m_fields; }

    void mutate(const std::function<void(DiagramModeFields&)>& change) override
    {
        const DiagramModeFields before = m_fields;
        change(m_fields);
        if (m_depth > 0)
            return;
        ++m_depth;
        react(before);
        --m_depth;
        for (auto& [context, onChange] : m_observers) {
            if (context)
                onChange();
        }
    }

    void observeChanges(QObject* context, std::function<void()> onChange) override
    {
        m_observers.append({QPointer<QObject>(context), std::move(onChange)});
    }

    void saveCurrentDocument() override
    {
        pendingDrawSave = false;
        pendingOrganizeSave = false;
        saveDrawDocument();
        if (m_fields.organizePlaybook) {
            writeIfChanged(*m_fields.organizePlaybook);
            reloadPlaybooks();
        }
    }

    void scheduleAutosave(DiagramAutosaveDocument document) override
    {
        (document == DiagramAutosaveDocument::draw ? pendingDrawSave : pendingOrganizeSave) = true;
    }

    // The pending delayed saves come due.
    void fireAutosaves()
    {
        if (std::exchange(pendingDrawSave, false))
            saveDrawDocument();
        if (std::exchange(pendingOrganizeSave, false) && m_fields.organizePlaybook) {
            m_store.savePlaybook(*m_fields.organizePlaybook);
            reloadPlaybooks();
        }
    }

    void reloadPlaybooks() override
    {
        const PlaybookDocument library = m_store.defaultPlaybookLibrary();
        const QList<PlaybookSummary> summaries = m_store.userPlaybookSummaries();
        const QList<PlayLibraryEntry> entries = m_store.playLibraryEntries();
        mutate([&](DiagramModeFields& f) {
            f.libraryDocument = library;
            f.organizePlaybookSummaries = summaries;
            f.libraryEntries = entries;
        });
    }

    void ensureDocumentAndSelection() override
    {
        if (!m_fields.drawDocument)
            mutate([](DiagramModeFields& f) { f.drawDocument = f.libraryDocument; });
        if (m_fields.selectedPlayId || m_fields.libraryEntries.isEmpty())
            return;
        selectLibraryEntry(m_fields.libraryEntries.first());
    }

    void reloadAndEnsureOrganizePlaybook() override
    {
        reloadPlaybooks();
        if (m_fields.organizePlaybook || m_fields.organizePlaybookSummaries.isEmpty())
            return;
        const auto first = m_store.loadPlaybookDocument(m_fields.organizePlaybookSummaries.first().id);
        mutate([&first](DiagramModeFields& f) { f.organizePlaybook = first; });
    }

    void selectLibraryEntry(const PlayLibraryEntry& requested) override
    {
        // A copy, as the controller keeps: the save's reload replaces the fields' own entries.
        const PlayLibraryEntry entry = requested;
        saveCurrentDocument();
        if (m_fields.drawDocument && m_fields.drawDocument->id == entry.playbookId) {
            mutate([&entry](DiagramModeFields& f) {
                f.selectedPlayId = entry.playId;
                f.videoCollapsed = true;
            });
            return;
        }
        const auto playbook = m_store.loadPlaybookDocument(entry.playbookId);
        if (!playbook)
            return;
        mutate([&](DiagramModeFields& f) {
            f.drawDocument = playbook;
            f.selectedPlayId = entry.playId;
            f.videoCollapsed = true;
        });
    }

    std::optional<PlaybookDocument> activeDocument() const override
    {
        return m_fields.workspaceMode == DiagramWorkspaceMode::draw ? m_fields.drawDocument
                                                                    : m_fields.organizePlaybook;
    }

    std::optional<QString> playName(const QUuid& playId) const override
    {
        for (const auto& document :
             {activeDocument(), m_fields.libraryDocument, m_fields.drawDocument}) {
            if (!document)
                continue;
            if (const Play* play = document->play(playId))
                return play->name;
        }
        return std::nullopt;
    }

    void showPlaybookAlert(const QString& title, const QString& message) override
    {
        mutate([&](DiagramModeFields& f) {
            f.playbookAlertTitle = title;
            f.playbookAlertMessage = message;
            f.showingPlaybookAlert = true;
        });
    }

    void presentProjection(const PlaybookDocument& document, const Play& play) override
    {
        projected.append({document.id, play.id});
    }

    // Runs on entering export mode (the screen resets the export header's format there).
    std::function<void()> onExportMode;

    bool pendingDrawSave = false;
    bool pendingOrganizeSave = false;
    QList<std::pair<QUuid, QUuid>> projected;

private:
    // As the screen's controller: the store stamps the date of every write, so a document that
    // differs from the stored one only by its date is not written again.
    void writeIfChanged(const PlaybookDocument& document)
    {
        if (const auto stored = m_store.loadPlaybookDocument(document.id)) {
            PlaybookDocument compared = *stored;
            compared.updatedAt = document.updatedAt;
            if (compared == document)
                return;
        }
        m_store.savePlaybook(document);
    }

    void saveDrawDocument()
    {
        if (!m_fields.drawDocument)
            return;
        const PlaybookDocument written = *m_fields.drawDocument;
        writeIfChanged(written);
        if (m_fields.libraryDocument && m_fields.libraryDocument->id == written.id)
            mutate([&written](DiagramModeFields& f) { f.libraryDocument = written; });
        reloadPlaybooks();
    }

    void react(const DiagramModeFields& before)
    {
        if (before.selectedPlayId != m_fields.selectedPlayId) {
            m_fields.videoCollapsed = true;
            m_fields.showGridView = false;
        }
        if (before.videoCollapsed != m_fields.videoCollapsed) {
            m_fields.librarySidebarCollapsed = !m_fields.videoCollapsed;
            if (!m_fields.videoCollapsed)
                m_fields.showGridView = false;
        }
        if (before.workspaceMode != m_fields.workspaceMode) {
            m_fields.videoCollapsed = true;
            m_fields.librarySidebarCollapsed = false;
            if (m_fields.workspaceMode != DiagramWorkspaceMode::draw) {
                m_fields.libraryDocument = m_store.defaultPlaybookLibrary();
                reloadAndEnsureOrganizePlaybook();
            }
            if (m_fields.workspaceMode == DiagramWorkspaceMode::exportPlaybook && onExportMode)
                onExportMode();
        }
    }

    AppState& m_state;
    PersistenceManager& m_store;
    PlayLibraryMetadataCatalog& m_catalog;
    DiagramModeFields m_fields;
    int m_depth = 0;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_observers;
};
