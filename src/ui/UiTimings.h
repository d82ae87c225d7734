#pragma once

// Delays of the shared views, in one place so tests can shorten them.
struct UiTimings {
    // From a sheet coming on screen to its text field taking the focus.
    int sheetFocusDelayMs = 100;
    // Fade of a playhead tick when its prominence changes.
    int playheadTickFadeMs = 150;
    // From the last edit of an open playbook to its delayed save.
    int diagramAutosaveDelayMs = 500;
};

UiTimings& uiTimings();
