#include "support/FilePermissions.h"

#include "support/SpawnedProgram.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr char kChildVariable[] = "QM_FILE_PERMISSIONS_ENFORCED";
constexpr int kPassingRights[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

bool readRights(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

} // namespace

bool qmFilePermissionsBind()
{
    __user_cap_data_struct data[2] = {};
    if (!readRights(data))
        return true;
    for (const int right : kPassingRights) {
        if (data[CAP_TO_INDEX(right)].effective & CAP_TO_MASK(right))
            return false;
    }
    return true;
}

void qmGiveUpFileRightsIfAsked()
{
    if (!std::getenv(kChildVariable))
        return;
    __user_cap_data_struct data[2] = {};
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Out of the permitted set too: access() answers for root from that set.
    if (readRights(data)) {
        for (const int right : kPassingRights) {
            data[CAP_TO_INDEX(right)].effective &= ~CAP_TO_MASK(right);
            data[CAP_TO_INDEX(right)].permitted &= ~CAP_TO_MASK(right);
            data[CAP_TO_INDEX(right)].inheritable &= ~CAP_TO_MASK(right);
        }
        if (::syscall(SYS_capset, &header, data) == 0)
            return;
    }
    std::perror("cannot give up the rights that pass file permissions");
    std::exit(3);
}

void qmRunCurrentTestWithFilePermissions()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    ASSERT_TRUE(test);
    const QString name =
        QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    ASSERT_FALSE(qEnvironmentVariableIsSet(kChildVariable))
        << "the child kept the rights that pass file permissions";

    // The one test must run in the child, whatever this run's sharding or output options.
    SpawnedProgram child{QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name}};
    child.environment = SpawnedProgram::currentEnvironment(
        {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_BRIEF", "GTEST_REPEAT",
         "GTEST_OUTPUT"},
        {QByteArray(kChildVariable) + "=1"});
    child.output = SpawnedProgram::Output::Both;
    child.timeoutMs = 240000;
    const SpawnedProgram::Result run = child.run();
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.started) << output;
    ASSERT_TRUE(run.finished) << "the child did not finish in four minutes:\n" << output;
    ASSERT_TRUE(run.exited) << "the child ended by a signal:\n" << output;
    const std::string skipped = "[  SKIPPED ] " + name.toStdString();
    if (output.find(skipped) != std::string::npos)
        GTEST_SKIP() << "skipped in the child without the super-user's file rights:\n" << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_NE(output.find("[       OK ] " + name.toStdString()), std::string::npos) << output;
}
