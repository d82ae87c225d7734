#pragma once

// Multi-line text fields (QTextEdit, QPlainTextEdit, QTextBrowser and their subclasses) as
// assistive technology reads them: Qt's own accessible of each field (its role, name, state,
// value, children, actions, events and editable text), with one difference. Qt 6.4 moves a text
// cursor to each offset a client gives; one outside the text («the first 80 characters» of a
// shorter field, -1 for its end, a count read before the text shrank) is refused on the terminal
// and the question answered from wherever the cursor was: nothing, the wrong piece, or a text
// inserted at the caret. Here every offset is taken into the text first, as a one-line field
// takes it: a range is cut to the text (-1 as its end is the text's end; one that ends before it
// starts holds nothing), an offset past either end is that end (-1 the end and -2 the caret, as
// Qt reads them), a character outside the text has no place, and before the first piece of the
// text there is none. Installed once, after the application object exists: factories installed
// later are asked first.
void installTextEditAccessibility();
