#include "export/ExportCancellation.h"

#include "platform/ExternalProgram.h"

void ExportCancellation::cancel()
{
    m_cancelled = true;
    const std::lock_guard lock(m_mutex);
    if (m_program)
        m_program->cancel();
}

ExportCancellation::ProgramScope::ProgramScope(ExportCancellation* cancellation,
                                               ExternalProgram* program)
    : m_cancellation(cancellation)
{
    if (!m_cancellation)
        return;
    const std::lock_guard lock(m_cancellation->m_mutex);
    m_cancellation->m_program = program;
    if (m_cancellation->isCancelled())
        program->cancel();
}

ExportCancellation::ProgramScope::~ProgramScope()
{
    if (!m_cancellation)
        return;
    const std::lock_guard lock(m_cancellation->m_mutex);
    m_cancellation->m_program = nullptr;
}
