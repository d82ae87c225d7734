// Tagging, a damaged video, closed screens, the diagnostic lines and a walk of the other screens,
// each run of the program writing nothing of its own.

#include "QuietRunDisplay.h"

#include "support/HeldWindowManager.h"

namespace {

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

// A coach who types a new playbook's name right after the click, on a machine so busy that the
// window manager shows the sheet only later (held still here): the keys, which the X server
// sends to the window under the sheet meanwhile, all reach the sheet's field, in order, as the
// characters typed, though those off the keyboard map were typed on keys that mean others by
// then; and the program writes nothing of it.
TEST_F(QuietRunDisplay, ANameTypedAsItsSheetOpensOnABusyMachineReachesItsFieldAndWritesNothing)
{
    const QString push = QStringLiteral("push button");
    const QString sheet = QStringLiteral("Nuevo playbook");
    ASSERT_NO_FATAL_FAILURE(startProgram(RunningProgram::Piped::both));
    ASSERT_TRUE(waitFor(push, QStringLiteral("Abrir"))) << onScreen();
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Playbook")));
    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Organizar")));
    {
        const HeldWindowManager manager(m_program->processId());
        ASSERT_TRUE(manager.held()) << "no window manager of this display to hold";
        // Pressed as a screen reader presses it: a click would wait for the manager, which
        // takes the clicks on a window before it.
        ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Nuevo playbook")));
        ASSERT_TRUE(waitFor(push, QStringLiteral("Cancelar"), sheet)) << onScreen();
        // xdotool lends each character off the keyboard map a spare key for a quarter of the
        // delay: 25 ms, long enough for a busy machine to read which.
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("100"),
                 QStringLiteral("ñandú «ü» á 🏀")});
        // The keys reach the program while the sheet is not yet on screen.
        QTest::qWait(1000);
    }
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("12"),
             QStringLiteral(" final")});
    const auto field = m_bus.waitFor(m_program->processId(), [&](const auto& node) {
        return node.role == QStringLiteral("text") && node.window == sheet;
    });
    ASSERT_TRUE(field) << onScreen();
    const QString name = QStringLiteral("ñandú «ü» á 🏀 final");
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_bus.textOf(*field) == name; }, 30000))
        << "the field holds «" << m_bus.textOf(*field).toStdString() << "»";

    ASSERT_NO_FATAL_FAILURE(press(push, QStringLiteral("Cancelar"), sheet));
    ASSERT_NO_FATAL_FAILURE(quitFromTheMenu());
    EXPECT_EQ(m_written, QByteArray()) << m_written.toStdString();
}

} // namespace
