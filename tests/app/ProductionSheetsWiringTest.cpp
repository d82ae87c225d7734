#include "ShellFixture.h"

#include "app/AppProductionScreen.h"
#include "app/OutsideFileImporters.h"
#include "buttonpanel/ButtonLayoutModals.h"
#include "buttonpanel/ButtonLayoutSelectionModal.h"
#include "editor/EditorSelectionModal.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "production/addclips/CreateListNameModal.h"
#include "production/sheets/MergeProductionsSelectionModal.h"
#include "production/sheets/MissingProductionVideosModal.h"
#include "production/sheets/ProductionNameModal.h"
#include "storage/PersistenceManager.h"
#include "support/TestEnvironment.h"
#include "transfer/WiFiSendToiPadSheet.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

class WindowSheetsWiring : public ShellFixture {};

// The sheets the window presents are the application's own: the production workspace's three,
// the editor's project picker over the window's store and the button layouts' two.
TEST_F(WindowSheetsWiring, TheWindowGetsTheRealSheets)
{
    QWidget window;
    std::unique_ptr<ModalSheet> name(
        screens->makeProductionNameModal({"Final"}, [](const QString&) {}, [] {}, &window));
    EXPECT_NE(qobject_cast<ProductionNameModal*>(name.get()), nullptr);
    std::unique_ptr<ModalSheet> merge(screens->makeMergeProductionsModal(
        *persistence, [](const QStringList&) {}, [] {}, &window));
    EXPECT_NE(qobject_cast<MergeProductionsSelectionModal*>(merge.get()), nullptr);
    QList<std::pair<QUuid, QString>> applied;
    int closed = 0;
    std::unique_ptr<QWidget> card(screens->makeMissingProductionVideosModal(
        {{QUuid::createUuid(), "Partido.mp4"}},
        [&](const QList<std::pair<QUuid, QString>>& replacements) { applied = replacements; },
        [&] { ++closed; }, &window));
    auto* missing = qobject_cast<MissingProductionVideosModal*>(card.get());
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->rows().size(), 1);
    missing->cancel();
    EXPECT_EQ(closed, 1);

    std::unique_ptr<ModalSheet> editor(screens->makeEditorSelectionModal(
        *persistence, [](const QString&) {}, [] {}, [] {}, &window));
    EXPECT_NE(qobject_cast<EditorSelectionModal*>(editor.get()), nullptr);
    std::unique_ptr<ModalSheet> layouts(screens->makeButtonLayoutSelectionModal(
        *store, *persistence, [](const QString&) {}, &window));
    EXPECT_NE(qobject_cast<ButtonLayoutSelectionModal*>(layouts.get()), nullptr);
    std::unique_ptr<ModalSheet> prompt(
        screens->makeButtonLayoutUsePromptModal("Ataque", [] {}, [] {}, &window));
    EXPECT_NE(qobject_cast<ButtonLayoutUsePromptModal*>(prompt.get()), nullptr);
}

// The production screen's sheets are its own, and the send sheet is the transfer's even before
// the transfer service has come: it then finds no tablet.
TEST_F(WindowSheetsWiring, TheProductionScreenGetsTheRealSheets)
{
    QWidget window;
    std::unique_ptr<ModalSheet> create(productionPresenters->makeCreateListSheet(
        {"Ataques"}, [](const QString&, bool) {}, [] {}, &window));
    EXPECT_NE(qobject_cast<CreateListNameModal*>(create.get()), nullptr);
    std::unique_ptr<ModalSheet> send(productionPresenters->makeSendToiPadSheet([] {}, &window));
    auto* sheet = qobject_cast<WiFiSendToiPadSheet*>(send.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->tabletRow(QStringLiteral("iPad")), nullptr);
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
