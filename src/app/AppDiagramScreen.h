#pragma once

#include "diagram/mode/DiagramModeView.h"

// The operations the diagram screen runs its library, organize, export and package commands
// through. Until they are given, the screen runs without them: no sheets, export disabled.
void setAppDiagramModeOperationsFactory(DiagramModeOperationsFactory factory);
const DiagramModeOperationsFactory& appDiagramModeOperationsFactory();
