// The program of this build run as a coach runs it from a terminal, on the display, driven over
// the accessibility bus: an analysis opened, two actions tagged with the panel's buttons, one
// exported as a clip, the analysis saved and the program quit; and an analysis whose video was
// cut short opened. It writes none of its own lines to standard output or standard error, nor
// do the media libraries, nor Qt when the accessibility client asks about what a closed screen
// showed; asked for with Qt's logging rules, its diagnostic lines and Qt's answers to the client
// come on standard error. QM_QUIET_RUN_PROGRAM names another program to run so: the install check
// runs these tests over the installed one.

#include "AccessibilityBus.h"

#include "model/AnalysisSnapshot.h"
#include "model/ButtonLayoutSnapshot.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/media/MpvHandle.h"
#include "storage/PersistenceManager.h"
#include "support/ProgramHome.h"
#include "support/RealDisplay.h"
#include "support/SpawnedProgram.h"
#include "support/TestEnvironment.h"
#include "support/TestPlays.h"
#include "support/TestVideos.h"
#include "support/XTestInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

const QString kVideoName = QStringLiteral("Partido.mp4");

// A coach's fresh home: past the first start, in Spanish, with one analysis of a real video with
// sound and a panel whose buttons answer to keys.
class CoachHome {
public:
    CoachHome() : m_path(TestEnvironment::makeTempFolder(QStringLiteral("coach")))
    {
        UserDefaults defaults(m_path + "/.config/Quillmere/Quillmere.ini");
        defaults.setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"), true);
        defaults.setString(QStringLiteral("quillmere.language.preference"),
                           QStringLiteral("spanish"));
        defaults.setString(QStringLiteral("quillmere.marking.preferredButtonLayoutName"),
                           QStringLiteral("Ataque"));
        defaults.sync();

        const QString video = m_path + "/Partidos/" + kVideoName;
        QDir().mkpath(QFileInfo(video).absolutePath());
        // With sound: a machine without a sound output (CI's) plays it without.
        QFile::copy(TestVideos::path(TestVideoSpec{.durationSeconds = 8.0, .withAudio = true}),
                    video);
        NotificationCenter notifications;
        PersistenceManager persistence(dataRoot(), internalRoot(), defaults, notifications);
        AnalysisSnapshot snapshot;
        m_mediaId = QUuid::createUuid();
        snapshot.id = m_mediaId;
        snapshot.media.id = m_mediaId;
        snapshot.media.videoFilename = kVideoName;
        snapshot.media.videoPath = QUrl::fromLocalFile(video);
        snapshot.media.fps = 25;
        snapshot.media.durationMs = 8000;
        persistence.saveAnalysis(snapshot, std::nullopt);

        ButtonLayoutSnapshot panel;
        const struct {
            const char* title;
            ButtonType type;
            const char* key;
            const char* colour;
        } buttons[] = {{"Inicio", ButtonType::master, "i", "#34C759"},
                       {"Contraataque", ButtonType::category, "c", "#E53935"},
                       {"Posicional", ButtonType::category, "p", "#FB8C00"}};
        double x = 20;
        for (const auto& row : buttons) {
            ButtonDefinition button;
            button.id = QUuid::createUuid();
            button.title = QString::fromUtf8(row.title);
            button.type = row.type;
            button.shortcut = QString::fromLatin1(row.key);
            button.frame = CGRectCodable{x, 20, 140, 56};
            button.backgroundColor = QString::fromLatin1(row.colour);
            button.foregroundColor = QStringLiteral("#FFFFFF");
            panel.buttons.append(button);
            x += 160;
        }
        QDir().mkpath(persistence.buttonLayoutFolder());
        QFile file(QDir(persistence.buttonLayoutFolder()).filePath("Ataque.bt"));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::fromStdString(panel.toJson().dump()));
    }

    // A playbook «Rival» of one block: a section of two plays, one of none and one of one.
    void addPlaybook()
    {
        UserDefaults defaults(m_path + "/.config/Quillmere/Quillmere.ini");
        NotificationCenter notifications;
        PersistenceManager persistence(dataRoot(), internalRoot(), defaults, notifications);
        PlaybookDocument library = persistence.defaultPlaybookLibrary();
        QList<PlaybookExportPlayReference> references;
        for (const char* name : {"Cuernos", "Flex", "Zona"}) {
            const Play play = testPlay(QString::fromUtf8(name));
            library.plays.append(play);
            references.append({QUuid::createUuid(), play.id});
        }
        ASSERT_TRUE(persistence.savePlaybook(library));
        PlaybookDocument playbook = PlaybookDocument::create(QStringLiteral("Rival"));
        PlaybookExportChapter block{
            QUuid::createUuid(), QStringLiteral("Bloque 1"), std::nullopt, {}, {}};
        block.sections = {{QUuid::createUuid(), QStringLiteral("Sección A"), references.mid(0, 2)},
                          {QUuid::createUuid(), QStringLiteral("Sección B"), {}},
                          {QUuid::createUuid(), QStringLiteral("Sección C"), references.mid(2)}};
        playbook.exportOutline.chapters.append(block);
        ASSERT_TRUE(persistence.savePlaybook(playbook));
    }

    // The analysis's video cut short, as a copy broken off leaves it: its index is lost.
    void cutTheVideoShort()
    {
        QFile video(m_path + "/Partidos/" + kVideoName);
        ASSERT_TRUE(video.open(QIODevice::ReadWrite));
        ASSERT_TRUE(video.resize(video.size() * 6 / 10));
    }

    // Where a program run in this home keeps its documents, and the folder exports go to.
    QString dataRoot() const { return m_path + "/Videos/Quillmere"; }
    QString internalRoot() const { return m_path + "/.local/share/Quillmere"; }
    QString videosFolder() const { return m_path + "/Videos"; }

    QProcessEnvironment environment() const { return programHomeEnvironment(m_path); }

    std::optional<AnalysisSnapshot> analysis() const
    {
        UserDefaults defaults(m_path + "/.config/Quillmere/Quillmere.ini");
        NotificationCenter notifications;
        PersistenceManager persistence(dataRoot(), internalRoot(), defaults, notifications);
        return persistence.findAnalysisForVideo(m_mediaId);
    }

    QStringList exportedClips() const
    {
        return QDir(videosFolder()).entryList({QStringLiteral("*.mp4")}, QDir::Files);
    }

private:
    QString m_path;
    QUuid m_mediaId;
};

QStringList categoriesOfMarks(const AnalysisSnapshot& analysis)
{
    QStringList names;
    for (const Mark& mark : analysis.marks) {
        for (const Category& category : analysis.categories) {
            if (category.id == mark.categoryId)
                names.append(category.name);
        }
    }
    return names;
}

class QuietRunDisplay : public ::testing::Test {
protected:
    static QString program()
    {
        const QString named = qEnvironmentVariable("QM_QUIET_RUN_PROGRAM");
        if (!named.isEmpty())
            return named;
        return QDir(QCoreApplication::applicationDirPath()).filePath("../src/quillmere");
    }

    void SetUp() override
    {
        QM_REQUIRE_REAL_DISPLAY();
        ASSERT_TRUE(QFileInfo(program()).isExecutable())
            << "no program at " << qPrintable(program());
        m_home = std::make_unique<CoachHome>();
        QString why;
        if (!m_bus.start(m_home->environment(), &why)) {
            if (qmRealDisplayExpected())
                FAIL() << "no accessibility bus for the program: " << why.toStdString();
            GTEST_SKIP() << "no accessibility bus for the program: " << why.toStdString();
        }
    }

    // Starts the program in the home, its accessibility on, with `rules` as its logging rules
    // (none: as a user starts it); what it writes to the `piped` streams is kept.
    void startProgram(RunningProgram::Piped piped, const QString& rules = QString())
    {
        QProcessEnvironment environment = m_home->environment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.sessionAddress());
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        if (!rules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
        std::vector<QByteArray> variables;
        for (const QString& variable : environment.toStringList())
            variables.push_back(variable.toUtf8());
        m_program = AccessibilityBus::startTiedToTest(program(), {}, variables, piped);
        ASSERT_TRUE(m_program->started());
    }

    std::optional<AccessibilityBus::Node> waitFor(const QString& role, const QString& name,
                                                  const QString& window = QString(),
                                                  int timeoutMs = 30000)
    {
        return m_bus.waitFor(
            m_program->processId(),
            [&](const AccessibilityBus::Node& node) {
                return node.enabled && node.role == role && node.name == name &&
                       (window.isEmpty() || node.window == window);
            },
            timeoutMs);
    }

    void press(const QString& role, const QString& name, const QString& window = QString())
    {
        const auto node = waitFor(role, name, window);
        ASSERT_TRUE(node) << "no " << role.toStdString() << " «" << name.toStdString()
                          << "» on screen, which shows:\n"
                          << onScreen();
        ASSERT_TRUE(m_bus.doAction(*node)) << "«" << name.toStdString() << "» did not act";
    }

    // Where the node lies on the screen, once it has a place: a window just opened is named
    // before it is laid out.
    auto placeOnScreen(const AccessibilityBus::Node& node)
    {
        auto box = m_bus.extents(node);
        (void)QTest::qWaitFor(
            [&] {
                box = m_bus.extents(node);
                return box && !box->isEmpty();
            },
            10000);
        return box && !box->isEmpty() ? box : decltype(box)();
    }

    void clickOn(const QString& role, const QString& name, const QString& window = QString())
    {
        const auto node = waitFor(role, name, window);
        ASSERT_TRUE(node) << "no " << role.toStdString() << " «" << name.toStdString()
                          << "» on screen, which shows:\n"
                          << onScreen();
        const auto box = placeOnScreen(*node);
        ASSERT_TRUE(box) << "«" << name.toStdString() << "» has no place on the screen";
        m_bus.click(box->center());
    }

    // What a failed wait saw: the named nodes, by window.
    std::string onScreen()
    {
        std::string text;
        for (const AccessibilityBus::Node& node : m_bus.showing(m_program->processId())) {
            if (!node.name.isEmpty())
                text += (node.window + " | " + node.role + " «" + node.name + "»\n").toStdString();
        }
        return text;
    }

    // Asks a list, table or tree of the program, on screen or not, about its cells; each question
    // is answered, and the program goes on. Its rows, or -1 when there is no such view.
    int askAboutTheCellsOf(const QString& role, const QString& name)
    {
        std::optional<AccessibilityBus::Node> view;
        // Whether it came is told below, with what is on screen.
        (void)QTest::qWaitFor(
            [&] {
                for (const AccessibilityBus::Node& node : m_bus.every(m_program->processId())) {
                    if (node.role == role && node.name == name)
                        view = node;
                }
                return view.has_value();
            },
            30000);
        EXPECT_TRUE(view) << "no " << role.toStdString() << " «" << name.toStdString()
                          << "», on screen:\n"
                          << onScreen();
        if (!view)
            return -1;
        EXPECT_TRUE(m_bus.interfaces(*view).contains(QStringLiteral("org.a11y.atspi.Table")));
        const AccessibilityBus::CellAnswers asked = m_bus.askAboutCells(*view);
        const std::string what = role.toStdString() + " «" + name.toStdString() + "» of " +
                                 std::to_string(asked.rows) + " x " + std::to_string(asked.columns);
        EXPECT_TRUE(m_program->isRunning())
            << "the program ended when a client asked the " << what << " about its cells";
        for (const AccessibilityBus::Answer& answer : asked.answers)
            EXPECT_TRUE(answer.answered) << what << ": " << answer.question.toStdString();
        return asked.rows;
    }

    // Opens the analysis from the home and waits for its video.
    void openTheAnalysis()
    {
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("push button"), QStringLiteral("Abrir")));
        ASSERT_TRUE(waitFor(QStringLiteral("push button"), QStringLiteral("Volver al inicio")))
            << onScreen();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<AccessibilityBus::Node> nodes = m_bus.showing(m_program->processId());
                const bool panel = std::any_of(nodes.begin(), nodes.end(), [](const auto& node) {
                    return node.window == QStringLiteral("Quillmere — Botoneras");
                });
                const bool loading = std::any_of(nodes.begin(), nodes.end(), [](const auto& node) {
                    return node.name == QStringLiteral("Cargando vídeo…");
                });
                return panel && !loading;
            },
            30000))
            << "the workspace did not show its panel and video:\n"
            << onScreen();
    }

    // Presses the panel's buttons by their keys, one after another.
    void pressPanelKeys(const QString& keys)
    {
        for (const QChar key : keys) {
            m_bus.typeText(QString(key));
            QTest::qWait(400);
        }
    }

    // Saves the analysis by going home, then quits from the menu.
    void goHomeAndQuit()
    {
        ASSERT_NO_FATAL_FAILURE(
            press(QStringLiteral("push button"), QStringLiteral("Volver al inicio")));
        ASSERT_TRUE(waitFor(QStringLiteral("push button"), QStringLiteral("Abrir"))) << onScreen();
        ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    }

    // Quits from the menu; m_written gets what the program wrote.
    void quitFromTheMenu()
    {
        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("menu item"), QStringLiteral("Quillmere")));
        ASSERT_NO_FATAL_FAILURE(
            press(QStringLiteral("menu item"), QStringLiteral("Salir de Quillmere")));
        ASSERT_TRUE(m_program->waitForExit(30000)) << "the program did not quit";
        EXPECT_TRUE(m_program->exited());
        EXPECT_EQ(m_program->exitCode(), 0);
        m_written = m_program->takeOutput();
    }

    // The bus's states a tree item's reading tells.
    static constexpr int kCollapsed = 5;
    static constexpr int kExpandable = 9;
    static constexpr int kExpanded = 10;

    // Reads as Orca does every object of the program that its events named since the last time,
    // and checks what came back: a widget of a list, table or tree is none of its cells, a cell
    // has its place and its row.
    void readWhatTheEventsNamed()
    {
        for (const auto& [service, path] : m_bus.namedByEvents()) {
            if (service != m_service)
                continue;
            const AccessibilityBus::Reading reading = m_bus.readAsOrcaDoes(service, path);
            ASSERT_TRUE(m_program->isRunning())
                << "the program ended when a screen reader read " << path.toStdString();
            m_read.append(reading);
            const bool inAView = reading.parentRole == QLatin1String("table") ||
                                 reading.parentRole == QLatin1String("tree") ||
                                 reading.parentRole == QLatin1String("list");
            const bool cell = reading.role == QLatin1String("cell") ||
                              reading.role == QLatin1String("tree item") ||
                              reading.role == QLatin1String("list item");
            const std::string what = reading.role.toStdString() + " «" +
                                     reading.name.toStdString() + "» in a " +
                                     reading.parentRole.toStdString();
            if (inAView && cell) {
                EXPECT_GE(reading.indexInParent, 0) << what;
                EXPECT_GE(reading.row, 0) << what;
            } else if (inAView && !reading.role.endsWith(QStringLiteral("header"))) {
                EXPECT_EQ(reading.indexInParent, -1) << what << " is none of its cells";
            }
        }
    }

    // What a screen reader had read, read again (a row gone meanwhile, or the screen).
    void readAgainAllThatWasRead()
    {
        for (const AccessibilityBus::Reading& reading : QList(m_read))
            m_bus.readAsOrcaDoes(reading.service, reading.path);
        ASSERT_TRUE(m_program->isRunning()) << "the program ended when a screen reader read again";
    }

    // The name of the first cell on screen of the table of that name.
    QString firstCellOf(const QString& table)
    {
        bool inTable = false;
        for (const AccessibilityBus::Node& node : m_bus.showing(m_program->processId())) {
            if (node.role == QLatin1String("table"))
                inTable = node.name == table;
            else if (inTable && node.role == QLatin1String("cell"))
                return node.name;
        }
        ADD_FAILURE() << "no cell of «" << table.toStdString() << "» on screen:\n" << onScreen();
        return QString();
    }

    // Clicks the cell of that name, then presses the keys one by one through the X server, the
    // events of each read as Orca reads them.
    void walkWithKeys(const QString& cell, const QStringList& keys)
    {
        const auto node =
            m_bus.waitFor(m_program->processId(), [&](const AccessibilityBus::Node& n) {
                return n.name == cell &&
                       (n.role == QLatin1String("cell") || n.role == QLatin1String("tree item"));
            });
        ASSERT_TRUE(node) << "no cell «" << cell.toStdString() << "» on screen:\n" << onScreen();
        m_service = node->service;
        const auto box = placeOnScreen(*node);
        ASSERT_TRUE(box) << "«" << cell.toStdString() << "» has no place on the screen";
        m_bus.click(box->center());
        QTest::qWait(500);
        ASSERT_NO_FATAL_FAILURE(readWhatTheEventsNamed());
        for (const QString& key : keys) {
            xdotool({QStringLiteral("key"), key});
            QTest::qWait(400);
            ASSERT_NO_FATAL_FAILURE(readWhatTheEventsNamed());
        }
    }

    std::unique_ptr<CoachHome> m_home;
    AccessibilityBus m_bus;
    QString m_service; // the program's on the accessibility bus, once a walk found it
    QList<AccessibilityBus::Reading> m_read;
    std::unique_ptr<RunningProgram> m_program;
    QByteArray m_written; // what the program wrote to the piped streams, once it quit
};

TEST_F(QuietRunDisplay, ATaggingSessionWritesNothingOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    ASSERT_NO_FATAL_FAILURE(openTheAnalysis());
    // Two actions tagged with the panel: its start button, then a category, one second apart.
    pressPanelKeys(QStringLiteral("ic"));
    ASSERT_TRUE(waitFor(QStringLiteral("cell"), QStringLiteral("Contraataque")))
        << "the panel's buttons tagged nothing:\n"
        << onScreen();
    ASSERT_NO_FATAL_FAILURE(
        press(QStringLiteral("push button"), QStringLiteral("Reproducir o pausar")));
    QTest::qWait(1000);
    ASSERT_NO_FATAL_FAILURE(
        press(QStringLiteral("push button"), QStringLiteral("Reproducir o pausar")));
    pressPanelKeys(QStringLiteral("ip"));
    ASSERT_TRUE(waitFor(QStringLiteral("cell"), QStringLiteral("Posicional"))) << onScreen();

    // The first action exported as a clip into the videos folder.
    ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("cell"), QStringLiteral("Contraataque")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("push button"), QStringLiteral("Exportar"),
                                  QStringLiteral("Quillmere — Acciones")));
    const auto sheetExport =
        m_bus.waitFor(m_program->processId(), [](const AccessibilityBus::Node& node) {
            return node.enabled && node.role == QStringLiteral("push button") &&
                   node.name == QStringLiteral("Exportar") &&
                   node.window != QStringLiteral("Quillmere — Acciones");
        });
    ASSERT_TRUE(sheetExport) << "no export sheet:\n" << onScreen();
    ASSERT_TRUE(m_bus.doAction(*sheetExport));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_home->exportedClips().isEmpty(); }, 60000))
        << "no clip was exported:\n"
        << onScreen();
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("push button"), QStringLiteral("Aceptar"),
                                  QStringLiteral("Exportación completada")));

    ASSERT_NO_FATAL_FAILURE(goHomeAndQuit());
    const auto saved = m_home->analysis();
    ASSERT_TRUE(saved);
    EXPECT_EQ(categoriesOfMarks(*saved), (QStringList{"Contraataque", "Posicional"}));
    EXPECT_EQ(m_home->exportedClips().size(), 1);

    // Nothing at all on standard output or standard error: neither the application's lines nor
    // any of Qt's about the machine.
    EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

TEST_F(QuietRunDisplay, ADamagedVideoWritesNothingOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(m_home->cutTheVideoShort());
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("push button"), QStringLiteral("Abrir")));
    // The workspace tells why on its picture, and nothing else does.
    ASSERT_TRUE(m_bus.waitFor(m_program->processId(),
                              [](const AccessibilityBus::Node& node) {
                                  return node.role == QStringLiteral("label") &&
                                         node.name.startsWith(
                                             QStringLiteral("No se pudo abrir el vídeo"));
                              }))
        << "the damaged video was not told of:\n"
        << onScreen();
    ASSERT_NO_FATAL_FAILURE(goHomeAndQuit());
    EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

// A screen reader keeps what it was shown: after a sheet and then the whole workspace closed, it
// asks about every element it had found, the gone ones and those still there whose children
// changed (by the indexes they had, one past). The program answers without a word on the
// terminal, and goes on.
TEST_F(QuietRunDisplay, AClientAskingAboutClosedScreensWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    ASSERT_NO_FATAL_FAILURE(openTheAnalysis());
    pressPanelKeys(QStringLiteral("ic"));
    ASSERT_TRUE(waitFor(QStringLiteral("cell"), QStringLiteral("Contraataque"))) << onScreen();
    QList<AccessibilityBus::Node> kept = m_bus.showing(m_program->processId());

    const QString push = QStringLiteral("push button");
    const QString actions = QStringLiteral("Quillmere — Acciones");
    ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("cell"), QStringLiteral("Contraataque")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Exportar"), actions));
    const auto sheetCancel =
        m_bus.waitFor(m_program->processId(), [&](const AccessibilityBus::Node& node) {
            return node.enabled && node.role == push && node.name == QStringLiteral("Cancelar") &&
                   node.window != actions;
        });
    ASSERT_TRUE(sheetCancel) << "no export sheet:\n" << onScreen();
    kept += m_bus.showing(m_program->processId());
    ASSERT_TRUE(m_bus.doAction(*sheetCancel));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_bus.extents(*sheetCancel); }, 10000))
        << "the export sheet stayed";
    for (const AccessibilityBus::Node& node : std::as_const(kept))
        m_bus.askAbout(node);
    ASSERT_TRUE(m_program->isRunning()) << "the program ended while it answered";

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Volver al inicio")));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();
    for (const AccessibilityBus::Node& node : std::as_const(kept))
        m_bus.askAbout(node);
    ASSERT_TRUE(m_program->isRunning()) << "the program ended while it answered";

    ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

TEST_F(QuietRunDisplay, AskedForTheDiagnosticLinesComeOnStandardError)
{
    ASSERT_NO_FATAL_FAILURE(
        startProgram(RunningProgram::Piped::messages,
                     QStringLiteral("quillmere.*=true;qt.accessibility.atspi.warning=true")));
    ASSERT_NO_FATAL_FAILURE(openTheAnalysis());
    // Asked for too, Qt's answers to an accessibility client: the table of one tagged action,
    // past its end.
    pressPanelKeys(QStringLiteral("ic"));
    const auto table =
        m_bus.waitFor(m_program->processId(), [](const AccessibilityBus::Node& node) {
            return node.role == QStringLiteral("table");
        });
    ASSERT_TRUE(table) << onScreen();
    m_bus.askAbout(*table);
    ASSERT_NO_FATAL_FAILURE(goHomeAndQuit());
    const QString told = QString::fromUtf8(m_written);
    EXPECT_TRUE(told.contains(QStringLiteral("QAccessibleTable::child: Invalid index")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("📂 Cargando análisis para ") + kVideoName + ":"))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("✅ Análisis guardado correctamente en disco")))
        << told.toStdString();
    // Where the machine has no sound output (CI's), the players say so, once.
    const bool silent = SoundOutputs::ofThisMachine() == SoundOutputs{};
    EXPECT_EQ(told.count(QStringLiteral("No sound output here")), silent ? 1 : 0)
        << told.toStdString();
}

// The home's other screens and sheets, one after another: a new editor project with its
// transport, a new play in the diagram editor, the production picker and every section of the
// preferences. Nothing of their own on the terminal either (and the install check sees every
// file they need come with the package).
TEST_F(QuietRunDisplay, AWalkThroughTheOtherScreensWritesNothingOfItsOwn)
{
    const QString push = QStringLiteral("push button");
    const QString home = QStringLiteral("Abrir");
    // A button on screen, whether or not it answers now.
    const auto shown = [&](const QString& name) {
        return m_bus.waitFor(m_program->processId(), [&](const AccessibilityBus::Node& node) {
            return node.role == push && node.name == name;
        });
    };
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    ASSERT_TRUE(waitFor(push, home)) << onScreen();

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Editor de vídeo")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Nuevo"), QStringLiteral("Editor")));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Crear"), QStringLiteral("Nuevo proyecto de editor")))
        << onScreen();
    m_bus.typeText(QStringLiteral("Resumen"));
    ASSERT_NO_FATAL_FAILURE(
        press(push, QStringLiteral("Crear"), QStringLiteral("Nuevo proyecto de editor")));
    // The editor's transport, idle without clips.
    ASSERT_TRUE(shown(QStringLiteral("Clip siguiente"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Cancelar"),
                                  QStringLiteral("Seleccionar archivo de producción")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Volver")));
    ASSERT_TRUE(waitFor(push, home)) << onScreen();

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Playbook")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Nueva jugada")));
    // Its button to create it answers once the play has a name.
    ASSERT_TRUE(waitFor(push, QStringLiteral("Cancelar"), QStringLiteral("Nueva jugada")))
        << onScreen();
    m_bus.typeText(QStringLiteral("Cuernos"));
    ASSERT_NO_FATAL_FAILURE(
        press(push, QStringLiteral("Crear y abrir"), QStringLiteral("Nueva jugada")));
    // The diagram editor, whose ball button is an emoji.
    ASSERT_TRUE(shown(QStringLiteral("🏀 Balón"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Volver")));
    ASSERT_TRUE(waitFor(push, home)) << onScreen();

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Producción")));
    ASSERT_NO_FATAL_FAILURE(
        press(push, QStringLiteral("Cancelar"), QStringLiteral("Abrir producción")));
    ASSERT_TRUE(waitFor(push, home)) << onScreen();

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Abrir las preferencias")));
    for (const char* section : {"Cuenta", "Idioma", "Tu equipo", "Rótulos", "Exportación"})
        ASSERT_NO_FATAL_FAILURE(
            clickOn(push, QString::fromUtf8(section), QStringLiteral("Preferencias")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Listo"), QStringLiteral("Preferencias")));

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("menu item"), QStringLiteral("Quillmere")));
    ASSERT_NO_FATAL_FAILURE(
        press(QStringLiteral("menu item"), QStringLiteral("Salir de Quillmere")));
    ASSERT_TRUE(m_program->waitForExit(30000)) << "the program did not quit";
    EXPECT_TRUE(m_program->exited());
    EXPECT_EQ(m_program->exitCode(), 0);
    const QByteArray written = m_program->takeOutput();
    EXPECT_EQ(written, QByteArray()) << written.toStdString();
}

// A screen reader asks a list, a table or a tree about the cells it had: at the rows and columns
// it read, one past the last (a row gone since) and before the first, or the first cell of one
// that is empty. The program answers each question, goes on and writes nothing.
TEST_F(QuietRunDisplay, AClientAskingListsTablesAndTreesAboutTheirCellsWritesNothing)
{
    const QString push = QStringLiteral("push button");
    const QString list = QStringLiteral("list");
    const QString table = QStringLiteral("table");
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();

    // The saved analyses, one.
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Análisis")));
    EXPECT_EQ(askAboutTheCellsOf(list, QStringLiteral("Guardados")), 1);
    ASSERT_NO_FATAL_FAILURE(
        press(push, QStringLiteral("Cancelar"), QStringLiteral("Abrir análisis")));

    // The play library's empty table, and a new playbook's outline: its tree of sections and its
    // list of blocks, empty and then with one.
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Playbook")));
    EXPECT_EQ(askAboutTheCellsOf(table, QStringLiteral("Biblioteca")), 0);
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Organizar")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Nuevo playbook")));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Cancelar"), QStringLiteral("Nuevo playbook")))
        << onScreen();
    m_bus.typeText(QStringLiteral("Ataque"));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Crear"), QStringLiteral("Nuevo playbook")));
    const QString tree = QStringLiteral("tree");
    EXPECT_EQ(askAboutTheCellsOf(tree, QStringLiteral("Secciones")), 0);
    EXPECT_EQ(askAboutTheCellsOf(list, QStringLiteral("Bloques")), 0);
    // A block with a section.
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Nuevo bloque")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Nueva sección")));
    EXPECT_EQ(askAboutTheCellsOf(list, QStringLiteral("Bloques")), 1);
    EXPECT_GT(askAboutTheCellsOf(tree, QStringLiteral("Secciones")), 0);
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Volver")));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();

    // The workspace's actions, none and then one of five columns.
    ASSERT_NO_FATAL_FAILURE(openTheAnalysis());
    EXPECT_EQ(askAboutTheCellsOf(table, QStringLiteral("Acciones")), 0);
    pressPanelKeys(QStringLiteral("ic"));
    const auto cell = waitFor(QStringLiteral("cell"), QStringLiteral("Contraataque"));
    ASSERT_TRUE(cell) << onScreen();
    EXPECT_EQ(askAboutTheCellsOf(table, QStringLiteral("Acciones")), 1);
    // A cell is read through its table: it does not say it is one.
    EXPECT_FALSE(m_bus.interfaces(*cell).contains(QStringLiteral("org.a11y.atspi.Table")));
    // A screen reader follows the focus to the cell clicked, as Qt's tables tell it.
    ASSERT_TRUE(m_bus.watchFocus());
    ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("cell"), QStringLiteral("Contraataque")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_bus.focused().contains(cell->path); }, 10000))
        << "the focus went to " << m_bus.focused().join(QStringLiteral(", ")).toStdString()
        << ", not to the cell at " << cell->path.toStdString();

    ASSERT_NO_FATAL_FAILURE(goHomeAndQuit());
    EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

// A screen reader that walks the workspace's actions, a production's clips and the playbook's
// outline with the arrow keys, a mark deleted under it: it reads every object the program's
// events name as Orca 43 reads it, up to the application the place of each ancestor in its
// parent (a cell's button and a scroll bar lie in widgets of the view, its viewport and the
// scroll bars' holders, which are none of its cells), and once the row is gone it reads again
// all it had read. The program answers everything sanely, quits and writes nothing.
TEST_F(QuietRunDisplay, AScreenReaderWalkingListsTablesAndTreesWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(m_home->addPlaybook());
    // Listening before the program starts, as a screen reader that runs already.
    ASSERT_TRUE(m_bus.watchEvents());
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    const QString push = QStringLiteral("push button");
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();

    // Three actions in the workspace's table, walked from a clicked cell, one then deleted.
    ASSERT_NO_FATAL_FAILURE(openTheAnalysis());
    pressPanelKeys(QStringLiteral("icipic"));
    ASSERT_TRUE(waitFor(QStringLiteral("cell"), QStringLiteral("Posicional"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(
        walkWithKeys(QStringLiteral("Posicional"), {"Down", "Up", "Up", "Right"}));
    const QString actions = QStringLiteral("Quillmere — Acciones");
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Borrar"), actions));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Eliminar")));
    QTest::qWait(1000);
    ASSERT_NO_FATAL_FAILURE(readAgainAllThatWasRead());
    ASSERT_NO_FATAL_FAILURE(readWhatTheEventsNamed());
    ASSERT_NO_FATAL_FAILURE(walkWithKeys(QStringLiteral("Contraataque"), {"Down", "Up"}));

    // The production of the actions: its clips.
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Ir a producción")));
    ASSERT_NO_FATAL_FAILURE(walkWithKeys(QStringLiteral("C · Ataque"), {"Down"}));
    ASSERT_TRUE(waitFor(QStringLiteral("table"), QStringLiteral("Clips"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(
        walkWithKeys(firstCellOf(QStringLiteral("Clips")), {"Right", "Down", "Up"}));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Volver")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Volver al inicio")));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();

    // The playbook's outline, down through its sections, plays and their buttons.
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Playbook")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Organizar")));
    ASSERT_TRUE(waitFor(QStringLiteral("tree item"), QStringLiteral("Sección A"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(walkWithKeys(QStringLiteral("Sección A"),
                                         {"Down", "Down", "Down", "Down", "Down", "Down", "Up"}));
    ASSERT_NO_FATAL_FAILURE(readAgainAllThatWasRead());
    // What the walk met: a play of the outline, and widgets of the views that are none of their
    // cells (those that made Qt write).
    const auto read = [&](const std::function<bool(const AccessibilityBus::Reading&)>& matches) {
        return std::count_if(m_read.cbegin(), m_read.cend(), matches);
    };
    EXPECT_GT(read([](const auto& r) { return r.name.startsWith(QStringLiteral("Cuernos")); }), 0);
    EXPECT_GT(read([](const auto& r) {
                  return r.parentRole == QLatin1String("tree") && r.indexInParent == -1;
              }),
              0);
    EXPECT_GT(read([](const auto& r) {
                  return r.parentRole == QLatin1String("table") && r.indexInParent == -1;
              }),
              0);
    for (const AccessibilityBus::Reading& reading : std::as_const(m_read)) {
        if (reading.role != QLatin1String("tree item") || reading.states.isEmpty())
            continue;
        SCOPED_TRACE("tree item «" + reading.name.toStdString() + "»");
        const bool section = reading.name.startsWith(QStringLiteral("Sección"));
        EXPECT_EQ(reading.has(kExpandable), section);
        EXPECT_EQ(reading.has(kExpanded), section);
        EXPECT_FALSE(reading.has(kCollapsed));
    }
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Volver")));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

// The client waits for an answer no longer than its time, whatever keeps the program from
// answering (here, the program stopped): the test fails with what it asked, and goes on.
TEST_F(QuietRunDisplay, AQuestionLeftUnansweredFailsWithWhatItAsked)
{
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    ASSERT_TRUE(waitFor(QStringLiteral("push button"), QStringLiteral("Abrir"))) << onScreen();
    ASSERT_EQ(::kill(m_program->processId(), SIGSTOP), 0);
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        m_bus.showing(m_program->processId());
    }
    ::kill(m_program->processId(), SIGCONT);
    ASSERT_EQ(failures.size(), 1);
    const std::string told = failures.GetTestPartResult(0).message();
    EXPECT_NE(told.find("no answer in "), std::string::npos) << told;
    EXPECT_NE(told.find("Accessible.GetState() of /org/a11y/atspi/accessible/root"),
              std::string::npos)
        << told;

    ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

// A screen reader that stops answering: the registry that hands it the keys the user presses is
// held while each key goes to the program, which waits for it in vain. The program goes on, and
// says nothing of it unless asked for Qt's accessibility warnings.
class QuietRunDisplayKeys : public QuietRunDisplay, public ::testing::WithParamInterface<bool> {};

TEST_P(QuietRunDisplayKeys, KeysThatAScreenReaderLeavesUnansweredAreToldOnlyWhenAskedFor)
{
    const bool askedFor = GetParam();
    ASSERT_NO_FATAL_FAILURE(
        startProgram(RunningProgram::Piped::both,
                     askedFor ? QStringLiteral("qt.accessibility.atspi.warning=true") : QString()));
    ASSERT_TRUE(waitFor(QStringLiteral("push button"), QStringLiteral("Abrir"))) << onScreen();
    // A screen reader that follows the focus. The program hands keys to the registry once it has
    // read that somebody listens, which it tells by the first focus it reports.
    ASSERT_TRUE(m_bus.watchFocus());
    bool told = false;
    for (int tab = 0; tab < 20 && !told; ++tab) {
        xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
        told = QTest::qWaitFor([&] { return !m_bus.focused().isEmpty(); }, 1000);
    }
    ASSERT_TRUE(told) << "Tab moved no focus that the program told";
    const qint64 registry = m_bus.registryProcessId();
    ASSERT_GT(registry, 0);
    // The registry stopped before the keys come, and the keys typed through the X server, not by
    // the registry: the program tells it of each key, and none of them is answered.
    ::kill(pid_t(registry), SIGSTOP);
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"),
             QStringLiteral("xxxx")});
    // Each question waits 100 ms for its answer.
    QTest::qWait(1500);
    ::kill(pid_t(registry), SIGCONT);
    ASSERT_TRUE(m_program->isRunning());
    ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    if (askedFor)
        EXPECT_TRUE(m_written.contains("QSpiApplication::keyEventError"))
            << m_written.toStdString();
    else
        EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Display, QuietRunDisplayKeys, ::testing::Bool());

} // namespace
