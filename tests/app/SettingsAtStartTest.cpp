// The application's own settings file as a start meets it: a settings file that does not read is
// copied aside where it can be read, and the window is told once. Each start runs in a child of
// this test program, whose settings object is made by the application itself.

#include "app/QuillmereApp.h"
#include "platform/NotificationCenter.h"
#include "state/AppState.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceFailureAlert.h"

#include "support/ChildTestRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr char kInputVariable[] = "QM_SETTINGS_AT_START_INPUT";

struct StartInput {
    const char* name;
    QByteArray bytes;
    bool readable;
    // The folder cannot be searched: whether there are settings cannot even be seen.
    bool folderClosed = false;
};

QList<StartInput> startInputs()
{
    static const char garbage[] = "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xd8\xff\xe0\x00\x10JFIF";
    return {
        {"cut mid-line",
         "[General]\nquillmere.profile.initialSetupCompleted=true\nquillmere.marking.preferredBut",
         true},
        {"binary garbage", QByteArray(garbage, sizeof garbage - 1), true},
        {"over the size limit",
         "[General]\nquillmere.profile.initialSetupCompleted=true\nquillmere.z=" +
             QByteArray(UserDefaults::maximumFileBytes, 'z') + '\n',
         true},
        {"no read permission", "[General]\nquillmere.profile.initialSetupCompleted=true\n", false},
        {"a folder without permission",
         "[General]\nquillmere.profile.initialSetupCompleted=true\n", false, true},
    };
}

QString settingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quillmere/Quillmere.ini");
}

} // namespace

TEST(SettingsAtStart, ASettingsFileThatDoesNotReadIsSetAsideAndSaidOnce)
{
    if (qEnvironmentVariableIsSet(kInputVariable))
        GTEST_SKIP() << "the child runs SettingsAtStartChild";
    for (const StartInput& input : startInputs()) {
        SCOPED_TRACE(input.name);
        QList<QByteArray> added{QByteArray(kInputVariable) + '=' + input.name};
        // As root, the child gives up the rights that pass file permissions.
        if (!input.readable)
            added.append("QM_FILE_PERMISSIONS_ENFORCED=1");
        expectTestsPassInAChild(QStringLiteral("SettingsAtStartChild.*"), added);
    }
}

// Runs only in the children of the test above, each with a fresh home of its own.
TEST(SettingsAtStartChild, StartsOnTheInput)
{
    const QByteArray wanted = qgetenv(kInputVariable);
    if (wanted.isEmpty())
        GTEST_SKIP() << "runs in the children of ASettingsFileThatDoesNotReadIsSetAsideAndSaidOnce";
    const QList<StartInput> inputs = startInputs();
    const auto input = std::find_if(inputs.begin(), inputs.end(),
                                    [&](const StartInput& row) { return wanted == row.name; });
    ASSERT_NE(input, inputs.end());
    const QString path = settingsPath();
    const QString folder = QFileInfo(path).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(input->bytes);
    file.close();
    const QFileDevice::Permissions openFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (input->folderClosed) {
        ASSERT_TRUE(QFile::setPermissions(folder, openFolder & ~QFileDevice::ExeOwner));
    } else if (!input->readable) {
        ASSERT_TRUE(file.setPermissions({}));
    }

    QList<PersistenceFailureAlert> heard;
    QObject receiver;
    NotificationCenter::defaultCenter().observe(
        PersistenceNotification::didFail, &receiver, [&heard](const QVariantMap& info) {
            if (auto alert = PersistenceFailureAlert::fromUserInfo(info))
                heard.append(*alert);
        });
    {
        QuillmereApp app;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 10000));
        QTest::qWait(300);
        ASSERT_EQ(heard.size(), 1);
        ASSERT_TRUE(app.appState().persistenceFailureAlert());
        EXPECT_EQ(app.appState().persistenceFailureAlert()->title, heard[0].title);
    }
    ASSERT_TRUE(QFile::setPermissions(folder, openFolder));
    const QStringList copies =
        QDir(folder).entryList({QStringLiteral("Quillmere.unreadable-*.ini")}, QDir::Files);
    if (input->readable) {
        EXPECT_EQ(heard[0].title, UserDefaults::unreadableTitleKey);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(heard[0].message.contains(copies[0])) << heard[0].message.toStdString();
        QFile copy(folder + u'/' + copies[0]);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), input->bytes);
    } else {
        EXPECT_EQ(heard[0].title, UserDefaults::notSavedTitleKey);
        EXPECT_TRUE(copies.isEmpty());
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), input->bytes);
    }
}
