#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QWidgetList>

#include <functional>

class QWidget;

// Notches of a mouse wheel with the pointer held still at `local` in `widget` (a negative count
// turns it towards the user, which scrolls a pane down), each delivered as the window system
// delivers it: to whatever of the window lies under that point at that moment, marked
// spontaneous. Qt then gives the focus to a widget that takes it by the wheel, and passes a wheel
// that a widget leaves ignored on to its parents. Returns, for each notch, the widget the window
// found under the point.
QWidgetList turnWheelAt(QWidget* widget, QPoint local, int notches = -1);
// The same at the middle of `widget`.
QWidgetList turnWheelOver(QWidget* widget, int notches = -1);

// What one notch of the wheel did over one value control of a screen.
struct WheelOverValueControl {
    QString control; // its object name, else its accessible name
    // Unfocused: the notch reached the control, left its value (and what the screen stores)
    // and the keyboard focus as they were, and moved the scroll bar of a pane that holds it.
    bool reachedIt = false;
    bool keptTheValue = false;
    bool keptTheFocus = false;
    bool scrolledThePane = false;
    // Focused: a notch changed the value.
    bool focusedTookTheWheel = false;
};

// A notch over each value control (combo box, spin box, slider) shown and enabled under `root`,
// first with the control unfocused, then with it focused as Tab leaves it; the controls are
// looked for again after each one (a change can rebuild them), under what `root` then gives.
// `stored` reads what the screen has stored (compared around each unfocused notch); without it
// only the controls are compared.
QList<WheelOverValueControl>
turnWheelOverEveryValueControl(const std::function<QWidget*()>& root,
                               const std::function<QVariant()>& stored = {});

// The test every screen's value controls pass: each one unfocused keeps its value and the
// focus, scrolls its pane when `inScrolledPane`, and changes its value when focused. Fails the
// running test with the control's name otherwise; returns the names of the controls checked.
QStringList expectUnfocusedWheelChangesNothing(const std::function<QWidget*()>& root,
                                               bool inScrolledPane,
                                               const std::function<QVariant()>& stored = {});
QStringList expectUnfocusedWheelChangesNothing(QWidget* root, bool inScrolledPane,
                                               const std::function<QVariant()>& stored = {});
