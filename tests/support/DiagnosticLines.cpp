#include "support/DiagnosticLines.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstring>

namespace {
// Guards the chain of captures and what the outermost replaced; each capture guards its lines.
QMutex g_chainMutex;
DiagnosticLines* g_innermost = nullptr;
QtMessageHandler g_replacedHandler = nullptr;
QLoggingCategory::CategoryFilter g_replacedFilter = nullptr;
} // namespace

DiagnosticLines::DiagnosticLines(QByteArray area) : m_area(std::move(area))
{
    bool outermost = false;
    {
        QMutexLocker lock(&g_chainMutex);
        m_outer = g_innermost;
        g_innermost = this;
        outermost = !m_outer;
    }
    if (outermost) {
        const QtMessageHandler handler = qInstallMessageHandler(&DiagnosticLines::handle);
        const QLoggingCategory::CategoryFilter filter =
            QLoggingCategory::installFilter(&DiagnosticLines::filter);
        QMutexLocker lock(&g_chainMutex);
        g_replacedHandler = handler;
        g_replacedFilter = filter;
    }
    // Once more now that the replaced filter is known, so that it still decides the rest.
    QLoggingCategory::installFilter(&DiagnosticLines::filter);
}

DiagnosticLines::~DiagnosticLines()
{
    bool outermost = false;
    QtMessageHandler handler = nullptr;
    QLoggingCategory::CategoryFilter filter = nullptr;
    {
        QMutexLocker lock(&g_chainMutex);
        g_innermost = m_outer;
        outermost = !m_outer;
        handler = g_replacedHandler;
        filter = g_replacedFilter;
    }
    if (outermost) {
        QLoggingCategory::installFilter(filter);
        qInstallMessageHandler(handler);
    } else {
        QLoggingCategory::installFilter(&DiagnosticLines::filter);
    }
}

bool DiagnosticLines::covers(const char* category) const
{
    if (!category)
        return false;
    const size_t length = size_t(m_area.size());
    return std::strncmp(category, m_area.constData(), length) == 0 &&
           (category[length] == '\0' || category[length] == '.');
}

void DiagnosticLines::filter(QLoggingCategory* category)
{
    QLoggingCategory::CategoryFilter replaced = nullptr;
    bool covered = false;
    {
        QMutexLocker lock(&g_chainMutex);
        replaced = g_replacedFilter;
        for (const DiagnosticLines* capture = g_innermost; capture && !covered;
             capture = capture->m_outer)
            covered = capture->covers(category->categoryName());
    }
    if (replaced)
        replaced(category);
    if (covered) {
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, true);
    }
}

void DiagnosticLines::handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    QtMessageHandler replaced = nullptr;
    {
        QMutexLocker lock(&g_chainMutex);
        for (DiagnosticLines* capture = g_innermost; capture; capture = capture->m_outer) {
            if (capture->covers(context.category)) {
                QMutexLocker linesLock(&capture->m_mutex);
                capture->m_lines.append(text);
                return;
            }
        }
        replaced = g_replacedHandler;
    }
    if (replaced)
        replaced(type, context, text);
}

QStringList DiagnosticLines::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

bool DiagnosticLines::containsPrefix(const QString& prefix) const
{
    const QStringList all = lines();
    return std::any_of(all.begin(), all.end(),
                       [&](const QString& line) { return line.startsWith(prefix); });
}

int DiagnosticLines::count(const QString& text) const
{
    const QStringList all = lines();
    return int(std::count_if(all.begin(), all.end(),
                             [&](const QString& line) { return line.contains(text); }));
}
