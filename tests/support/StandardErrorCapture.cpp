#include "support/StandardErrorCapture.h"

#include <QFile>

#include <unistd.h>

StandardErrorCapture::StandardErrorCapture() : m_file(std::tmpfile())
{
    std::fflush(stderr);
    m_saved = dup(STDERR_FILENO);
    dup2(fileno(m_file), STDERR_FILENO);
}

StandardErrorCapture::~StandardErrorCapture()
{
    finish();
    std::fclose(m_file);
}

QByteArray StandardErrorCapture::finish()
{
    if (m_saved >= 0) {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QFile written;
    std::rewind(m_file);
    if (!written.open(m_file, QIODevice::ReadOnly))
        return "(standard error not read back)";
    return written.readAll();
}
