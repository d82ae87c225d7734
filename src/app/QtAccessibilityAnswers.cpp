#include "app/QtAccessibilityAnswers.h"

#include <QLoggingCategory>
#include <QString>

#include <cstring>

namespace {

// Qt's own category, read for its rules: an object of the same name is filtered alike.
Q_LOGGING_CATEGORY(lcQtAtSpi, "qt.accessibility.atspi")

// Qt 6.4 writes these with qWarning, in no category: its item views when asked for a child or a
// cell past their end, whoever asks, and its bridge once per key when the screen reader that
// listens to keys does not answer in time. The application's own code never does.
constexpr const char* kUncategorisedAnswers[] = {
    "QAccessibleTable::child: Invalid index",
    "QAccessibleTable::cellAt: invalid index",
    "QAccessibleTree::indexFromLogical: invalid index",
    "Requested invalid tree cell",
    "QSpiApplication::keyEventError",
};

QtMessageHandler g_next = nullptr;

bool isUncategorisedAnswer(QtMsgType type, const QMessageLogContext& context,
                           const QString& message)
{
    if (type != QtWarningMsg || !context.category || std::strcmp(context.category, "default") != 0)
        return false;
    for (const char* answer : kUncategorisedAnswers) {
        if (message.startsWith(QLatin1String(answer)))
            return true;
    }
    return false;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isUncategorisedAnswer(type, context, message) && !lcQtAtSpi().isWarningEnabled())
        return;
    g_next(type, context, message);
}

} // namespace

void quietQtAccessibilityAnswers()
{
    // Rules set here rank below the environment's and the QT_LOGGING_CONF file's.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=false"));
    // Qt gives its default handler back when none was installed.
    const QtMessageHandler previous = qInstallMessageHandler(&handleMessage);
    if (previous != &handleMessage)
        g_next = previous;
}
