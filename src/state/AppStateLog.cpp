#include "state/AppStateLog.h"

#include "platform/DiagnosticLog.h"

namespace {
AppStateLogCapture* g_capture = nullptr;
}

void appStateLog(const QString& line)
{
    if (g_capture)
        g_capture->m_lines.append(line);
    diagnosticLog(line);
}

AppStateLogCapture::AppStateLogCapture() : m_previous(g_capture)
{
    g_capture = this;
}

AppStateLogCapture::~AppStateLogCapture()
{
    g_capture = m_previous;
}

bool AppStateLogCapture::containsPrefix(const QString& prefix) const
{
    for (const QString& line : m_lines) {
        if (line.startsWith(prefix))
            return true;
    }
    return false;
}
