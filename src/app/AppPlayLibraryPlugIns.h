#pragma once

// Puts the play library's own table in place of the diagram screen's plain one. Called once at
// start, before any diagram is shown.
void installPlayLibraryPlugIns();
