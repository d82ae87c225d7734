#pragma once

#include "diagram/mode/DiagramModeSheets.h"

class PersistenceManager;

// The playbook folder's sheets and views for the diagram screen (library sheets, send sheet,
// new-playbook sheet, organiser, playbook sidebar, export sheet and workspace, import conflicts).
class PlayLibraryNeighbourViews final : public DiagramModeNeighbourViews {
public:
    explicit PlayLibraryNeighbourViews(PersistenceManager& store) : m_store(store) {}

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
