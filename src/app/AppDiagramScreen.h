#pragma once

#include "diagram/mode/DiagramModeView.h"

#include <memory>

class DiagramPackagePanels;

// The operations the diagram screen runs its library, organize, export and package commands
// through: by default the diagram's own, with the desktop's file manager revealing exports.
void setAppDiagramModeOperationsFactory(DiagramModeOperationsFactory factory);
const DiagramModeOperationsFactory& appDiagramModeOperationsFactory();
// The application's operations of the diagram screen: its neighbour views, the playbook export
// runner and the file manager's revealer; `panels` replaces the desktop's file dialogs.
std::unique_ptr<DiagramModeOperationsApi> makeAppDiagramModeOperations(
    DiagramModeHost& host, DiagramPackagePanels* panels = nullptr);
