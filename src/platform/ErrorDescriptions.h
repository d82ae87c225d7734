#pragma once

#include <QString>

#include <exception>

// What the user reads of an error met while a file was read or written, in the interface's
// language. The errors' own texts are English diagnostics: they go to the diagnostic log.

// A decoding error by its kind (data missing, data in another form, bytes that are no JSON), a
// value that cannot be written; any other error is told by its own description.
QString localizedErrorDescription(const std::exception& error);

// The system's error number (errno) of a failed file operation.
QString localizedSystemErrorDescription(int errorNumber);
