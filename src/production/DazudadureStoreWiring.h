#pragma once

#include "production/DazudadureInputs.h"

class AppState;
class DazudadureView;

// The production screen over the store: its inputs as the store holds them now, and its edit
// callbacks each connected to the store operation that keeps the change. The window adds its
// routing (back, projection, disappearance, missing videos).
DazudadureInputs dazudadureStoreInputs(const AppState& store);
DazudadureCallbacks dazudadureStoreCallbacks(AppState& store);
// Hands the screen new inputs at every publication of the store, for the screen's lifetime.
void followStore(DazudadureView& view, AppState& store);
