#pragma once

#include <QString>

// What the program answers on the terminal instead of opening its window: its version
// (-v, --version), its usage (-h, --help), or that it does not take an argument: an option
// that is neither one of these nor one of Qt's own (-platform, -display, -style, …, which Qt
// takes), or anything else, since it opens no file given to it. The first of them in the
// arguments decides.
enum class TerminalRequest { none, version, help, unknownOption, unexpectedArgument };

// `refused`, where given, receives the argument of an unknownOption or unexpectedArgument.
TerminalRequest terminalRequest(int argc, const char* const* argv, QString* refused = nullptr);

// What goes to standard output for the version or the help, in the interface's language; ends
// with a line break.
QString terminalAnswer(TerminalRequest request);

// What goes to standard error for an unknownOption or unexpectedArgument: that the program
// does not take `argument`, and its usage; ends with a line break. The program then ends with
// kRefusedArgumentStatus.
QString refusedArgumentAnswer(TerminalRequest request, const QString& argument);

constexpr int kRefusedArgumentStatus = 2;
