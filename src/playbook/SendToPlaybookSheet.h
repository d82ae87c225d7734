#pragma once

#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "ui/ModalSheet.h"

#include <QPointer>

#include <functional>
#include <optional>

class ModalFooter;
class PersistenceManager;
class QComboBox;
class QLabel;
class QPushButton;

// Adds library plays to a chosen playbook as references: the user picks the playbook (or
// creates one), its block and section, and confirms. Plays without frames are never sent. The
// sheet writes the playbook itself and reports sent(playbook id, added, skipped); a playbook
// that was not written keeps the sheet open (the store's alert says why). Never closes itself.
class SendLibraryPlaysToPlaybookSheet final : public ModalSheet {
    Q_OBJECT
public:
    // Makes the new-playbook sheet: create(trimmed name, category), or cancel; it closes itself.
    using NewPlaybookSheetMaker = std::function<ModalSheet*(
        std::function<void(QString, PlaybookCategory)> onCreate, std::function<void()> onCancel,
        QWidget* parent)>;

    SendLibraryPlaysToPlaybookSheet(PersistenceManager& store, QList<PlayLibraryEntry> entries,
                                    PlaybookDocument libraryDocument, std::function<void()> onCancel,
                                    std::function<void(QUuid, qint64, qint64)> onSent,
                                    NewPlaybookSheetMaker makeNewPlaybookSheet,
                                    QWidget* parent = nullptr);

    QString summaryText() const;
    QString destinationLabel() const;
    bool canSend() const;
    QList<PlayLibraryEntry> playableEntries() const;
    const QList<PlaybookSummary>& playbookSummaries() const { return m_summaries; }
    std::optional<QUuid> selectedPlaybookId() const { return m_selectedPlaybookId; }
    const std::optional<PlaybookDocument>& playbookDocument() const { return m_document; }
    std::optional<QUuid> selectedChapterId() const { return m_selectedChapterId; }
    std::optional<QUuid> selectedSectionId() const { return m_selectedSectionId; }

    void selectPlaybook(const std::optional<QUuid>& playbookId);
    void selectChapter(const std::optional<QUuid>& chapterId);
    void selectSection(const std::optional<QUuid>& sectionId);
    void createPlaybook(const QString& name, PlaybookCategory category);
    void showCreatePlaybook();
    // The primary action.
    void sendReferences();

    QComboBox* playbookPicker() const { return m_playbooks; }
    QComboBox* chapterPicker() const { return m_chapters; }
    QComboBox* sectionPicker() const { return m_sections; }
    QLabel* emptyStateLabel() const { return m_emptyText; }
    QLabel* noteLabel() const { return m_note; }
    QLabel* destinationLine() const { return m_destination; }
    QLabel* skippedNote() const { return m_skippedNote; }
    QWidget* destinationChooser() const { return m_destinationBox; }
    ModalFooter* footer() const { return m_footer; }
    ModalSheet* newPlaybookSheet() const { return m_newPlaybookSheet; }

protected:
    void cancelFromKeyboard() override;

private:
    void loadPlaybookSummaries();
    void loadPlaybook(const std::optional<QUuid>& playbookId);
    void selectDefaultSection();
    const PlaybookExportChapter* selectedChapter() const;
    void refresh();

    PersistenceManager& m_store;
    QList<PlayLibraryEntry> m_entries;
    PlaybookDocument m_library;
    std::function<void()> m_onCancel;
    std::function<void(QUuid, qint64, qint64)> m_onSent;
    NewPlaybookSheetMaker m_makeNewPlaybookSheet;

    QList<PlaybookSummary> m_summaries;
    std::optional<QUuid> m_selectedPlaybookId;
    std::optional<PlaybookDocument> m_document;
    std::optional<QUuid> m_selectedChapterId;
    std::optional<QUuid> m_selectedSectionId;
    QPointer<ModalSheet> m_newPlaybookSheet;
    bool m_refreshing = false;

    QWidget* m_emptyState = nullptr;
    QLabel* m_emptyText = nullptr;
    QWidget* m_chooser = nullptr;
    QComboBox* m_playbooks = nullptr;
    QWidget* m_destinationBox = nullptr;
    QComboBox* m_chapters = nullptr;
    QComboBox* m_sections = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_destination = nullptr;
    QLabel* m_skippedNote = nullptr;
    ModalFooter* m_footer = nullptr;
};
