#pragma once

class ButtonPanelLayoutModel;
class QMenu;

// The arrangement menu of a panel's selection: twelve commands in four groups (align and
// distribute | match to the largest | match to the smallest | snap to the grid). Each command
// calls the model's operation; the first ten need two selected buttons, the grid commands one,
// and the menu keeps their enabled state following the selection.
void populateButtonPanelAlignmentMenu(QMenu& menu, ButtonPanelLayoutModel& model);
