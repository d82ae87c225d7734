#include "support/TestEnvironment.h"

#include "platform/peer/PeerIdentity.h"
#include "platform/peer/PeerNames.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(PeerIdentity, TheKeyIsMadeOnceIntoAFileOnlyItsOwnerReads)
{
    const QString path =
        QDir(TestEnvironment::makeTempFolder()).filePath(QStringLiteral("link/identity.pem"));
    QString error;
    const auto first = PeerIdentity::loadOrCreate(path, QStringLiteral("A"), &error);
    ASSERT_TRUE(first) << error.toStdString();
    EXPECT_TRUE(isValidFingerprint(first->fingerprint));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const auto again = PeerIdentity::loadOrCreate(path, QStringLiteral("B"), &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->fingerprint, first->fingerprint);
    EXPECT_EQ(again->displayName, QStringLiteral("B"));

    // A wider mode is narrowed; a damaged file is set aside, never lost, and a new key made.
    ::chmod(QFile::encodeName(path).constData(), 0644);
    ASSERT_TRUE(PeerIdentity::loadOrCreate(path, QStringLiteral("A"), &error));
    ::stat(QFile::encodeName(path).constData(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a key");
    damaged.close();
    const auto remade = PeerIdentity::loadOrCreate(path, QStringLiteral("A"), &error);
    ASSERT_TRUE(remade);
    EXPECT_NE(remade->fingerprint, first->fingerprint);
    const QStringList aside =
        QFileInfo(path).dir().entryList({QStringLiteral("identity.pem.unreadable-*")});
    EXPECT_EQ(aside.size(), 1);
}

TEST(PeerNames, TheComputerIsNamedAfterItsPrettyNameWithinSixtyThreeBytes)
{
    const QString folder = TestEnvironment::makeTempFolder();
    const auto infoFile = [&](const QByteArray& text) {
        const QString path = QDir(folder).filePath(QStringLiteral("machine-info"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
        return path;
    };
    EXPECT_EQ(
        computerPeerDisplayName(infoFile("PRETTY_HOSTNAME=\"Sala de vídeo\"\nCHASSIS=laptop\n")),
        QStringLiteral("Quillmere · Sala de vídeo"));
    EXPECT_EQ(computerPeerDisplayName(infoFile("PRETTY_HOSTNAME=Portátil\n")),
              QStringLiteral("Quillmere · Portátil"));
    // No pretty name: the host name.
    const QString hostName = computerPeerDisplayName(infoFile("CHASSIS=desktop\n"));
    EXPECT_TRUE(hostName.startsWith(QStringLiteral("Quillmere · ")));
    EXPECT_GT(hostName.size(), 12);
    // Cut between characters: "é" is two bytes, and 63 is never passed.
    const QString cut =
        computerPeerDisplayName(infoFile("PRETTY_HOSTNAME=" + QString(40, u'é').toUtf8()));
    EXPECT_LE(cut.toUtf8().size(), 63);
    EXPECT_TRUE(cut.endsWith(u'é'));
    EXPECT_TRUE(isValidPeerName(cut));
}

TEST(PeerNames, PeerNamesAreShortValidTextWithoutControls)
{
    const struct {
        QByteArray utf8;
        bool valid;
    } cases[] = {
        {"iPad de Ana", true},
        {QByteArray(63, 'a'), true},
        {QByteArray(64, 'a'), false},
        {"", false},
        {"a\tb", false},
        {"a\x7f", false},
        {"\xc3", false},
        {"\xc3\xa9", true},
        {"\xed\xa0\x80", false},
        {"\xc2\x85", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8.toHex().toStdString());
        EXPECT_EQ(peerNameFromUtf8(c.utf8).has_value(), c.valid);
    }
}
