#pragma once

#include <QString>
#include <QUuid>

class AppState;

// The store's operations of the window's flows that come with the store's document
// operations, reached through one place.
namespace StoreOperations {
// Ends the open marking or production session; the analysis store keeps every analysis.
void clearActiveSession(AppState& store);
// Whether the store's analysis of the media knows where its video is.
bool analysisHasVideoReference(const AppState& store, const QUuid& mediaId);
// Whether the panel holds a button that asks for court positions.
bool buttonLayoutRequestsCourtCoordinates(AppState& store, const QString& layoutName);
// Runs the pending mark work now and returns when every queued write is on disk.
void drainPendingSaves(AppState& store);
} // namespace StoreOperations
