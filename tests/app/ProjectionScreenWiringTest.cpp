// The projection screen as the window opens it from a production: the application's factory
// builds it over the store, the production's list is projected, keys typed in the window drive
// it, and its session reaches the production file.

#include "ShellFixture.h"

#include "projection/ProjectionView.h"

#include <QTest>

namespace {

class ProjectionScreenWiring : public ShellFixture {
protected:
    QString writeSlides(const QString& fileName)
    {
        ProductionSnapshot production;
        production.customName = QStringLiteral("Charla");
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Lista 1");
        for (int i = 0; i < 3; ++i) {
            ProductionItem card;
            card.id = QUuid::createUuid();
            card.kind = ProductionItemKind::titleCard;
            card.position = i;
            card.normalizeStaticContent();
            list.items.append(card);
            slideIds.append(card.id);
        }
        production.manualLists = {list};
        const QString path = QDir(persistence->productionFolder()).filePath(fileName);
        writeFile(path, dumpJsonDocument(production.toJson()));
        return path;
    }

    QList<QUuid> slideIds;
};

} // namespace

TEST_F(ProjectionScreenWiring, KeysInTheWindowDriveTheProjectedListAndTheSessionIsSaved)
{
    showView();
    const QString path = writeSlides(QStringLiteral("Charla.pr"));
    controller().openProductionFileFromHome(path);
    controller().openProjectionFromProduction();
    settle();
    auto* screen = view->findChild<ProjectionView*>(QStringLiteral("projectionScreen"));
    ASSERT_NE(screen, nullptr);
    ProjectionViewController& projection = screen->controller();
    ASSERT_EQ(projection.filteredItems().size(), 3);
    EXPECT_EQ(projection.currentClipItemId(), slideIds[0]);
    EXPECT_EQ(projection.outputModel().staticSlideItem()->id, slideIds[0]);
    screen->setFocus();
    QTest::keyClick(screen, Qt::Key_Down);
    QTest::keyClick(screen, Qt::Key_Down);
    settle();
    EXPECT_EQ(projection.currentClipItemId(), slideIds[2]);
    QTest::keyClick(screen, Qt::Key_Space);
    settle();
    EXPECT_TRUE(projection.isPlayingClip());
    controller().returnFromProjection(); // the screen goes away and saves
    settle();
    store->drainPendingSaves();
    storage->waitForPendingWrites();
    settle();
    const auto saved = ProductionSnapshot::fromJson(parseJsonDocument(readFile(path)));
    ASSERT_TRUE(saved.projectionSession.has_value());
    EXPECT_EQ(saved.projectionSession->currentClipItemId, slideIds[2]);
}
