#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"
#include "support/QtPrinting.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QString textOf(const QString& key, const char* language)
{
    return localizedAppString(key, QString::fromLatin1(language));
}

// The keys whose text in `language` holds one of the words (whole words, as written).
QStringList keysHoldingWords(const char* language, const QStringList& words,
                             QRegularExpression::PatternOptions options = {})
{
    const QRegularExpression pattern(
        QStringLiteral("(?<![\\w])(") + words.join(u'|') + QStringLiteral(")(?![\\w])"),
        options | QRegularExpression::UseUnicodePropertiesOption);
    QStringList found;
    for (const QString& key : localizationTableKeys(QString::fromLatin1(language))) {
        const QString text = textOf(key, language);
        if (const auto match = pattern.match(text); match.hasMatch())
            found << key + QStringLiteral(": ") + text;
    }
    return found;
}

} // namespace

TEST(LocalizationTables, BothLanguagesHaveTheSameKeysAndPlaceholders)
{
    const QStringList englishKeys = localizationTableKeys(QStringLiteral("en"));
    const QStringList spanishKeys = localizationTableKeys(QStringLiteral("es"));
    const QSet<QString> english(englishKeys.begin(), englishKeys.end());
    const QSet<QString> spanish(spanishKeys.begin(), spanishKeys.end());
    EXPECT_EQ(english - spanish, QSet<QString>()) << "keys without a Spanish text";
    EXPECT_EQ(spanish - english, QSet<QString>()) << "keys without an English text";
    // A placeholder of one language that the other lacks prints an empty or a wrong value.
    static const QRegularExpression placeholder(QStringLiteral(
        R"(%(?:\d+\$)?[-+ #0]*\d*(?:\.\d+)?(?:ll|l|h)?[@sdiuxfeg]|%\d+(?!\$))"));
    for (const QString& key : english & spanish) {
        QStringList placeholders[2];
        const char* languages[2] = {"en", "es"};
        for (int i = 0; i < 2; ++i) {
            const QString text = textOf(key, languages[i]);
            for (auto it = placeholder.globalMatch(text); it.hasNext();)
                placeholders[i] << it.next().captured();
            if (!text.contains(QStringLiteral("%1$")))
                continue;
            placeholders[i].sort(); // numbered arguments may change places
        }
        EXPECT_EQ(placeholders[0], placeholders[1]) << key.toStdString();
        EXPECT_EQ(formatArgumentKinds(textOf(key, "en")), formatArgumentKinds(textOf(key, "es")))
            << key.toStdString();
    }
}

// Words that only a text left untranslated (or half translated) would hold.
TEST(LocalizationTables, EachLanguageSpeaksOnlyItself)
{
    const QStringList spanishOnly = {
        "de",      "del",     "la",     "las",    "los",    "el",    "una",   "y",
        "con",     "para",    "sin",    "por",    "Fondo",  "Portada", "Escudo", "Visor",
        "Añadir",  "Línea",   "ningún", "Texto",  "Imagen", "Cuadro", "Jugada", "Lista"};
    EXPECT_EQ(keysHoldingWords("en", spanishOnly), QStringList());
    // One spelling for the English interface: the American one.
    const QStringList british = {"colours?", "centres?", "organis\\w*", "recognis\\w*",
                                 "behaviours?", "favourites?", "greys?", "cancell(ed|ing)"};
    EXPECT_EQ(keysHoldingWords("en", british, QRegularExpression::CaseInsensitiveOption),
              QStringList());
    const QStringList englishOnly = {"timeline", "Timeline", "OK", "Ok", "OR", "AND", "Frame"};
    EXPECT_EQ(keysHoldingWords("es", englishOnly), QStringList());
    // Spanish writes «vídeo»; the one exception is the label that exported videos and the
    // overlays of their clips carry as the files write it.
    QStringList unaccented = keysHoldingWords("es", {"[Vv]ideos?"});
    unaccented.removeOne(QStringLiteral("production.rotulo.video.externo: Video externo"));
    EXPECT_EQ(unaccented, QStringList());
}

// A play's step (a «cuadro») has one English name, the one the diagram editor gives it: no
// English text of a key whose Spanish text speaks of «cuadros» calls them frames.
TEST(LocalizationTables, APlaysStepHasOneEnglishName)
{
    static const QRegularExpression step(QStringLiteral("(?<!\\w)cuadros?(?!\\w)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression frame(QStringLiteral("(?<!\\w)frames?(?!\\w)"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList frames;
    for (const QString& key : localizationTableKeys(QStringLiteral("es"))) {
        if (!step.match(textOf(key, "es")).hasMatch())
            continue;
        const QString english = textOf(key, "en");
        if (frame.match(english).hasMatch())
            frames << key + QStringLiteral(": ") + english;
    }
    EXPECT_EQ(frames, QStringList());
    EXPECT_EQ(textOf(QStringLiteral("diagram.cuadros"), "en"), QStringLiteral("Steps"));
}
