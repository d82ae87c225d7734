// A start lists the analyses from the summaries kept by the last one when their folder is as it
// was; an analysis written in place since (by another program: the folder does not change) shows
// as it now is once the home is on screen. The start runs in a child of this test program, with a
// home of its own, since the application's store is made once per process.

#include "app/QuillmereApp.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"

#include "support/ChildTestRun.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr char kListingChildVariable[] = "QM_START_LISTING_CHECK_CHILD";

QStringList homeNames(const AppState& store)
{
    QStringList names;
    for (const Media& media : store.mediaItems())
        names.append(media.videoFilename);
    names.sort();
    return names;
}

AnalysisSnapshot listedAnalysis(const QString& videoName)
{
    AnalysisSnapshot snapshot;
    snapshot.media.id = QUuid::createUuid();
    snapshot.id = snapshot.media.id;
    snapshot.media.videoFilename = videoName;
    snapshot.media.fps = 25;
    snapshot.media.durationMs = 60000;
    snapshot.media.createdAt = Date{700000000.0};
    return snapshot;
}

} // namespace

TEST(StartListing, AnAnalysisWrittenInPlaceShowsOnceTheHomeIsOnScreen)
{
    if (qEnvironmentVariableIsSet(kListingChildVariable))
        GTEST_SKIP() << "the child runs StartListingChild";
    expectTestsPassInAChild(QStringLiteral("StartListingChild.*"),
                            {QByteArray(kListingChildVariable) + "=1"});
}

// Runs only in the child of the test above.
TEST(StartListingChild, StartsOverKeptSummaries)
{
    if (!qEnvironmentVariableIsSet(kListingChildVariable))
        GTEST_SKIP() << "runs in the child of AnAnalysisWrittenInPlaceShowsOnceTheHomeIsOnScreen";
    {
        // An earlier start's listing, which kept what it read and the folder's stamp.
        UserDefaults defaults(TestEnvironment::makeTempFolder(QStringLiteral("earlier")) +
                              QStringLiteral("/earlier.ini"));
        NotificationCenter notifications;
        PersistenceManager earlier(PersistenceManager::defaultDataRootPath(),
                                   PersistenceManager::defaultInternalRootPath(), defaults,
                                   notifications);
        earlier.analysisSummaryCache().setSettleMilliseconds(-60'000);
        earlier.saveAnalysis(listedAnalysis(QStringLiteral("Uno.mp4")), std::nullopt);
        earlier.saveAnalysis(listedAnalysis(QStringLiteral("Dos.mp4")), std::nullopt);
        ASSERT_EQ(earlier.listAnalysisFiles().size(), 2);
        earlier.analysisSummaryCache().waitForWrites();
    }
    const QString path =
        PersistenceManager::defaultDataRootPath() + QStringLiteral("/Analisis/Uno.ay");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.contains("\"Uno.mp4\""));
    bytes.replace("\"Uno.mp4\"", "\"Otro.mp4\"");
    ASSERT_TRUE(file.resize(0));
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    UserDefaults::standard().setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"),
                                     true);
    QuillmereApp app;
    const QStringList kept = {QStringLiteral("Dos.mp4"), QStringLiteral("Uno.mp4")};
    const QStringList now = {QStringLiteral("Dos.mp4"), QStringLiteral("Otro.mp4")};
    EXPECT_EQ(homeNames(app.appState()), kept) << "the first frame shows what was kept";
    EXPECT_TRUE(QTest::qWaitFor([&] { return homeNames(app.appState()) == now; }, 8000))
        << homeNames(app.appState()).join(u',').toStdString();
}
