// Symbolic links and other entries named like documents: the store never writes, renames or
// deletes through them, counts them as taken names and never lists them as documents.

#include "StoreTestSupport.h"

#include "support/FilePermissions.h"
#include "support/ScopedInterfaceLanguage.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

class StoreLinks : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        outside = TestEnvironment::makeTempFolder(QStringLiteral("outside"));
    }

    static void link(const QString& target, const QString& linkPath)
    {
        QDir().mkpath(QFileInfo(linkPath).absolutePath());
        ASSERT_TRUE(QFile::link(target, linkPath)) << linkPath.toStdString();
    }

    QString outsideFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = outside + "/" + name;
        writeFile(path, bytes);
        return path;
    }

    QString outside;
};

TEST_F(StoreLinks, AProductionIsNeverWrittenThroughALink)
{
    const QString theirs = outsideFile("Trabajo.txt", "del usuario");
    link(theirs, productionPath("Enlace.pr"));
    link(outside + "/nuevo.pr", productionPath("Roto.pr")); // dangling
    const auto linked =
        store().writeProduction(makeProduction(QUuid::createUuid()), QStringLiteral("Enlace.mp4"));
    const auto dangling =
        store().writeProduction(makeProduction(QUuid::createUuid()), QStringLiteral("Roto.mp4"));
    EXPECT_EQ(linked, productionPath("Enlace (2).pr"));
    EXPECT_EQ(dangling, productionPath("Roto (2).pr"));
    EXPECT_EQ(readFile(theirs), "del usuario");
    EXPECT_FALSE(QFileInfo::exists(outside + "/nuevo.pr"));
    EXPECT_TRUE(QFileInfo(productionPath("Enlace.pr")).isSymLink());
    // The link is no production: deleting by name leaves it and what it points to.
    store().deleteProduction(QStringLiteral("Enlace"));
    EXPECT_TRUE(QFileInfo(productionPath("Enlace.pr")).isSymLink());
    EXPECT_EQ(readFile(theirs), "del usuario");
}

TEST_F(StoreLinks, AnAnalysisIsNeverWrittenThroughALink)
{
    const QString theirs = outsideFile("Notas.txt", "del usuario");
    link(theirs, analysisPath("Enlace.ay"));
    const auto analysis = makeAnalysis("Enlace.mp4", 2);
    store().saveAnalysis(analysis, std::nullopt);
    EXPECT_EQ(readFile(theirs), "del usuario");
    EXPECT_TRUE(QFile::exists(analysisPath("Enlace (2).ay")));
    store().deleteAnalysis(analysis.media.id);
    EXPECT_FALSE(QFile::exists(analysisPath("Enlace (2).ay")));
    EXPECT_EQ(readFile(theirs), "del usuario");
}

TEST_F(StoreLinks, AtomicWritesRefuseLinksAndFolders)
{
    const QString theirs = outsideFile("Panel.bt", "del usuario");
    const QString linked = dataRoot + "/Botonera/Panel.bt";
    link(theirs, linked);
    QDir().mkpath(dataRoot + "/Botonera/Carpeta.bt");
    for (const QString& path : {linked, dataRoot + "/Botonera/Carpeta.bt"}) {
        StorageError error;
        EXPECT_FALSE(writeFileAtomically(path, "{}", &error)) << path.toStdString();
        EXPECT_FALSE(error.description.isEmpty());
    }
    EXPECT_EQ(readFile(theirs), "del usuario");
    EXPECT_TRUE(QFileInfo(linked).isSymLink());
}

TEST_F(StoreLinks, TheTemplatePanelIsNotWrittenThroughADanglingLink)
{
    const QString target = outside + "/plantilla.bt";
    link(target,
         store().buttonLayoutFileURL(PersistenceManager::defaultButtonLayoutTemplateName()));
    store().installDefaultButtonLayoutTemplate([](const QString& key) { return key; });
    EXPECT_FALSE(QFileInfo::exists(target));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(englishTitle(alerts[0]), "Could not save the button panel");
}

// The store's own reasons read in the interface's language, never as its English diagnostics.
TEST_F(StoreLinks, TheStoresReasonsReadInTheInterfaceLanguage)
{
    const QString path =
        store().buttonLayoutFileURL(PersistenceManager::defaultButtonLayoutTemplateName());
    link(outside + "/plantilla.bt", path);
    const std::pair<QuillmereLanguagePreference, const char*> rows[] = {
        {QuillmereLanguagePreference::english,
         "%1 is a symbolic link, and nothing is written through links"},
        {QuillmereLanguagePreference::spanish,
         "%1 es un enlace simbólico, y nada se escribe a través de enlaces"},
    };
    for (const auto& [language, reason] : rows) {
        SCOPED_TRACE(reason);
        const ScopedInterfaceLanguage scoped(language);
        alerts.clear();
        store().installDefaultButtonLayoutTemplate([](const QString& key) { return key; });
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0].message,
                  PersistenceManager::defaultButtonLayoutTemplateName() + ": " +
                      QString::fromUtf8(reason).arg(QFileInfo(path).fileName()));
    }
}

TEST_F(StoreLinks, CleanupRemovesTheLinkNeverItsTarget)
{
    const QString theirs = outsideFile("layout.bt", "del usuario");
    link(theirs, dataRoot + "/Botonera/layout.bt");
    store().listButtonLayouts();
    EXPECT_FALSE(QFileInfo(dataRoot + "/Botonera/layout.bt").isSymLink());
    EXPECT_EQ(readFile(theirs), "del usuario");
}

TEST_F(StoreLinks, MigrationMovesLinksAndNeverDeletesWhatTheyPointTo)
{
    // A legacy folder holding a link to a shared folder, merged into an existing target; and a
    // legacy folder that is itself a link.
    const QString shared = outside + "/Compartida";
    writeFile(shared + "/a.json", "compartido");
    writeFile(dataRoot + "/Layouts/propio.json", "propio");
    link(shared, dataRoot + "/Layouts/Compartida");
    writeFile(internalRoot + "/Layouts/ya.json", "ya");
    const QString linkedEditor = outside + "/Editor";
    writeFile(linkedEditor + "/p.qmedit", "proyecto");
    link(linkedEditor, dataRoot + "/Editor");
    store();
    EXPECT_EQ(readFile(shared + "/a.json"), "compartido");
    EXPECT_EQ(readFile(linkedEditor + "/p.qmedit"), "proyecto");
    EXPECT_EQ(readFile(internalRoot + "/Layouts/propio.json"), "propio");
    EXPECT_TRUE(QFileInfo(internalRoot + "/Layouts/Compartida").isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dataRoot + "/Layouts/Compartida"));
}

TEST_F(StoreLinks, ListingsTakeRegularFilesOnly)
{
    const auto production = makeProduction(QUuid::createUuid());
    writeFile(productionPath("Real.pr"), encodedProduction(production));
    QDir().mkpath(productionPath("Carpeta.pr"));
    link(outside + "/nada.pr", productionPath("Roto.pr"));
    link(outsideFile("ajena.pr", encodedProduction(makeProduction(QUuid::createUuid()))),
         productionPath("Enlace.pr"));
    store().saveAnalysis(makeAnalysis("Real.mp4"), std::nullopt);
    QDir().mkpath(analysisPath("Carpeta.ay"));
    link(outside + "/nada.ay", analysisPath("Roto.ay"));
    link(outsideFile("ajeno.ay", readFile(analysisPath("Real.ay"))), analysisPath("Enlace.ay"));
    writeFile(dataRoot + "/Botonera/Real.bt", R"({"buttons":[],"createdAt":0})");
    QDir().mkpath(dataRoot + "/Botonera/Carpeta.bt");
    link(outside + "/nada.bt", dataRoot + "/Botonera/Roto.bt");

    for (bool includeCounts : {false, true}) {
        const auto summaries = store().listProductionSummaries(includeCounts);
        ASSERT_EQ(summaries.size(), 1);
        EXPECT_EQ(summaries[0].displayName, "Real");
    }
    EXPECT_EQ(store().allProductionNames(), QStringList{"Real"});
    EXPECT_EQ(store().recentProductionSummaries(10).size(), 1);
    const auto analyses = store().listAnalysisFiles();
    ASSERT_EQ(analyses.size(), 1);
    EXPECT_EQ(analyses[0].videoFilename, "Real.mp4");
    for (const char* name : {"Carpeta.ay", "Roto.ay", "Enlace.ay", "Falta.ay"})
        EXPECT_FALSE(store().readAnalysisFileSummary(analysisPath(name))) << name;
    EXPECT_TRUE(store().readAnalysisFileSummary(analysisPath("Real.ay")));
    EXPECT_EQ(store().loadAllAnalyses().size(), 1);
    EXPECT_EQ(store().listButtonLayouts(), QStringList{"Real"});
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(StoreLinks, AnEntryThatCannotBeOpenedIsReportedOnce)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    writeFile(productionPath("Cerrada.pr"), encodedProduction(makeProduction(std::nullopt)));
    ::chmod(QFile::encodeName(productionPath("Cerrada.pr")).constData(), 0);
    store().saveAnalysis(makeAnalysis("Cerrado.mp4"), std::nullopt);
    ::chmod(QFile::encodeName(analysisPath("Cerrado.ay")).constData(), 0);
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(store().listProductionSummaries(false).isEmpty());
        EXPECT_TRUE(store().listAnalysisFiles().isEmpty());
    }
    processEvents();
    EXPECT_EQ(alerts.size(), 2);
}

TEST_F(StoreLinks, ADocumentThatCannotBeReadIsNeverReplaced)
{
    QM_ENFORCE_FILE_PERMISSIONS();
    const QUuid media = QUuid::createUuid();
    const auto written = store().writeProduction(makeProduction(media), QStringLiteral("P.mp4"));
    ASSERT_TRUE(written);
    const QByteArray old = readFile(*written);
    ::chmod(QFile::encodeName(*written).constData(), 0);
    EXPECT_FALSE(store().writeProduction(makeProduction(media, 2, 2), QStringLiteral("P.mp4")));
    ::chmod(QFile::encodeName(*written).constData(), 0644);
    EXPECT_EQ(readFile(*written), old);
    processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(englishTitle(alerts[0]), "Could not save the production");
}

TEST_F(StoreLinks, AnUndecodableLayoutPanelIsCopiedAsideBeforeItIsRemoved)
{
    const ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    writeFile(dataRoot + "/Botonera/layout.bt", "{\"buttons\": [");
    writeFile(dataRoot + "/Botonera/Zona.bt", R"({"buttons":[],"createdAt":0})");
    EXPECT_EQ(store().listButtonLayouts(), QStringList{"Zona"});
    EXPECT_FALSE(QFile::exists(dataRoot + "/Botonera/layout.bt"));
    const QStringList names = namesIn(dataRoot + "/Botonera");
    ASSERT_EQ(names.size(), 2);
    EXPECT_TRUE(names[1].startsWith("layout.unreadable-")) << names[1].toStdString();
    EXPECT_EQ(readFile(dataRoot + "/Botonera/" + names[1]), "{\"buttons\": [");
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(englishTitle(alerts[0]), "A copy of an unreadable file was set aside");
    // The message says why and names the copy in the interface's language.
    EXPECT_EQ(alerts[0].message,
              "layout.bt: the file's data is not in the expected form (copy: " + names[1] + ")");
}

struct PanelNameCase {
    const char* name;
    const char* file;
};

class PanelFileNames : public ::testing::TestWithParam<PanelNameCase> {};

TEST_P(PanelFileNames, OneRuleForEveryPanelName)
{
    EXPECT_EQ(PersistenceManager::buttonLayoutFileName(QString::fromUtf8(GetParam().name)),
              QString::fromUtf8(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanelFileNames,
    ::testing::Values(PanelNameCase{"Zona.", "Zona.bt"}, PanelNameCase{"Zona", "Zona.bt"},
                      PanelNameCase{"Panel/", "Panel.bt"}, PanelNameCase{"A//B", "A_B.bt"},
                      PanelNameCase{"Equipo:  A/B – 2.bt", "Equipo_ A_B _ 2.bt"},
                      PanelNameCase{"Ataque 2.0", "Ataque 2.bt"},
                      PanelNameCase{"   ", "untitled.bt"},
                      // No panel is hidden: a name never starts with a dot.
                      PanelNameCase{".oculto", "oculto.bt"}, PanelNameCase{"..", "untitled.bt"},
                      // The file a panel lists under leads back to itself.
                      PanelNameCase{"../x.y", "_x.bt"},
                      PanelNameCase{"../../outside/x", "_.bt"}, PanelNameCase{"a.b.c", "a.bt"}));

} // namespace
