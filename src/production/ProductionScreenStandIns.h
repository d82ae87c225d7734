#pragma once

#include "production/ProductionScreenPresenters.h"

// Plain stand-ins for the views of subsystems that are not plugged in yet: each sheet shows what
// it will be and closes with its cancel; the preview shows the clip and a close button; the
// add-clips windows deliver nothing; the open panels are the platform's file dialogs.
class StandInProductionScreenPresenters : public ProductionScreenPresenters {
public:
    QWidget* makeClipPreview(const ProductionClipPreviewRequest& request,
                             QWidget* parent) override;
    QWidget* makeCourtView(std::function<void()> onBack, QWidget* parent) override;
    QWidget* makeHelpButton(QWidget* parent) override;
    QWidget* makePreferencesButton(QWidget* parent) override;
    ModalSheet* makeCreateListSheet(
        const QStringList& existingNames,
        std::function<void(const QString& name, bool goToTimeline)> onConfirm,
        std::function<void()> onCancel, QWidget* parent) override;
    ModalSheet* makeMergeListsSheet(const QString& sourceListName,
                                    const QList<ProductionList>& availableLists,
                                    std::function<void(const QList<QUuid>& listIds)> onSelectLists,
                                    std::function<void()> onCancel, QWidget* parent) override;
    ModalSheet* makeImportListsSheet(const QString& path, std::function<void()> onClose,
                                     QWidget* parent) override;
    ModalSheet* makeImportProductionSheet(const QString& path,
                                          std::function<void(const ProductionSnapshot&)> onImport,
                                          std::function<void()> onCancel,
                                          QWidget* parent) override;
    ModalSheet* makeExportSheet(const ProductionExportRequest& request,
                                std::function<void()> onClose, QWidget* parent) override;
    ModalSheet* makeSendToiPadSheet(std::function<void()> onClose, QWidget* parent) override;
    ModalSheet* makeDiagramEditor(const PlayDiagramEditorContext& context,
                                  std::function<void()> onDismiss, QWidget* parent) override;
    void openAddClipsWindows(const ProductionAddClipsWindowsRequest& request) override;
    void closeAddClipsWindows() override;
    void chooseProductionFile(const QString& startFolder,
                              std::function<void(std::optional<QString>)> completion) override;
    void chooseVideoFiles(std::function<void(QStringList)> completion) override;
};
