#pragma once

#include <QString>

// What the program answers on the terminal instead of opening its window: its version
// (-v, --version) or its usage (-h, --help). Other arguments are Qt's (-platform, …).
enum class TerminalRequest { none, version, help };

TerminalRequest terminalRequest(int argc, const char* const* argv);

// What goes to standard output for the request, in the interface's language; ends with a line
// break.
QString terminalAnswer(TerminalRequest request);
