// `quillmere --version` and `quillmere --help` answer on the terminal and leave, without a
// display or the data folder; an argument the program does not take, or a start where no display
// answers, is said on standard error in the interface's language, and the program ends with
// status 2 or 1 instead of Qt's message and abort.

#include "app/AboutBox.h"
#include "app/DisplayServer.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/UserDefaults.h"
#include "support/SpawnedProgram.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

QString program()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath("../src/quillmere");
}

// The program in a fresh home whose interface is in `language` ("es", "en"), with no display
// but the variables `added` name.
SpawnedProgram spawnedIn(const QString& language, const QStringList& arguments,
                         const QList<QByteArray>& added, SpawnedProgram::Output output)
{
    const QString home = TestEnvironment::makeTempFolder(QStringLiteral("terminal"));
    UserDefaults defaults(home + "/.config/Quillmere/Quillmere.ini");
    defaults.setString(kLanguagePreferenceKey,
                       language == QLatin1String("en") ? QStringLiteral("english")
                                                       : QStringLiteral("spanish"));
    defaults.sync();
    QList<QByteArray> variables{"HOME=" + home.toUtf8(),
                                "XDG_CONFIG_HOME=" + home.toUtf8() + "/.config",
                                "XDG_DATA_HOME=" + home.toUtf8() + "/.local/share"};
    variables += added;
    SpawnedProgram spawned;
    spawned.program = program();
    spawned.arguments = arguments;
    spawned.environment = SpawnedProgram::currentEnvironment(
        {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"}, variables);
    spawned.output = output;
    spawned.timeoutMs = 20000;
    return spawned;
}

// An X display name that no server answers here.
QByteArray absentDisplay()
{
    for (int number = 4321;; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return ":" + QByteArray::number(number);
    }
}

TEST(TerminalRequest, VersionAndHelpAnswerOnTheTerminalWithoutAWindow)
{
    ASSERT_TRUE(QFileInfo(program()).isExecutable()) << qPrintable(program());
    const QByteArray version = "Quillmere " + quillmereVersion().toUtf8() + "\n";
    struct Row {
        QStringList arguments;
        bool help;
    };
    // Qt's own options before them are Qt's, not unknown ones.
    for (const Row& row : {Row{{"--version"}, false}, Row{{"-v"}, false}, Row{{"--help"}, true},
                           Row{{"-h"}, true}, Row{{"-style", "fusion", "--version"}, false},
                           Row{{"--reverse", "-h"}, true}}) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const SpawnedProgram::Result result =
            spawnedIn(QStringLiteral("es"), row.arguments, {"QT_QPA_PLATFORM=xcb"},
                      SpawnedProgram::Output::Both)
                .run();
        ASSERT_TRUE(result.finished) << result.output.toStdString();
        EXPECT_TRUE(result.exited);
        EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
        if (!row.help) {
            EXPECT_EQ(result.output, version);
            continue;
        }
        EXPECT_TRUE(result.output.startsWith(version)) << result.output.toStdString();
        for (const char* told : {"quillmere [--help | --version]", "-h, --help", "-v, --version"})
            EXPECT_TRUE(result.output.contains(told)) << told << "\n"
                                                      << result.output.toStdString();
    }
}

TEST(TerminalRequest, AnArgumentItDoesNotTakeIsSaidWithTheUsageAndEndsWithStatusTwo)
{
    ASSERT_TRUE(QFileInfo(program()).isExecutable()) << qPrintable(program());
    struct Row {
        const char* language;
        QStringList arguments;
        const char* key;
        const char* told;
    };
    for (const Row& row :
         {Row{"es", {"--bogus"}, "app.terminal.opcion.desconocida.fmt", "--bogus"},
          Row{"en", {"--bogus"}, "app.terminal.opcion.desconocida.fmt", "--bogus"},
          Row{"en", {"-x"}, "app.terminal.opcion.desconocida.fmt", "-x"},
          Row{"es", {"-style", "fusion", "--bogus", "--help"},
              "app.terminal.opcion.desconocida.fmt", "--bogus"},
          Row{"es", {"partido.mp4"}, "app.terminal.argumento.inesperado.fmt", "partido.mp4"},
          Row{"en", {"--", "--help"}, "app.terminal.argumento.inesperado.fmt", "--help"}}) {
        SCOPED_TRACE(QStringLiteral("%1: %2")
                         .arg(QLatin1String(row.language), row.arguments.join(' '))
                         .toStdString());
        const QString language = QString::fromLatin1(row.language);
        const QString sentence = formatLocalized(
            localizedAppString(QString::fromLatin1(row.key), language), {row.told});
        ASSERT_FALSE(isLocalizationKey(sentence)) << sentence.toStdString();
        const QString usage = localizedAppString(QStringLiteral("app.terminal.uso"), language);
        // Standard error alone, then both outputs: nothing goes to standard output.
        const SpawnedProgram::Result messages =
            spawnedIn(language, row.arguments, {"QT_QPA_PLATFORM=xcb"},
                      SpawnedProgram::Output::MessagesOnly)
                .run();
        const SpawnedProgram::Result both =
            spawnedIn(language, row.arguments, {"QT_QPA_PLATFORM=xcb"},
                      SpawnedProgram::Output::Both)
                .run();
        const QString told = QString::fromUtf8(messages.output);
        ASSERT_TRUE(messages.finished) << told.toStdString();
        EXPECT_TRUE(messages.exited) << "ended by a signal";
        EXPECT_EQ(messages.exitCode, 2) << told.toStdString();
        EXPECT_TRUE(told.startsWith(sentence + QStringLiteral("\n\n") + usage + QLatin1Char('\n')))
            << told.toStdString();
        for (const char* option : {"-h, --help", "-v, --version"})
            EXPECT_TRUE(told.contains(QLatin1String(option))) << told.toStdString();
        EXPECT_EQ(both.output, messages.output);
    }
}

TEST(TerminalRequest, AStartWhereNoDisplayAnswersSaysSoInOneSentenceAndEndsWithStatusOne)
{
    ASSERT_TRUE(QFileInfo(program()).isExecutable()) << qPrintable(program());
    const QByteArray absent = absentDisplay();
    struct Row {
        const char* language;
        QStringList arguments;
        QList<QByteArray> environment;
    };
    for (const Row& row : {
             Row{"es", {}, {"QT_QPA_PLATFORM=xcb"}},
             Row{"en", {}, {"QT_QPA_PLATFORM=xcb"}},
             Row{"es", {}, {"DISPLAY=" + absent}},
             Row{"en", {}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + absent}},
             // Qt tries each platform of a list, and takes the arguments' over the environment's.
             Row{"en", {}, {"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=" + absent}},
             Row{"es", {"-platform", "xcb"}, {"QT_QPA_PLATFORM=offscreen"}},
             Row{"en", {"-display", QString::fromLatin1(absent)}, {"QT_QPA_PLATFORM=xcb"}},
         }) {
        QByteArray variables;
        for (const QByteArray& variable : row.environment)
            variables += variable + ' ';
        SCOPED_TRACE((row.language + (" " + variables) + row.arguments.join(' ').toUtf8())
                         .toStdString());
        const QString sentence =
            localizedAppString(QStringLiteral("app.terminal.sin.pantalla"),
                               QString::fromLatin1(row.language)) +
            QLatin1Char('\n');
        ASSERT_FALSE(isLocalizationKey(sentence.trimmed()));
        const SpawnedProgram::Result result =
            spawnedIn(QString::fromLatin1(row.language), row.arguments, row.environment,
                      SpawnedProgram::Output::Both)
                .run();
        ASSERT_TRUE(result.finished) << result.output.toStdString();
        EXPECT_TRUE(result.exited) << "ended by a signal";
        EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();
        // The sentence alone: no message of Qt's, nothing on standard output.
        EXPECT_EQ(QString::fromUtf8(result.output), sentence);
    }
}

// The platforms Qt is to try, as the program reads them before it starts Qt: a list, a
// platform's options after a colon, the arguments' over the environment's, X11 by default.
TEST(TerminalRequest, TheDisplayIsLookedForOnThePlatformsQtIsToTry)
{
    const QByteArray absent = absentDisplay();
    struct Row {
        const char* platforms; // QT_QPA_PLATFORM; null: not set
        std::vector<const char*> arguments;
        bool reachable;
    };
    const auto restore = [](const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    };
    const auto saved = [](const char* name) -> std::optional<QByteArray> {
        if (!qEnvironmentVariableIsSet(name))
            return std::nullopt;
        return qgetenv(name);
    };
    const std::optional<QByteArray> platform = saved("QT_QPA_PLATFORM");
    const std::optional<QByteArray> display = saved("DISPLAY");
    qputenv("DISPLAY", absent);
    for (const Row& row : {Row{"offscreen", {}, true}, Row{"minimal:enable_fonts", {}, true},
                           Row{"xcb", {}, false}, Row{"xcb:nograb", {}, false},
                           Row{nullptr, {}, false}, Row{"xcb;offscreen", {}, true},
                           Row{"xcb", {"-platform", "offscreen"}, true},
                           Row{"offscreen", {"--platform", "xcb"}, false},
                           Row{"offscreen", {"-style", "fusion", "-platform", "xcb"}, false}}) {
        if (row.platforms)
            qputenv("QT_QPA_PLATFORM", row.platforms);
        else
            qunsetenv("QT_QPA_PLATFORM");
        std::vector<const char*> argv{"quillmere"};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        EXPECT_EQ(displayIsReachable(int(argv.size()), argv.data()), row.reachable)
            << (row.platforms ? row.platforms : "(not set)") << " " << argv.size() - 1
            << " arguments";
    }
    restore("QT_QPA_PLATFORM", platform);
    restore("DISPLAY", display);
}

} // namespace
