// Players under a usual desktop locale. libmpv refuses to start unless the numeric locale is "C",
// while the application object takes the user's locale from the environment; so every main puts
// LC_NUMERIC back to "C" once the application object exists. To go through that real start-up
// path, this test makes a German UTF-8 locale with localedef in a temporary folder and runs this
// test program again under it (LOCPATH and LC_ALL set before it starts). The tests of
// MediaPlayerUnderLocaleTest run only in that child.

#include "platform/media/MediaPlayer.h"

#include "platform/ExternalProgram.h"
#include "support/QtPrinting.h"
#include "support/SpawnedProgram.h"
#include "support/TestEnvironment.h"
#include "support/TestVideos.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>

namespace {

constexpr char childVariable[] = "QM_LOCALE_TEST_CHILD";
constexpr char germanLocale[] = "de_DE.UTF-8";

bool inChild()
{
    return qEnvironmentVariableIsSet(childVariable);
}

QString currentLocale(int category)
{
    const char* name = std::setlocale(category, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

// Runs the program's own locale-dependent tests in a child started under the locale.
TEST(MediaPlayerLocaleTest, PlayersWorkUnderANonCLocale)
{
    if (inChild())
        GTEST_SKIP() << "the child runs the tests under the locale";
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("locales"));
    const ExternalProgramResult localedef =
        ExternalProgram(QStringLiteral("localedef"))
            .run({QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                  QStringLiteral("UTF-8"), folder + u'/' + QLatin1String(germanLocale)},
                 60000);
    ASSERT_TRUE(QFileInfo::exists(folder + u'/' + QLatin1String(germanLocale) + "/LC_NUMERIC"))
        << "localedef could not make the locale (are the sources of the locales package "
           "installed?): "
        << localedef.errorText.toStdString() << localedef.standardError.toStdString();

    SpawnedProgram child{QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=MediaPlayerUnderLocaleTest.*")}};
    // A sharded parent would hand its shard to the child, which then may run neither test.
    child.environment = SpawnedProgram::currentEnvironment(
        {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"},
        {"LOCPATH=" + QFile::encodeName(folder), QByteArray("LC_ALL=") + germanLocale,
         QByteArray("LANG=") + germanLocale, QByteArray(childVariable) + "=1"});
    child.output = SpawnedProgram::Output::Both;
    const SpawnedProgram::Result run = child.run();
    const QByteArray& output = run.output;
    ASSERT_TRUE(run.finished) << "the child did not finish: " << output.toStdString();
    EXPECT_TRUE(run.exited) << output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests")) << output.toStdString();
}

class MediaPlayerUnderLocaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!inChild())
            GTEST_SKIP() << "runs in the child of MediaPlayerLocaleTest";
        // The locale of the environment is in force, all but its numbers.
        ASSERT_EQ(currentLocale(LC_CTYPE), QLatin1String(germanLocale));
        ASSERT_EQ(QLocale::system().name(), QStringLiteral("de_DE"));
    }
};

TEST_F(MediaPlayerUnderLocaleTest, PlayerOpensAndSeeksExactly)
{
    EXPECT_EQ(currentLocale(LC_NUMERIC), QStringLiteral("C"));
    MediaPlayer player(MpvCoreSettings{false, false});
    player.loadFile(TestVideos::path());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return player.status() != MediaPlayerStatus::unknown; }, 10000));
    ASSERT_EQ(player.status(), MediaPlayerStatus::readyToPlay) << player.errorText().toStdString();
    std::optional<bool> finished;
    player.seek(0.52, 0, 0, [&](bool done) { finished = done; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
    EXPECT_TRUE(*finished);
    EXPECT_EQ(TestVideos::frameNumberInImage(player.videoFrameImage()), 13);
}

TEST_F(MediaPlayerUnderLocaleTest, AWrongNumericLocaleIsNamedAsTheCause)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, germanLocale), nullptr);
    {
        MediaPlayer player(MpvCoreSettings{false, false});
        player.loadFile(TestVideos::path());
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return player.status() == MediaPlayerStatus::failed; }, 10000));
        const QString error = player.errorText();
        EXPECT_TRUE(error.contains(QStringLiteral("LC_NUMERIC"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(germanLocale))) << error.toStdString();
    }
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace
