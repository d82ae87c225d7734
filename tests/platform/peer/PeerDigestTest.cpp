// The digest of a resource taken beside the transfer is the digest of its bytes, however they
// were cut into chunks; the bytes written on its thread are those bytes, and a failed write is
// told at the end.

#include "platform/peer/PeerDigest.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {
QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}
} // namespace

TEST(PeerDigest, TheBackgroundDigestIsTheDigestOfTheBytesGivenInOrder)
{
    QByteArray large(5 * 64 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = char(i * 131 % 251);
    struct Case {
        const char* name;
        QList<QByteArray> chunks;
    };
    QList<QByteArray> chunked;
    for (qsizetype at = 0; at < large.size(); at += 64 * 1024)
        chunked.append(large.mid(at, 64 * 1024));
    const QList<Case> cases{
        {"nothing", {}},
        {"an empty chunk", {QByteArray()}},
        {"abc", {"abc"}},
        {"a cut inside", {"a", "", "bc"}},
        {"chunks of a resource", chunked},
    };
    for (const Case& c : cases) {
        PeerBackgroundDigest digest;
        QByteArray whole;
        for (const QByteArray& chunk : c.chunks) {
            digest.addData(chunk);
            whole += chunk;
        }
        EXPECT_EQ(digest.result(), sha256(whole)) << c.name;
    }
}

TEST(PeerDigest, ABackgroundDigestDroppedMidwayEndsItsThread)
{
    const QByteArray chunk(64 * 1024, 'x');
    for (int round = 0; round < 20; ++round) {
        PeerBackgroundDigest digest;
        for (int i = 0; i < 64; ++i)
            digest.addData(chunk);
    } // each destructor joins without a result asked for
    SUCCEED();
}

TEST(PeerDigest, TheBytesWrittenBesideTheDigestAreTheBytesAndAFailedWriteIsTold)
{
    const QList<QByteArray> chunks{QByteArray(70000, 'a'), "", QByteArray(3, 'b'), "end"};
    QByteArray whole;
    for (const QByteArray& chunk : chunks)
        whole += chunk;
    for (const bool writable : {true, false}) {
        QByteArray written;
        QBuffer buffer(&written);
        buffer.open(writable ? QIODevice::WriteOnly : QIODevice::ReadOnly);
        PeerBackgroundDigest digest;
        digest.setOutput(&buffer);
        for (const QByteArray& chunk : chunks)
            digest.addData(chunk);
        EXPECT_EQ(digest.result(), sha256(whole)) << writable;
        EXPECT_EQ(digest.outputFailed(), !writable);
        EXPECT_EQ(written, writable ? whole : QByteArray());
    }
}
