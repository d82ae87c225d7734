#pragma once

#include "model/Play.h"
#include "ui/UiBinding.h"

#include <QUuid>
#include <QWidget>

#include <functional>

class AppState;

// A built column that follows a binding: the binding tells no one when its owner changes the
// value, so the workspace asks the column to read it again whenever it refreshes.
class PlayDiagramWorkspaceBoundColumn {
public:
    virtual ~PlayDiagramWorkspaceBoundColumn() = default;
    virtual void rereadBinding() = 0;
};

// The two video columns that play clips (the clips linked to a play, the production clip a
// diagram is attached to) come from the linked-clips folder; the workspace builds them through
// these builders, which the application sets once (an empty builder: no column).
struct PlayDiagramWorkspaceVideoColumns {
    // Plays the clips linked to the bound play of the playbook; finds the store itself.
    std::function<QWidget*(UiBinding<Play> play, const QUuid& playbookId, AppState& store,
                           QWidget* parent)>
        linkedClips;
    // Plays the clip of the production item.
    std::function<QWidget*(const QUuid& listId, const QUuid& itemId, AppState& store,
                           QWidget* parent)>
        productionClip;

    // The builders in use: the ones last set.
    static const PlayDiagramWorkspaceVideoColumns& shared();
    static void setShared(PlayDiagramWorkspaceVideoColumns columns);
    // Tells the bound columns under `holder` to read their bindings again.
    static void rereadBindings(QWidget* holder);
};
