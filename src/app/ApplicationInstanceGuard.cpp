#include "app/ApplicationInstanceGuard.h"

#include "platform/DiagnosticLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

bool socketAddressOf(const QString& path, sockaddr_un* address)
{
    const QByteArray bytes = QFile::encodeName(path);
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (bytes.isEmpty() || bytes.size() >= qsizetype(sizeof(address->sun_path)))
        return false;
    std::copy(bytes.begin(), bytes.end(), address->sun_path);
    return true;
}

// What came on a connection until its first line, or until more than a line of ours could hold;
// false once the peer closed or failed with nothing more to read.
bool readAvailable(int socket, QByteArray* buffer)
{
    char chunk[128];
    for (;;) {
        const ssize_t read = ::recv(socket, chunk, sizeof chunk, 0);
        if (read > 0) {
            buffer->append(chunk, read);
            if (buffer->contains('\n') || buffer->size() > kMaximumLineBytes)
                return true;
            continue;
        }
        if (read < 0 && errno == EINTR)
            continue;
        return read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

// The first line, its end included, once one came.
std::optional<QByteArray> firstLine(const QByteArray& buffer)
{
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0 || end >= kMaximumLineBytes)
        return std::nullopt;
    return buffer.left(end + 1);
}

void sendAll(int socket, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written =
            ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        sent += written;
    }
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
    delete m_acceptNotifier;
    for (int socket : {m_listeningSocket, m_preparedSocket}) {
        if (socket < 0)
            continue;
        QFile::remove(m_socketPath);
        ::close(socket);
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
    // the folder only this user can enter. Bound there, the socket is made this user's alone too.
    sockaddr_un address{};
    if (!socketAddressOf(m_socketPath, &address)) {
        m_listenError = QStringLiteral("the socket's name is too long");
        return;
    }
    ::unlink(address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        m_listenError = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        m_listenError = QString::fromLocal8Bit(std::strerror(errno));
        ::close(socket);
        return;
    }
    if (::chmod(address.sun_path, S_IRWXU) != 0 || ::listen(socket, SOMAXCONN) != 0) {
        m_listenError = QString::fromLocal8Bit(std::strerror(errno));
        ::close(socket);
        ::unlink(address.sun_path);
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
            diagnosticLog(
                QStringLiteral("⚠️ No se pudo escuchar a otras aperturas de Quillmere: ") +
                m_listenError);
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
    if (m_preparedSocket < 0)
        prepareSocket();
    m_listeningSocket = std::exchange(m_preparedSocket, -1);
    if (m_listeningSocket < 0)
        return false;
    m_acceptNotifier = new QSocketNotifier(m_listeningSocket, QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, [this] { acceptPending(); });
    // Requests made while the socket waited for start() are in its queue already.
    acceptPending();
    return true;
}

void ApplicationInstanceGuard::acceptPending()
{
    for (;;) {
        const int connection =
            ::accept4(m_listeningSocket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            answer(connection);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        return;
    }
}

void ApplicationInstanceGuard::answer(int connection)
{
    // Lives as long as the connection: closed on its request's answer, on anything else, or
    // when it has said nothing for a while.
    auto* notifier = new QSocketNotifier(connection, QSocketNotifier::Read, this);
    // Closed with its notifier, also when the guard goes first.
    connect(notifier, &QObject::destroyed, [connection] { ::close(connection); });
    auto buffer = std::make_shared<QByteArray>();
    const auto end = [notifier] {
        if (!notifier->isEnabled())
            return;
        notifier->setEnabled(false);
        notifier->deleteLater();
    };
    auto* idle = new QTimer(notifier);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, notifier, end);
    idle->start(kIdleConnectionMs);
    const auto read = [this, notifier, connection, buffer, end] {
        if (!notifier->isEnabled())
            return;
        const bool open = readAvailable(connection, buffer.get());
        const std::optional<QByteArray> line = firstLine(*buffer);
        if (!line) {
            if (!open || buffer->size() > kMaximumLineBytes)
                end();
            return;
        }
        if (*line == kRequest) {
            diagnosticLog(
                QStringLiteral("ℹ️ Otra apertura de Quillmere con la misma carpeta de "
                               "datos: se trae la ventana al frente"));
            emit activationRequested();
            sendAll(connection, kAnswer);
        }
        end();
    };
    connect(notifier, &QSocketNotifier::activated, this, read);
    read();
}

ApplicationInstanceGuard::Role ApplicationInstanceGuard::handOver(int waitMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto remainingMs = [&] { return int(std::max<qint64>(waitMs - clock.elapsed(), 0)); };
    sockaddr_un address{};
    if (!socketAddressOf(m_socketPath, &address))
        return Role::unanswered;
    // The first launch may be between taking the lock and listening.
    int socket = -1;
    for (;;) {
        socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (socket < 0)
            return Role::unanswered;
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            break;
        ::close(socket);
        if (remainingMs() == 0)
            return Role::unanswered;
        QThread::msleep(50);
    }
    sendAll(socket, kRequest);
    // Waited for in an event loop, so the first launch may even live in this process.
    QByteArray buffer;
    bool open = readAvailable(socket, &buffer);
    if (open && !firstLine(buffer) && buffer.size() <= kMaximumLineBytes) {
        QEventLoop loop;
        QSocketNotifier notifier(socket, QSocketNotifier::Read);
        connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
            open = readAvailable(socket, &buffer);
            if (!open || firstLine(buffer) || buffer.size() > kMaximumLineBytes)
                loop.quit();
        });
        QTimer timeout;
        timeout.setSingleShot(true);
        connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        timeout.start(remainingMs());
        loop.exec();
    }
    ::close(socket);
    return firstLine(buffer) == kAnswer ? Role::handedOver : Role::unanswered;
}
