// The digest of a resource taken beside the transfer is the digest of its bytes, however they
// were cut into chunks; the bytes written on its thread are those bytes, and a failed write is
// told at the end.

#include "platform/peer/PeerDigest.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include <sys/syscall.h>
#include <unistd.h>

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

namespace {
// An output that takes its time over every write and notes the thread that writes.
class SlowOutput : public QIODevice {
public:
    SlowOutput() { open(QIODevice::WriteOnly); }
    std::atomic<int> writes{0};
    std::atomic<pid_t> writer{0};

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        writer = pid_t(::syscall(SYS_gettid));
        QThread::msleep(5);
        ++writes;
        return size;
    }
};

bool threadIsGone(pid_t thread)
{
    // A joined thread has ended; its entry may take a moment to leave /proc.
    return QTest::qWaitFor(
        [&] { return !QFileInfo::exists(QStringLiteral("/proc/self/task/%1").arg(thread)); },
        1000);
}
} // namespace

TEST(PeerDigest, ABackgroundDigestDroppedMidwayEndsItsThread)
{
    const QByteArray chunk(64 * 1024, 'x');
    constexpr int kChunks = 64;
    for (int round = 0; round < 5; ++round) {
        SlowOutput output;
        QElapsedTimer clock;
        {
            PeerBackgroundDigest digest;
            digest.setOutput(&output);
            for (int i = 0; i < kChunks; ++i)
                digest.addData(chunk);
            ASSERT_TRUE(QTest::qWaitFor([&] { return output.writer != 0; }, 2000));
            clock.start();
        } // dropped without a result asked for
        const qint64 dropping = clock.elapsed();
        // The bytes still queued went with it, unwritten, instead of holding up the drop.
        EXPECT_LT(output.writes, kChunks);
        EXPECT_LT(dropping, kChunks * 5 / 2) << "round " << round;
        EXPECT_NE(output.writer.load(), pid_t(::syscall(SYS_gettid)));
        EXPECT_TRUE(threadIsGone(output.writer)) << "round " << round;
    }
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
