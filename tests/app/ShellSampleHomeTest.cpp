#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "storage/PersistenceManager.h"
#include "support/TestVideos.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

// Fills a home folder with a few analyses and productions for pictures of the application:
// run with QM_SHELL_SAMPLE_HOME set to an empty folder, then start the application with HOME
// there. Skipped otherwise.
TEST(ShellSampleHome, WritesAHomeWithFourAnalysesAndThreeProductions)
{
    const QString home = qEnvironmentVariable("QM_SHELL_SAMPLE_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "QM_SHELL_SAMPLE_HOME is not set";
    const QString language = qEnvironmentVariable("QM_SHELL_SAMPLE_LANGUAGE", "spanish");
    UserDefaults defaults(home + "/.config/Quillmere/Quillmere.ini");
    defaults.setString(kLanguagePreferenceKey, language);
    defaults.setBool(QStringLiteral("quillmere.profile.initialSetupCompleted"), true);
    defaults.sync();
    NotificationCenter notifications;
    PersistenceManager store(home + "/Videos/Quillmere", home + "/.local/share/Quillmere", defaults,
                             notifications);
    TestVideoSpec spec;
    spec.width = 640;
    spec.height = 360;
    spec.durationSeconds = 20.0;
    const QString source = TestVideos::path(spec);
    ASSERT_FALSE(source.isEmpty());
    QDir().mkpath(home + "/Partidos");

    const QStringList names = {"Final de liga.mp4", "Semifinal – Ida.mp4", "Entreno martes.mp4",
                               "Scouting rival.mp4"};
    QList<AnalysisSnapshot> analyses;
    for (int index = 0; index < names.size(); ++index) {
        const QString video = home + "/Partidos/" + names[index];
        QFile::copy(source, video);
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
            snapshot.marks.append(mark);
        }
        if (index == 2)
            snapshot.chalkvaneImport = true;
        store.saveAnalysis(snapshot, std::nullopt);
        analyses.append(snapshot);
    }
    const auto writeProduction = [&](const QString& file, std::optional<QUuid> mediaId,
                                     std::optional<QString> name) {
        ProductionSnapshot production;
        production.mediaId = mediaId;
        production.customName = name;
        ProductionList list;
        list.id = QUuid::createUuid();
        list.name = QStringLiteral("Ataque");
        production.manualLists.append(list);
        QFile out(store.productionFolder() + "/" + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(dumpJsonDocument(production.toJson()));
    };
    writeProduction("Final de liga.pr", analyses[0].media.id, std::nullopt);
    writeProduction("Semifinal _ Ida.pr", analyses[1].media.id, std::nullopt);
    writeProduction("Resumen de temporada.pr", std::nullopt,
                    QStringLiteral("Resumen de temporada"));
}
