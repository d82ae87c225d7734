#include "marking/MarkingPickerWindowRoots.h"

#include "buttonpanel/ButtonPanelPlayerPickerModal.h"
#include "buttonpanel/ButtonPanelSystemPickerModal.h"
#include "buttonpanel/SystemPlayLibrary.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "ui/UiStyle.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 920;
constexpr int kHeight = 640;

void prepareRoot(QWidget* root)
{
    root->setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
}

// The team of new entries follows the catalogue while the team filter means all teams.
void connectDefaultTeam(MarkingWorkspaceSession& session, PlayLibraryMetadataCatalog& catalog)
{
    QPointer<PlayLibraryMetadataCatalog> weak(&catalog);
    session.pickerSessionMemory().defaultTeamName = [weak] {
        return weak ? weak->defaultTeamName() : QString();
    };
}

// Replaces the shown picker; the old one goes after the event that ended it.
template <class Picker> void dropPicker(QPointer<Picker>& picker)
{
    if (!picker)
        return;
    picker->hide();
    picker->deleteLater();
    picker.clear();
}

} // namespace

MarkingSystemPickerWindowRoot::MarkingSystemPickerWindowRoot(MarkingWorkspaceSession& session,
                                                             MarkingViewModel& viewModel,
                                                             AppState& appState,
                                                             MarkingPickerServices services,
                                                             QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_appState(appState),
      m_services(services)
{
    setObjectName(QStringLiteral("markingSystemPickerWindowRoot"));
    prepareRoot(this);
    connectDefaultTeam(m_session, m_services.catalog);
    connect(&m_session, &MarkingWorkspaceSession::systemPickerContextChanged, this,
            &MarkingSystemPickerWindowRoot::syncPicker);
    connect(&m_session, &MarkingWorkspaceSession::pendingSystemDiagramDecisionChanged, this,
            &MarkingSystemPickerWindowRoot::syncDecisionDialog);
    syncPicker();
    syncDecisionDialog();
}

void MarkingSystemPickerWindowRoot::syncPicker()
{
    const auto& context = m_session.systemPickerContext();
    if (!context) {
        dropPicker(m_picker);
        m_pickerContextId = QUuid();
        return;
    }
    if (m_picker && m_pickerContextId == context->id)
        return;
    dropPicker(m_picker);
    m_pickerContextId = context->id;
    SystemPickerModel::Callbacks callbacks;
    callbacks.onUsePlay = [this](const QString& name, const QUuid& playbookId, const QUuid& playId,
                                 SystemPickerUseFollowUp followUp) {
        usePlay(name, playbookId, playId, followUp);
    };
    callbacks.onPreviewDiagram = [this](const QUuid& playbookId, const QUuid& playId) {
        previewDiagram(playbookId, playId);
    };
    callbacks.onNeedsDiagramDecision = [this](const SystemDiagramDecisionPrompt& prompt) {
        needsDiagramDecision(prompt);
    };
    callbacks.onCancel = [this] { cancel(); };
    m_picker = new ButtonPanelSystemPickerModal(
        m_session.pickerSessionMemory(), m_services.catalog, m_services.store,
        context->markPreSeconds, context->markPostSeconds, std::move(callbacks), this);
    layout()->addWidget(m_picker);
    m_picker->show();
}

void MarkingSystemPickerWindowRoot::usePlay(const QString& name, const QUuid& playbookId,
                                            const QUuid& playId, SystemPickerUseFollowUp followUp)
{
    const auto context = m_session.systemPickerContext();
    const double pre = context ? context->markPreSeconds : 0.0;
    const double post = context ? context->markPostSeconds : 0.0;
    m_session.captureMarkTime(m_viewModel, m_appState, MarkingViewModel::MarkLead{pre, post}, true);
    // The view model refuses a system while no action is started; then nothing is linked.
    const bool accepted = m_viewModel.stage() != MarkingViewModel::Stage::idle;
    m_viewModel.handleSystemPickerCategoryTap(name, pre, post);
    const std::optional<QUuid> action = accepted ? m_viewModel.targetActionId() : std::nullopt;
    if (action) {
        m_appState.linkPlayToMark(*action, playbookId, playId);
        ButtonPanelPickerSessionMemory& memory = m_session.pickerSessionMemory();
        if (const auto rival = existingPlaybookId(m_services.store, memory.playbookId())) {
            const QString group =
                playGroupName(m_services.store, playId, memory.groupForNewEntries());
            addPlayToRivalPlaybook(m_services.store, rival, playId, group);
        }
        if (followUp == SystemPickerUseFollowUp::done) {
            m_session.setPendingSystemDiagramOpen(std::nullopt);
        } else if (!m_appState.markWithId(*action)) {
            m_session.setPendingSystemDiagramOpen(
                PendingSystemDiagramOpen{*action, playbookId, playId});
        } else {
            m_session.setPlayDiagramConsultContext(std::nullopt);
            m_session.setPlayDiagramTargetMarkId(*action);
            m_session.setPendingSystemDiagramOpen(std::nullopt);
        }
    }
    m_session.setSystemPickerContext(std::nullopt);
}

void MarkingSystemPickerWindowRoot::previewDiagram(const QUuid& playbookId, const QUuid& playId)
{
    m_session.setPlayDiagramConsultContext(PlayDiagramConsultContext{playbookId, playId});
}

void MarkingSystemPickerWindowRoot::needsDiagramDecision(const SystemDiagramDecisionPrompt& prompt)
{
    m_session.setPendingSystemDiagramDecision(prompt);
}

void MarkingSystemPickerWindowRoot::cancel()
{
    m_session.setPendingSystemDiagramDecision(std::nullopt);
    m_session.setSystemPickerContext(std::nullopt);
}

void MarkingSystemPickerWindowRoot::syncDecisionDialog()
{
    const auto& prompt = m_session.pendingSystemDiagramDecision();
    if (!prompt) {
        if (m_decision) {
            m_decision->disconnect(this);
            m_decision->close();
        }
        m_decisionId = QUuid();
        return;
    }
    if (m_decision && m_decisionId == prompt->id)
        return;
    if (m_decision) {
        m_decision->disconnect(this);
        m_decision->close();
    }
    m_decisionId = prompt->id;
    auto* dialog = new QMessageBox(this);
    dialog->setObjectName(QStringLiteral("systemDiagramDecision"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setIcon(QMessageBox::Question);
    const QString title = localizedAppFormat("marking.sin.diagrama.fmt", {prompt->name});
    dialog->setWindowTitle(title);
    dialog->setText(title);
    dialog->setInformativeText(localizedAppString(
        QStringLiteral("marking.puedes.continuar.sin.diagrama.o.crearlo.ahora")));
    QPushButton* create = dialog->addButton(
        localizedAppString(QStringLiteral("marking.crear.diagrama")), QMessageBox::AcceptRole);
    create->setObjectName(QStringLiteral("decisionCreateDiagram"));
    QPushButton* proceed = dialog->addButton(
        localizedAppString(QStringLiteral("marking.continuar")), QMessageBox::RejectRole);
    proceed->setObjectName(QStringLiteral("decisionContinue"));
    connect(dialog, &QMessageBox::buttonClicked, this, [this, create, proceed](QAbstractButton* b) {
        if (b == create)
            m_session.handleSystemPicked(true, m_viewModel, m_appState);
        else if (b == proceed)
            m_session.handleSystemPicked(false, m_viewModel, m_appState);
    });
    // Closed any other way: the decision is dropped and nothing is used.
    connect(dialog, &QMessageBox::finished, this, [this] {
        if (m_session.pendingSystemDiagramDecision())
            m_session.setPendingSystemDiagramDecision(std::nullopt);
    });
    m_decision = dialog;
    dialog->open();
}

void MarkingSystemPickerWindowRoot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::windowBackground));
}

MarkingPlayerPickerWindowRoot::MarkingPlayerPickerWindowRoot(MarkingWorkspaceSession& session,
                                                             MarkingViewModel& viewModel,
                                                             AppState& appState,
                                                             MarkingPickerServices services,
                                                             QWidget* parent)
    : QWidget(parent), m_session(session), m_viewModel(viewModel), m_appState(appState),
      m_services(services)
{
    setObjectName(QStringLiteral("markingPlayerPickerWindowRoot"));
    prepareRoot(this);
    connectDefaultTeam(m_session, m_services.catalog);
    connect(&m_session, &MarkingWorkspaceSession::playerPickerContextChanged, this,
            &MarkingPlayerPickerWindowRoot::syncPicker);
    syncPicker();
}

void MarkingPlayerPickerWindowRoot::syncPicker()
{
    const auto& context = m_session.playerPickerContext();
    if (!context) {
        dropPicker(m_picker);
        m_pickerContextId = QUuid();
        return;
    }
    if (m_picker && m_pickerContextId == context->id)
        return;
    dropPicker(m_picker);
    m_pickerContextId = context->id;
    PlayerPickerModel::Callbacks callbacks;
    callbacks.onCancel = [this] { cancel(); };
    callbacks.onUsePlayer = [this](const QString& name, const QUuid& id) { usePlayer(name, id); };
    m_picker = new ButtonPanelPlayerPickerModal(m_session.pickerSessionMemory(), m_appState,
                                                m_services.catalog, m_services.roster,
                                                m_services.store, std::move(callbacks), this);
    layout()->addWidget(m_picker);
    m_picker->show();
}

void MarkingPlayerPickerWindowRoot::usePlayer(const QString& name, const QUuid&)
{
    m_session.captureMarkTime(m_viewModel, m_appState, std::nullopt, true);
    m_viewModel.handleDescriptorToggle(name);
    m_session.setPlayerPickerContext(std::nullopt);
}

void MarkingPlayerPickerWindowRoot::cancel()
{
    m_session.setPlayerPickerContext(std::nullopt);
}

void MarkingPlayerPickerWindowRoot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::windowBackground));
}
