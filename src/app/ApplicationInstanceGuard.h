#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QSocketNotifier;

// One application per data folder. The first launch on a folder holds a lock and listens on a
// local socket, both in a folder only this user can enter (the runtime folder, else a private
// folder in the temporary folder), named from a hash of the data folder. A later launch on the
// same folder asks that one to come forward and leaves, so two stores never write the same
// files. Main thread only, but for takeLock(), which one other thread may call before start().
class ApplicationInstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Role {
        primary,    // this process owns the data folder and answers later launches
        handedOver, // another process owns it and was asked to come forward
        unanswered, // another process owns it but did not answer: do not start over its files
        unguarded,  // no private folder could be had: runs without the hand-over
    };

    explicit ApplicationInstanceGuard(const QString& dataFolder, QObject* parent = nullptr);
    ~ApplicationInstanceGuard() override;

    // Takes the data folder's lock if no process holds it, and says whether this one does now;
    // needs no application object, so that the store can start reading while Qt starts. Having
    // it, it also makes the socket that later launches reach (their requests wait in it), which
    // start() then only takes over: the socket's file work stays off the main thread.
    bool takeLock();
    // Takes the data folder (listening for later launches) or hands over to the process that
    // has it. `waitMs` bounds how long a later launch waits for the first one to listen and to
    // answer.
    Role start(int waitMs = 10000);

    // The folder the lock and the socket live in, checked to be this user's alone; none when no
    // such folder can be had. `runtimeFolder` is $XDG_RUNTIME_DIR (empty: not set).
    static std::optional<QString> privateFolder(const QString& runtimeFolder);
    // A name of fixed length for a data folder: one folder reached through links or "..", or
    // before it exists, gives one name.
    static QString keyOf(const QString& dataFolder);
    QString socketPath() const { return m_socketPath; }
    QString lockPath() const { return m_lockPath; }

signals:
    // A later launch on the same data folder asked this one to come forward.
    void activationRequested();

private:
    void prepareSocket();
    bool listen();
    void acceptPending();
    Role handOver(int waitMs);
    void answer(int connection);

    QString m_socketPath;
    QString m_lockPath;
    std::unique_ptr<QLockFile> m_lock;
    // Made by takeLock(), until start() takes it over.
    int m_preparedSocket = -1;
    // Listened on by start(), with what it last failed with.
    int m_listeningSocket = -1;
    QSocketNotifier* m_acceptNotifier = nullptr;
    QString m_listenError;
};
