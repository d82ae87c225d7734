#pragma once

// What Qt writes when an accessibility client (a screen reader, or the tests' bus) asks about an
// accessible that is gone or past its parent's last child: the AT-SPI adaptor's warnings
// ("qt.accessibility.atspi": "Accessible invalid", "Could not find accessible on path", ...), the
// item views' uncategorised warnings about a cell past their end, and the bridge's about a screen
// reader that did not answer for a key ("QSpiApplication::keyEventError … NoReply"). They are
// about the client, not for the user: all are kept off the terminal, unless the logging rules
// (QT_LOGGING_RULES, the QT_LOGGING_CONF file) turn "qt.accessibility.atspi" warnings on, which
// brings them all back. Every other message, Qt's and ours, goes on to the handler installed
// before.
//
// Call before any thread starts; the rule replaces what QLoggingCategory::setFilterRules set.
void quietQtAccessibilityAnswers();
