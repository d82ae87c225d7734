#include "diagram/catalog/PlayLibraryMetadataSheets.h"
#include "diagram/mode/DiagramDeleteConfirmation.h"
#include "diagram/mode/DiagramModeOperations.h"
#include "diagram/mode/DiagramOrganizeWorkspace.h"
#include "platform/Localization.h"
#include "storage/PersistenceManager.h"
#include "ui/ModalSheet.h"
#include "ui/UiAlerts.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

#include <array>

// One presentation: the dialog shown for it and the identity of the field value it shows.
struct DiagramModeOperations::Presenter {
    struct Slot {
        QString identity;
        QPointer<QDialog> dialog;
    };

    QPointer<QWidget> root;
    std::array<Slot, 10> entries;
};

void DiagramModeOperations::PresenterDeleter::operator()(Presenter* presenter) const
{
    delete presenter;
}

DiagramModeOperations::~DiagramModeOperations()
{
    // Closing the window or quitting stops a running export; nobody is left to be told.
    if (m_run.exportInProgress)
        m_engine->cancelPlayDiagramExport();
    if (!m_presenter)
        return;
    for (auto& slot : m_presenter->entries) {
        if (QDialog* dialog = slot.dialog) {
            slot.dialog.clear();
            dialog->disconnect(this);
            dialog->deleteLater();
        }
    }
}

namespace {

void closeQuietly(QDialog* dialog)
{
    if (auto* sheet = qobject_cast<ModalSheet*>(dialog))
        sheet->dismiss();
    else
        dialog->done(QDialog::Rejected);
    dialog->deleteLater();
}

void present(QDialog* dialog)
{
    if (auto* sheet = qobject_cast<ModalSheet*>(dialog)) {
        sheet->present();
        return;
    }
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

} // namespace

QWidget* DiagramModeOperations::presented(DiagramModePresentation presentation) const
{
    if (!m_presenter)
        return nullptr;
    return m_presenter->entries[static_cast<size_t>(presentation)].dialog;
}

void DiagramModeOperations::attachPresentations(QWidget* root)
{
    if (!m_presenter)
        m_presenter.reset(new Presenter);
    m_presenter->root = root;
    if (m_ownPanels)
        m_ownPanels->setParent(root);
    m_host.observeChanges(root, [this] { syncPresentations(); });
    connect(this, &DiagramModeOperations::changed, root, [this] { syncPresentations(); });
    syncPresentations();
}

void DiagramModeOperations::syncPresentations()
{
    if (!m_presenter || !m_presenter->root)
        return;
    QWidget* root = m_presenter->root;
    const DiagramModeFields& f = fields();

    // Shows the dialog while `wanted` is set, anew when its identity changes; a dialog closed
    // by the user or the window while still wanted runs `onClosed`.
    const auto sync = [this, root](DiagramModePresentation which,
                                   const std::optional<QString>& wanted,
                                   const std::function<QDialog*(QWidget*)>& make,
                                   const std::function<void(QDialog*)>& onClosed) {
        Presenter::Slot& slot = m_presenter->entries[static_cast<size_t>(which)];
        if (slot.dialog && (!wanted || *wanted != slot.identity)) {
            QDialog* old = slot.dialog;
            slot.dialog.clear();
            slot.identity.clear();
            closeQuietly(old);
        }
        if (!wanted || slot.dialog)
            return;
        QDialog* dialog = make(root);
        if (!dialog)
            return;
        slot.dialog = dialog;
        slot.identity = *wanted;
        connect(dialog, &QDialog::finished, this, [this, which, dialog, onClosed] {
            Presenter::Slot& current = m_presenter->entries[static_cast<size_t>(which)];
            if (current.dialog != dialog)
                return;
            current.dialog.clear();
            current.identity.clear();
            dialog->deleteLater();
            onClosed(dialog);
        });
        present(dialog);
    };
    const auto flag = [](bool on) {
        return on ? std::optional<QString>(QStringLiteral("shown")) : std::nullopt;
    };

    sync(DiagramModePresentation::newPlaySheet, flag(f.showingNewPlaySheet),
         [this](QWidget* parent) -> QDialog* {
             return m_views->makeNewPlaySheet(
                 m_host.metadataCatalog(), fields().libraryEntries,
                 m_host.metadataCatalog().defaultTeamName(),
                 [this] { setShowingNewPlaySheet(false); },
                 [this](QString name, QString season, QString team, QString group) {
                     setShowingNewPlaySheet(false);
                     createLibraryPlay(name, season, team, group);
                 },
                 parent);
         },
         [this](QDialog*) { setShowingNewPlaySheet(false); });

    sync(DiagramModePresentation::newOrganizePlaybookSheet,
         flag(f.showingNewOrganizePlaybookSheet),
         [this](QWidget* parent) -> QDialog* {
             return m_views->makeNewOrganizePlaybookSheet(
                 [this](QString name, PlaybookCategory category) {
                     handleNewOrganizePlaybook(name, category);
                 },
                 [this] {
                     m_host.mutate(
                         [](DiagramModeFields& g) { g.showingNewOrganizePlaybookSheet = false; });
                 },
                 parent);
         },
         [this](QDialog*) {
             m_host.mutate([](DiagramModeFields& g) { g.showingNewOrganizePlaybookSheet = false; });
         });

    sync(DiagramModePresentation::deleteLibraryEntriesConfirmation,
         flag(f.showingDeleteLibraryEntryConfirmation),
         [this](QWidget* parent) -> QDialog* {
             return makeDiagramDeleteConfirmation(deleteLibraryEntriesTitleKey(),
                                                  deleteLibraryEntriesMessage(), parent);
         },
         [this](QDialog* dialog) {
             if (diagramDeleteConfirmed(static_cast<QMessageBox*>(dialog)))
                 deletePendingLibraryEntries();
             else
                 cancelLibraryEntriesDeletion();
         });

    const auto pendingPlaybook = f.organizePlaybookPendingDeletion;
    sync(DiagramModePresentation::deleteOrganizePlaybookConfirmation,
         f.showingDeleteOrganizePlaybookConfirmation && pendingPlaybook
             ? std::optional<QString>(pendingPlaybook->id.toString())
             : std::nullopt,
         [this, pendingPlaybook](QWidget* parent) -> QDialog* {
             return makeDiagramDeleteConfirmation(
                 QStringLiteral("diagram.eliminar.playbook.confirm"),
                 deleteOrganizePlaybookMessage(*pendingPlaybook), parent);
         },
         [this, pendingPlaybook](QDialog* dialog) {
             if (pendingPlaybook && diagramDeleteConfirmed(static_cast<QMessageBox*>(dialog)))
                 confirmOrganizePlaybookDeletion(*pendingPlaybook);
             else
                 cancelOrganizePlaybookDeletion();
         });

    if (m_exportSheetRequest && !m_host.activeDocument()) {
        // Nothing to export: the request ends without a sheet.
        m_exportSheetRequest.reset();
    }
    sync(DiagramModePresentation::exportSheet,
         m_exportSheetRequest ? std::optional<QString>(m_exportSheetRequest->id.toString())
                              : std::nullopt,
         [this](QWidget* parent) -> QDialog* {
             DiagramExportSheetInputs inputs;
             inputs.document = *m_host.activeDocument();
             inputs.libraryDocument = fields().libraryDocument;
             inputs.selectedPlayId = fields().selectedPlayId;
             inputs.initialFormat = m_exportSheetRequest->initialFormat;
             inputs.availableFormats = m_exportSheetRequest->availableFormats;
             inputs.onCancel = [this] { cancelExportSheet(); };
             inputs.onExport = [this](const PlayDiagramExportConfiguration& configuration) {
                 confirmExportSheet(configuration);
             };
             inputs.appState = &m_host.appState();
             return m_views->makeExportSheet(inputs, parent);
         },
         [this](QDialog*) { cancelExportSheet(); });

    const auto renamed = f.libraryEntryPendingRename;
    sync(DiagramModePresentation::renamePlaySheet,
         renamed ? std::optional<QString>(renamed->identity()) : std::nullopt,
         [this, renamed](QWidget* parent) -> QDialog* {
             const PlayLibraryEntry entry = *renamed;
             return m_views->makeRenamePlaySheet(
                 entry.playName,
                 [this] {
                     m_host.mutate([](DiagramModeFields& g) { g.libraryEntryPendingRename.reset(); });
                 },
                 [this, entry](QString name) {
                     renameLibraryEntry(entry, name);
                     m_host.mutate([](DiagramModeFields& g) { g.libraryEntryPendingRename.reset(); });
                 },
                 parent);
         },
         [this](QDialog*) {
             m_host.mutate([](DiagramModeFields& g) { g.libraryEntryPendingRename.reset(); });
         });

    sync(DiagramModePresentation::sendToPlaybookSheet,
         m_sendRequest ? std::optional<QString>(m_sendRequest->id.toString()) : std::nullopt,
         [this](QWidget* parent) -> QDialog* {
             return m_views->makeSendToPlaybookSheet(
                 m_sendRequest->entries, libraryOrStore(), [this] { cancelSendToPlaybook(); },
                 [this](QUuid playbookId, qint64 added, qint64 skipped) {
                     m_sendRequest.reset();
                     notifyChanged();
                     handleLibraryPlaysSent(playbookId, added, skipped);
                 },
                 parent);
         },
         [this](QDialog*) { cancelSendToPlaybook(); });

    const auto metadata = f.pendingPlayMetadataCreate;
    sync(DiagramModePresentation::createMetadataSheet,
         metadata ? std::optional<QString>(metadata->identity()) : std::nullopt,
         [this, metadata](QWidget* parent) -> QDialog* {
             const PendingPlayMetadataCreate pending = *metadata;
             const auto clear = [this] {
                 m_host.mutate([](DiagramModeFields& g) { g.pendingPlayMetadataCreate.reset(); });
             };
             return new CreatePlayLibraryMetadataSheet(
                 pending.kind, clear,
                 [this, pending, clear](const QString& value) {
                     createMetadataValueForPlay(value, pending.kind, pending.playId);
                     clear();
                 },
                 parent);
         },
         [this](QDialog*) {
             m_host.mutate([](DiagramModeFields& g) { g.pendingPlayMetadataCreate.reset(); });
         });

    sync(DiagramModePresentation::importConflictsSheet,
         m_importSession ? std::optional<QString>(m_importSession->id.toString()) : std::nullopt,
         [this](QWidget* parent) -> QDialog* {
             return m_views->makeImportConflictsSheet(
                 *m_importSession, [this] { handleImportLibraryChanged(); },
                 [this](std::optional<QUuid> playbookId) { handleImportFinished(playbookId); },
                 parent);
         },
         [this](QDialog*) {
             if (m_importSession)
                 handleImportFinished(m_importSession->importedPlaybookId);
         });

    sync(DiagramModePresentation::exportProgressSheet, flag(m_run.exportProgressVisible),
         [this](QWidget* parent) -> QDialog* {
             return new ExportProgressModal(exportProgressModalFields(), parent);
         },
         [this](QDialog*) {
             if (m_run.exportProgressVisible)
                 dismissExportProgress();
         });
    if (auto* modal = qobject_cast<ExportProgressModal*>(
            presented(DiagramModePresentation::exportProgressSheet)))
        modal->setFields(exportProgressModalFields());
}

// --- Views placed by the screen ----------------------------------------------------------------

QWidget* DiagramModeOperations::makeOrganizeWorkspace(QWidget* parent)
{
    auto* stack = new DiagramOrganizeDetailStack(
        [this] { return fields().organizePlaybook.has_value(); },
        [this](QWidget* detailParent) {
            DiagramOrganizeViewInputs inputs;
            inputs.document = organizePlaybookBinding();
            inputs.libraryPlays = [this] {
                return fields().libraryDocument ? fields().libraryDocument->plays : QList<Play>();
            };
            inputs.playbookSummaries = [this] { return fields().organizePlaybookSummaries; };
            inputs.selectedPlaybookId = [this]() -> std::optional<QUuid> {
                if (fields().organizePlaybook)
                    return fields().organizePlaybook->id;
                return std::nullopt;
            };
            inputs.onSelectPlaybook = [this](const QUuid& id) { openOrganizePlaybook(id); };
            inputs.onCreatePlaybook = [this] { requestNewOrganizePlaybook(); };
            inputs.onDeletePlaybook = [this](const PlaybookSummary& summary) {
                requestOrganizePlaybookDeletion(summary);
            };
            inputs.onDocumentChange = [this] {
                m_host.scheduleAutosave(DiagramAutosaveDocument::organize);
            };
            inputs.metadataCatalog = &m_host.metadataCatalog();
            return m_views->makeOrganizeView(inputs, detailParent);
        },
        [this] { requestNewOrganizePlaybook(); }, parent);
    stack->setObjectName(QStringLiteral("diagramOrganizeWorkspace"));
    m_host.observeChanges(stack, [stack] { stack->refresh(); });
    connect(this, &DiagramModeOperations::changed, stack, [stack] { stack->refresh(); });
    return stack;
}

QWidget* DiagramModeOperations::makeExportWorkspace(QWidget* parent)
{
    auto* split = new QSplitter(Qt::Horizontal, parent);
    split->setObjectName(QStringLiteral("diagramExportWorkspace"));
    split->setChildrenCollapsible(false);

    DiagramPlaybookSidebarInputs column;
    column.summaries = [this] { return fields().organizePlaybookSummaries; };
    column.selectedPlaybookId = [this]() -> std::optional<QUuid> {
        if (fields().organizePlaybook)
            return fields().organizePlaybook->id;
        return std::nullopt;
    };
    column.fallbackName = [this] {
        return fields().organizePlaybook ? fields().organizePlaybook->name : QString();
    };
    column.categoryLabel = [this] { return organizeCategoryLabel(); };
    column.outlineSummary = [this] { return organizeOutlineSummary(); };
    column.onSelect = [this](const QUuid& id) { openOrganizePlaybook(id); };
    column.onCreate = [this] { requestNewOrganizePlaybook(); };
    column.onDelete = [this](const PlaybookSummary& summary) {
        requestOrganizePlaybookDeletion(summary);
    };
    DiagramModeRefreshableView* sidebar = m_views->makePlaybookSidebar(column, split);
    sidebar->setMinimumWidth(200);
    sidebar->setMaximumWidth(260);
    split->addWidget(sidebar);

    auto* detail = new DiagramOrganizeDetailStack(
        [this] { return fields().organizePlaybook.has_value(); },
        [this](QWidget* detailParent) {
            DiagramExportWorkspaceInputs inputs;
            inputs.document = organizePlaybookBinding();
            inputs.libraryDocument = [this] { return fields().libraryDocument; };
            inputs.syncedConfiguration = {
                [this] { return m_exportHeaderConfiguration; },
                [this](PlayDiagramExportConfiguration c) { setExportHeaderConfiguration(c); }};
            inputs.syncedExportDisabled = {[this] { return m_exportHeaderDisabled; },
                                           [this](bool d) { setExportHeaderDisabled(d); }};
            inputs.selectedPlayId = [this] { return fields().selectedPlayId; };
            inputs.appState = &m_host.appState();
            return m_views->makeExportWorkspace(inputs, detailParent);
        },
        [this] { requestNewOrganizePlaybook(); }, split);
    split->addWidget(detail);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 800});

    const auto refresh = [detail, sidebar] {
        sidebar->refresh();
        detail->refresh();
    };
    m_host.observeChanges(split, refresh);
    connect(this, &DiagramModeOperations::changed, split, refresh);
    return split;
}

QWidget* DiagramModeOperations::makePackageMenuButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("diagramPackageMenu"));
    button->setText(QStringLiteral("…"));
    button->setIcon(QIcon::fromTheme(QStringLiteral("overflow-menu")));
    button->setFixedSize(28, 28);
    button->setPopupMode(QToolButton::InstantPopup);
    const QString help = localizedAppString(QStringLiteral("diagram.importar.y.compartir.playbook.pb"));
    button->setToolTip(help);
    button->setAccessibleName(help);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("diagramPackageMenuItems"));
    const auto rebuild = [this, menu] {
        menu->clear();
        QAction* import = menu->addAction(localizedAppString(QStringLiteral("diagram.importar.pb")));
        import->setObjectName(QStringLiteral("diagramImportPackage"));
        connect(import, &QAction::triggered, this, [this] { importPlaybookPackage(); });
        const DiagramWorkspaceMode mode = fields().workspaceMode;
        if (mode == DiagramWorkspaceMode::organize || mode == DiagramWorkspaceMode::exportPlaybook) {
            QAction* share =
                menu->addAction(localizedAppString(QStringLiteral("diagram.compartir.playbook")));
            share->setObjectName(QStringLiteral("diagramSharePlaybook"));
            share->setEnabled(fields().organizePlaybook.has_value());
            connect(share, &QAction::triggered, this, [this] { sharePlaybook(); });
        }
    };
    connect(menu, &QMenu::aboutToShow, menu, rebuild);
    rebuild();
    button->setMenu(menu);
    return button;
}
