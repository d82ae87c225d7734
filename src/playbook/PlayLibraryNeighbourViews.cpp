#include "playbook/PlayLibraryNeighbourViews.h"

#include "playbook/NewOrganizePlaybookSheet.h"
#include "playbook/PlayDiagramExportSheet.h"
#include "playbook/PlayDiagramExportWorkspaceView.h"
#include "playbook/PlayDiagramPlaybookSidebarView.h"
#include "playbook/PlayLibrarySheets.h"
#include "playbook/PlaybookImportConflictsSheet.h"
#include "playbook/PlaybookOutlineView.h"
#include "playbook/SendToPlaybookSheet.h"
#include "storage/PersistenceManager.h"

ModalSheet* PlayLibraryNeighbourViews::makeNewPlaySheet(
    PlayLibraryMetadataCatalog& catalog, const QList<PlayLibraryEntry>& entries,
    const QString& initialTeam, std::function<void()> onCancel,
    std::function<void(QString, QString, QString, QString)> onCreate, QWidget* parent)
{
    NewPlayLibrarySheetConfig config;
    config.metadataCatalog = &catalog;
    config.libraryEntries = entries;
    config.initialTeam = initialTeam;
    config.onCancel = std::move(onCancel);
    config.onCreate = [onCreate = std::move(onCreate)](const QString& name, const QString& season,
                                                       const QString& team, const QString& group) {
        if (onCreate)
            onCreate(name, season, team, group);
    };
    return new NewPlayLibrarySheet(std::move(config), false, parent);
}

ModalSheet* PlayLibraryNeighbourViews::makeRenamePlaySheet(const QString& initialName,
                                                           std::function<void()> onCancel,
                                                           std::function<void(QString)> onConfirm,
                                                           QWidget* parent)
{
    return new RenamePlayLibrarySheet(initialName, std::move(onCancel), std::move(onConfirm),
                                      parent);
}

ModalSheet* PlayLibraryNeighbourViews::makeSendToPlaybookSheet(
    const QList<PlayLibraryEntry>& entries, const PlaybookDocument& libraryDocument,
    std::function<void()> onCancel, std::function<void(QUuid, qint64, qint64)> onSent,
    QWidget* parent)
{
    return new SendLibraryPlaysToPlaybookSheet(
        m_store, entries, libraryDocument, std::move(onCancel), std::move(onSent),
        [this](std::function<void(QString, PlaybookCategory)> onCreate,
               std::function<void()> onNewCancel, QWidget* sheetParent) {
            return makeNewOrganizePlaybookSheet(std::move(onCreate), std::move(onNewCancel),
                                                sheetParent);
        },
        parent);
}

ModalSheet* PlayLibraryNeighbourViews::makeNewOrganizePlaybookSheet(
    std::function<void(QString, PlaybookCategory)> onCreate, std::function<void()> onCancel,
    QWidget* parent)
{
    return new NewOrganizePlaybookSheet(std::move(onCreate), std::move(onCancel), parent);
}

DiagramModeRefreshableView*
PlayLibraryNeighbourViews::makeOrganizeView(const DiagramOrganizeViewInputs& inputs, QWidget* parent)
{
    return new PlayDiagramOrganizeView(inputs, m_store.playSearch(), parent);
}

DiagramModeRefreshableView*
PlayLibraryNeighbourViews::makePlaybookSidebar(const DiagramPlaybookSidebarInputs& inputs,
                                               QWidget* parent)
{
    return new PlayDiagramPlaybookSidebarView(inputs, parent);
}

ModalSheet* PlayLibraryNeighbourViews::makeExportSheet(const DiagramExportSheetInputs& inputs,
                                                       QWidget* parent)
{
    return new PlayDiagramExportSheet(inputs, m_store, parent);
}

DiagramModeRefreshableView*
PlayLibraryNeighbourViews::makeExportWorkspace(const DiagramExportWorkspaceInputs& inputs,
                                               QWidget* parent)
{
    return new PlayDiagramExportWorkspaceView(inputs, m_store.playSearch(), parent);
}

ModalSheet* PlayLibraryNeighbourViews::makeImportConflictsSheet(
    const PlaybookImportSession& session, std::function<void()> onLibraryChanged,
    std::function<void(std::optional<QUuid>)> onFinished, QWidget* parent)
{
    return new PlaybookImportConflictsSheet(m_store, session, std::move(onLibraryChanged),
                                            std::move(onFinished), parent);
}
