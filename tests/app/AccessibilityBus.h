#pragma once

#include "support/SpawnedProgram.h"

#include <QList>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QSet>
#include <QString>
// Qt D-Bus comes with the application's own libraries, its headers by their module folder.
#include <QtDBus/QDBusConnection>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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
        bool focused = false; // says it has the keyboard focus
        int childCount = 0;   // when it was found
    };

    AccessibilityBus() = default;
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Starts the session bus with `environment` (the home of the program it will serve) and
    // connects to its accessibility bus; false, with the reason, when either cannot be had. The
    // bus, and the accessibility bus and registry it starts, end with this object, and with the
    // test's process however it ends.
    bool start(const QProcessEnvironment& environment, QString* why);
    // What a program needs to find this session bus.
    QString sessionAddress() const { return m_sessionAddress; }
    // Starts a program as RunningProgram does, which also ends when the test's process ends,
    // however it ends (stopped at its time limit too).
    static std::unique_ptr<RunningProgram>
    startTiedToTest(const QString& program, const QStringList& arguments,
                    const std::vector<QByteArray>& environment, RunningProgram::Piped piped);

    // Every node on screen of the program with this process id, in the bus's order.
    QList<Node> showing(qint64 processId);
    // Every node of its windows, on screen or not (hidden behind another page, or empty).
    QList<Node> every(qint64 processId);
    // The first node on screen that matches, waiting for one up to `timeoutMs`.
    std::optional<Node> waitFor(qint64 processId, const std::function<bool(const Node&)>& matches,
                                int timeoutMs = 20000);

    // Asks of a node what a screen reader asks, whether or not it is still there: its name,
    // role, state, parent and children, each child by the index it had when the node was found
    // and the one past them (a client that missed a change), and a table's row past its last.
    void askAbout(const Node& node);

    // One question of a client and what came back: a reply, or an error the program sent.
    struct Answer {
        QString question; // "Table.IsSelected(1, 0)"
        bool answered = false;
        QString error; // the error's name, when it refused
    };
    struct CellAnswers {
        int rows = 0;
        int columns = 0;
        QList<Answer> answers;
    };
    // Asks a list, table or tree about its cells as its Table interface lets a client ask, in
    // range, one past its last row, column and cell, and before its first: whether each is
    // selected, its extents, its header, the cell and its index, and the same through the
    // index of a cell.
    CellAnswers askAboutCells(const Node& view);
    struct TextAnswers {
        int characters = -1;
        QString whole;            // GetText(0, -1)
        QString pastTheEnd;       // GetText(0, 80 past the end)
        QString afterTheStart;    // GetText(3, 80 past the end)
        int caretPastTheEnd = -1; // where the caret went when set 80 past the end
        QList<Answer> answers;
    };
    // Asks a text field what a client asks through its Text interface, at offsets in its text,
    // at its end, past it and before it: its text between two of them, the piece of each kind at,
    // before and after each, each character and its place and attributes, the extents of a
    // range, and the caret and the selection moved there.
    TextAnswers askAboutText(const Node& field);
    // The text a field holds, only read: askAboutText moves the caret and the selection, so
    // keys still on their way while it asks land elsewhere in the field.
    QString textOf(const Node& field);
    // Inserts a text at the position through the field's EditableText interface.
    bool insertText(const Node& field, int position, const QString& text);
    // The interfaces a node says it has ("org.a11y.atspi.Table"…).
    QStringList interfaces(const Node& node);

    // Listens to an event of every program ("object:state-changed:focused"), as a screen reader
    // does: a program then hands each key pressed to the registry first.
    bool listenTo(const QString& event);
    // Starts keeping what the program tells a screen reader of the focus, as one that listens to
    // it; false when it cannot be watched.
    bool watchFocus();
    // The paths of the objects the program said took the focus since the watch began, in order.
    QStringList focused();
    // Starts keeping, as a screen reader that listens to them, the objects the program says
    // changed a state (shown, hidden, focused, selected…) or took the focus; false when they
    // cannot be watched.
    bool watchEvents();
    // The objects the program's events named since the last call, each once, in the order they
    // were first named.
    QList<std::pair<QString, QString>> namedByEvents();

    // What a screen reader read of an object, as Orca 43 reads one that an event names.
    struct Reading {
        QString service;
        QString path;
        QString role;
        QString name;
        QString parentRole; // "" at the top
        int indexInParent = -1;
        QList<uint> states;
        bool inTable = false; // a cell whose holder answers as a table
        int row = -1;         // of a cell, in its table
        bool has(int state) const
        {
            return states.size() > state / 32 && (states.at(state / 32) & (1u << (state % 32)));
        }
    };
    // Asks about the object what Orca asks of one an event names, in its order: its interfaces,
    // attributes, name, description, role and parent, its place in its parent and that of each
    // of its ancestors up to the application, its state, relations, actions and attributes; of a
    // cell, also its row and column in its table, the table's size, every cell of its row with
    // their states, its extents and its row's and column's headers. Every question must be
    // answered, whether or not the object is still there.
    Reading readAsOrcaDoes(const QString& service, const QString& path);

    // The process of the registry, which hands the keys pressed to the screen readers that
    // listen to them; 0 when it cannot be told.
    qint64 registryProcessId();

    bool doAction(const Node& node);
    std::optional<QRect> extents(const Node& node);
    void click(QPoint at);
    void typeText(const QString& text);

    // The longest a question waits for its answer; one answered later fails the test with what
    // it asked.
    static constexpr int kAnswerTimeoutMs = 10000;

private:
    struct Reply {
        bool answered = false;  // a reply or an error, within the time
        QVariantList arguments; // of a reply
        QString error;          // of an error
    };
    Reply ask(QDBusConnection& bus, const QString& service, const QString& path,
              const QString& interface, const QString& method, const QVariantList& arguments);
    QVariantList call(QDBusConnection& bus, const QString& service, const QString& path,
                      const QString& interface, const QString& method,
                      const QVariantList& arguments = {}, bool* ok = nullptr);
    QList<Node> collectAll(qint64 processId, bool hiddenToo);
    void collect(const QString& service, const QString& path, const QString& window, int depth,
                 bool hiddenToo, QList<Node>& nodes);

    std::unique_ptr<RunningProgram> m_daemon;
    std::unique_ptr<RunningProgram> m_focusMonitor;
    QByteArray m_focusSignals;
    std::unique_ptr<RunningProgram> m_eventMonitor;
    QByteArray m_eventSignals;
    qsizetype m_eventsRead = 0;
    QSet<QString> m_namedByEvents;
    QString m_sessionAddress;
    QString m_accessibilityAddress;
    QString m_sessionName;
    QString m_accessibilityName;
};
