#include "AccessibilityBus.h"

#include "support/SpawnedProgram.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusPendingCallWatcher>
#include <QtDBus/QDBusVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

constexpr char kAccessible[] = "org.a11y.atspi.Accessible";
constexpr char kRegistry[] = "org.a11y.atspi.Registry";
constexpr char kRootPath[] = "/org/a11y/atspi/accessible/root";
// What the bus gives for no object.
constexpr char kNullPath[] = "/org/a11y/atspi/null";
constexpr char kDeviceControllerPath[] = "/org/a11y/atspi/registry/deviceeventcontroller";
constexpr char kDeviceController[] = "org.a11y.atspi.DeviceEventController";
// The bits of the bus's state set.
constexpr int kStateEnabled = 8;
constexpr int kStateFocused = 12;
constexpr int kStateShowing = 25;
// The device controller's kind of key event that types a text.
constexpr uint kKeyString = 4;
// Deep enough for the application's windows; a walk that deep is a cycle.
constexpr int kDeepest = 40;

int g_connections = 0;

// The (service, path) pairs of a reply that lists accessible objects.
QList<std::pair<QString, QString>> accessibleReferences(const QVariantList& reply)
{
    QList<std::pair<QString, QString>> found;
    if (reply.isEmpty())
        return found;
    const QDBusArgument list = reply.first().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QString service;
        QDBusObjectPath path;
        list.beginStructure();
        list >> service >> path;
        list.endStructure();
        found.append({service, path.path()});
    }
    list.endArray();
    return found;
}

// The (service, path) pair of a reply that gives one accessible object.
std::pair<QString, QString> accessibleReference(const QVariantList& reply)
{
    if (reply.isEmpty())
        return {};
    QString service;
    QDBusObjectPath path;
    const QDBusArgument reference = reply.first().value<QDBusArgument>();
    reference.beginStructure();
    reference >> service >> path;
    reference.endStructure();
    return {service, path.path()};
}

// A question as a client's log writes it: "Table.IsSelected(1, 0)".
QString question(const QString& interface, const QString& method, const QVariantList& arguments)
{
    QStringList values;
    for (const QVariant& argument : arguments)
        values.append(argument.toString());
    return interface.section(QLatin1Char('.'), -1) + QLatin1Char('.') + method + QLatin1Char('(') +
           values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString accessibleName(const QVariantList& reply)
{
    return reply.isEmpty() ? QString()
                           : qdbus_cast<QDBusVariant>(reply.first()).variant().toString();
}

} // namespace

AccessibilityBus::~AccessibilityBus()
{
    m_eventMonitor.reset();
    if (!m_accessibilityName.isEmpty())
        QDBusConnection::disconnectFromBus(m_accessibilityName);
    if (!m_sessionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_sessionName);
    m_focusMonitor.reset();
    // The accessibility bus and its registry leave with the session bus they were started for.
    m_daemon.reset();
}

bool AccessibilityBus::start(const QProcessEnvironment& environment, QString* why)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        *why = QStringLiteral("no dbus-daemon");
        return false;
    }
    // Not forked off into a session of its own: it stays in the test's process group, and ends
    // with the test. What it writes besides its address (what it started, and why not) is not
    // the test's.
    std::vector<QByteArray> variables;
    for (const QString& variable : environment.toStringList())
        variables.push_back(variable.toUtf8());
    m_daemon = startTiedToTest(daemon,
                               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")},
                               variables, RunningProgram::Piped::both);
    QString sessionAddress;
    m_daemon->setOutputHandler([&sessionAddress](const QByteArray& chunk) {
        for (const QByteArray& line : chunk.split('\n')) {
            if (sessionAddress.isEmpty() && line.startsWith("unix:"))
                sessionAddress = QString::fromUtf8(line.trimmed());
        }
    });
    const bool addressed =
        m_daemon->started() &&
        QTest::qWaitFor([&] { return !sessionAddress.isEmpty() || !m_daemon->isRunning(); }, 20000);
    m_daemon->setOutputHandler([](const QByteArray&) {});
    if (!addressed || sessionAddress.isEmpty() || !m_daemon->isRunning()) {
        *why = QStringLiteral("the session bus did not start");
        return false;
    }
    m_sessionAddress = sessionAddress;

    const int number = ++g_connections;
    m_sessionName = QStringLiteral("quillmere-test-session-%1").arg(number);
    QDBusConnection session = QDBusConnection::connectToBus(m_sessionAddress, m_sessionName);
    bool ok = false;
    const QVariantList address =
        call(session, QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
             QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"), {}, &ok);
    if (!ok || address.isEmpty()) {
        *why =
            QStringLiteral("no accessibility bus (at-spi2-core): ") + session.lastError().message();
        return false;
    }
    m_accessibilityAddress = address.first().toString();
    m_accessibilityName = QStringLiteral("quillmere-test-accessibility-%1").arg(number);
    QDBusConnection accessibility =
        QDBusConnection::connectToBus(m_accessibilityAddress, m_accessibilityName);
    if (!accessibility.isConnected()) {
        *why = QStringLiteral("cannot reach the accessibility bus: ") +
               accessibility.lastError().message();
        return false;
    }
    return true;
}

std::unique_ptr<RunningProgram>
AccessibilityBus::startTiedToTest(const QString& program, const QStringList& arguments,
                                  const std::vector<QByteArray>& environment,
                                  RunningProgram::Piped piped)
{
    // The signal comes when the process that started it ends; setpriv keeps it over its exec.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty())
        return std::make_unique<RunningProgram>(program, arguments, environment, piped);
    return std::make_unique<RunningProgram>(setpriv,
                                            QStringList{QStringLiteral("--pdeathsig"),
                                                        QStringLiteral("TERM"),
                                                        QStringLiteral("--"), program} +
                                                arguments,
                                            environment, piped);
}

AccessibilityBus::Reply AccessibilityBus::ask(QDBusConnection& bus, const QString& service,
                                              const QString& path, const QString& interface,
                                              const QString& method, const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    QElapsedTimer clock;
    clock.start();
    // Not a blocking call: QtDBus's own loop for one can miss an answer that comes before it
    // starts, and wait for good. This waits for the answer, or for its time to pass, while the
    // test's event loop goes on (it reads what the program writes).
    QDBusPendingCallWatcher watcher(bus.asyncCall(message, kAnswerTimeoutMs));
    if (!watcher.isFinished()) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(kAnswerTimeoutMs);
        loop.exec();
    }
    Reply reply;
    const QDBusMessage answer = watcher.isFinished() ? watcher.reply() : QDBusMessage();
    if (answer.type() == QDBusMessage::ReplyMessage) {
        reply.answered = true;
        reply.arguments = answer.arguments();
    } else if (answer.type() == QDBusMessage::ErrorMessage &&
               answer.errorName() != QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
        reply.answered = true;
        reply.error = answer.errorName();
    } else {
        ADD_FAILURE() << "no answer in " << clock.elapsed() << " ms to "
                      << question(interface, method, arguments).toStdString() << " of "
                      << path.toStdString() << " at " << service.toStdString()
                      << (answer.type() == QDBusMessage::ErrorMessage
                              ? ": " + answer.errorMessage().toStdString()
                              : std::string());
    }
    return reply;
}

QVariantList AccessibilityBus::call(QDBusConnection& bus, const QString& service,
                                    const QString& path, const QString& interface,
                                    const QString& method, const QVariantList& arguments, bool* ok)
{
    Reply reply = ask(bus, service, path, interface, method, arguments);
    const bool answered = reply.answered && reply.error.isNull();
    if (ok)
        *ok = answered;
    return answered ? reply.arguments : QVariantList();
}

void AccessibilityBus::collect(const QString& service, const QString& path, const QString& window,
                               int depth, bool hiddenToo, QList<Node>& nodes)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    bool ok = false;
    const QVariantList state = call(bus, service, path, kAccessible, "GetState", {}, &ok);
    if (!ok || state.isEmpty())
        return; // gone meanwhile
    const auto bits = qdbus_cast<QList<uint>>(state.first());
    const auto has = [&](int bit) {
        return bits.size() > bit / 32 && (bits.at(bit / 32) & (1u << (bit % 32))) != 0;
    };
    Node node;
    node.service = service;
    node.path = path;
    node.enabled = has(kStateEnabled);
    node.focused = has(kStateFocused);
    const QVariantList role = call(bus, service, path, kAccessible, "GetRoleName");
    node.role = role.isEmpty() ? QString() : role.first().toString();
    node.name = accessibleName(call(bus, service, path, "org.freedesktop.DBus.Properties", "Get",
                                    {QString::fromLatin1(kAccessible), QStringLiteral("Name")}));
    const bool application = node.role == QLatin1String("application");
    // A window is a child of the application; what it holds is named after it.
    if (window.isNull() && !application)
        node.window = node.name.isNull() ? QStringLiteral("") : node.name;
    else
        node.window = window;
    // The application holds windows without being on screen itself.
    if (!application && !hiddenToo && !has(kStateShowing))
        return;
    const QList<std::pair<QString, QString>> found =
        depth < kDeepest
            ? accessibleReferences(call(bus, service, path, kAccessible, "GetChildren"))
            : QList<std::pair<QString, QString>>();
    node.childCount = int(found.size());
    if (!application)
        nodes.append(node);
    for (const auto& [childService, childPath] : found)
        collect(childService, childPath, application ? QString() : node.window, depth + 1,
                hiddenToo, nodes);
}

QList<AccessibilityBus::Node> AccessibilityBus::showing(qint64 processId)
{
    return collectAll(processId, false);
}

QList<AccessibilityBus::Node> AccessibilityBus::every(qint64 processId)
{
    return collectAll(processId, true);
}

QList<AccessibilityBus::Node> AccessibilityBus::collectAll(qint64 processId, bool hiddenToo)
{
    QList<Node> nodes;
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QList<std::pair<QString, QString>> applications =
        accessibleReferences(call(bus, kRegistry, kRootPath, kAccessible, "GetChildren"));
    for (const auto& [service, path] : applications) {
        const QVariantList owner =
            call(bus, QStringLiteral("org.freedesktop.DBus"),
                 QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                 QStringLiteral("GetConnectionUnixProcessID"), {service});
        if (!owner.isEmpty() && qint64(owner.first().toUInt()) == processId)
            collect(service, path, QString(), 0, hiddenToo, nodes);
    }
    return nodes;
}

std::optional<AccessibilityBus::Node>
AccessibilityBus::waitFor(qint64 processId, const std::function<bool(const Node&)>& matches,
                          int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        for (const Node& node : showing(processId)) {
            if (matches(node))
                return node;
        }
        QTest::qWait(100);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

void AccessibilityBus::askAbout(const Node& node)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    const auto ask = [&](const QString& interface, const QString& method,
                         const QVariantList& arguments = {}) {
        return call(bus, node.service, node.path, interface, method, arguments);
    };
    for (const char* property : {"Name", "Description", "Parent", "ChildCount"})
        ask(properties, QStringLiteral("Get"),
            {QString::fromLatin1(kAccessible), QString::fromLatin1(property)});
    for (const char* method : {"GetRoleName", "GetState", "GetIndexInParent", "GetChildren"})
        ask(kAccessible, QString::fromLatin1(method));
    for (int index = 0; index <= node.childCount + 1; ++index) {
        const auto [service, path] = accessibleReference(
            ask(kAccessible, QStringLiteral("GetChildAtIndex"), {QVariant::fromValue(index)}));
        // The name of what it was given for an index past the children it had.
        if (index >= node.childCount && !path.isEmpty() && path != QLatin1String(kNullPath))
            call(bus, service, path, properties, QStringLiteral("Get"),
                 {QString::fromLatin1(kAccessible), QStringLiteral("Name")});
    }
    if (node.role == QLatin1String("table")) {
        const QString table = QStringLiteral("org.a11y.atspi.Table");
        const QVariantList rows =
            ask(properties, QStringLiteral("Get"), {table, QStringLiteral("NRows")});
        const int rowCount =
            rows.isEmpty() ? 0 : qdbus_cast<QDBusVariant>(rows.first()).variant().toInt();
        ask(table, QStringLiteral("GetAccessibleAt"),
            {QVariant::fromValue(rowCount), QVariant::fromValue(0)});
    }
}

QStringList AccessibilityBus::interfaces(const Node& node)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QVariantList reply = call(bus, node.service, node.path, kAccessible, "GetInterfaces");
    return reply.isEmpty() ? QStringList() : reply.first().toStringList();
}

AccessibilityBus::CellAnswers AccessibilityBus::askAboutCells(const Node& view)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QString table = QStringLiteral("org.a11y.atspi.Table");
    CellAnswers asked;
    QList<Answer>& answers = asked.answers;
    const auto askTable = [&](const QString& method, const QVariantList& arguments) {
        const Reply reply = ask(bus, view.service, view.path, table, method, arguments);
        answers.append({question(table, method, arguments), reply.answered, reply.error});
        return reply;
    };
    const auto count = [&](const char* property) {
        const Reply reply =
            ask(bus, view.service, view.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Get"), {table, QString::fromLatin1(property)});
        answers.append({QStringLiteral("Table.") + QString::fromLatin1(property), reply.answered,
                        reply.error});
        return reply.arguments.isEmpty()
                   ? 0
                   : qdbus_cast<QDBusVariant>(reply.arguments.first()).variant().toInt();
    };
    const int rows = asked.rows = count("NRows");
    const int columns = asked.columns = count("NColumns");
    count("NSelectedRows");
    count("NSelectedColumns");
    askTable(QStringLiteral("GetSelectedRows"), {});
    askTable(QStringLiteral("GetSelectedColumns"), {});

    // The first and last cells, those one past the last row and column, and one before the first.
    QList<std::pair<int, int>> cells{{0, 0}, {rows, 0}, {0, columns}, {rows, columns}, {-1, -1}};
    if (rows > 0 && columns > 0)
        cells.append({rows - 1, columns - 1});
    for (const auto& [row, column] : cells) {
        const QVariantList at{QVariant::fromValue(row), QVariant::fromValue(column)};
        for (const char* method :
             {"IsSelected", "GetRowExtentAt", "GetColumnExtentAt", "GetAccessibleAt", "GetIndexAt"})
            askTable(QString::fromLatin1(method), at);
        for (const char* method : {"GetRowHeader", "IsRowSelected", "GetRowDescription"})
            askTable(QString::fromLatin1(method), {QVariant::fromValue(row)});
        for (const char* method : {"GetColumnHeader", "IsColumnSelected", "GetColumnDescription"})
            askTable(QString::fromLatin1(method), {QVariant::fromValue(column)});
    }
    // The same through a cell's index: the first, the last, one past it and one before the first.
    const int last = rows * columns - 1;
    for (const int index : {0, last, last + 1, last + columns + 1, -1}) {
        for (const char* method :
             {"GetRowColumnExtentsAtIndex", "GetRowAtIndex", "GetColumnAtIndex"})
            askTable(QString::fromLatin1(method), {QVariant::fromValue(index)});
    }
    return asked;
}

AccessibilityBus::TextAnswers AccessibilityBus::askAboutText(const Node& field)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QString text = QStringLiteral("org.a11y.atspi.Text");
    TextAnswers asked;
    const auto askText = [&](const QString& method, const QVariantList& arguments) {
        const Reply reply = ask(bus, field.service, field.path, text, method, arguments);
        asked.answers.append({question(text, method, arguments), reply.answered, reply.error});
        return reply.arguments;
    };
    const auto property = [&](const char* name) {
        const Reply reply =
            ask(bus, field.service, field.path, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("Get"), {text, QString::fromLatin1(name)});
        asked.answers.append(
            {QStringLiteral("Text.") + QString::fromLatin1(name), reply.answered, reply.error});
        return reply.arguments.isEmpty()
                   ? -1
                   : qdbus_cast<QDBusVariant>(reply.arguments.first()).variant().toInt();
    };
    const auto textOf = [](const QVariantList& reply) {
        return reply.isEmpty() ? QString() : reply.first().toString();
    };
    const auto at = [](int offset) { return QVariant::fromValue(offset); };
    constexpr uint kScreen = 0;
    const int count = asked.characters = property("CharacterCount");
    const int past = std::max(count, 0) + 80;

    asked.whole = textOf(askText(QStringLiteral("GetText"), {at(0), at(-1)}));
    asked.pastTheEnd = textOf(askText(QStringLiteral("GetText"), {at(0), at(past)}));
    asked.afterTheStart = textOf(askText(QStringLiteral("GetText"), {at(3), at(past)}));
    const std::pair<int, int> ranges[] = {{past, past + 5}, {-5, 5}, {9, 3}, {count, -1}};
    for (const auto& [start, end] : ranges)
        askText(QStringLiteral("GetText"), {at(start), at(end)});
    // AT-SPI's boundaries: a character, a word's start and end, a sentence's, a line's.
    for (const int offset : {0, count - 1, count, past, -1, -5}) {
        for (uint boundary = 0; boundary <= 6; ++boundary) {
            for (const char* method :
                 {"GetTextAtOffset", "GetTextBeforeOffset", "GetTextAfterOffset"})
                askText(QString::fromLatin1(method), {at(offset), QVariant::fromValue(boundary)});
        }
        askText(QStringLiteral("GetCharacterAtOffset"), {at(offset)});
        askText(QStringLiteral("GetCharacterExtents"), {at(offset), QVariant::fromValue(kScreen)});
        askText(QStringLiteral("GetAttributes"), {at(offset)});
        askText(QStringLiteral("GetAttributeRun"), {at(offset), QVariant::fromValue(false)});
    }
    const std::pair<int, int> extents[] = {{0, -1}, {0, past}, {3, past}};
    for (const auto& [start, end] : extents)
        askText(QStringLiteral("GetRangeExtents"),
                {at(start), at(end), QVariant::fromValue(kScreen)});
    askText(QStringLiteral("GetNSelections"), {});
    askText(QStringLiteral("SetSelection"), {at(0), at(3), at(past)});
    askText(QStringLiteral("GetSelection"), {at(0)});
    askText(QStringLiteral("RemoveSelection"), {at(0)});
    askText(QStringLiteral("AddSelection"), {at(-5), at(past)});
    askText(QStringLiteral("RemoveSelection"), {at(0)});
    askText(QStringLiteral("SetCaretOffset"), {at(past)});
    asked.caretPastTheEnd = property("CaretOffset");
    askText(QStringLiteral("SetCaretOffset"), {at(-1)});
    askText(QStringLiteral("SetCaretOffset"), {at(0)});
    return asked;
}

QString AccessibilityBus::textOf(const Node& field)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QVariantList text = call(bus, field.service, field.path, "org.a11y.atspi.Text", "GetText",
                                   {QVariant::fromValue(0), QVariant::fromValue(-1)});
    return text.isEmpty() ? QString() : text.first().toString();
}

bool AccessibilityBus::insertText(const Node& field, int position, const QString& text)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QVariantList done =
        call(bus, field.service, field.path, "org.a11y.atspi.EditableText", "InsertText",
             {QVariant::fromValue(position), text, QVariant::fromValue(int(text.size()))});
    return !done.isEmpty() && done.first().toBool();
}

bool AccessibilityBus::listenTo(const QString& event)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    bool ok = false;
    call(bus, kRegistry, QStringLiteral("/org/a11y/atspi/registry"), kRegistry,
         QStringLiteral("RegisterEvent"), {event, QStringList(), QString()}, &ok);
    return ok;
}

bool AccessibilityBus::watchFocus()
{
    const QString monitor = QStandardPaths::findExecutable(QStringLiteral("dbus-monitor"));
    if (monitor.isEmpty() || m_accessibilityAddress.isEmpty() ||
        !listenTo(QStringLiteral("focus:")))
        return false;
    m_focusMonitor =
        startTiedToTest(monitor,
                        {QStringLiteral("--address"), m_accessibilityAddress,
                         QStringLiteral("type='signal',interface='org.a11y.atspi.Event.Focus'")},
                        {}, RunningProgram::Piped::output);
    m_focusSignals.clear();
    m_focusMonitor->setOutputHandler([this](const QByteArray& chunk) { m_focusSignals += chunk; });
    // It says so once it is connected and watching.
    return QTest::qWaitFor([this] { return !m_focusSignals.isEmpty(); }, 10000);
}

bool AccessibilityBus::watchEvents()
{
    const QString monitor = QStandardPaths::findExecutable(QStringLiteral("dbus-monitor"));
    if (monitor.isEmpty() || m_accessibilityAddress.isEmpty() ||
        !listenTo(QStringLiteral("object:state-changed:")) || !listenTo(QStringLiteral("focus:")))
        return false;
    m_eventMonitor = startTiedToTest(
        monitor,
        {QStringLiteral("--address"), m_accessibilityAddress,
         QStringLiteral(
             "type='signal',interface='org.a11y.atspi.Event.Object',member='StateChanged'"),
         QStringLiteral("type='signal',interface='org.a11y.atspi.Event.Focus'")},
        {}, RunningProgram::Piped::output);
    m_eventSignals.clear();
    m_eventsRead = 0;
    m_namedByEvents.clear();
    m_eventMonitor->setOutputHandler([this](const QByteArray& chunk) { m_eventSignals += chunk; });
    // It says so once it is connected and watching.
    return QTest::qWaitFor([this] { return !m_eventSignals.isEmpty(); }, 10000);
}

QList<std::pair<QString, QString>> AccessibilityBus::namedByEvents()
{
    QList<std::pair<QString, QString>> named;
    if (!m_eventMonitor)
        return named;
    m_eventMonitor->takeOutput();
    const qsizetype end = m_eventSignals.lastIndexOf('\n') + 1;
    const QByteArray fresh = m_eventSignals.mid(m_eventsRead, end - m_eventsRead);
    m_eventsRead = std::max(m_eventsRead, end);
    for (const QByteArray& line : fresh.split('\n')) {
        const qsizetype sender = line.indexOf(" sender=");
        const qsizetype at = line.indexOf(" path=");
        if (!line.startsWith("signal ") || sender < 0 || at < 0)
            continue;
        const qsizetype senderEnd = line.indexOf(' ', sender + 8);
        const qsizetype end = line.indexOf(';', at);
        const QString service = QString::fromUtf8(line.mid(sender + 8, senderEnd - sender - 8));
        const QString path = QString::fromUtf8(line.mid(at + 6, end < 0 ? -1 : end - at - 6));
        if (!m_namedByEvents.contains(service + path)) {
            m_namedByEvents.insert(service + path);
            named.append({service, path});
        }
    }
    return named;
}

AccessibilityBus::Reading AccessibilityBus::readAsOrcaDoes(const QString& service,
                                                           const QString& path)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
    const QString table = QStringLiteral("org.a11y.atspi.Table");
    const auto ask = [&](const QString& objectPath, const QString& interface, const QString& method,
                         const QVariantList& arguments = {}) {
        return call(bus, service, objectPath, interface, method, arguments);
    };
    const auto property = [&](const QString& objectPath, const QString& interface,
                              const char* name) {
        const QVariantList reply = ask(objectPath, properties, QStringLiteral("Get"),
                                       {interface, QString::fromLatin1(name)});
        return reply.isEmpty() ? QVariant() : qdbus_cast<QDBusVariant>(reply.first()).variant();
    };
    const auto parentOf = [&](const QString& objectPath) {
        const QVariant parent = property(objectPath, kAccessible, "Parent");
        if (!parent.isValid())
            return std::pair<QString, QString>();
        QString parentService;
        QDBusObjectPath parentPath;
        const QDBusArgument reference = parent.value<QDBusArgument>();
        reference.beginStructure();
        reference >> parentService >> parentPath;
        reference.endStructure();
        return std::pair<QString, QString>(parentService, parentPath.path());
    };
    const auto integer = [](const QVariantList& reply) {
        return reply.isEmpty() ? -1 : reply.first().toInt();
    };

    Reading reading;
    reading.service = service;
    reading.path = path;
    const QVariantList interfaces = ask(path, kAccessible, QStringLiteral("GetInterfaces"));
    ask(path, kAccessible, QStringLiteral("GetAttributes"));
    reading.name = property(path, kAccessible, "Name").toString();
    property(path, kAccessible, "Description");
    ask(path, kAccessible, QStringLiteral("GetRole"));
    const QVariantList role = ask(path, kAccessible, QStringLiteral("GetRoleName"));
    reading.role = role.isEmpty() ? QString() : role.first().toString();
    // Up to the application, each ancestor's place in its own parent.
    reading.indexInParent = integer(ask(path, kAccessible, QStringLiteral("GetIndexInParent")));
    std::pair<QString, QString> parent = parentOf(path);
    if (parent.second != QLatin1String(kRootPath) && !parent.second.isEmpty() &&
        parent.second != QLatin1String(kNullPath)) {
        const QVariantList parentRole =
            call(bus, parent.first, parent.second, kAccessible, QStringLiteral("GetRoleName"));
        reading.parentRole = parentRole.isEmpty() ? QString() : parentRole.first().toString();
    }
    for (int depth = 0;
         depth < kDeepest && parent.first == service && !parent.second.isEmpty() &&
         parent.second != QLatin1String(kRootPath) && parent.second != QLatin1String(kNullPath);
         ++depth) {
        ask(parent.second, kAccessible, QStringLiteral("GetIndexInParent"));
        parent = parentOf(parent.second);
    }
    const QVariantList state = ask(path, kAccessible, QStringLiteral("GetState"));
    if (!state.isEmpty())
        reading.states = qdbus_cast<QList<uint>>(state.first());
    ask(path, kAccessible, QStringLiteral("GetRelationSet"));
    const QStringList listed =
        interfaces.isEmpty() ? QStringList() : interfaces.first().toStringList();
    if (listed.contains(QStringLiteral("org.a11y.atspi.Action"))) {
        if (property(path, QStringLiteral("org.a11y.atspi.Action"), "NActions").toInt() > 0)
            ask(path, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("GetName"),
                {QVariant::fromValue(0)});
    }
    ask(path, kAccessible, QStringLiteral("GetAttributes"));

    // A cell: its place in its table, and its row read whole.
    const std::pair<QString, QString> holder = parentOf(path);
    const bool cell = reading.role == QLatin1String("cell") ||
                      reading.role == QLatin1String("tree item") ||
                      reading.role == QLatin1String("list item");
    if (!cell || holder.second.isEmpty() || holder.first != service)
        return reading;
    const QVariantList holderInterfaces =
        ask(holder.second, kAccessible, QStringLiteral("GetInterfaces"));
    if (holderInterfaces.isEmpty() || !holderInterfaces.first().toStringList().contains(table))
        return reading;
    reading.inTable = true;
    const QVariant index = QVariant::fromValue(reading.indexInParent);
    const int row = integer(ask(holder.second, table, QStringLiteral("GetRowAtIndex"), {index}));
    const int column =
        integer(ask(holder.second, table, QStringLiteral("GetColumnAtIndex"), {index}));
    reading.row = row;
    property(holder.second, table, "NRows");
    const int columns = property(holder.second, table, "NColumns").toInt();
    if (row < 0 || column < 0)
        return reading;
    for (int other = 0; other < columns; ++other) {
        const auto [cellService, cellPath] =
            accessibleReference(ask(holder.second, table, QStringLiteral("GetAccessibleAt"),
                                    {QVariant::fromValue(row), QVariant::fromValue(other)}));
        if (!cellPath.isEmpty() && cellPath != QLatin1String(kNullPath))
            call(bus, cellService, cellPath, kAccessible, QStringLiteral("GetState"));
    }
    const QVariantList at{QVariant::fromValue(row), QVariant::fromValue(column)};
    ask(holder.second, table, QStringLiteral("GetRowExtentAt"), at);
    ask(holder.second, table, QStringLiteral("GetColumnExtentAt"), at);
    ask(holder.second, table, QStringLiteral("GetColumnHeader"), {QVariant::fromValue(column)});
    ask(holder.second, table, QStringLiteral("GetRowHeader"), {QVariant::fromValue(row)});
    return reading;
}

QStringList AccessibilityBus::focused()
{
    QStringList paths;
    if (!m_focusMonitor)
        return paths;
    m_focusMonitor->takeOutput();
    for (const QByteArray& line : m_focusSignals.split('\n')) {
        const qsizetype at = line.indexOf(" path=");
        if (at < 0 || !line.contains("member=Focus"))
            continue;
        const qsizetype end = line.indexOf(';', at);
        paths.append(QString::fromUtf8(line.mid(at + 6, end < 0 ? -1 : end - at - 6)));
    }
    return paths;
}

qint64 AccessibilityBus::registryProcessId()
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QVariantList owner =
        call(bus, QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
             QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"),
             {QString::fromLatin1(kRegistry)});
    return owner.isEmpty() ? 0 : qint64(owner.first().toUInt());
}

bool AccessibilityBus::doAction(const Node& node)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    const QVariantList done = call(bus, node.service, node.path, "org.a11y.atspi.Action",
                                   "DoAction", {QVariant::fromValue(0)});
    return !done.isEmpty() && done.first().toBool();
}

std::optional<QRect> AccessibilityBus::extents(const Node& node)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    // Screen coordinates.
    const QVariantList box = call(bus, node.service, node.path, "org.a11y.atspi.Component",
                                  "GetExtents", {QVariant::fromValue(uint(0))});
    if (box.isEmpty())
        return std::nullopt;
    const QDBusArgument value = box.first().value<QDBusArgument>();
    int x = 0, y = 0, width = 0, height = 0;
    value.beginStructure();
    value >> x >> y >> width >> height;
    value.endStructure();
    return QRect(x, y, width, height);
}

void AccessibilityBus::click(QPoint at)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    call(bus, kRegistry, kDeviceControllerPath, kDeviceController, "GenerateMouseEvent",
         {QVariant::fromValue(at.x()), QVariant::fromValue(at.y()), QStringLiteral("b1c")});
}

void AccessibilityBus::typeText(const QString& text)
{
    QDBusConnection bus = QDBusConnection(m_accessibilityName);
    call(bus, kRegistry, kDeviceControllerPath, kDeviceController, "GenerateKeyboardEvent",
         {QVariant::fromValue(0), text, QVariant::fromValue(kKeyString)});
}
