#include "platform/peer/PeerFrames.h"

#include <QtEndian>

std::optional<qint64> peerFrameCap(quint8 type)
{
    switch (PeerFrameType(type)) {
    case PeerFrameType::linkHello:
    case PeerFrameType::invite:
    case PeerFrameType::inviteReply:
    case PeerFrameType::resourceBegin:
    case PeerFrameType::resourceEnd:
    case PeerFrameType::resourceAck:
        return kPeerControlFrameCap;
    case PeerFrameType::ping:
    case PeerFrameType::bye:
        return 0;
    case PeerFrameType::data:
        return kPeerDataCap;
    case PeerFrameType::resourceChunk:
        return kPeerChunkCap;
    }
    return std::nullopt;
}

QByteArray encodePeerFrameHeader(quint32 length, quint8 type)
{
    QByteArray header(kPeerFrameHeaderBytes, Qt::Uninitialized);
    qToBigEndian(length, header.data());
    header[4] = char(type);
    return header;
}

QByteArray encodePeerFrame(PeerFrameType type, const QByteArray& payload)
{
    QByteArray frame = encodePeerFrameHeader(quint32(payload.size()), quint8(type));
    frame.append(payload);
    return frame;
}

qint64 PeerFrameReader::wanted() const
{
    if (m_length < 0)
        return kPeerFrameHeaderBytes - m_header.size();
    return m_length - m_payload.size();
}

PeerFrameReader::Status PeerFrameReader::take(const QByteArray& bytes)
{
    if (m_length < 0) {
        m_header.append(bytes);
        if (m_header.size() < kPeerFrameHeaderBytes)
            return Status::needMore;
        const quint32 length = qFromBigEndian<quint32>(m_header.constData());
        const quint8 type = quint8(m_header[4]);
        m_header.clear();
        const auto cap = peerFrameCap(type);
        if (!cap || qint64(length) > *cap)
            return Status::error;
        m_type = PeerFrameType(type);
        m_length = length;
        m_payload.clear();
    } else {
        m_payload.append(bytes);
    }
    return m_payload.size() == m_length ? Status::frame : Status::needMore;
}

qint64 PeerFrameReader::readPayloadFrom(QIODevice& device, qint64 maxBytes)
{
    const qint64 have = m_payload.size();
    const qint64 count = qMin(maxBytes, m_length - have);
    if (count <= 0)
        return 0;
    m_payload.resize(have + count);
    const qint64 read = device.read(m_payload.data() + have, count);
    m_payload.resize(have + qMax<qint64>(read, 0));
    return read;
}

QByteArray PeerFrameReader::takePayload()
{
    m_length = -1;
    return std::exchange(m_payload, {});
}
