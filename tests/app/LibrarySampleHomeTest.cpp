#include "buttonpanel/SystemPlayLibrary.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "model/ButtonLayoutSnapshot.h"
#include "model/PlayPlayer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Adds the panels, the play library and a team to a sample home (after ShellSampleHome) for
// pictures of the layout library and the marking workspace: three layouts, ten systems, a rival
// playbook and a roster; "Ataque" becomes the preferred panel. Skipped without
// QM_SHELL_SAMPLE_HOME.
namespace {

ButtonDefinition button(const QString& title, ButtonType type, double x, double y,
                        const QString& color)
{
    ButtonDefinition definition;
    definition.id = QUuid::createUuid();
    definition.title = title;
    definition.type = type;
    definition.frame = CGRectCodable{x, y, 140, 56};
    definition.backgroundColor = color;
    definition.foregroundColor = "#FFFFFF";
    return definition;
}

} // namespace

TEST(ShellSampleHome, AddsLayoutsSystemsARivalPlaybookAndARoster)
{
    const QString home = qEnvironmentVariable("QM_SHELL_SAMPLE_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "QM_SHELL_SAMPLE_HOME is not set";
    UserDefaults defaults(home + "/.config/Quillmere/Quillmere.ini");
    NotificationCenter notifications;
    PersistenceManager store(home + "/Videos/Quillmere", home + "/.local/share/Quillmere", defaults,
                             notifications);
    const auto writePanel = [&](const QString& name, const QList<ButtonDefinition>& buttons) {
        ButtonLayoutSnapshot layout;
        layout.buttons = buttons;
        QDir().mkpath(store.buttonLayoutFolder());
        QFile file(QDir(store.buttonLayoutFolder()).filePath(name + ".bt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(layout.toJson().dump()));
    };
    writePanel("Ataque", {button("Inicio", ButtonType::master, 20, 20, "#34C759"),
                          button("Contraataque", ButtonType::category, 180, 20, "#E53935"),
                          button("Posicional", ButtonType::category, 340, 20, "#FB8C00"),
                          button("Sistemas", ButtonType::systemPicker, 20, 96, "#5856D6"),
                          button("Jugadoras", ButtonType::playerPicker, 180, 96, "#007AFF"),
                          button("Triple", ButtonType::descriptor, 340, 96, "#8E8E93")});
    writePanel("Defensa zona", {button("Zona", ButtonType::category, 20, 20, "#1E88E5")});
    writePanel("Pizarra ataque", {});
    defaults.setString(QStringLiteral("quillmere.marking.preferredButtonLayoutName"), "Ataque");

    PlaybookDocument library = store.defaultPlaybookLibrary();
    const QStringList names{"Cuernos",     "Zona 2-3",
                            "Flex",        "Triángulo",
                            "Horns flare", "Pick and roll central",
                            "Stack",       "Box",
                            "Iverson",     "Salida de presión larga con bloqueo doble"};
    for (int i = 0; i < names.size(); ++i) {
        Play play;
        play.id = QUuid::createUuid();
        play.name = names[i];
        play.team = "CB Rival";
        play.group = i < 6 ? "Ataque" : "Defensa";
        play.sortOrder = i;
        PlayStep step;
        step.id = QUuid::createUuid();
        if (i % 3 == 0)
            step.players.append(PlayPlayer{QUuid::createUuid()});
        play.steps = {step};
        library.plays.append(play);
    }
    store.savePlaybook(library);
    ASSERT_TRUE(createOpponentPlaybook(store, "CB Rival"));

    PlayLibraryMetadataCatalog catalog(defaults, store);
    catalog.registerValue("CB Rival", PlayLibraryMetadataCatalog::Kind::team);
    TeamPlayerRosterCatalog roster(store);
    const QStringList players{"Ana Ruiz", "Bea Soler", "Carla Vidal", "Dalia Pons", "Eva Mir"};
    const QStringList positions{"PG", "SG", "F", "PF", "C"};
    for (int i = 0; i < players.size(); ++i)
        roster.upsertPlayer("CB Rival", players[i], QString::number(4 + i), positions[i],
                            "#5856D6");
    defaults.sync();
}
