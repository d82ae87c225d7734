#pragma once

#include "buttonpanel/ButtonPanelPlayerPickerModal.h"
#include "buttonpanel/ButtonPanelSystemPickerModal.h"
#include "buttonpanel/SystemDiagramDecisionPrompt.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

class AppState;
class MarkingViewModel;
class MarkingWorkspaceSession;
class PersistenceManager;
class PlayLibraryMetadataCatalog;
class TeamPlayerRosterCatalog;

// What the picker windows read and write besides the session: the store's playbooks, the
// catalogue of teams and the team rosters (the application's shared ones).
struct MarkingPickerServices {
    PersistenceManager& store;
    PlayLibraryMetadataCatalog& catalog;
    TeamPlayerRosterCatalog& roster;
};

// The content of the system picker window: the picker while the session asks for a system (a
// fresh one for every opening), and what a chosen system does to the marking: the time of the
// tap, the category of the action being built, the link of its mark to the play, the play's
// place in the rival playbook, the diagram question and its answer. The link, the filing and the
// diagram follow only a tap the view model accepted, and go to the action that tap tagged.
class MarkingSystemPickerWindowRoot : public QWidget {
    Q_OBJECT
public:
    MarkingSystemPickerWindowRoot(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                  AppState& appState, MarkingPickerServices services,
                                  QWidget* parent = nullptr);

    ButtonPanelSystemPickerModal* picker() const { return m_picker; }
    QMessageBox* decisionDialog() const { return m_decision; }

    // The picker's callbacks.
    void usePlay(const QString& name, const QUuid& playbookId, const QUuid& playId,
                 SystemPickerUseFollowUp followUp);
    void previewDiagram(const QUuid& playbookId, const QUuid& playId);
    void needsDiagramDecision(const SystemDiagramDecisionPrompt& prompt);
    void cancel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncPicker();
    void syncDecisionDialog();

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_appState;
    MarkingPickerServices m_services;
    QPointer<ButtonPanelSystemPickerModal> m_picker;
    QUuid m_pickerContextId;
    QPointer<QMessageBox> m_decision;
    QUuid m_decisionId;
};

// The content of the player picker window: the picker while the session asks for a player, and
// a chosen player toggled as a descriptor of the action being built.
class MarkingPlayerPickerWindowRoot : public QWidget {
    Q_OBJECT
public:
    MarkingPlayerPickerWindowRoot(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                  AppState& appState, MarkingPickerServices services,
                                  QWidget* parent = nullptr);

    ButtonPanelPlayerPickerModal* picker() const { return m_picker; }

    void usePlayer(const QString& name, const QUuid& descriptorId);
    void cancel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncPicker();

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_appState;
    MarkingPickerServices m_services;
    QPointer<ButtonPanelPlayerPickerModal> m_picker;
    QUuid m_pickerContextId;
};
