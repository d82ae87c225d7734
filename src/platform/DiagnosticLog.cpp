#include "platform/DiagnosticLog.h"

#include <QMutex>

#include <cstdio>

void diagnosticLog(const QString& line)
{
    static QMutex mutex;
    const QByteArray text = line.toUtf8();
    QMutexLocker lock(&mutex);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
