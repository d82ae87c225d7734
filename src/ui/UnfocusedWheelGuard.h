#pragma once

class QWidget;

// A wheel over a value control (a combo box, a spin box or a slider) that does not have the
// keyboard focus changes nothing and goes on to what holds the control, so a pane scrolls on
// under the pointer; once the control has the focus (clicked, or reached by Tab) the wheel
// changes its value as Qt has it. A wheel no longer gives these controls the focus either: it
// would make the very next notch change the value. Installed once on the application, before
// the controls are first shown.
void installUnfocusedWheelGuard();

// Whether `widget` is a control that the guard keeps from changing under an unfocused wheel.
bool takesTheWheelOnlyWithFocus(const QWidget* widget);
