#pragma once

#include "marking/MarkingPickerWindowRoots.h"
#include "marking/MarkingWindowContentFactory.h"

class QWidget;

// The contents this feature gives the windows of the marking workspace: the system and player
// picker roots and the button-panel edit window's design inspector. Null for any other kind, and
// for the edit window while the session has no panel model. The application's content factory
// calls it for those kinds.
QWidget* makeLibraryPickerWindowContent(MarkingWindowContentKind kind,
                                        const MarkingWindowContentContext& context,
                                        const MarkingPickerServices& services, QWidget* parent);
