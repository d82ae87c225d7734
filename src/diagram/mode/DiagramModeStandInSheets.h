#pragma once

#include "diagram/mode/DiagramModeSheets.h"

class PersistenceManager;

// What the send-to-playbook sheet does on confirmation: one reference per entry whose library
// play has drawn frames, added to the first section of the playbook (made when missing), and
// the playbook written. Entries without such a play are skipped. Nothing is written when the
// playbook does not load.
struct DiagramSendToPlaybookResult {
    qint64 added = 0;
    qint64 skipped = 0;
    bool written = false;
};
DiagramSendToPlaybookResult sendLibraryEntriesToPlaybook(PersistenceManager& store,
                                                         const QList<PlayLibraryEntry>& entries,
                                                         const PlaybookDocument& library,
                                                         const QUuid& playbookId);

// Plain views and sheets that make the organize, export and package flows usable until their
// own folders provide the real ones.
class DiagramModeStandInViews : public DiagramModeNeighbourViews {
public:
    explicit DiagramModeStandInViews(PersistenceManager& store) : m_store(store) {}

    ModalSheet* makeNewPlaySheet(PlayLibraryMetadataCatalog& catalog,
                                 const QList<PlayLibraryEntry>& entries,
                                 const QString& initialTeam, std::function<void()> onCancel,
                                 std::function<void(QString, QString, QString, QString)> onCreate,
                                 QWidget* parent) override;
    ModalSheet* makeRenamePlaySheet(const QString& initialName, std::function<void()> onCancel,
                                    std::function<void(QString)> onConfirm,
                                    QWidget* parent) override;
    ModalSheet* makeSendToPlaybookSheet(const QList<PlayLibraryEntry>& entries,
                                        const PlaybookDocument& libraryDocument,
                                        std::function<void()> onCancel,
                                        std::function<void(QUuid, qint64, qint64)> onSent,
                                        QWidget* parent) override;
    ModalSheet* makeNewOrganizePlaybookSheet(
        std::function<void(QString, PlaybookCategory)> onCreate, std::function<void()> onCancel,
        QWidget* parent) override;
    DiagramModeRefreshableView* makeOrganizeView(const DiagramOrganizeViewInputs& inputs,
                                                 QWidget* parent) override;
    DiagramModeRefreshableView* makePlaybookSidebar(const DiagramPlaybookSidebarInputs& inputs,
                                                    QWidget* parent) override;
    ModalSheet* makeExportSheet(const DiagramExportSheetInputs& inputs, QWidget* parent) override;
    DiagramModeRefreshableView* makeExportWorkspace(const DiagramExportWorkspaceInputs& inputs,
                                                    QWidget* parent) override;
    ModalSheet* makeImportConflictsSheet(const PlaybookImportSession& session,
                                         std::function<void()> onLibraryChanged,
                                         std::function<void(std::optional<QUuid>)> onFinished,
                                         QWidget* parent) override;

private:
    PersistenceManager& m_store;
};
