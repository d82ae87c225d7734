#include "platform/peer/PeerResources.h"

#include "platform/peer/PeerFrames.h"
#include "platform/peer/PeerLink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Up to the window waits encrypted for the network, so that the kernel never runs dry; at most a
// piece waits to be encrypted, so that no turn of the loop encrypts (or reads) more. The digest
// is taken on a thread of its own, beside the encryption.
constexpr qint64 kWindowBytes = 4 * 1024 * 1024;
constexpr qint64 kPieceBytes = 256 * 1024;

// A resource being received is written to ".resource-<receiver's pid>-XXXXXX" in the folder.
const QString kPartPrefix = QStringLiteral(".resource-");

QString partTemplate(const QString& folder)
{
    return QDir(folder).filePath(kPartPrefix + QString::number(::getpid()) +
                                 QStringLiteral("-XXXXXX"));
}

// Whether no process of that id runs (one of another user's counts as running).
bool processHasEnded(qint64 pid)
{
    return pid > 0 && pid <= 0x3FFFFFFF && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Removes the parts of resources that a receiver left in the folder when it ended mid-receive
// (killed: a receiver that lives removes its own part whichever way the receive ends). Only a
// regular file itself, and only of a receiver that no longer runs.
void removeAbandonedParts(const QString& folder)
{
    static const QRegularExpression part(QStringLiteral("^\\.resource-(\\d{1,10})-[^/]+$"));
    const QStringList names =
        QDir(folder).entryList({kPartPrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = part.match(name);
        if (!match.hasMatch() || !processHasEnded(match.captured(1).toLongLong()))
            continue;
        const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
        struct stat info {};
        if (::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(path.constData());
    }
}

QByteArray ackPayload(const std::optional<QString>& error)
{
    QByteArray payload(1, char(error ? 0 : 1));
    if (error)
        payload.append(error->toUtf8().left(1024));
    return payload;
}
} // namespace

bool isPlainResourceName(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    if (name.isEmpty() || utf8.size() > 255 || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control ||
            c == QChar::ReplacementCharacter)
            return false;
    }
    return true;
}

PeerResources::PeerResources(PeerLink* link, QObject* parent) : QObject(parent), m_link(link)
{
    connect(m_link, &PeerLink::bytesWritten, this, &PeerResources::pump);
}

PeerResources::~PeerResources()
{
    abandon(QStringLiteral("The peer is not connected."));
}

void PeerResources::send(const QString& filePath, const QString& resourceName,
                         PeerSession::Completion completion)
{
    auto outgoing = std::make_unique<Outgoing>();
    outgoing->filePath = filePath;
    outgoing->name = resourceName;
    outgoing->completion = std::move(completion);
    m_outgoing.push_back(std::move(outgoing));
    if (m_outgoing.size() == 1)
        startNext();
}

void PeerResources::startNext()
{
    while (!m_outgoing.empty()) {
        Outgoing& outgoing = *m_outgoing.front();
        outgoing.file = std::make_unique<QFile>(outgoing.filePath);
        const QByteArray name = outgoing.name.toUtf8();
        if (!outgoing.file->open(QIODevice::ReadOnly)) {
            finishOutgoing(QStringLiteral("The file cannot be read."));
            continue;
        }
        if (outgoing.file->size() > kPeerResourceCap || name.isEmpty() ||
            name.size() + 8 > kPeerControlFrameCap) {
            finishOutgoing(QStringLiteral("The resource is too large."));
            continue;
        }
        QByteArray begin(8, Qt::Uninitialized);
        qToBigEndian(quint64(outgoing.file->size()), begin.data());
        m_link->sendFrame(PeerFrameType::resourceBegin, begin + name);
        pump();
        return;
    }
}

void PeerResources::pump()
{
    if (m_outgoing.empty() || m_outgoing.front()->ended)
        return;
    Outgoing& outgoing = *m_outgoing.front();
    while (m_link->unencryptedWriteBytes() < kPieceBytes &&
           m_link->pendingWriteBytes() < kWindowBytes && !outgoing.file->atEnd()) {
        const QByteArray chunk = outgoing.file->read(kPeerChunkCap);
        if (chunk.isEmpty())
            break;
        outgoing.hash.addData(chunk);
        m_link->sendFrame(PeerFrameType::resourceChunk, chunk);
    }
    if (outgoing.file->atEnd()) {
        outgoing.ended = true;
        m_link->sendFrame(PeerFrameType::resourceEnd, outgoing.hash.result());
    }
}

void PeerResources::finishOutgoing(const std::optional<QString>& error)
{
    std::unique_ptr<Outgoing> done = std::move(m_outgoing.front());
    m_outgoing.pop_front();
    if (done->completion)
        done->completion(error);
}

bool PeerResources::handleFrame(int type, const QByteArray& payload, const QString& folder,
                                QString* receivedName, QString* receivedPath)
{
    switch (PeerFrameType(type)) {
    case PeerFrameType::resourceBegin:
        return beginIncoming(payload, folder);
    case PeerFrameType::resourceChunk:
        if (!m_incoming || m_incoming->refused)
            return true;
        if (m_incoming->received + payload.size() > m_incoming->size) {
            refuse(QStringLiteral("The resource is larger than announced."));
            return true;
        }
        m_incoming->received += payload.size();
        m_incoming->sink->addData(payload);
        emit progress(m_incoming->received, m_incoming->size);
        return true;
    case PeerFrameType::resourceEnd: {
        if (!m_incoming)
            return true;
        std::unique_ptr<Incoming> incoming = std::move(m_incoming);
        if (incoming->refused)
            return true;
        const QString target = QDir(folder).filePath(incoming->name);
        const QByteArray digest = incoming->sink->result();
        const bool written = !incoming->sink->outputFailed() && incoming->file->flush();
        const bool whole = incoming->received == incoming->size && payload == digest;
        incoming->sink.reset();
        incoming->file->close();
        if (!written || !whole) {
            QFile::remove(incoming->partPath);
            m_link->sendFrame(PeerFrameType::resourceAck,
                              ackPayload(!written
                                             ? QStringLiteral("The resource could not be written.")
                                             : QStringLiteral("The resource's digest differs.")));
            return true;
        }
        QFile::remove(target);
        if (!QFile::rename(incoming->partPath, target)) {
            QFile::remove(incoming->partPath);
            m_link->sendFrame(PeerFrameType::resourceAck,
                              ackPayload(QStringLiteral("The resource could not be written.")));
            return true;
        }
        m_link->sendFrame(PeerFrameType::resourceAck, ackPayload(std::nullopt));
        *receivedName = incoming->name;
        *receivedPath = target;
        return true;
    }
    case PeerFrameType::resourceAck:
        if (!m_outgoing.empty()) {
            std::optional<QString> error;
            if (payload.isEmpty() || payload[0] != 1) {
                QStringDecoder decoder(QStringDecoder::Utf8);
                const QString text = decoder.decode(payload.mid(1));
                error = text.isEmpty() || decoder.hasError()
                            ? QStringLiteral("The peer did not take the resource.")
                            : text;
            }
            finishOutgoing(error);
            startNext();
        }
        return true;
    default:
        return true;
    }
}

bool PeerResources::beginIncoming(const QByteArray& payload, const QString& folder)
{
    if (m_incoming && !m_incoming->refused)
        return false;
    m_incoming = std::make_unique<Incoming>();
    if (payload.size() < 8)
        return false;
    m_incoming->size = qint64(qFromBigEndian<quint64>(payload.constData()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    m_incoming->name = decoder.decode(payload.mid(8));
    if (folder.isEmpty()) {
        refuse(QStringLiteral("Resources are not accepted."));
        return true;
    }
    if (decoder.hasError() || !isPlainResourceName(m_incoming->name) || m_incoming->size < 0 ||
        m_incoming->size > kPeerResourceCap) {
        refuse(QStringLiteral("The resource is not accepted."));
        return true;
    }
    removeAbandonedParts(folder);
    auto file = std::make_unique<QTemporaryFile>(partTemplate(folder));
    if (!file->open()) {
        refuse(QStringLiteral("The resource could not be written."));
        return true;
    }
    file->setAutoRemove(false);
    m_incoming->partPath = file->fileName();
    m_incoming->file = std::move(file);
    m_incoming->sink = std::make_unique<PeerBackgroundDigest>();
    m_incoming->sink->setOutput(m_incoming->file.get());
    return true;
}

void PeerResources::refuse(const QString& error)
{
    m_incoming->sink.reset();
    if (m_incoming->file) {
        m_incoming->file->close();
        QFile::remove(m_incoming->partPath);
        m_incoming->file.reset();
    }
    m_incoming->refused = true;
    m_link->sendFrame(PeerFrameType::resourceAck, ackPayload(error));
}

void PeerResources::abandon(const QString& error)
{
    if (m_incoming)
        m_incoming->sink.reset();
    if (m_incoming && m_incoming->file) {
        m_incoming->file->close();
        QFile::remove(m_incoming->partPath);
    }
    m_incoming.reset();
    while (!m_outgoing.empty())
        finishOutgoing(error);
}
