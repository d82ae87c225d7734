#include "app/AppProductionScreen.h"
#include "app/OutsideFileImporters.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/sheets/MergeProductionsSelectionModal.h"
#include "production/sheets/MissingProductionVideosModal.h"
#include "production/sheets/ProductionNameModal.h"
#include "storage/PersistenceManager.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The window's three production sheets are the production workspace's own.
TEST(ProductionSheetsWiring, TheWindowGetsTheRealSheets)
{
    const QString root = TestEnvironment::makeTempFolder(QStringLiteral("wiring"));
    UserDefaults defaults(root + "/defaults.ini");
    NotificationCenter notifications;
    PersistenceManager persistence(root + "/data", root + "/internal", defaults, notifications);
    AppScreenFactory screens;
    QWidget window;
    std::unique_ptr<ModalSheet> name(
        screens.makeProductionNameModal({"Final"}, [](const QString&) {}, [] {}, &window));
    EXPECT_NE(qobject_cast<ProductionNameModal*>(name.get()), nullptr);
    std::unique_ptr<ModalSheet> merge(
        screens.makeMergeProductionsModal(persistence, [](const QStringList&) {}, [] {}, &window));
    EXPECT_NE(qobject_cast<MergeProductionsSelectionModal*>(merge.get()), nullptr);
    QList<std::pair<QUuid, QString>> applied;
    int closed = 0;
    std::unique_ptr<QWidget> card(screens.makeMissingProductionVideosModal(
        {{QUuid::createUuid(), "Partido.mp4"}},
        [&](const QList<std::pair<QUuid, QString>>& replacements) { applied = replacements; },
        [&] { ++closed; }, &window));
    auto* missing = qobject_cast<MissingProductionVideosModal*>(card.get());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->rows().size(), 1);
    missing->cancel();
    EXPECT_EQ(closed, 1);
}

// The shell's importers find videos in a folder through the shared lookup.
TEST(ProductionSheetsWiring, TheShellImportersLookUpVideoFolders)
{
    const QString folder = TestEnvironment::makeTempFolder(QStringLiteral("wiring-videos"));
    QDir().mkpath(folder + "/J1");
    QFile file(folder + "/J1/Partido.mp4");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    OutsideFileImporters importers;
    const QMap<QString, QString> found =
        importers.indexVideoFiles({{"A", "Partido.mp4"}, {"B", "../J1/Partido.mp4"}}, folder);
    EXPECT_EQ(found, (QMap<QString, QString>{{"A", folder + "/J1/Partido.mp4"}}));
}

} // namespace
