#pragma once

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

    // The bus's states that readings tell (of a tree item, of a menu's button).
    static constexpr int kCollapsed = 5;
    static constexpr int kExpandable = 9;
    static constexpr int kExpanded = 10;
    static constexpr int kPressed = 20;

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
                if (reading.inTable) {
                    EXPECT_GE(reading.row, 0) << what;
                }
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

} // namespace
