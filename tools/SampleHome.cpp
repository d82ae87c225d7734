// Fills an empty home folder with what a coach has after a few weeks, for a look at the
// application with data in it: four analyses of a generated video (one imported), three
// productions, three button panels ("Ataque" preferred), ten systems of a rival's playbook and its
// roster. Run by scripts/sample-home; then start the application with HOME there.
//
//   quillmere-sample-home FOLDER [spanish|english]

#include "buttonpanel/SystemPlayLibrary.h"
#include "buttonpanel/TeamPlayerRosterCatalog.h"
#include "model/ButtonLayoutSnapshot.h"
#include "model/JsonCoding.h"
#include "model/PlayPlayer.h"
#include "platform/ExternalProgram.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "quillmere-sample-home: %s\n", qPrintable(message));
    return 1;
}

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

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A 20-second 640 x 360 video with a counter, made by the ffmpeg program.
bool makeVideo(const QString& path)
{
    ExternalProgram ffmpeg(QStringLiteral("ffmpeg"));
    const ExternalProgramResult result =
        ffmpeg.run({"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    "testsrc2=size=640x360:rate=25:duration=20", "-c:v", "libx264", "-preset",
                    "ultrafast", "-pix_fmt", "yuv420p", path},
                   120000);
    if (!result.succeeded() || !QFileInfo::exists(path)) {
        std::fprintf(stderr, "ffmpeg: %s\n", qPrintable(result.errorText));
        return false;
    }
    return true;
}

bool writeAnalysesAndProductions(const QString& home, PersistenceManager& store)
{
    const QString source = home + "/Partidos/.muestra.mp4";
    QDir().mkpath(home + "/Partidos");
    if (!makeVideo(source))
        return false;
    const QStringList names = {"Final de liga.mp4", "Semifinal – Ida.mp4", "Entreno martes.mp4",
                               "Scouting rival.mp4"};
    QList<AnalysisSnapshot> analyses;
    for (int index = 0; index < names.size(); ++index) {
        const QString video = home + "/Partidos/" + names[index];
        if (!QFile::copy(source, video))
            return false;
        AnalysisSnapshot snapshot;
        snapshot.media.id = QUuid::createUuid();
        snapshot.id = snapshot.media.id;
        snapshot.media.videoFilename = names[index];
        snapshot.media.videoPath = QUrl::fromLocalFile(video);
        snapshot.media.fps = 25;
        snapshot.media.durationMs = 20000;
        snapshot.media.createdAt = Date::fromDateTime(
            QDateTime(QDate(2024, 3, 5 + index), QTime(18, 0), QTimeZone::utc()));
        snapshot.media.lastOpenedAt = Date{snapshot.media.createdAt.secondsSinceReferenceDate + 60};
        Category attack{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#E53935")};
        snapshot.categories.append(attack);
        for (int i = 0; i < 3 + index; ++i) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = snapshot.media.id;
            mark.categoryId = attack.id;
            mark.tInMs = 2000 * i;
            mark.tOutMs = 2000 * i + 1500;
            // Shot spots, so the court views have something to show.
            mark.courtNormX = 0.2 + 0.12 * i;
            mark.courtNormY = 0.3 + 0.1 * (i % 3);
            snapshot.marks.append(mark);
        }
        if (index == 2)
            snapshot.chalkvaneImport = true;
        store.saveAnalysis(snapshot, std::nullopt);
        analyses.append(snapshot);
    }
    QFile::remove(source);
    const auto writeProduction = [&](const QString& file, std::optional<QUuid> mediaId,
                                     std::optional<QString> name) {
        ProductionSnapshot production;
        production.mediaId = mediaId;
        production.customName = name;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Ataque");
        production.manualLists.append(list);
        return writeFile(store.productionFolder() + "/" + file,
                         dumpJsonDocument(production.toJson()));
    };
    return writeProduction("Final de liga.pr", analyses[0].media.id, std::nullopt) &&
           writeProduction("Semifinal _ Ida.pr", analyses[1].media.id, std::nullopt) &&
           writeProduction("Resumen de temporada.pr", std::nullopt,
                           QStringLiteral("Resumen de temporada"));
}

bool writePanelsAndLibrary(UserDefaults& defaults, PersistenceManager& store)
{
    const auto writePanel = [&](const QString& name, const QList<ButtonDefinition>& buttons) {
        ButtonLayoutSnapshot layout;
        layout.buttons = buttons;
        return writeFile(QDir(store.buttonLayoutFolder()).filePath(name + ".bt"),
                         QByteArray::fromStdString(layout.toJson().dump()));
    };
    if (!writePanel("Ataque", {button("Inicio", ButtonType::master, 20, 20, "#34C759"),
                               button("Contraataque", ButtonType::category, 180, 20, "#E53935"),
                               button("Posicional", ButtonType::category, 340, 20, "#FB8C00"),
                               button("Sistemas", ButtonType::systemPicker, 20, 96, "#5856D6"),
                               button("Jugadoras", ButtonType::playerPicker, 180, 96, "#007AFF"),
                               button("Triple", ButtonType::descriptor, 340, 96, "#8E8E93")}) ||
        !writePanel("Defensa zona", {button("Zona", ButtonType::category, 20, 20, "#1E88E5")}) ||
        !writePanel("Pizarra ataque", {}))
        return false;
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
    if (!createOpponentPlaybook(store, "CB Rival"))
        return false;

    PlayLibraryMetadataCatalog catalog(defaults, store);
    catalog.registerValue("CB Rival", PlayLibraryMetadataCatalog::Kind::team);
    TeamPlayerRosterCatalog roster(store);
    const QStringList players{"Ana Ruiz", "Bea Soler", "Carla Vidal", "Dalia Pons", "Eva Mir"};
    const QStringList positions{"PG", "SG", "F", "PF", "C"};
    for (int i = 0; i < players.size(); ++i)
        roster.upsertPlayer("CB Rival", players[i], QString::number(4 + i), positions[i],
                            "#5856D6");
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Whatever finds its folder through the home finds the sample's, never the user's own.
    if (argc >= 2) {
        const QByteArray home =
            QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath().toLocal8Bit();
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
    }
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2 || arguments.size() > 3)
        return fail(QStringLiteral("usage: quillmere-sample-home FOLDER [spanish|english]"));
    const QString language = arguments.size() == 3 ? arguments[2] : QStringLiteral("spanish");
    if (language != QLatin1String("spanish") && language != QLatin1String("english"))
        return fail(QStringLiteral("the language is spanish or english, not ") + language);
    // Never over somebody's data: the folder is new or empty.
    const QDir folder(arguments[1]);
    if (folder.exists() && !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return fail(QStringLiteral("%1 is not empty").arg(arguments[1]));
    if (!QDir().mkpath(folder.absolutePath()))
        return fail(QStringLiteral("cannot make %1").arg(arguments[1]));
    const QString home = folder.absolutePath();

    UserDefaults defaults(home + "/.config/Quillmere/Quillmere.ini");
    defaults.setString(kLanguagePreferenceKey, language);
    defaults.setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"), true);
    NotificationCenter notifications;
    PersistenceManager store(home + "/Videos/Quillmere", home + "/.local/share/Quillmere", defaults,
                             notifications);
    if (!writeAnalysesAndProductions(home, store))
        return fail(QStringLiteral("the analyses and productions could not be written"));
    if (!writePanelsAndLibrary(defaults, store))
        return fail(QStringLiteral("the panels and the play library could not be written"));
    defaults.sync();
    std::printf("%s\n", qPrintable(home));
    return 0;
}
