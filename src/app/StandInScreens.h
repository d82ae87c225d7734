#pragma once

#include "app/ShellMarking.h"
#include "app/ShellScreenFactory.h"

// The screens and sheets of subsystems that are not part of the application yet: each shows
// what it will be and offers the way back, so the window's flows stay usable around it. The
// production screen is the application's own (AppScreenFactory).
class StandInScreenFactory : public ShellScreenFactory {
public:
    QWidget* makeDiagramScreen(AppState& store, std::function<void()> onBack,
                               QWidget* parent) override;
    QWidget* makeProjectionScreen(AppState& store, const ProjectionScreenInputs& inputs,
                                  QWidget* parent) override;
    QWidget* makeEditorScreen(AppState& store, const EditorScreenInputs& inputs,
                              QWidget* parent) override;
    ModalSheet* makeEditorSelectionModal(std::function<void(const QString& path)> onOpen,
                                         std::function<void()> onNew,
                                         std::function<void()> onCancel, QWidget* parent) override;
    ModalSheet*
    makeButtonLayoutSelectionModal(AppState& store, PersistenceManager& persistence,
                                   std::function<void(const QString& layoutName)> onSelect,
                                   QWidget* parent) override;
    ModalSheet* makeButtonLayoutUsePromptModal(const QString& layoutName,
                                               std::function<void()> onUse,
                                               std::function<void()> onSkip,
                                               QWidget* parent) override;
    ModalSheet* makeMergeProductionsModal(PersistenceManager& persistence,
                                          std::function<void(const QStringList& paths)> onConfirm,
                                          std::function<void()> onCancel, QWidget* parent) override;
    ModalSheet* makeProductionNameModal(const QStringList& existingNames,
                                        std::function<void(const QString& name)> onConfirm,
                                        std::function<void()> onCancel, QWidget* parent) override;
    QWidget* makeMissingProductionVideosModal(
        const QList<MissingVideoPair>& missing,
        std::function<void(const QList<std::pair<QUuid, QString>>& replacements)> onApply,
        std::function<void()> onClose, QWidget* parent) override;
    QWidget* makeReceivedAnalysisBanner(const QString& peerName, std::function<void()> onOpen,
                                        std::function<void()> onDismiss, QWidget* parent) override;
};
