#pragma once

#include <QByteArray>
#include <QIODevice>

#include <optional>

// The link's frames: a big-endian u32 payload length, a u8 type, the payload. Each type has a
// cap, checked on the header before any byte of the payload is kept.
enum class PeerFrameType : quint8 {
    linkHello = 1,     // u8 link version, then the display name in UTF-8
    invite = 2,        // the inviter's context bytes
    inviteReply = 3,   // u8: 1 accepted, 0 declined
    data = 4,          // one message of the session
    resourceBegin = 5, // u64 size, then the resource name in UTF-8
    resourceChunk = 6, // the next bytes of the resource
    resourceEnd = 7,   // the SHA-256 of the whole resource
    resourceAck = 8,   // u8: 1 received whole, 0 not; then an error text in UTF-8
    ping = 9,
    bye = 10,
};

inline constexpr quint8 kPeerLinkVersion = 1;
inline constexpr qint64 kPeerControlFrameCap = 4 * 1024;
inline constexpr qint64 kPeerChunkCap = 64 * 1024;
inline constexpr qint64 kPeerResourceCap = 16 * 1024 * 1024;
// An envelope with 16 MiB of text escaped at its worst ("\u0000" for every byte is six times
// that, but a quote or backslash is two): the transfer's own size check then decides.
inline constexpr qint64 kPeerDataCap = 96 * 1024 * 1024 + 64 * 1024;
inline constexpr int kPeerFrameHeaderBytes = 5;

// The cap of a type, or nothing for a type the link does not know.
std::optional<qint64> peerFrameCap(quint8 type);

QByteArray encodePeerFrame(PeerFrameType type, const QByteArray& payload = {});
// The header alone, for tests that write frames by hand.
QByteArray encodePeerFrameHeader(quint32 length, quint8 type);

// Reads frames from a byte stream. Bytes are taken only as far as the frame being read needs,
// so the caller's buffer never holds more than one frame.
class PeerFrameReader {
public:
    enum class Status { needMore, frame, error };

    // How many bytes the reader wants next (a header, or the rest of a payload).
    qint64 wanted() const;
    // Takes bytes (at most wanted()); after `frame` the frame is in type() and payload().
    Status take(const QByteArray& bytes);

    // The header of the frame being read is in: its type is known, its payload may follow.
    bool hasHeader() const { return m_length >= 0; }
    PeerFrameType type() const { return m_type; }
    // The payload length its header declares.
    qint64 length() const { return m_length; }
    // Room for the whole payload at once, so that a large one is never copied as it grows; for
    // a frame its reader has decided to take.
    void reservePayload() { m_payload.reserve(m_length); }
    // Reads up to `maxBytes` of the payload being read (at most wanted()) straight from `device`
    // into it, so that a large frame is not copied once more on its way in. Answers how many
    // bytes came, or -1 when the device failed.
    qint64 readPayloadFrom(QIODevice& device, qint64 maxBytes);
    bool hasWholePayload() const { return hasHeader() && m_payload.size() == m_length; }
    QByteArray takePayload();

private:
    QByteArray m_header;
    QByteArray m_payload;
    qint64 m_length = -1;
    PeerFrameType m_type = PeerFrameType::ping;
};
