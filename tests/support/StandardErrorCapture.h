#pragma once

#include <QByteArray>

#include <cstdio>

// Standard error sent to a file while it lives: what this process and its libraries write there
// (the libraries write to the stream's descriptor, past Qt's message handler).
class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Puts standard error back; what was written to it meanwhile.
    QByteArray finish();

private:
    FILE* m_file;
    int m_saved = -1;
};
