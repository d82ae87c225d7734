#include "app/ContentView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "ui/FileSelectionModal.h"
#include "ui/ModalConfirmSheet.h"
#include "ui/RenameModal.h"
#include "ui/TransitionOverlays.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString uuidIdentity(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

// A window-modal alert presented without a nested event loop.
QMessageBox* makeAlert(const QString& title, const QString& message, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(QStringLiteral("Quillmere"));
    // Messages carry outside text (file names, a tool's errors): shown as written, never as
    // rich text whose links would open a browser.
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    box->setInformativeText(message);
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    return box;
}

// The dimmed window behind the missing-videos modal; it takes every click.
class MissingVideosBackdrop : public QWidget {
public:
    explicit MissingVideosBackdrop(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("missingVideosOverlay"));
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, int(0.5 * 255)));
    }
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    void resizeEvent(QResizeEvent*) override
    {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QSize wanted = child->sizeHint().boundedTo(size() - QSize(80, 80));
            child->setGeometry(QRect(
                QPoint((width() - wanted.width()) / 2, (height() - wanted.height()) / 2), wanted));
        }
    }
};

} // namespace

QDialog* ContentView::presentedDialog(Piece piece) const
{
    const auto it = m_dialogs.find(piece);
    return it == m_dialogs.end() ? nullptr : it->second.dialog.data();
}

void ContentView::syncPresentation()
{
    if (m_syncing) {
        m_syncAgain = true;
        return;
    }
    m_syncing = true;
    do {
        m_syncAgain = false;
        syncOverlays();
        syncDialogs();
    } while (m_syncAgain);
    m_syncing = false;
    followFirstRunSheet();
}

void ContentView::followFirstRunSheet()
{
    if (m_screen)
        m_screen->setEnabled(!m_services.store->isProfileSetupPresented());
}

void ContentView::syncDialog(Piece piece, bool wanted, const QString& identity,
                             const std::function<QDialog*()>& make, std::function<void()> onClosed)
{
    DialogSlot& slot = m_dialogs[piece];
    if (slot.dialog && (!wanted || slot.identity != identity)) {
        // Closed by the flow, or replaced by a record of another identity: no callback runs.
        QPointer<QDialog> old = slot.dialog;
        slot.dialog = nullptr;
        slot.waitingToOpen = false;
        QObject::disconnect(old, &QDialog::finished, nullptr, nullptr);
        old->close();
        old->deleteLater();
    }
    if (!wanted || slot.dialog)
        return;
    QDialog* dialog = make();
    if (!dialog)
        return;
    slot.dialog = dialog;
    slot.identity = identity;
    watchDialog(piece, dialog, std::move(onClosed));
    // An alert waiting as the content is built (a store that could not be read at start) would
    // otherwise stand over a screen not yet laid out in the window.
    slot.waitingToOpen = !isVisible();
    if (!slot.waitingToOpen)
        dialog->open();
}

void ContentView::openWaitingDialogs()
{
    const bool anyWaiting = std::any_of(m_dialogs.begin(), m_dialogs.end(), [](const auto& entry) {
        return entry.second.waitingToOpen;
    });
    if (!anyWaiting)
        return;
    // What the screen added as it showed (the recent productions) asked for its layouts again:
    // they run before the dialog stands over it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (auto& [piece, slot] : m_dialogs) {
        if (!slot.waitingToOpen)
            continue;
        slot.waitingToOpen = false;
        if (slot.dialog)
            slot.dialog->open();
    }
}

void ContentView::watchDialog(Piece piece, QDialog* dialog, std::function<void()> onClosed)
{
    connect(dialog, &QDialog::finished, this, [this, piece, dialog, onClosed] {
        DialogSlot& current = m_dialogs[piece];
        if (current.dialog != dialog)
            return;
        current.dialog = nullptr;
        dialog->deleteLater();
        if (onClosed)
            onClosed();
    });
}

ContentView::KeptSheets ContentView::releaseKeptSheets()
{
    KeptSheets kept;
    for (auto [piece, target] : {std::pair{Piece::preferences, &kept.preferences},
                                 std::pair{Piece::profileSetup, &kept.profileSetup}}) {
        DialogSlot& slot = m_dialogs[piece];
        if (!slot.dialog)
            continue;
        slot.dialog->disconnect(this);
        *target = slot.dialog;
        slot.dialog = nullptr;
    }
    return kept;
}

void ContentView::adoptKeptSheets(const KeptSheets& kept)
{
    AppState& store = *m_services.store;
    if (kept.preferences && store.isQuillmerePreferencesPresented()) {
        m_dialogs[Piece::preferences] = {kept.preferences, {}};
        watchDialog(Piece::preferences, kept.preferences,
                    [&store] { store.setIsQuillmerePreferencesPresented(false); });
    } else if (kept.preferences) {
        kept.preferences->deleteLater();
    }
    if (kept.profileSetup && store.isProfileSetupPresented()) {
        m_dialogs[Piece::profileSetup] = {kept.profileSetup, {}};
        watchDialog(Piece::profileSetup, kept.profileSetup,
                    [&store] { store.setIsProfileSetupPresented(false); });
    } else if (kept.profileSetup) {
        kept.profileSetup->deleteLater();
    }
}

void ContentView::syncDialogs()
{
    ContentController& c = *m_controller;
    AppState& store = *m_services.store;
    ShellScreenFactory& screens = *m_services.screens;
    ShellWiFiTransfer& wifi = c.wifiTransfer();

    syncDialog(
        Piece::preferences, store.isQuillmerePreferencesPresented(), {},
        [&] { return screens.makePreferencesSheet(store, window()); },
        [&store] { store.setIsQuillmerePreferencesPresented(false); });
    syncDialog(
        Piece::profileSetup, store.isProfileSetupPresented(), {},
        [&] { return screens.makeProfileSetupSheet(store, window()); },
        [&store] { store.setIsProfileSetupPresented(false); });
    syncDialog(
        Piece::buttonLayoutLibrary, c.showingButtonLayoutModal(), {},
        [&] {
            return screens.makeButtonLayoutSelectionModal(
                store, *m_services.persistence,
                [&c](const QString& name) { c.buttonLayoutSelected(name); }, this);
        },
        [&c] { c.setShowingButtonLayoutModal(false); });
    const auto& usePrompt = c.buttonLayoutUsePrompt();
    syncDialog(
        Piece::buttonLayoutUsePrompt, usePrompt.has_value(),
        usePrompt ? uuidIdentity(usePrompt->id) : QString(),
        [&] {
            const QString name = usePrompt->layoutName;
            return screens.makeButtonLayoutUsePromptModal(
                name, [&c, name] { c.useButtonLayout(name); }, [&c] { c.skipButtonLayout(); },
                this);
        },
        [&c] { c.setButtonLayoutUsePrompt(std::nullopt); });
    syncDialog(
        Piece::filePicker, c.fileSelectionType().has_value(),
        c.fileSelectionType() ? fileSelectionTypeId(*c.fileSelectionType()) : QString(),
        [this] { return makeFilePicker(); }, [&c] { c.setFileSelectionType(std::nullopt); });
    syncDialog(
        Piece::nacImportAlert, c.showNacImportAlert(), {}, [this] { return makeNacImportAlert(); },
        [&c] { c.setShowNacImportAlert(false); });
    syncDialog(
        Piece::mergeProductions, c.showingMergeProductionsModal(), {},
        [&] {
            return screens.makeMergeProductionsModal(
                *m_services.persistence,
                [&c](const QStringList& paths) { c.confirmMergeSelection(paths); },
                [&c] { c.cancelMergeSelection(); }, this);
        },
        [&c] { c.setShowingMergeProductionsModal(false); });
    syncDialog(
        Piece::productionName, c.showingProductionNameModal(), {},
        [&] {
            return screens.makeProductionNameModal(
                c.existingProductionNames(),
                [&c](const QString& name) { c.confirmProductionName(name); },
                [&c] { c.cancelProductionName(); }, this);
        },
        [&c] { c.setShowingProductionNameModal(false); });
    syncDialog(
        Piece::editorSelection, c.showingEditorSelectionModal(), {},
        [&] {
            return screens.makeEditorSelectionModal(
                *m_services.persistence, [&c](const QString& path) { c.editorPickerOpen(path); },
                [&c] { c.editorPickerNew(); }, [&c] { c.editorPickerCancel(); }, this);
        },
        [&c] { c.setShowingEditorSelectionModal(false); });
    const auto& failure = store.persistenceFailureAlert();
    syncDialog(
        Piece::failureAlert, failure.has_value(), failure ? uuidIdentity(failure->id) : QString(),
        [this] { return makeFailureAlert(); }, [&c] { c.dismissPersistenceFailureAlert(); });
    syncDialog(
        Piece::deleteAnalysis, c.analysisToDelete().has_value(),
        c.analysisToDelete() ? uuidIdentity(c.analysisToDelete()->id) : QString(),
        [this] { return makeDeleteAnalysisSheet(); },
        [&c] { c.setAnalysisToDelete(std::nullopt); });
    syncDialog(
        Piece::deleteProduction, c.productionToDelete().has_value(),
        c.productionToDelete() ? uuidIdentity(c.productionToDelete()->id) : QString(),
        [this] { return makeDeleteProductionSheet(); },
        [&c] { c.setProductionToDelete(std::nullopt); });
    syncDialog(
        Piece::renameAnalysis, c.analysisToEdit().has_value(),
        c.analysisToEdit() ? uuidIdentity(c.analysisToEdit()->id) : QString(),
        [this] { return makeRenameAnalysisSheet(); }, [&c] { c.setAnalysisToEdit(std::nullopt); });
    syncDialog(
        Piece::renameProduction, c.productionToEdit().has_value(),
        c.productionToEdit() ? c.productionToEdit()->name : QString(),
        [this] { return makeRenameProductionSheet(); },
        [&c] { c.setProductionToEdit(std::nullopt); });
    const auto invitation = wifi.pendingInvitation();
    syncDialog(Piece::wifiInvitation, invitation.has_value(),
               invitation ? uuidIdentity(invitation->id) : QString(),
               [this] { return makeInvitationAlert(); }, {});
    const auto conflict = wifi.pendingConflict();
    syncDialog(Piece::wifiConflict, conflict.has_value(),
               conflict ? uuidIdentity(conflict->id) : QString(),
               [this] { return makeConflictAlert(); }, {});
}

// --- Dialogs of this Part ------------------------------------------------------------------------

QDialog* ContentView::makeFilePicker()
{
    ContentController& c = *m_controller;
    const FileSelectionType type = *c.fileSelectionType();
    FileSelectionCallbacks callbacks;
    callbacks.onOpen = [&c, type](const QString& path) { c.pickerOpen(type, path); };
    callbacks.onCancel = [&c] { c.pickerCancel(); };
    callbacks.onBrowseElsewhere = [&c, type] { c.pickerBrowseElsewhere(type); };
    if (type == FileSelectionType::analysis) {
        callbacks.onNew = [&c] { c.pickerNewAnalysis(); };
        callbacks.onImportXML = [&c] { c.pickerImportXML(); };
        callbacks.onImportCV = [&c] { c.pickerImportCV(); };
    } else {
        callbacks.onNewFromAnalysis = [&c] { c.pickerNewFromAnalysis(); };
        callbacks.onNewStandalone = [&c] { c.pickerNewStandalone(); };
        callbacks.onMergeProductions = [&c] { c.pickerMergeProductions(); };
        callbacks.onImportNAC = [&c] { c.pickerImportNAC(); };
    }
    return new FileSelectionModal(type, callbacks, *m_services.persistence, *m_services.documents,
                                  this);
}

QDialog* ContentView::makeFailureAlert()
{
    const PersistenceFailureAlert failure = *m_services.store->persistenceFailureAlert();
    const QString title = failure.title.isEmpty() ? localizedAppString("app.error.al.guardar")
                                                  : localizedIfKey(failure.title);
    QMessageBox* box = makeAlert(title, failure.message, this);
    box->setObjectName(QStringLiteral("failureAlert"));
    box->setIcon(QMessageBox::Warning);
    QPushButton* ok = box->addButton(localizedAppString("app.entendido"), QMessageBox::RejectRole);
    box->setEscapeButton(ok);
    return box;
}

QDialog* ContentView::makeNacImportAlert()
{
    QMessageBox* box = makeAlert(localizedAppString("app.importar.produccion.pre"),
                                 localizedIfKey(m_controller->nacImportAlertText()), this);
    box->setObjectName(QStringLiteral("nacImportAlert"));
    QPushButton* ok = box->addButton(localizedAppString("app.aceptar"), QMessageBox::RejectRole);
    box->setEscapeButton(ok);
    return box;
}

QDialog* ContentView::makeInvitationAlert()
{
    ContentController* c = m_controller.get();
    const auto invitation = c->wifiTransfer().pendingInvitation();
    QMessageBox* box = makeAlert(localizedAppString("app.conexion.desde.ipad"),
                                 localizedAppFormat(QStringLiteral("app.aceptar.analisis.de"),
                                                    {invitation->peerDisplayName}),
                                 this);
    box->setObjectName(QStringLiteral("wifiInvitationAlert"));
    QPushButton* accept =
        box->addButton(localizedAppString("app.aceptar"), QMessageBox::AcceptRole);
    QPushButton* refuse =
        box->addButton(localizedAppString("app.rechazar"), QMessageBox::RejectRole);
    box->setEscapeButton(refuse);
    // Every way of closing answers once: only the accept button accepts.
    connect(box, &QDialog::finished, c,
            [c, box, accept] { c->answerInvitation(box->clickedButton() == accept); });
    return box;
}

QDialog* ContentView::makeConflictAlert()
{
    ContentController* c = m_controller.get();
    const auto conflict = c->wifiTransfer().pendingConflict();
    QMessageBox* box =
        makeAlert(localizedAppString("app.analisis.ya.existente"),
                  localizedAppFormat(QStringLiteral("app.ya.tienes.se.importara.como"),
                                     {conflict->untitledOffer
                                          ? localizedAppString(QStringLiteral("app.analisis"))
                                          : conflict->existingTitle,
                                      conflict->proposedRename}),
                  this);
    box->setObjectName(QStringLiteral("wifiConflictAlert"));
    QPushButton* copy =
        box->addButton(localizedAppString("app.importar.como.copia"), QMessageBox::AcceptRole);
    QPushButton* cancel =
        box->addButton(localizedAppString("app.cancelar"), QMessageBox::RejectRole);
    box->setEscapeButton(cancel);
    connect(box, &QDialog::finished, c,
            [c, box, copy] { c->answerConflict(box->clickedButton() == copy); });
    return box;
}

QDialog* ContentView::makeDeleteAnalysisSheet()
{
    ContentController* c = m_controller.get();
    const QUuid mediaId = c->analysisToDelete()->id;
    return new ModalConfirmSheet(
        QStringLiteral("app.eliminar.analisis"),
        QStringLiteral("app.se.borrara.este.analisis.de.forma.permanente.est"),
        QStringLiteral("exclamationmark.triangle"), uiSystemOrange(),
        QStringLiteral("app.eliminar"), ModalButtonRole::destructive,
        [c, mediaId] { c->confirmDeleteAnalysis(mediaId); },
        [c] { c->setAnalysisToDelete(std::nullopt); }, this);
}

QDialog* ContentView::makeDeleteProductionSheet()
{
    ContentController* c = m_controller.get();
    const IdentifiedProductionDelete record = *c->productionToDelete();
    const QString message =
        localizedAppFormat(QStringLiteral("app.se.borrara.la.produccion.de.forma.permanente.fmt"),
                           {record.displayName});
    return new ModalConfirmSheet(
        QStringLiteral("app.eliminar.produccion"), message,
        QStringLiteral("exclamationmark.triangle"), uiSystemOrange(),
        QStringLiteral("app.eliminar"), ModalButtonRole::destructive,
        [c, record] { c->confirmDeleteProduction(record); },
        [c] { c->setProductionToDelete(std::nullopt); }, this);
}

QDialog* ContentView::makeRenameAnalysisSheet()
{
    ContentController* c = m_controller.get();
    const QUuid mediaId = c->analysisToEdit()->id;
    return new RenameModal(
        c->analysisDisplayName(mediaId), c->analysisRenameExistingNames(),
        [c, mediaId](const QString& name) { c->confirmRenameAnalysis(mediaId, name); },
        [c] { c->setAnalysisToEdit(std::nullopt); }, this);
}

QDialog* ContentView::makeRenameProductionSheet()
{
    ContentController* c = m_controller.get();
    const ProductionEditContext context = *c->productionToEdit();
    return new RenameModal(
        context.name, c->existingProductionNames(),
        [c, context](const QString& name) { c->confirmRenameProduction(context, name); },
        [c] { c->setProductionToEdit(std::nullopt); }, this);
}

// --- Overlays ------------------------------------------------------------------------------------

void ContentView::syncOverlays()
{
    ContentController& c = *m_controller;
    // The import's card wins when a production opens at the same time.
    QString loading;
    std::optional<QString> subtitle;
    if (c.nacImportInProgress()) {
        loading = QStringLiteral("app.importando.produccion");
        subtitle = QStringLiteral("app.leyendo.el.archivo.puede.tardar.un.momento");
    } else if (c.productionTransitionInProgress()) {
        loading = QStringLiteral("app.cargando.produccion");
        subtitle = QStringLiteral("app.organizando.listas.y.clips");
    }
    if (m_loadingOverlay && m_loadingIdentity != loading) {
        m_loadingOverlay->hide();
        m_loadingOverlay->deleteLater();
        m_loadingOverlay = nullptr;
    }
    if (!loading.isEmpty() && !m_loadingOverlay) {
        auto* overlay = new QuillmereTransitionLoadingOverlay(loading, subtitle, this);
        overlay->setObjectName(QStringLiteral("loadingOverlay"));
        if (c.nacImportInProgress())
            overlay->addCancelButton([controller = &c] { controller->cancelPresentationImport(); });
        m_loadingOverlay = overlay;
        m_loadingIdentity = loading;
        m_loadingOverlay->show();
    }

    const auto received = c.wifiTransfer().receivedAnalysis();
    if (m_banner && (!received || received->id != m_bannerIdentity)) {
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    if (received && !m_banner) {
        const WiFiReceivedAnalysisPrompt prompt = *received;
        ContentController* controller = m_controller.get();
        m_banner = m_services.screens->makeReceivedAnalysisBanner(
            prompt.peerDisplayName,
            [controller, prompt] { controller->acceptReceivedAnalysis(prompt); },
            [controller] { controller->dismissReceivedAnalysis(); }, this);
        m_bannerIdentity = prompt.id;
        if (m_banner)
            m_banner->show();
    }

    const bool showMissing = c.showMissingProductionVideosModal();
    if (m_missingVideosOverlay &&
        (!showMissing || m_missingVideosIdentity != c.missingVideosOverlaySession())) {
        m_missingVideosOverlay->hide();
        m_missingVideosOverlay->deleteLater();
        m_missingVideosOverlay = nullptr;
    }
    if (showMissing && !m_missingVideosOverlay) {
        auto* backdrop = new MissingVideosBackdrop(this);
        ContentController* controller = m_controller.get();
        QWidget* modal = m_services.screens->makeMissingProductionVideosModal(
            c.missingProductionVideosPairs(),
            [controller](const QList<std::pair<QUuid, QString>>& replacements) {
                controller->applyMissingVideoReplacements(replacements);
            },
            [controller] { controller->setShowMissingProductionVideosModal(false); }, backdrop);
        if (modal) {
            auto* shadow = new QGraphicsDropShadowEffect(modal);
            shadow->setColor(QColor(0, 0, 0, int(0.45 * 255)));
            shadow->setBlurRadius(30);
            shadow->setOffset(0, 14);
            modal->setGraphicsEffect(shadow);
        }
        m_missingVideosOverlay = backdrop;
        m_missingVideosIdentity = c.missingVideosOverlaySession();
        backdrop->show();
    }
    layoutOverlays();
}

void ContentView::layoutOverlays()
{
    if (m_loadingOverlay) {
        m_loadingOverlay->setGeometry(rect());
        m_loadingOverlay->raise();
    }
    if (m_banner) {
        const QSize wanted = m_banner->sizeHint().boundedTo(size());
        m_banner->setGeometry((width() - wanted.width()) / 2, 12, wanted.width(), wanted.height());
        m_banner->raise();
    }
    if (m_missingVideosOverlay) {
        m_missingVideosOverlay->setGeometry(rect());
        m_missingVideosOverlay->raise();
    }
}

void ContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutOverlays();
}
