// A screen reader, or a client asking as one does, walking lists, tables and trees, reading a
// text field and pressing keys: the program answers and writes nothing.

#include "QuietRunDisplay.h"

namespace {

// What a client reads of a text field holding `holds` when it asks about it, at offsets in it,
// at its end, past it and before it: the text cut to each range, and every question answered.
// A text then inserted past the end is added at the end.
void expectAnswersAboutItsTextAndAnInsertPastItsEnd(AccessibilityBus& bus,
                                                    const AccessibilityBus::Node& field,
                                                    const QString& holds)
{
    const AccessibilityBus::TextAnswers asked = bus.askAboutText(field);
    EXPECT_EQ(asked.characters, holds.size());
    EXPECT_EQ(asked.whole, holds);
    EXPECT_EQ(asked.pastTheEnd, holds);
    EXPECT_EQ(asked.afterTheStart, holds.mid(3));
    EXPECT_EQ(asked.caretPastTheEnd, holds.size());
    for (const AccessibilityBus::Answer& answer : asked.answers)
        EXPECT_TRUE(answer.answered && answer.error.isEmpty())
            << answer.question.toStdString() << " " << answer.error.toStdString();
    EXPECT_TRUE(bus.insertText(field, 80, QStringLiteral("!")));
    EXPECT_EQ(bus.askAboutText(field).whole, holds + QStringLiteral("!"));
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

// A coach picks a play in the library's table, goes to «Organizar» and walks the outline and its
// add-plays sheet with a screen reader: the list of the sheet's plays read as its rows, down past
// its fourth and back, and a row's ⊕ pressed with Space. What says it has the focus is only ever
// the outline where the outline has it (not the library's table on the page not shown), every
// row read has its place in its list, and the program writes nothing.
TEST_F(QuietRunDisplay, AScreenReaderInTheOutlineAndItsAddPlaysSheetWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(m_home->addPlaybook());
    ASSERT_TRUE(m_bus.watchEvents());
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    const QString push = QStringLiteral("push button");
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Playbook")));
    ASSERT_NO_FATAL_FAILURE(walkWithKeys(QStringLiteral("Cuernos"), {"Down"}));

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Organizar")));
    ASSERT_NO_FATAL_FAILURE(walkWithKeys(QStringLiteral("Sección A"), {"Down"}));
    QStringList focused;
    for (const AccessibilityBus::Node& node : m_bus.every(m_program->processId())) {
        if (node.focused && node.role != QLatin1String("frame"))
            focused.append(node.role + QStringLiteral(" «") + node.name + u'»');
    }
    ASSERT_FALSE(focused.isEmpty()) << onScreen();
    for (const QString& each : std::as_const(focused))
        EXPECT_TRUE(each.startsWith(QStringLiteral("tree")))
            << each.toStdString() << " says it has the focus, which the outline has";

    const QString sheet = QStringLiteral("Añadir jugadas");
    ASSERT_NO_FATAL_FAILURE(press(push, sheet));
    ASSERT_TRUE(waitFor(QStringLiteral("list"), QStringLiteral("Biblioteca"), sheet)) << onScreen();
    // The sheet is walked with the keyboard alone: a click may miss a sheet under openbox. Tab
    // goes to the list of plays, then to a row's ⊕.
    const auto tabTo = [&](const std::function<bool(const AccessibilityBus::Node&)>& matches) {
        const auto reached = [&] {
            const QList<AccessibilityBus::Node> nodes = m_bus.showing(m_program->processId());
            return std::any_of(nodes.cbegin(), nodes.cend(), [&](const auto& node) {
                return node.window == sheet && node.focused && matches(node);
            });
        };
        for (int tab = 0; tab < 16; ++tab) {
            if (QTest::qWaitFor(reached, 1000))
                return true;
            xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
        }
        return false;
    };
    ASSERT_TRUE(tabTo([](const auto& node) {
        return node.role == QLatin1String("list item") || node.role == QLatin1String("list");
    })) << "Tab reached no row of the list:\n"
        << onScreen();
    // Down past the fourth row and back.
    for (const char* key : {"Down", "Down", "Down", "Down", "Up"}) {
        xdotool({QStringLiteral("key"), QString::fromLatin1(key)});
        QTest::qWait(400);
        ASSERT_NO_FATAL_FAILURE(readWhatTheEventsNamed());
    }
    ASSERT_TRUE(tabTo([](const auto& node) {
        return node.role == QLatin1String("push button") &&
               node.name.startsWith(QStringLiteral("Añadir a"));
    })) << "Tab reached no row's ⊕:\n"
        << onScreen();
    xdotool({QStringLiteral("key"), QStringLiteral("space")});
    QTest::qWait(1000);
    ASSERT_NO_FATAL_FAILURE(readWhatTheEventsNamed());
    xdotool({QStringLiteral("key"), QStringLiteral("Down")});
    QTest::qWait(400);
    ASSERT_NO_FATAL_FAILURE(readWhatTheEventsNamed());
    ASSERT_NO_FATAL_FAILURE(readAgainAllThatWasRead());
    const auto rows = std::count_if(m_read.cbegin(), m_read.cend(), [](const auto& reading) {
        return reading.role == QLatin1String("list item") &&
               reading.parentRole == QLatin1String("list");
    });
    EXPECT_GT(rows, 3) << "the sheet's rows were not read";

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Cancelar"), sheet));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Volver")));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

// A client that asks the title card's «Texto» field, a field of several lines, about its text at
// offsets past its end, before its start and at -1 (AT-SPI's end): the text it holds, cut to
// the range, and every other question answered. The caret set past the end goes to the end, a
// text inserted there is added at the end, and the program writes nothing.
TEST_F(QuietRunDisplay, AClientAskingATextFieldPastItsEndReadsItsTextAndWritesNothing)
{
    const QString push = QStringLiteral("push button");
    const QString sheet = QStringLiteral("Añadir portada");
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(openTheAnalysis());
    pressPanelKeys(QStringLiteral("ic"));
    ASSERT_TRUE(waitFor(QStringLiteral("cell"), QStringLiteral("Contraataque"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Ir a producción")));

    // A title card for the first list, added from the list's menu as a screen reader's user
    // does: the menu opened, then walked down to the item.
    const QString list = QStringLiteral("C · Ataque");
    const QString addMenu = QStringLiteral("Añadir");
    const auto add = waitFor(QStringLiteral("button menu"), addMenu);
    ASSERT_TRUE(add) << onScreen();
    ASSERT_TRUE(m_bus.watchFocus());
    ASSERT_NO_FATAL_FAILURE(clickOn(QStringLiteral("button menu"), addMenu));
    // The keys go to the menu once it is open (its button reads pressed while it is), as the
    // user sees it first: on a loaded machine the click can take seconds to open it, and a key
    // before then goes to the button.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_bus.readAsOrcaDoes(add->service, add->path).has(kPressed); }, 30000))
        << "the menu did not open";
    QString item;
    for (int down = 0; down < 6 && item != QStringLiteral("Portada"); ++down) {
        const qsizetype told = m_bus.focused().size();
        xdotool({QStringLiteral("key"), QStringLiteral("Down")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_bus.focused().size() > told; }, 10000))
            << "the menu's focus did not move";
        item = m_bus.readAsOrcaDoes(add->service, m_bus.focused().constLast()).name;
    }
    ASSERT_EQ(item, QStringLiteral("Portada"));
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // Its text layer, which holds the list's name, chosen on the canvas.
    ASSERT_NO_FATAL_FAILURE(press(push, list, sheet));
    const auto field = waitFor(QStringLiteral("text"), QStringLiteral("Texto"), sheet);
    ASSERT_TRUE(field) << onScreen();
    EXPECT_TRUE(m_bus.interfaces(*field).contains(QStringLiteral("org.a11y.atspi.EditableText")));

    expectAnswersAboutItsTextAndAnInsertPastItsEnd(m_bus, *field, list);
    ASSERT_TRUE(m_program->isRunning());

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Cancelar"), sheet));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Volver")));
    ASSERT_NO_FATAL_FAILURE(goHomeAndQuit());
    EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

// A client that asks a one-line field (a new playbook's name) what it asks a text field: among
// them the word and the sentence at its end, which a screen reader asks with the caret there.
// Every question is answered, a text inserted past the end is added at the end, and the program
// writes nothing.
TEST_F(QuietRunDisplay, AClientAskingAOneLineFieldAboutItsEndIsAnsweredAndWritesNothing)
{
    const QString push = QStringLiteral("push button");
    const QString sheet = QStringLiteral("Nuevo playbook");
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Playbook")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Organizar")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Nuevo playbook")));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Cancelar"), sheet)) << onScreen();
    const QString name = QStringLiteral("Ataque final");
    m_bus.typeText(name);
    const auto field = m_bus.waitFor(m_program->processId(), [&](const auto& node) {
        return node.role == QStringLiteral("text") && node.window == sheet;
    });
    ASSERT_TRUE(field) << onScreen();
    // Only read while the keys come: the questions below move the caret.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_bus.textOf(*field) == name; }, 30000))
        << "the field holds «" << m_bus.textOf(*field).toStdString() << "», not «"
        << name.toStdString() << "»";

    expectAnswersAboutItsTextAndAnInsertPastItsEnd(m_bus, *field, name);
    ASSERT_TRUE(m_program->isRunning());

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Cancelar"), sheet));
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
