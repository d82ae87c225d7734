#include "support/FilePermissions.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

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

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
    // The one test must run in the child, whatever this run's sharding or output options.
    for (const char* variable : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER",
                                 "GTEST_BRIEF", "GTEST_REPEAT", "GTEST_OUTPUT"})
        environment.remove(QLatin1String(variable));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + name});
    ASSERT_TRUE(child.waitForFinished(240000)) << "the child did not finish";
    const std::string output = child.readAll().toStdString();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
    const std::string skipped = "[  SKIPPED ] " + name.toStdString();
    if (output.find(skipped) != std::string::npos)
        GTEST_SKIP() << "skipped in the child without the super-user's file rights:\n" << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[       OK ] " + name.toStdString()), std::string::npos) << output;
}
