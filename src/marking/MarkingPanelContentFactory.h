#pragma once

#include "marking/MarkingSystemPlayResolver.h"
#include "marking/MarkingWindowContentFactory.h"

class AppStatePlayerFactory;
class MarkingClipsExportPresenter;
class MarkingPickerFooterProvider;
class PersistenceManager;

// The contents of the marking workspace's panel windows and of the viewer's button panel: the
// button panel (in its window and over the viewer), the actions window, the graphic timeline,
// the court window and the trim editor. Other kinds go to the factory handed in as `others`
// (the pickers, the design window, the diagram editor), or show an empty pane without one.
class MarkingPanelContentFactory : public MarkingWindowContentFactory {
public:
    struct Services {
        PersistenceManager* persistence = nullptr;      // the button panel's files
        AppStatePlayerFactory* playerFactory = nullptr; // the trim editor's own player
        MarkingClipsExportPresenter* clipsExport = nullptr;
        MarkingPickerFooterProvider* pickerFooter = nullptr;
        MarkingSystemPlayResolver resolveSystem;
        MarkingWindowContentFactory* others = nullptr;
    };

    explicit MarkingPanelContentFactory(Services services);

    QWidget* makeContent(MarkingWindowContentKind kind, const MarkingWindowContentContext& context,
                         QWidget* parent) override;
    bool makesContent(MarkingWindowContentKind kind) const override;
    void ensureButtonPanelLayoutModel(MarkingWorkspaceSession& session, AppState& store) override;
    MarkingOverlayTextPainter* overlayTextPainter() override;

private:
    Services m_services;
};
