#include "ShellFixture.h"

#include "app/OutsideFileImporters.h"
#include "support/FakeMdbJson.h"
#include "support/ScopedInterfaceLanguage.h"
#include "support/TestVideos.h"

#include "ui/TransitionOverlays.h"

#include <QElapsedTimer>
#include <QTest>

#include <thread>

#include <cerrno>
#include <csignal>
#include <unistd.h>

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

// An export may belong to a longer cut than the chosen video: its instances past the video's
// end are kept as marks, and the import says how many there are.
TEST_F(OutsideFileImports, AnXMLExportWithInstancesPastTheVideosEndSaysHowMany)
{
    const auto instance = [](const char* start, const char* end) {
        return QStringLiteral("<instance><start>%1</start><end>%2</end><code>Offensive actions"
                              "</code></instance>")
            .arg(QString::fromLatin1(start), QString::fromLatin1(end));
    };
    const struct {
        const char* name;
        QStringList instances;
        int marks;
        const char* told; // none: nothing but the court question is asked
    } rows[] = {
        {"Largo.xml",
         {instance("10", "12"), instance("68", "74"), instance("103", "109"),
          instance("58", "62")},
         4,
         "Marks that start after the end of the video: 2 of 4. They were kept: the export may "
         "belong to a longer recording."},
        {"Uno.xml", {instance("60", "61")}, 1,
         "Marks that start after the end of the video: 1 of 1. They were kept: the export may "
         "belong to a longer recording."},
        {"Dentro.xml", {instance("1", "59.9")}, 1, nullptr},
        {"Vacio.xml", {}, 0, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        const QString path = root + u'/' + QString::fromLatin1(row.name);
        writeFile(path, ("<file><ALL_INSTANCES>" + row.instances.join(u'\n') +
                         "</ALL_INSTANCES></file>")
                            .toUtf8());
        // The fake loader answers a video of a minute.
        chooser.openAnswers = {path, video(QStringLiteral("Liga.mp4"))};
        prompter.answers = {0, 0};
        controller().pickerImportXML();
        settle();
        EXPECT_FALSE(failure());
        const QList<AnalysisSnapshot> analyses = storedAnalyses();
        ASSERT_EQ(analyses.size(), 1);
        ASSERT_EQ(analyses[0].marks.size(), row.marks);
        if (row.marks > 1) {
            EXPECT_EQ(analyses[0].marks[1].tInMs, 68000) << "kept as imported";
        }
        ASSERT_EQ(prompter.asked.size(), row.told ? 2 : 1);
        if (row.told) {
            EXPECT_EQ(prompter.asked[1].messageText,
                      QStringLiteral("Marks past the end of the video"));
            EXPECT_EQ(prompter.asked[1].informativeText, QString::fromUtf8(row.told));
            EXPECT_EQ(prompter.asked[1].buttons, QStringList{"OK"});
        }
        EXPECT_EQ(controller().currentScreen(), ContentScreen::marking);
    }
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

// The file is read before the videos folder is asked for: a file that is no presentation is
// named so at once, in the interface's language, and nothing is imported.
TEST_F(OutsideFileImports, AFileThatIsNoPresentationIsNamedSoBeforeAnyFolderIsAsked)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray preBase; // the tool's run on the list table (shell)
        QuillmereLanguagePreference language;
        const char* alert;
    } rows[] = {
        {"Contabilidad.pre", "an Access file of another kind",
         "printf 'Error: Table PreBase does not exist in this database.\\n' >&2; exit 1",
         QuillmereLanguagePreference::english, "“Contabilidad.pre” is not a NAC presentation."},
        {"Contabilidad.pre", "an Access file of another kind",
         "printf 'Error: Table PreBase does not exist in this database.\\n' >&2; exit 1",
         QuillmereLanguagePreference::spanish, "«Contabilidad.pre» no es una presentación de NAC."},
        // What the tool does with a file that is no database at all: it says nothing.
        {"Texto.pre", "hola", "exit 1", QuillmereLanguagePreference::english,
         "“Texto.pre” is not a NAC presentation."},
        {"Vacio.pre", "", "exit 0", QuillmereLanguagePreference::english,
         "“Vacio.pre” is not a NAC presentation."},
        {"Borrada.pre", "lists all deleted", "printf '{\"IDL\":1,\"BorradoBinario\":1}\\n'",
         QuillmereLanguagePreference::english,
         "The presentation has no lists that can be imported."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.alert);
        SetUp();
        const ScopedInterfaceLanguage language(row.language);
        FakeMdbJson fake;
        fake.script("PreBase", row.preBase);
        fake.table("pre", R"({"IDL":1,"IdML":5,"NombreVideo":"uno.mp4","TI":30,"TF":60})" "\n");
        const QString path = root + u'/' + QString::fromUtf8(row.name);
        writeFile(path, row.bytes);
        chooser.openAnswers = {path, root};
        ContentView& shown = showView();
        controller().pickerImportNAC();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller().nacImportInProgress(); }, 20000));
        settle();
        EXPECT_EQ(chooser.opened.size(), 1) << "no folder is asked for";
        auto* alert = shown.findChild<QMessageBox*>(QStringLiteral("nacImportAlert"));
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->informativeText(), QString::fromUtf8(row.alert));
        EXPECT_FALSE(controller().nacImportInProgress());
        EXPECT_FALSE(fake.arguments().contains(QStringLiteral("pre")));
        EXPECT_TRUE(filesIn(persistence->productionFolder()).isEmpty());
    }
}

// The chosen file is read off the window's thread, with the import's progress up: a tool that
// hangs over it, or does not stop when asked, leaves the window answering, and the progress's
// Cancel ends it (the tool stopped, then killed): nothing is imported or reported, and the next
// import runs as ever. The same holds for the import once the folder was chosen.
TEST_F(OutsideFileImports, AHangingPresentationToolShowsProgressAndCancelEndsIt)
{
    const QByteArray lists = R"({"IDL":1,"NombreLista":"Ataque"})"
                             "\n";
    const QByteArray clips = R"({"IDL":1,"IdML":5,"NombreVideo":"uno.mp4","TI":30,"TF":60})"
                             "\n";
    const struct {
        const char* what;
        const char* name;
        qint64 size;
        const char* table; // the table the tool hangs over
        QByteArray hang;   // how (shell)
        int panels;        // asked before it hangs
    } rows[] = {
        {"a tool that hangs", "Clase.pre", 1, "PreBase", "exec sleep 600", 1},
        {"a tool that does not stop when asked", "Clase.pre", 1, "PreBase",
         "trap '' TERM; while :; do sleep 1; done", 1},
        {"a file of 200 MB", "Grande.pre", 200 * 1024 * 1024, "PreBase",
         "cat \"$1\" > /dev/null; exec sleep 600", 1},
        {"a tool that hangs over the clips", "Clase.pre", 1, "pre", "exec sleep 600", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        FakeMdbJson fake;
        fake.table("PreBase", lists);
        fake.script(QString::fromUtf8(row.table), "echo $$ > \"$here/pid\"\n" + row.hang);
        const QString path = root + u'/' + QString::fromUtf8(row.name);
        writeFile(path, "");
        ASSERT_TRUE(QFile::resize(path, row.size)); // sparse: no disk is written
        chooser.openAnswers = {path, root};
        ContentView& shown = showView();
        controller().pickerImportNAC();
        EXPECT_TRUE(controller().nacImportInProgress());

        // The window answers while the tool runs, its progress up.
        bool answered = false;
        QTimer::singleShot(0, &shown, [&] { answered = true; });
        const QString pidFile = fake.folder() + "/pid";
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return answered && QFileInfo(pidFile).size() > 0; }, 20000));
        QFile pidText(pidFile);
        ASSERT_TRUE(pidText.open(QIODevice::ReadOnly));
        const pid_t tool = pid_t(pidText.readAll().trimmed().toLongLong());
        ASSERT_GT(tool, 0);
        settle();
        auto* progress = shown.findChild<QuillmereTransitionLoadingOverlay*>();
        ASSERT_TRUE(progress);
        EXPECT_TRUE(progress->isVisible());
        auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("transitionLoadingCancel"));
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));

        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_FALSE(controller().nacImportInProgress());
        EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(tool, 0) != 0 && errno == ESRCH; }, 20000))
            << "the tool still runs";

        // The next import reads the file as the tool now answers.
        fake.script(QString::fromUtf8(row.table), "");
        fake.table("pre", clips);
        chooser.openAnswers = {path, root};
        controller().pickerImportNAC();
        const QString production = QFileInfo(path).completeBaseName();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return persistence->findProductionFile(production, false).has_value(); }, 20000));
        settle();
        EXPECT_EQ(chooser.opened.size(), row.panels + 2);
        EXPECT_FALSE(shown.findChild<QMessageBox*>(QStringLiteral("nacImportAlert")));
        EXPECT_EQ(filesIn(persistence->productionFolder()).size(), 1);
    }
}

// A tool that cannot be started is said so in the interface's language.
TEST_F(OutsideFileImports, AToolThatCannotStartIsToldInTheInterfacesLanguage)
{
    const struct {
        QuillmereLanguagePreference language;
        const char* alert;
    } rows[] = {
        {QuillmereLanguagePreference::english,
         "Could not read the table PreBase: the import tool could not be started."},
        {QuillmereLanguagePreference::spanish,
         "No se pudo leer la tabla PreBase: no se pudo iniciar la herramienta de importación."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.alert);
        SetUp();
        const ScopedInterfaceLanguage language(row.language);
        FakeMdbJson fake;
        // Found and executable, but its interpreter is not there.
        fake.write(QStringLiteral("mdb-json"), "#!/nonexistent/interpreter\n");
        writeFile(root + "/Clase.pre", "x");
        chooser.openAnswers = {root + "/Clase.pre", root};
        ContentView& shown = showView();
        controller().pickerImportNAC();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller().nacImportInProgress(); }, 20000));
        settle();
        auto* alert = shown.findChild<QMessageBox*>(QStringLiteral("nacImportAlert"));
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->informativeText(), QString::fromUtf8(row.alert));
        EXPECT_EQ(chooser.opened.size(), 1);
    }
}

// A video kept elsewhere and linked into the chosen folder is found by its name there; a link
// to nothing or to a folder is no video, and no name leads out of the folder.
TEST_F(OutsideFileImports, APresentationFindsAVideoLinkedIntoTheChosenFolder)
{
    FakeMdbJson fake;
    fake.table("PreBase", R"({"IDL":1,"NombreLista":"Ataque"})" "\n");
    QByteArray clips;
    int clip = 1;
    for (const char* video : {"enlazado.mp4", "colgante.mp4", "carpeta.mp4", "../fuera.mp4"})
        clips += QStringLiteral(R"({"IDL":1,"IdML":%1,"NombreVideo":"%2","TI":30,"TF":60})"
                                "\n")
                     .arg(clip++)
                     .arg(QString::fromUtf8(video))
                     .toUtf8();
    fake.table("pre", clips);
    const QString folder = root + "/videos";
    const QString elsewhere = root + "/archivo";
    writeFile(elsewhere + "/partido.mp4", "video");
    writeFile(root + "/fuera.mp4", "video");
    QDir().mkpath(folder);
    const auto link = [](const QString& target, const QString& at) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(at).constData()),
                  0);
    };
    link(elsewhere + "/partido.mp4", folder + "/enlazado.mp4");
    link(elsewhere + "/borrado.mp4", folder + "/colgante.mp4");
    link(elsewhere, folder + "/carpeta.mp4");
    writeFile(root + "/Clase.pre", "a database the fake reads for it");
    chooser.openAnswers = {root + "/Clase.pre", folder};
    controller().pickerImportNAC();
    QTRY_VERIFY(!controller().nacImportInProgress());
    settle();
    EXPECT_FALSE(failure());
    const auto written = persistence->findProductionFile(QStringLiteral("Clase"), false);
    ASSERT_TRUE(written);
    ASSERT_TRUE(written->snapshot.mediaIdToResolvedVideoPath);
    EXPECT_EQ(written->snapshot.mediaIdToResolvedVideoPath->values(),
              QStringList{folder + "/enlazado.mp4"});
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
