#pragma once

#include "platform/UserDefaults.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <QHash>
#include <QString>

#include <optional>

// The interface language, chosen by the user and stored under "quillmere.language.preference".
enum class QuillmereLanguagePreference { spanish, english };

QList<QuillmereLanguagePreference> allLanguagePreferences();
QString rawValue(QuillmereLanguagePreference preference);      // "spanish", "english"
QString languageCode(QuillmereLanguagePreference preference);  // "es", "en"
std::optional<QuillmereLanguagePreference> languagePreferenceFromRawValue(const QString& text);

inline const QString kLanguagePreferenceKey = QStringLiteral("quillmere.language.preference");
inline const QString kLanguageDidChangeNotification = QStringLiteral("QuillmereLanguageDidChange");

// The one settings object of the application; main thread only.
class QuillmereLanguageSettings : public QObject {
    Q_OBJECT
public:
    explicit QuillmereLanguageSettings(UserDefaults& defaults, QObject* parent = nullptr);
    static QuillmereLanguageSettings& shared();

    QuillmereLanguagePreference preference() const { return m_preference; }
    // Observers hear of every write, even of the same value; only a real change is stored and
    // announced with "QuillmereLanguageDidChange".
    void setPreference(QuillmereLanguagePreference preference);

    static QuillmereLanguagePreference loadStoredPreference(
        const QString& key, UserDefaults& defaults = UserDefaults::standard(),
        const QLocale& system = QLocale::system());
    static QuillmereLanguagePreference systemDefaultPreference(
        const QLocale& system = QLocale::system());

signals:
    void preferenceWillChange(QuillmereLanguagePreference newValue);

private:
    void preferenceDidChange(QuillmereLanguagePreference previous);

    UserDefaults& m_defaults;
    QuillmereLanguagePreference m_preference;
};

// "es" or "en", read from the stored preference on every call.
QString currentLanguageCode(UserDefaults& defaults = UserDefaults::standard());

// The text of a dotted key in the current language (or in the language of `localeCode`). A key
// missing from that table is asked of the system language's table, and at last the key itself is
// returned. ".fmt" keys give a printf-style format; the lookup never formats.
QString localizedAppString(const QString& key,
                           const std::optional<QString>& localeCode = std::nullopt);
QString localizedText(const QString& key);

// Whether a text looks like a localisation key rather than readable text.
bool isLocalizationKey(const QString& text);

// A language table's text (one JSON object of strings) as key and text pairs; any other JSON
// gives what a JSON document reader finds in it.
QHash<QString, QString> parseInterfaceTextTable(const QByteArray& json);

// The keys of one language table, for checks.
QStringList localizationTableKeys(const QString& languageCode);
