// The projection screen as the application builds it: the header carries the application's help
// and preferences buttons, and a picked production whose file no longer reads is told once.

#include "ShellFixture.h"

#include "app/AppProductionScreen.h"
#include "app/HelpViews.h"
#include "projection/ProjectionView.h"
#include "ui/QuillmerePreferencesButton.h"

#include <QSignalSpy>
#include <QTest>

namespace {

class ProjectionScreenHeaderWiring : public ShellFixture {
protected:
    std::unique_ptr<ProjectionView> makeScreen(const ProjectionScreenInputs& inputs)
    {
        auto presenters = std::make_shared<AppProductionScreenPresenters>(
            *store, *persistence, *defaults, chooser, [] { return nullptr; }, nullptr);
        AppScreenFactory factory(presenters);
        QWidget* screen = factory.makeProjectionScreen(*store, inputs, nullptr);
        return std::unique_ptr<ProjectionView>(qobject_cast<ProjectionView*>(screen));
    }
};

} // namespace

TEST_F(ProjectionScreenHeaderWiring, TheHeaderHasTheApplicationsHelpAndPreferences)
{
    const std::unique_ptr<ProjectionView> screen = makeScreen({});
    ASSERT_NE(screen, nullptr);
    ProjectionHeader* header = screen->header();
    EXPECT_NE(header->findChild<QuillmereHelpButton*>(), nullptr);
    auto* preferences = header->findChild<QuillmerePreferencesButton*>();
    ASSERT_NE(preferences, nullptr);
    EXPECT_TRUE(preferences->usesBorderedStyle());
    preferences->click();
    EXPECT_TRUE(store->isQuillmerePreferencesPresented());
}

TEST_F(ProjectionScreenHeaderWiring, APickedProductionThatNoLongerReadsIsReportedOnce)
{
    // The screen lists the application's own production folder.
    PersistenceManager& shared = PersistenceManager::shared();
    ProductionSnapshot production;
    production.customName = QStringLiteral("Charla");
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = QStringLiteral("Lista 1");
    production.manualLists = {list};
    QDir().mkpath(shared.productionFolder());
    const QString path = QDir(shared.productionFolder()).filePath(QStringLiteral("Rota.pr"));
    writeFile(path, dumpJsonDocument(production.toJson()));

    const std::unique_ptr<ProjectionView> screen = makeScreen({});
    screen->show();
    ProjectionViewController& projection = screen->controller();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !projection.isLoadingProductions(); }, 5000));
    QString id;
    for (const ProductionFileItem& item : projection.availableProductions())
        if (item.url.toLocalFile() == path)
            id = item.id;
    ASSERT_FALSE(id.isEmpty());
    writeFile(path, "no longer a production");
    QSignalSpy alerts(store.get(), &AppState::persistenceFailureAlertChanged);
    projection.selectProductionFile(id);
    projection.selectProductionFile(id);
    settle();
    EXPECT_EQ(alerts.size(), 1);
    ASSERT_TRUE(store->persistenceFailureAlert().has_value());
    EXPECT_EQ(store->persistenceFailureAlert()->title,
              QStringLiteral("app.no.se.pudo.abrir.la.produccion"));
    EXPECT_TRUE(store->persistenceFailureAlert()->message.startsWith(QStringLiteral("Rota.pr")));
    EXPECT_FALSE(projection.selectedProduction().has_value());
    QFile::remove(path);
}
