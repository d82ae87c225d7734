#include "support/SmallScreenRun.h"

#include "support/RealDisplay.h"
#include "support/SpawnedProgram.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <gtest/gtest.h>

// Runs the current test again on a new 1366 × 768 display with openbox. False when this is that
// run.
bool ranOnTheSmallScreen()
{
    if (qEnvironmentVariableIsSet("QM_SMALL_SCREEN_RUN"))
        return false;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The display's number comes from the server itself, so that runs side by side never meet.
    const QString script = QStringLiteral(R"(
numberFile=$(mktemp); ready=$(mktemp -u)
Xvfb -displayfd 3 -screen 0 %1x%2x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 & server=$!
for _ in $(seq 200); do [ -s "$numberFile" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$numberFile"); rm -f "$numberFile"
openbox --startup "touch $ready" >/dev/null 2>&1 & wm=$!
for _ in $(seq 200); do [ -e "$ready" ] && break; sleep 0.05; done
rm -f "$ready"
"$@"; status=$?
kill $wm $server 2>/dev/null; wait $wm $server 2>/dev/null
exit $status)")
                               .arg(smallLaptopScreen.width())
                               .arg(smallLaptopScreen.height());
    SpawnedProgram run;
    run.program = QStringLiteral("/bin/sh");
    run.arguments = {
        QStringLiteral("-c"), script, QStringLiteral("sh"), QCoreApplication::applicationFilePath(),
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))};
    run.environment = SpawnedProgram::currentEnvironment(
        {"DISPLAY", "QT_QPA_PLATFORM", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER",
         "GTEST_OUTPUT"},
        {"QM_SMALL_SCREEN_RUN=1", "QT_QPA_PLATFORM=xcb", "QM_REAL_DISPLAY_EXPECTED=1"});
    run.output = SpawnedProgram::Output::Both;
    run.timeoutMs = 240000;
    const SpawnedProgram::Result result = run.run();
    EXPECT_TRUE(result.finished && result.exited && result.exitCode == 0)
        << "on the 1366 × 768 display:\n"
        << result.output.toStdString();
    EXPECT_TRUE(result.output.contains("[  PASSED  ] 1 test"))
        << "the run on the 1366 × 768 display ran no test:\n"
        << result.output.toStdString();
    return true;
}

bool onTheScreenOfItsSize(bool smallScreen)
{
    if (!qmHasRealDisplay()) {
        if (qmRealDisplayExpected())
            ADD_FAILURE() << "needs a real X display";
        return false;
    }
    if (smallScreen && ranOnTheSmallScreen())
        return false;
    const QSize expected = smallScreen ? smallLaptopScreen : QSize(1920, 1080);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(screen, expected);
    return screen == expected;
}
