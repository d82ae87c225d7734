#pragma once

// Gives the diagram workspace its video columns: the linked clips of a play and the clip of a
// production item. Called once at start, before any diagram is shown.
void installDiagramPlugIns();
