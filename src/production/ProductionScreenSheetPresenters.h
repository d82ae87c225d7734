#pragma once

#include "export/OverlayMetadataRenderer.h"
#include "export/FreezeFrameEditorSheet.h"
#include "production/DazudadureInputs.h"
#include "production/ProductionScreenPresenters.h"
#include "production/addclips/ProductionAddClipsContents.h"

#include <QPointer>

#include <functional>
#include <memory>

class AppState;
class AppStatePlayerFactory;
class DetailedEditModal;
class PersistenceManager;
class ProductionAddClipsWindowPresenter;
class UserDefaults;

// The production screen's own views over the store: the clip preview (with the detailed-edit
// modal and the export sheet it opens), the export sheet, the court view, the diagram editor,
// the new list's name, the merge of lists, the imports of a production file and the add-clips
// windows. The header's buttons, the send sheet and the open panels are the application's
// (AppProductionScreenPresenters).
//
// The import sheets change nothing themselves: the lists sheet's import goes to the store here,
// the production sheet's to the screen's onImport; both sheets are closed here. The add-clips
// windows belong to `windowOwner()`'s window and show `contents` (the picker and the viewer when
// none). The preview, the detailed-edit modal and the add-clips viewer play through
// `playerFactory` (none: nothing plays). Threading: main thread only.
class ProductionScreenSheetPresenters : public ProductionScreenPresenters {
public:
    ProductionScreenSheetPresenters(AppState& store, PersistenceManager& persistence,
                                    UserDefaults& defaults, std::function<QWidget*()> windowOwner,
                                    AppStatePlayerFactory* playerFactory = nullptr,
                                    std::unique_ptr<ProductionAddClipsContents> contents = {});
    ~ProductionScreenSheetPresenters() override;

    QWidget* makeClipPreview(const ProductionClipPreviewRequest& request,
                             QWidget* parent) override;
    ModalSheet* makeExportSheet(const ProductionExportRequest& request,
                                std::function<void()> onClose, QWidget* parent) override;
    ModalSheet* makeDiagramEditor(const PlayDiagramEditorContext& context,
                                  std::function<void()> onDismiss, QWidget* parent) override;
    QWidget* makeCourtView(std::function<void()> onBack, QWidget* parent) override;
    // Asked by the court view when the video of a mark to play cannot be found.
    void setVideoRelinkRequest(VideoRelinkRequest request) { m_relink = std::move(request); }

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
    void openAddClipsWindows(const ProductionAddClipsWindowsRequest& request) override;
    void closeAddClipsWindows() override;

    // The open flow's windows; none when closed.
    ProductionAddClipsWindowPresenter* addClipsWindows() const { return m_addClips.get(); }
    // The detailed-edit modal the preview opened; none when closed.
    DetailedEditModal* detailedEditModal() const;

private:
    AppState& m_store;
    PersistenceManager& m_persistence;
    UserDefaults& m_defaults;
    std::function<QWidget*()> m_windowOwner;
    AppStatePlayerFactory* m_playerFactory = nullptr;
    VideoRelinkRequest m_relink;
    OverlayMetadataTextPainter m_overlayTextPainter;
    FreezeFrameEditorSheetPresenter m_freezeFrameEditor;
    // Shared with the preview's callbacks, which may outlive this object's use of it.
    std::shared_ptr<QPointer<DetailedEditModal>> m_detailedEdit =
        std::make_shared<QPointer<DetailedEditModal>>();
    std::unique_ptr<ProductionAddClipsContents> m_contents;
    std::unique_ptr<ProductionAddClipsWindowPresenter> m_addClips;
};
