#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "support/QtPrinting.h"
#include "support/TestEnvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

class LanguageSettingsTest : public ::testing::Test {
protected:
    UserDefaults defaults{TestEnvironment::makeTempFolder() + "/defaults.ini"};
};

} // namespace

TEST_F(LanguageSettingsTest, StoredPreferenceTable)
{
    struct Row {
        std::optional<QString> stored;
        const char* systemLocale;
        QuillmereLanguagePreference expected;
        std::optional<QString> storedAfter;
    };
    const Row rows[] = {
        {std::nullopt, "en_GB", QuillmereLanguagePreference::english, std::nullopt},
        {std::nullopt, "de_DE", QuillmereLanguagePreference::spanish, std::nullopt},
        {std::nullopt, "C", QuillmereLanguagePreference::spanish, std::nullopt},
        {"system", "en_US", QuillmereLanguagePreference::english, "english"},
        {"system", "fr_FR", QuillmereLanguagePreference::spanish, "spanish"},
        {"English", "es_ES", QuillmereLanguagePreference::spanish, "English"},
        {"klingon", "en_US", QuillmereLanguagePreference::english, "klingon"},
        {"spanish", "en_US", QuillmereLanguagePreference::spanish, "spanish"},
        {"english", "es_ES", QuillmereLanguagePreference::english, "english"},
    };
    for (const auto& row : rows) {
        defaults.remove(kLanguagePreferenceKey);
        if (row.stored)
            defaults.setString(kLanguagePreferenceKey, *row.stored);
        const auto result = QuillmereLanguageSettings::loadStoredPreference(
            kLanguagePreferenceKey, defaults, QLocale(QString::fromLatin1(row.systemLocale)));
        EXPECT_EQ(result, row.expected) << row.systemLocale;
        EXPECT_EQ(defaults.string(kLanguagePreferenceKey), row.storedAfter) << row.systemLocale;
    }
}

TEST_F(LanguageSettingsTest, ChangesAreStoredAndAnnouncedOnce)
{
    defaults.setString(kLanguagePreferenceKey, "spanish");
    QuillmereLanguageSettings settings(defaults);
    int told = 0;
    int posted = 0;
    QObject::connect(&settings, &QuillmereLanguageSettings::preferenceWillChange,
                     [&](QuillmereLanguagePreference) { ++told; });
    QObject receiver;
    NotificationCenter::defaultCenter().observe(kLanguageDidChangeNotification, &receiver,
                                                [&](const QVariantMap&) { ++posted; });

    settings.setPreference(QuillmereLanguagePreference::spanish);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(posted, 0);

    settings.setPreference(QuillmereLanguagePreference::english);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(defaults.string(kLanguagePreferenceKey), QStringLiteral("english"));
}

TEST(Localization, LookupFollowsStoredLanguageAndFallsBackToKey)
{
    UserDefaults& standard = UserDefaults::standard();
    standard.setString(kLanguagePreferenceKey, "english");
    EXPECT_EQ(localizedAppString("diagram.recta"), "Straight");
    standard.setString(kLanguagePreferenceKey, "spanish");
    EXPECT_EQ(localizedAppString("diagram.recta"), "Recta");
    EXPECT_EQ(localizedAppString("diagram.recta", QStringLiteral("en")), "Straight");
    EXPECT_EQ(localizedAppString("diagram.no.such.key"), "diagram.no.such.key");
    standard.remove(kLanguagePreferenceKey);
}

// A text that is its key's own words ("Video" in English, "Baja" in Spanish) is that table's
// text, not a missing one that the other language answers.
TEST(Localization, ATextThatIsItsOwnKeyIsTheTablesText)
{
    const struct {
        const char* key;
        const char* language;
        const char* text;
    } rows[] = {
        {"Video", "en", "Video"},
        {"Video", "es", "Vídeo"},
        {"Baja", "es", "Baja"},
        {"Baja", "en", "Low"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(localizedAppString(row.key, QString::fromLatin1(row.language)),
                  QString::fromUtf8(row.text))
            << row.key << " " << row.language;
}

TEST(Localization, RecognisesKeys)
{
    const std::pair<const char*, bool> rows[] = {
        {"", false},           {"app.abrir", true},       {"app. abrir", false},
        {"app.abrir\n", false}, {"App.abrir", false},     {"production", false},
        {"Botonera", false},   {"sparkle.check.for.updates", true},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(isLocalizationKey(QString::fromUtf8(text)), expected) << text;
}

// Every key literal in the sources must have an English and a Spanish text.
TEST(Localization, EveryKeyInTheSourcesHasBothTexts)
{
    static const QRegularExpression literal(QStringLiteral(
        R"re("((?:app|production|marking|diagram|court|editor|preferences|system|projection|sparkle)\.[A-Za-z0-9_.\-]+)")re"));
    static const QRegularExpression fileName(QStringLiteral(R"(\.(json|png|pr|ay|bt|mp4|pdf|txt)$)"));
    const QStringList englishKeys = localizationTableKeys("en");
    const QStringList spanishKeys = localizationTableKeys("es");
    const QSet<QString> english(englishKeys.begin(), englishKeys.end());
    const QSet<QString> spanish(spanishKeys.begin(), spanishKeys.end());
    QStringList missing;
    QDirIterator it(TestEnvironment::sourceFolder() + "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = literal.globalMatch(text); match.hasNext();) {
            const QString key = match.next().captured(1);
            if (key.endsWith(u'.') || fileName.match(key).hasMatch())
                continue;
            if (!english.contains(key) || !spanish.contains(key))
                missing << key;
        }
    }
    missing.removeDuplicates();
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "keys without both texts:\n"
                                   << missing.join('\n').toStdString();
}

namespace {
QHash<QString, QString> tableByDocumentReader(const QByteArray& json)
{
    QHash<QString, QString> table;
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    for (auto entry = object.begin(); entry != object.end(); ++entry)
        table.insert(entry.key(), entry.value().toString());
    return table;
}
} // namespace

// The tables' own reader gives what a JSON document reader gives, for the real tables and for
// every form of string, and leaves anything else to that reader.
TEST(LocalizationTableReader, ReadsAsAJsonDocumentReaderDoes)
{
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"empty object", "{}"},
        {"blank around", " \n\t{ \"a\" : \"b\" ,\r\n \"c\":\"d\" }\n"},
        {"escapes", R"({"k\"ey\\":"line\nnext\ttab \/ \b\f\r \u00f1\u20AC"})"},
        {"surrogate pair", R"({"emoji":"\ud83c\udfc0 ball"})"},
        {"utf-8", "{\"Año\":\"Año — 100 % ñ\"}"},
        {"duplicate key", R"({"a":"first","a":"second"})"},
        {"not strings", R"({"a":1,"b":"c"})"},
        {"cut short", R"({"a":"b")"},
        {"trailing text", R"({"a":"b"} x)"},
        {"array", R"(["a","b"])"},
        {"nothing", ""},
    };
    for (const auto& [name, json] : cases)
        EXPECT_EQ(parseInterfaceTextTable(json), tableByDocumentReader(json)) << name;
    for (const char* language : {"en", "es"}) {
        QFile file(QStringLiteral(":/i18n/%1.json").arg(QLatin1String(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        const QHash<QString, QString> table = parseInterfaceTextTable(json);
        EXPECT_GT(table.size(), 1000);
        EXPECT_EQ(table, tableByDocumentReader(json)) << language;
    }
}
