#include "app/ApplicationInstanceGuard.h"

#include "platform/DiagnosticLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

const QByteArray kRequest = QByteArrayLiteral("raise\n");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// Longer lines are no request of ours.
constexpr qint64 kMaximumLineBytes = 64;
// A connection that says nothing is let go after this long.
constexpr int kIdleConnectionMs = 5000;
constexpr int kKeyLength = 16;

QString fileNameFor(const QString& key, const char* suffix)
{
    return QStringLiteral("quillmere-") + key + QLatin1String(suffix);
}

// A folder itself (not a link), owned by this user, that no one else may enter or write in.
bool isPrivateFolder(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

// Room for the socket's name: a local socket's path has a fixed maximum length.
bool fitsSocketName(const QString& folder)
{
    const qsizetype nameBytes = qsizetype(fileNameFor(QString(kKeyLength, u'0'), ".socket").size());
    return QFile::encodeName(folder).size() + 1 + nameBytes <
           qsizetype(sizeof(sockaddr_un::sun_path));
}

// The nearest folder that exists, resolved, with the rest of the path after it: a data folder
// that is created later keeps the name it had before.
QString resolvedPath(const QString& path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    while (!QFileInfo::exists(existing) && existing != QStringLiteral("/")) {
        const QFileInfo info(existing);
        rest.prepend(info.fileName());
        existing = info.absolutePath();
    }
    QString resolved = QFileInfo(existing).canonicalFilePath();
    if (resolved.isEmpty())
        resolved = existing;
    for (const QString& part : rest)
        resolved = QDir(resolved).filePath(part);
    return QDir::cleanPath(resolved);
}

} // namespace

ApplicationInstanceGuard::ApplicationInstanceGuard(const QString& dataFolder, QObject* parent)
    : QObject(parent)
{
    const std::optional<QString> folder =
        privateFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    if (!folder)
        return;
    const QString key = keyOf(dataFolder);
    m_socketPath = QDir(*folder).filePath(fileNameFor(key, ".socket"));
    m_lockPath = QDir(*folder).filePath(fileNameFor(key, ".lock"));
}

ApplicationInstanceGuard::~ApplicationInstanceGuard()
{
    // The socket goes before the lock, so a later launch never finds the lock free and a socket
    // of ours in place.
    if (m_server)
        m_server->close();
    if (m_preparedSocket >= 0) {
        ::close(m_preparedSocket);
        QFile::remove(m_socketPath);
    }
}

std::optional<QString> ApplicationInstanceGuard::privateFolder(const QString& runtimeFolder)
{
    if (!runtimeFolder.isEmpty() && QDir::isAbsolutePath(runtimeFolder) &&
        isPrivateFolder(runtimeFolder) && fitsSocketName(runtimeFolder))
        return QDir::cleanPath(runtimeFolder);
    // Made private at creation; one found in place must already be ours and private, since
    // anyone may create names in the temporary folder.
    const QString own =
        QDir(QDir::tempPath()).filePath(QStringLiteral("quillmere-%1").arg(::geteuid()));
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isPrivateFolder(own) || !fitsSocketName(own))
        return std::nullopt;
    return own;
}

QString ApplicationInstanceGuard::keyOf(const QString& dataFolder)
{
    const QByteArray digest =
        QCryptographicHash::hash(resolvedPath(dataFolder).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(kKeyLength));
}

bool ApplicationInstanceGuard::takeLock()
{
    if (m_lockPath.isEmpty())
        return false;
    if (!m_lock) {
        m_lock = std::make_unique<QLockFile>(m_lockPath);
        // Held for the whole run: only a lock whose process is gone is stale.
        m_lock->setStaleLockTime(0);
        if (m_lock->tryLock(0))
            prepareSocket();
    }
    return m_lock->isLocked();
}

void ApplicationInstanceGuard::prepareSocket()
{
    // What lies at the name was left by a run that ended without closing: the lock is ours, and
    // the folder only this user can enter. Bound there, the socket is made this user's alone too,
    // as the local server's own listening does.
    QLocalServer::removeServer(m_socketPath);
    const QByteArray path = QFile::encodeName(m_socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(socket);
        return;
    }
    if (::chmod(path.constData(), S_IRWXU) != 0 || ::listen(socket, SOMAXCONN) != 0) {
        ::close(socket);
        ::unlink(path.constData());
        return;
    }
    m_preparedSocket = socket;
}

ApplicationInstanceGuard::Role ApplicationInstanceGuard::start(int waitMs)
{
    if (m_lockPath.isEmpty()) {
        diagnosticLog(QStringLiteral("⚠️ Sin carpeta privada para avisar a otra apertura de "
                                     "Quillmere: se abre sin comprobarlo"));
        return Role::unguarded;
    }
    if (takeLock()) {
        // Later launches that find the lock but no socket wait for it and then give up; they
        // never start over this one's files.
        if (!listen())
            diagnosticLog(QStringLiteral("⚠️ No se pudo escuchar a otras aperturas de Quillmere: ") +
                          m_server->errorString());
        return Role::primary;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        diagnosticLog(QStringLiteral("⚠️ No se pudo crear el bloqueo de la carpeta de datos: se "
                                     "abre sin comprobarlo"));
        return Role::unguarded;
    }
    const Role role = handOver(waitMs);
    diagnosticLog(role == Role::handedOver
                      ? QStringLiteral("ℹ️ Quillmere ya está abierto con esta carpeta de datos: se "
                                       "trae su ventana al frente")
                      : QStringLiteral("⚠️ Quillmere ya está abierto con esta carpeta de datos y "
                                       "no responde"));
    return role;
}

bool ApplicationInstanceGuard::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const int prepared = std::exchange(m_preparedSocket, -1);
    if (prepared >= 0 && !m_server->listen(prepared)) {
        ::close(prepared);
        QFile::remove(m_socketPath);
    }
    if (!m_server->isListening()) {
        // As prepareSocket() would.
        QLocalServer::removeServer(m_socketPath);
        if (!m_server->listen(m_socketPath))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            answer(socket);
    });
    return true;
}

void ApplicationInstanceGuard::answer(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kIdleConnectionMs, socket, [socket] { socket->abort(); });
    const auto read = [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaximumLineBytes)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(kMaximumLineBytes + 1);
        if (line != kRequest) {
            socket->abort();
            return;
        }
        diagnosticLog(QStringLiteral("ℹ️ Otra apertura de Quillmere con la misma carpeta de "
                                     "datos: se trae la ventana al frente"));
        emit activationRequested();
        socket->write(kAnswer);
        socket->flush();
        socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    read();
}

ApplicationInstanceGuard::Role ApplicationInstanceGuard::handOver(int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto remainingMs = [&] { return int(std::max<qint64>(waitMs - clock.elapsed(), 0)); };
    QLocalSocket socket;
    // The first launch may be between taking the lock and listening.
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(std::min(remainingMs(), 200)))
            break;
        socket.abort();
        if (remainingMs() == 0)
            return Role::unanswered;
        QThread::msleep(50);
    }
    socket.write(kRequest);
    socket.flush();
    // Waited for in an event loop, so the first launch may even live in this process.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.canReadLine())
            loop.quit();
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    if (!socket.canReadLine()) {
        timeout.start(remainingMs());
        loop.exec();
    }
    const bool answered =
        socket.canReadLine() && socket.readLine(kMaximumLineBytes + 1) == kAnswer;
    return answered ? Role::handedOver : Role::unanswered;
}
