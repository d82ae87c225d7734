// After an export the application shows the file in the desktop's file manager; where none
// answers on the bus it opens the folder with the desktop's opener. Whatever the opener writes
// stays off the terminal, and a folder that nothing opens is said in an alert that names the file
// and its folder.

#include "app/FileManagerRevealer.h"
#include "support/StandardErrorCapture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Nobody answers to this name, on a bus or without one.
const QString kNoFileManager = QStringLiteral("com.quillmere.Test.NoFileManager");

struct OpenerCase {
    const char* name;
    const char* script; // null: no such program
    bool said;
};

// As xdg-open does on a machine with no file manager: a line for every program it tried.
const char kFindsNothing[] = "#!/bin/sh\n"
                             "for i in $(seq 17); do echo \"opener: $i: not found\" >&2; done\n"
                             "echo \"opener: no method available for opening '$1'\" >&2\n"
                             "exit 3\n";
const char kOpens[] = "#!/bin/sh\ntouch \"$1/opened\"\n";

TEST(FileManagerRevealer, AFolderThatNothingOpensIsSaidAndTheOpenerStaysOffTheTerminal)
{
    const QString bin = TestEnvironment::makeTempFolder(QStringLiteral("openers"));
    const OpenerCase cases[] = {
        {"an opener that finds no program", kFindsNothing, true},
        {"no opener at all", nullptr, true},
        {"an opener that opens it", kOpens, false},
    };
    int made = 0;
    for (const OpenerCase& row : cases) {
        SCOPED_TRACE(row.name);
        const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("exported"));
        const QString file = QDir(folder).filePath(QStringLiteral("Montaje 1.mp4"));
        QFile(file).open(QIODevice::WriteOnly);
        QString opener = QDir(bin).filePath(QStringLiteral("no-such-opener"));
        if (row.script) {
            opener = QDir(bin).filePath(QStringLiteral("opener-%1").arg(++made));
            QFile script(opener);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(row.script);
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        FileManagerRevealer revealer({}, opener, kNoFileManager);
        StandardErrorCapture capture;
        revealer.reveal(file);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !revealer.isOpening() && (!row.said || revealer.notOpenedAlert()); },
            10000));
        QApplication::processEvents();
        // (The offscreen platform of the tests has a line of its own about the alert.)
        const QByteArray written = capture.finish();
        EXPECT_FALSE(written.contains("opener")) << written.toStdString();
        if (!row.said) {
            EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("opened"))));
            EXPECT_EQ(revealer.notOpenedAlert(), nullptr);
            continue;
        }
        QMessageBox* alert = revealer.notOpenedAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("Montaje 1.mp4")))
            << alert->informativeText().toStdString();
        EXPECT_TRUE(alert->informativeText().contains(folder))
            << alert->informativeText().toStdString();
        alert->close();
    }
}

} // namespace
