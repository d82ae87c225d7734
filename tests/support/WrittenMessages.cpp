#include "support/WrittenMessages.h"

#include <QMutex>
#include <QMutexLocker>

#include <utility>

namespace {

QMutex g_writtenMutex;
QStringList g_written;

void keepWritten(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_writtenMutex);
    g_written.append(message);
}

} // namespace

WrittenMessages::WrittenMessages() : m_replaced(qInstallMessageHandler(&keepWritten)) {}

WrittenMessages::~WrittenMessages()
{
    qInstallMessageHandler(m_replaced);
    QMutexLocker lock(&g_writtenMutex);
    g_written.clear();
}

QStringList WrittenMessages::all() const
{
    QMutexLocker lock(&g_writtenMutex);
    return g_written;
}

QStringList WrittenMessages::taken()
{
    QMutexLocker lock(&g_writtenMutex);
    return std::exchange(g_written, {});
}
