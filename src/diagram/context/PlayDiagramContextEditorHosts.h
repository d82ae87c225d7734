#pragma once

#include "diagram/context/PlayDiagramContextEditorView.h"
#include "marking/MarkingWindowContentFactory.h"
#include "ui/ModalSheet.h"

class PersistenceManager;
class PlayLibraryMetadataCatalog;

// The context editor as a window-modal sheet of the production screen and of the clip preview.
// Every way out (Save, Link, Unlink, Cancel, Escape) ends in the controller's dismissal, which
// closes the sheet and then runs `onDismiss` once.
class PlayDiagramContextEditorSheet final : public ModalSheet {
    Q_OBJECT
public:
    PlayDiagramContextEditorSheet(const PlayDiagramEditorContext& context, AppState& store,
                                  PersistenceManager& persistence,
                                  PlayLibraryMetadataCatalog* metadataCatalog,
                                  std::function<void()> onDismiss, QWidget* parent = nullptr);

    PlayDiagramContextEditorView* view() const { return m_view; }

protected:
    void cancelFromKeyboard() override;

private:
    PlayDiagramContextEditorView* m_view = nullptr;
};

// The play diagram window's content of the marking workspace; other kinds go to `others`.
class PlayDiagramContextMarkingContentFactory final : public MarkingWindowContentFactory {
public:
    PlayDiagramContextMarkingContentFactory(PersistenceManager& persistence,
                                            PlayLibraryMetadataCatalog* metadataCatalog,
                                            MarkingWindowContentFactory* others = nullptr)
        : m_persistence(persistence), m_metadataCatalog(metadataCatalog), m_others(others)
    {
    }

    QWidget* makeContent(MarkingWindowContentKind kind, const MarkingWindowContentContext& context,
                         QWidget* parent) override;
    bool makesContent(MarkingWindowContentKind kind) const override;
    void ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session, AppState& store) override;
    MarkingOverlayTextPainter* overlayTextPainter() override;

private:
    PersistenceManager& m_persistence;
    PlayLibraryMetadataCatalog* m_metadataCatalog;
    MarkingWindowContentFactory* m_others;
};
