#include "AccessibilityBus.h"

#include "support/SpawnedProgram.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>

#include <csignal>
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

QString accessibleName(const QVariantList& reply)
{
    return reply.isEmpty() ? QString()
                           : qdbus_cast<QDBusVariant>(reply.first()).variant().toString();
}

} // namespace

AccessibilityBus::~AccessibilityBus()
{
    if (!m_accessibilityName.isEmpty())
        QDBusConnection::disconnectFromBus(m_accessibilityName);
    if (!m_sessionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_sessionName);
    // The accessibility bus and its registry leave with the session bus they were started for.
    if (m_daemonPid > 0)
        ::kill(pid_t(m_daemonPid), SIGTERM);
}

bool AccessibilityBus::start(const QProcessEnvironment& environment, QString* why)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        *why = QStringLiteral("no dbus-daemon");
        return false;
    }
    SpawnedProgram program{daemon,
                           {QStringLiteral("--session"), QStringLiteral("--fork"),
                            QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")}};
    for (const QString& variable : environment.toStringList())
        program.environment.push_back(variable.toUtf8());
    program.output = SpawnedProgram::Output::Both;
    program.timeoutMs = 20000;
    const SpawnedProgram::Result result = program.run();
    const QList<QByteArray> lines = result.output.trimmed().split('\n');
    if (!result.finished || result.exitCode != 0 || lines.size() < 2) {
        *why = QStringLiteral("the session bus did not start: ") + QString::fromUtf8(result.output);
        return false;
    }
    m_sessionAddress = QString::fromUtf8(lines.at(0).trimmed());
    m_daemonPid = lines.at(1).trimmed().toLongLong();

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
    m_accessibilityName = QStringLiteral("quillmere-test-accessibility-%1").arg(number);
    QDBusConnection accessibility =
        QDBusConnection::connectToBus(address.first().toString(), m_accessibilityName);
    if (!accessibility.isConnected()) {
        *why = QStringLiteral("cannot reach the accessibility bus: ") +
               accessibility.lastError().message();
        return false;
    }
    return true;
}

QVariantList AccessibilityBus::call(QDBusConnection& bus, const QString& service,
                                    const QString& path, const QString& interface,
                                    const QString& method, const QVariantList& arguments, bool* ok)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    // The test's event loop goes on meanwhile: it reads what the program writes.
    const QDBusMessage reply = bus.call(message, QDBus::BlockWithGui, 10000);
    const bool answered = reply.type() == QDBusMessage::ReplyMessage;
    if (ok)
        *ok = answered;
    return answered ? reply.arguments() : QVariantList();
}

void AccessibilityBus::collect(const QString& service, const QString& path, const QString& window,
                               int depth, QList<Node>& nodes)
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
    if (!application && !has(kStateShowing))
        return;
    const QList<std::pair<QString, QString>> found =
        depth < kDeepest
            ? accessibleReferences(call(bus, service, path, kAccessible, "GetChildren"))
            : QList<std::pair<QString, QString>>();
    node.childCount = int(found.size());
    if (!application)
        nodes.append(node);
    for (const auto& [childService, childPath] : found)
        collect(childService, childPath, application ? QString() : node.window, depth + 1, nodes);
}

QList<AccessibilityBus::Node> AccessibilityBus::showing(qint64 processId)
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
            collect(service, path, QString(), 0, nodes);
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
