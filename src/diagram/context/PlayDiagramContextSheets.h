#pragma once

#include "diagram/linked/PlayLinkedClipPlayer.h"
#include "model/Play.h"
#include "ui/ModalSheet.h"

#include <functional>
#include <memory>

class AppState;
class MarkingViewModel;
class MarkingWorkspaceSession;
class PlayLibraryMetadataCatalog;
class QListWidget;
class QPushButton;
struct PlayDiagramEditorContext;

// What the context editor hands the copy-start picker: the plays it may copy a start from and
// the two answers.
struct PlayDiagramCopyStartSheetConfig {
    PlayLibraryMetadataCatalog* metadataCatalog = nullptr;
    QList<Play> candidatePlays;
    std::function<void()> onCancel;
    std::function<void(const Play& source)> onSelect;
};

// The surfaces of the context editor that the diagram workspace owns: the copy-start picker and
// the video panes beside the diagram. The workspace installs its own through setShared(); until
// then a plain picker stands in and no video pane is shown.
class PlayDiagramContextEditorSurfaces {
public:
    virtual ~PlayDiagramContextEditorSurfaces() = default;

    // A sheet that answers onSelect with one of the candidates, or onCancel.
    virtual ModalSheet* makeCopyStartSheet(PlayDiagramCopyStartSheetConfig config,
                                           QWidget* parent);
    // The marking session's video and transport; null for none.
    virtual QWidget* makeMarkingVideoPane(MarkingWorkspaceSession& session,
                                          MarkingViewModel& viewModel,
                                          const PlayDiagramEditorContext& context,
                                          AppState& store, QWidget* parent);
    // The clip of one production item; null for none.
    virtual QWidget* makeProductionClipPane(const QUuid& listId, const QUuid& itemId,
                                            AppState& store, QWidget* parent);

    static PlayDiagramContextEditorSurfaces& shared();
    static void setShared(std::shared_ptr<PlayDiagramContextEditorSurfaces> surfaces);
};

// The diagram workspace's own surfaces: the copy-start picker with its filters and search, the
// marking pane beside a mark's diagram and the production clip column beside an item's. The
// clip column plays through `playerFactory` (the media player when empty).
class PlayDiagramWorkspaceContextSurfaces final : public PlayDiagramContextEditorSurfaces {
public:
    explicit PlayDiagramWorkspaceContextSurfaces(PlayLinkedClipPlayerFactory playerFactory = {});

    ModalSheet* makeCopyStartSheet(PlayDiagramCopyStartSheetConfig config,
                                   QWidget* parent) override;
    QWidget* makeMarkingVideoPane(MarkingWorkspaceSession& session, MarkingViewModel& viewModel,
                                  const PlayDiagramEditorContext& context, AppState& store,
                                  QWidget* parent) override;
    QWidget* makeProductionClipPane(const QUuid& listId, const QUuid& itemId, AppState& store,
                                    QWidget* parent) override;

private:
    PlayLinkedClipPlayerFactory m_playerFactory;
};

// The plain copy-start picker: the candidates by name, "Usar" hands the chosen one back.
class StandInCopyStartSheet final : public ModalSheet {
    Q_OBJECT
public:
    StandInCopyStartSheet(PlayDiagramCopyStartSheetConfig config, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* useButton() const { return m_use; }

protected:
    void cancelFromKeyboard() override;

private:
    PlayDiagramCopyStartSheetConfig m_config;
    QListWidget* m_list = nullptr;
    QPushButton* m_use = nullptr;
};
