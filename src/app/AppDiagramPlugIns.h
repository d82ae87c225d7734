#pragma once

// Puts the diagram workspace's video columns and the context editor's copy-start picker and video
// panes in place of their stand-ins. Called once at start, before any diagram is shown.
void installDiagramPlugIns();
