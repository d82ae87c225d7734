#pragma once

#include "platform/peer/PeerSession.h"

#include "platform/peer/PeerDigest.h"

#include <QFile>
#include <QObject>

#include <deque>
#include <memory>

class PeerLink;

// Resources of one connection, both ways. Outgoing files go one at a time in 64 KiB chunks,
// paced by what the socket has sent; incoming ones are refused unless the session has a folder,
// and then written under their plain file name once their digest matches. While one comes it is
// written to a hidden part file in that folder, named with the receiver's process id: a part is
// removed whichever way its receive ends, and what a receiver killed mid-receive left is removed
// by the next receive into that folder.
class PeerResources : public QObject {
    Q_OBJECT
public:
    PeerResources(PeerLink* link, QObject* parent);
    ~PeerResources() override;

    void send(const QString& filePath, const QString& resourceName,
              PeerSession::Completion completion);
    // Returns false on a protocol fault that ends the link.
    bool handleFrame(int type, const QByteArray& payload, const QString& folder,
                     QString* receivedName, QString* receivedPath);
    // The link is gone: every waiting sender hears it, a partial file is removed.
    void abandon(const QString& error);

signals:
    void progress(qint64 receivedBytes, qint64 totalBytes);

private:
    struct Outgoing {
        QString filePath;
        QString name;
        PeerSession::Completion completion;
        std::unique_ptr<QFile> file;
        PeerBackgroundDigest hash;
        bool ended = false;
    };
    struct Incoming {
        QString name;
        QString partPath;
        std::unique_ptr<QFile> file;
        // Hashes and writes the file on its own thread; it goes before the file is closed.
        std::unique_ptr<PeerBackgroundDigest> sink;
        qint64 size = 0;
        qint64 received = 0;
        bool refused = false;
    };

    void startNext();
    void pump();
    void finishOutgoing(const std::optional<QString>& error);
    void refuse(const QString& error);
    bool beginIncoming(const QByteArray& payload, const QString& folder);

    PeerLink* m_link;
    std::deque<std::unique_ptr<Outgoing>> m_outgoing;
    std::unique_ptr<Incoming> m_incoming;
};

// A resource name that may become a file name in a folder: no separator, not "." or "..", no
// control character, valid UTF-8 of at most 255 bytes.
bool isPlainResourceName(const QString& name);
