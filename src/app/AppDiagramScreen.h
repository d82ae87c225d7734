#pragma once

#include "diagram/mode/DiagramModeView.h"

// The operations the diagram screen runs its library, organize, export and package commands
// through: by default the diagram's own, with the desktop's file manager revealing exports.
void setAppDiagramModeOperationsFactory(DiagramModeOperationsFactory factory);
const DiagramModeOperationsFactory& appDiagramModeOperationsFactory();
