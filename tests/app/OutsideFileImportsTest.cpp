#include "ShellFixture.h"

#include "app/OutsideFileImporters.h"
#include "support/FakeMdbJson.h"
#include "support/TestVideos.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

namespace {

// The import flows over the real importers, as the application wires them.
class OutsideFileImports : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        services.importers = &real;
    }

    QString video(const QString& name)
    {
        const QString path = root + "/videos/" + name;
        writeFile(path, "read by the fake loader only");
        return path;
    }

    QList<AnalysisSnapshot> storedAnalyses() { return persistence->loadAllAnalyses(); }

    OutsideFileImporters real;
};

const QByteArray kExport = R"(<?xml version="1.0" encoding="UTF-8"?>
<file><ALL_INSTANCES>
<instance><ID>1</ID><start>12.3456</start><end>15.0009</end><code>Offensive actions</code>
  <label><group>Team</group><text>Home</text></label><pos_x>7</pos_x><pos_y>7.5</pos_y></instance>
<instance><ID>2</ID><start>20</start><end>22</end><code>Defensive actions</code></instance>
</ALL_INSTANCES></file>)";

} // namespace

TEST_F(OutsideFileImports, AnXMLExportBecomesAnActionsAnalysis)
{
    writeFile(root + "/Liga.xml", kExport);
    chooser.openAnswers = {root + "/Liga.xml", video(QStringLiteral("Liga.mp4"))};
    prompter.answers = {0};
    controller().pickerImportXML();
    settle();
    EXPECT_FALSE(failure());
    const QStringList files = filesIn(persistence->analysisFolder());
    ASSERT_EQ(files.size(), 1);
    // The kind is stored inside; new files never carry the old "_actions" suffix.
    EXPECT_EQ(files[0], QStringLiteral("Liga.ay"));
    const QList<AnalysisSnapshot> analyses = storedAnalyses();
    ASSERT_EQ(analyses.size(), 1);
    EXPECT_EQ(analyses[0].marks.size(), 2);
    EXPECT_EQ(analyses[0].marks[0].tInMs, 12345);
    EXPECT_EQ(analyses[0].xmlFileType, InstanceXMLFileType::actions);
    EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
}

TEST_F(OutsideFileImports, ABadXMLFileIsNamedInTheAlertAndNothingIsWritten)
{
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } rows[] = {
        {"Cortado.xml", kExport.left(120), "The file is not valid XML (line "},
        {"Entidades.xml",
         R"(<?xml version="1.0"?><!DOCTYPE f [<!ENTITY a "b">]><f>&a;</f>)",
         "The file is not valid XML (line 1, "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        const QString path = root + u'/' + QString::fromLatin1(row.name);
        writeFile(path, row.bytes);
        chooser.openAnswers = {path, video(QStringLiteral("Liga.mp4"))};
        prompter.answers = {0};
        controller().pickerImportXML();
        settle();
        ASSERT_TRUE(failure());
        EXPECT_EQ(failure()->title, QStringLiteral("app.no.se.pudo.abrir.el.analisis"));
        EXPECT_TRUE(failure()->message.startsWith(QString::fromLatin1(row.name) + ": " +
                                                  QString::fromLatin1(row.reason)))
            << failure()->message.toStdString();
        EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
    }
    // A folder picked as the XML file is no file.
    SetUp();
    chooser.openAnswers = {root, video(QStringLiteral("Liga.mp4"))};
    prompter.answers = {0};
    controller().pickerImportXML();
    settle();
    ASSERT_TRUE(failure());
    EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
}

TEST_F(OutsideFileImports, ChalkvaneFilesAndWiFiDataImportOrFailBeforeAnyVideoIsAsked)
{
    const QByteArray legacy =
        R"({"videoFilename":"../../x.mp4","marks":[{"timestamp":1,"label":"Ataque","tIn":1,"tOut":2}]})";
    writeFile(root + "/elsewhere/Chalk.cv", legacy);
    chooser.openAnswers = {root + "/elsewhere/Chalk.cv", video(QStringLiteral("Chalk.mp4"))};
    controller().pickerImportCV();
    settle();
    ASSERT_EQ(chooser.opened.size(), 2);
    // The named video is only a name in the message.
    EXPECT_EQ(chooser.opened[1].message, QStringLiteral("Choose the video ../../x.mp4"));
    EXPECT_FALSE(failure());
    QList<AnalysisSnapshot> analyses = storedAnalyses();
    ASSERT_EQ(analyses.size(), 1);
    EXPECT_EQ(analyses[0].chalkvaneImport, true);
    EXPECT_EQ(analyses[0].media.videoFilename, QStringLiteral("Chalk.mp4"));
    EXPECT_EQ(analyses[0].marks.size(), 1);

    // Data of no Chalkvane shape: the alert, and no video panel.
    for (const QByteArray& bad : {QByteArray("null"), QByteArray("[[[[1]]]]"), QByteArray(""),
                                  QByteArray(R"({"marks":[]})")}) {
        SCOPED_TRACE(bad.toStdString());
        SetUp();
        writeFile(root + "/elsewhere/Malo.cv", bad);
        chooser.openAnswers = {root + "/elsewhere/Malo.cv", video(QStringLiteral("Malo.mp4"))};
        controller().pickerImportCV();
        settle();
        EXPECT_EQ(chooser.opened.size(), 1);
        ASSERT_TRUE(failure());
        EXPECT_EQ(failure()->message,
                  QStringLiteral("Malo.cv: the file is not a Chalkvane analysis."));
        EXPECT_TRUE(filesIn(persistence->analysisFolder()).isEmpty());
    }

    // A folder picked as the file: the read failure is shown.
    SetUp();
    chooser.openAnswers = {root};
    controller().pickerImportCV();
    settle();
    EXPECT_TRUE(failure());

    // Wi-Fi: a partial snapshot naming a system file as its video plays the chosen one.
    SetUp();
    const QByteArray partial = R"({"snapshot":{"media":{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF",
        "videoFilename":"Recibido.mp4"},"marks":[],"videoURL":"file:///etc/passwd"}})";
    const QString received = video(QStringLiteral("Recibido.mp4"));
    chooser.openAnswers = {received};
    controller().acceptReceivedAnalysis(
        WiFiReceivedAnalysisPrompt{QUuid::createUuid(), "iPad", partial, std::nullopt,
                                            std::nullopt});
    settle();
    EXPECT_FALSE(failure());
    analyses = storedAnalyses();
    ASSERT_EQ(analyses.size(), 1);
    EXPECT_EQ(analyses[0].videoURL, QUrl::fromLocalFile(received));

    SetUp();
    chooser.openAnswers = {video(QStringLiteral("Otro.mp4"))};
    controller().acceptReceivedAnalysis(WiFiReceivedAnalysisPrompt{
        QUuid::createUuid(), "iPad", "12", std::nullopt, std::nullopt});
    settle();
    EXPECT_TRUE(chooser.opened.isEmpty());
    EXPECT_TRUE(failure());
}

TEST_F(OutsideFileImports, APresentationImportsToAProductionWithEqualIdsEachTime)
{
    FakeMdbJson fake;
    fake.table("PreBase", R"({"IDL":1,"NombreLista":"Ataque"})" "\n");
    fake.table("pre",
               R"({"IDL":1,"IdML":5,"NombreVideo":"uno.mp4","TI":30,"TF":60,"CatName":"Bloqueo"})"
               "\n"
               R"({"IDL":1,"IdML":6,"NombreVideo":"../uno.mp4","TI":30,"TF":60})"
               "\n");
    writeFile(root + "/Clase.pre", "a database the fake does not read");
    const QString folder = root + "/videos";
    writeFile(folder + "/J1/uno.mp4", "video");
    const auto runImport = [&] {
        controller().startPresentationImport(root + "/Clase.pre", folder);
        QTRY_VERIFY(!controller().nacImportInProgress());
        settle();
    };
    runImport();
    runImport();
    EXPECT_FALSE(failure());
    const auto first = persistence->findProductionFile(QStringLiteral("Clase"), false);
    const auto second = persistence->findProductionFile(QStringLiteral("Clase (2)"), false);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->snapshot.manualLists.size(), 1);
    EXPECT_EQ(first->snapshot.manualLists[0].id, second->snapshot.manualLists[0].id);
    EXPECT_EQ(first->snapshot.manualLists[0].items.size(), 2);
    EXPECT_EQ(first->snapshot.manualLists[0].items, second->snapshot.manualLists[0].items);
    ASSERT_TRUE(first->snapshot.mediaIdToResolvedVideoPath);
    // Only the plain name is found; "../uno.mp4" never leaves the folder.
    EXPECT_EQ(first->snapshot.mediaIdToResolvedVideoPath->values(),
              QStringList{folder + "/J1/uno.mp4"});
}

TEST_F(OutsideFileImports, AFailedPresentationImportShowsTheToolsTextAsWritten)
{
    FakeMdbJson fake;
    fake.script("PreBase",
                R"(printf '<a href="http://127.0.0.1/">enlace</a> fin' >&2; exit 1)");
    writeFile(root + "/Clase.pre", "x");
    ContentView& shown = showView();
    controller().startPresentationImport(root + "/Clase.pre", std::nullopt);
    QTRY_VERIFY(!controller().nacImportInProgress());
    settle();
    auto* alert = shown.findChild<QMessageBox*>(QStringLiteral("nacImportAlert"));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->informativeText(),
              QStringLiteral("Could not read the table PreBase: <a href=\"http://127.0.0.1/\">enlace</a> fin"));
    auto* label = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(filesIn(persistence->productionFolder()).isEmpty());
}

TEST_F(OutsideFileImports, AnIPadLoggerPayloadBecomesAnAnalysisOfTheChosenVideo)
{
    const QString payload = root + "/elsewhere/Tablet.json";
    writeFile(payload, R"({"version":"1.0","videoFilename":"Tablet.mp4",
        "categories":[{"id":"c","name":"Ataque","colorHex":"#FF0000"}],
        "marks":[{"id":"m","note":"","tInMs":100,"tOutMs":900,"author":"Ana","createdAt":0,
                  "categoryId":"other"}]})");
    const QString clip = TestVideos::path(TestVideoSpec{});
    ASSERT_FALSE(clip.isEmpty());
    chooser.openAnswers = {clip};
    controller().openAnalysisFile(payload);
    QTRY_VERIFY(!storedAnalyses().isEmpty());
    const AnalysisSnapshot stored = storedAnalyses().constFirst();
    EXPECT_EQ(stored.media.fps, 25);
    EXPECT_EQ(stored.marks.size(), 1);
    EXPECT_EQ(stored.categories.size(), 2);
    EXPECT_EQ(stored.media.videoFilename, QFileInfo(clip).fileName());
}

// Quitting ends a hung presentation tool and waits for the worker to leave the importers.
TEST_F(OutsideFileImports, QuittingEndsARunningPresentationImport)
{
    FakeMdbJson fake;
    fake.script("PreBase", "exec sleep 30");
    writeFile(root + "/Clase.pre", "x");
    auto importers = std::make_unique<OutsideFileImporters>();
    std::optional<QString> error;
    std::thread worker([&, running = importers.get()] {
        try {
            running->importPresentationWithVideos(root + "/Clase.pre", "Clase", root);
        } catch (const ShellImportError& failure) {
            error = failure.description();
        }
    });
    // Quitting comes once the tool runs, with the worker inside the importers.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fake.arguments().contains("PreBase"); }, 20000));
    QElapsedTimer clock;
    clock.start();
    importers.reset();
    EXPECT_LT(clock.elapsed(), 10000);
    worker.join();
    EXPECT_TRUE(error);
}
