#include "export/ExportCancellation.h"

#include "platform/ExternalProgram.h"

void ExportCancellation::cancel()
{
    m_cancelled = true;
    const std::lock_guard lock(m_mutex);
    for (ExternalProgram* program : m_programs)
        program->cancel();
}

ExportCancellation::ProgramScope::ProgramScope(ExportCancellation* cancellation,
                                               ExternalProgram* program)
    : m_cancellation(cancellation)
{
    if (!m_cancellation)
        return;
    const std::lock_guard lock(m_cancellation->m_mutex);
    m_program = program;
    m_cancellation->m_programs.push_back(program);
    if (m_cancellation->isCancelled())
        program->cancel();
}

ExportCancellation::ProgramScope::~ProgramScope()
{
    if (!m_cancellation)
        return;
    const std::lock_guard lock(m_cancellation->m_mutex);
    std::erase(m_cancellation->m_programs, m_program);
}
