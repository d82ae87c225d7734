#pragma once

#include "support/SpawnedProgram.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Runs the tests of this test program that `filter` names in a program of their own, with
// `added` ("NAME=value") in its environment and none of the parent's sharding or filter, and
// expects it to end on its own with every one of them passed (one test, as each child runs),
// within `timeoutMs` when given (else the spawn's own limit).
inline void expectTestsPassInAChild(const QString& filter, const QList<QByteArray>& added,
                                    std::optional<int> timeoutMs = std::nullopt)
{
    SpawnedProgram child{QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--gtest_filter=") + filter}};
    if (timeoutMs)
        child.timeoutMs = *timeoutMs;
    child.environment = SpawnedProgram::currentEnvironment(
        {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_FILTER", "GTEST_OUTPUT"}, added);
    child.output = SpawnedProgram::Output::Both;
    const SpawnedProgram::Result run = child.run();
    const std::string output = run.output.toStdString();
    ASSERT_TRUE(run.finished) << output;
    EXPECT_TRUE(run.exited) << output;
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << output;
}
