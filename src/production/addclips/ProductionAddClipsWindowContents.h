#pragma once

#include "production/addclips/ProductionAddClipsContents.h"

#include <functional>

class AppStatePlayerFactory;

// The add-clips windows' real contents: one session for the flow's request, the timeline picker
// in the timeline window and the viewer, playing through its own player from `playerFactory`, in
// the viewer window. The session is a child of the timeline window, so it ends with the flow.
class ProductionAddClipsWindowContents : public ProductionAddClipsContents {
public:
    explicit ProductionAddClipsWindowContents(AppStatePlayerFactory* playerFactory,
                                              std::function<bool(const QString&)> fileExists = {});

    void fillWindows(AppState& store, const Flow& flow, QWidget* timelineWindow,
                     QWidget* viewerWindow) override;

private:
    AppStatePlayerFactory* m_playerFactory;
    std::function<bool(const QString&)> m_fileExists;
};
