#pragma once

// Scroll areas as assistive technology reads them, as Qt shows them (the viewport, then each
// scroll bar shown and the corner widget shown), with one difference: a client that asks for
// a child past the last one (a count it read before a bar hid or a screen closed) is told there
// is none. Qt 6.4's own interface reads past the end of its list then, and the program crashes.
// Installed once, after the application object exists: factories installed later are asked
// first.
void installScrollAreaAccessibility();
