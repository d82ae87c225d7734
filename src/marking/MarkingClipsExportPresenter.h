#pragma once

#include "marking/AnalysisExportPayload.h"

#include <functional>

class AppState;
class QWidget;

// The clip export sheet as the action panel opens it. The video export feature implements it
// and the application hands it to the panels; without one, Export prepares the payload and
// shows nothing.
class MarkingClipsExportPresenter {
public:
    virtual ~MarkingClipsExportPresenter() = default;

    // Shows the export sheet of the payload's list and marks over `parent`, with the store's
    // current categories, descriptors, media items and current media. `onBeginExport` runs when
    // an export starts; `onClosed` runs once when the sheet goes away.
    virtual void presentClipsExportSheet(const AnalysisExportPayload& payload, AppState& store,
                                         QWidget* parent, std::function<void()> onBeginExport,
                                         std::function<void()> onClosed) = 0;
};
