#pragma once

// One-line text fields (QLineEdit, and the line of a spin box or an editable combo box) as
// assistive technology reads them: Qt's own accessible of each field, but for the word or
// sentence at either end of the text. Qt 6.4 never answers the one at the end (at its offset,
// -1, or -2 with the caret there), nor the word at the start when the text begins with no word
// («¿», a space): it seeks a boundary past the text for ever, and the program stops. Here the
// piece at the end is the last piece, the one that holds the last character, and the one at the
// start ends at the text's first boundary, as Qt answers the offsets next to them. A client's
// selection and edits go where it asks, taken into the text: Qt's refused a start before it on
// the terminal, filled the gap to an offset past the end with spaces, read -1 as an end before
// the start and wrote the text over what followed a range that ended before it started.
// Installed once, after the application object exists: factories installed later are asked
// first.
void installLineEditAccessibility();
