#pragma once

#include <QList>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
// Qt D-Bus comes with the application's own libraries, its headers by their module folder.
#include <QtDBus/QDBusConnection>

#include <functional>
#include <optional>

// A program driven as an assistive technology drives it: a session bus of its own, with the
// accessibility bus that the bus starts on first request (at-spi2-core), and through that bus
// the program's widgets found by role and name, their actions done, and keys and clicks sent
// by the registry's device controller (XTest on the display).
class AccessibilityBus {
public:
    struct Node {
        QString service;
        QString path;
        QString role; // as the bus names it: "push button", "menu item", "cell"…
        QString name;
        QString window; // the name of the window that holds it
        bool enabled = false;
        int childCount = 0; // when it was found
    };

    AccessibilityBus() = default;
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Starts the session bus with `environment` (the home of the program it will serve) and
    // connects to its accessibility bus; false, with the reason, when either cannot be had.
    bool start(const QProcessEnvironment& environment, QString* why);
    // What a program needs to find this session bus.
    QString sessionAddress() const { return m_sessionAddress; }

    // Every node on screen of the program with this process id, in the bus's order.
    QList<Node> showing(qint64 processId);
    // The first node on screen that matches, waiting for one up to `timeoutMs`.
    std::optional<Node> waitFor(qint64 processId, const std::function<bool(const Node&)>& matches,
                                int timeoutMs = 20000);

    // Asks of a node what a screen reader asks, whether or not it is still there: its name,
    // role, state, parent and children, each child by the index it had when the node was found
    // and the one past them (a client that missed a change), and a table's row past its last.
    void askAbout(const Node& node);

    bool doAction(const Node& node);
    std::optional<QRect> extents(const Node& node);
    void click(QPoint at);
    void typeText(const QString& text);

private:
    QVariantList call(QDBusConnection& bus, const QString& service, const QString& path,
                      const QString& interface, const QString& method,
                      const QVariantList& arguments = {}, bool* ok = nullptr);
    void collect(const QString& service, const QString& path, const QString& window, int depth,
                 QList<Node>& nodes);

    qint64 m_daemonPid = 0;
    QString m_sessionAddress;
    QString m_sessionName;
    QString m_accessibilityName;
};
