#pragma once

// What Qt writes when an accessibility client (a screen reader, or the tests' bus) asks about an
// accessible that is gone or past its parent's last child: the AT-SPI adaptor's warnings
// ("qt.accessibility.atspi": "Accessible invalid", "Could not find accessible on path", ...) and
// the item views' uncategorised warnings about a cell past their end. They answer the client,
// not the user: both are kept off the terminal, unless the logging rules (QT_LOGGING_RULES, the
// QT_LOGGING_CONF file) turn "qt.accessibility.atspi" warnings on, which brings back both. Every
// other message, Qt's and ours, goes on to the handler installed before.
//
// Call before any thread starts; the rule replaces what QLoggingCategory::setFilterRules set.
void quietQtAccessibilityAnswers();
