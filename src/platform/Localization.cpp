#include "platform/Localization.h"

#include "platform/NotificationCenter.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <memory>
#include <optional>

namespace {

using Table = QHash<QString, QString>;

// Tables are loaded once per language and kept; lookups may come from worker threads.
const Table& tableFor(const QString& code)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const Table>> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.find(code);
    if (it == cache.end()) {
        auto table = std::make_shared<Table>();
        QFile file(QStringLiteral(":/i18n/%1.json").arg(code));
        if (file.open(QIODevice::ReadOnly))
            *table = parseInterfaceTextTable(file.readAll());
        it = cache.insert(code, table);
    }
    return **it;
}

// The table's text of a key, none when the table lacks the key (a text may be the key itself).
std::optional<QString> lookup(const QString& code, const QString& key)
{
    const Table& table = tableFor(code);
    const auto it = table.constFind(key);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

// Reads one JSON string at `*i` (on its opening quote), undoing its escapes; false on anything
// this reader does not take, which the document reader then reads.
bool readTableString(const QByteArray& json, qsizetype* i, QString* out)
{
    const char* const data = json.constData();
    const qsizetype size = json.size();
    qsizetype at = *i + 1;
    qsizetype runStart = at;
    QString text;
    bool escaped = false;
    while (at < size) {
        const char c = data[at];
        if (c == '"') {
            if (escaped)
                text += QString::fromUtf8(data + runStart, at - runStart);
            else
                text = QString::fromUtf8(data + runStart, at - runStart);
            *out = std::move(text);
            *i = at + 1;
            return true;
        }
        if (uchar(c) < 0x20)
            return false;
        if (c != '\\') {
            ++at;
            continue;
        }
        text += QString::fromUtf8(data + runStart, at - runStart);
        escaped = true;
        if (at + 1 >= size)
            return false;
        const char e = data[at + 1];
        at += 2;
        switch (e) {
        case '"': text += u'"'; break;
        case '\\': text += u'\\'; break;
        case '/': text += u'/'; break;
        case 'b': text += u'\b'; break;
        case 'f': text += u'\f'; break;
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'u': {
            if (at + 4 > size)
                return false;
            bool ok = false;
            const ushort unit = QByteArray(data + at, 4).toUShort(&ok, 16);
            if (!ok || QChar::isSurrogate(unit))
                return false; // pairs are left to the document reader
            text += QChar(unit);
            at += 4;
            break;
        }
        default:
            return false;
        }
        runStart = at;
    }
    return false;
}

qsizetype skipTableSpace(const QByteArray& json, qsizetype i)
{
    while (i < json.size() &&
           (json[i] == ' ' || json[i] == '\n' || json[i] == '\r' || json[i] == '\t'))
        ++i;
    return i;
}

// The tables are one flat object of strings: read straight into the table, which took a
// third of what building a JSON document and copying it out did, on every start.
std::optional<Table> readFlatTable(const QByteArray& json)
{
    Table table;
    table.reserve(json.size() / 64);
    qsizetype i = skipTableSpace(json, 0);
    if (i >= json.size() || json[i] != '{')
        return std::nullopt;
    i = skipTableSpace(json, i + 1);
    if (i < json.size() && json[i] == '}')
        return skipTableSpace(json, i + 1) == json.size() ? std::optional<Table>(table)
                                                          : std::nullopt;
    while (true) {
        QString key;
        QString value;
        if (i >= json.size() || json[i] != '"' || !readTableString(json, &i, &key))
            return std::nullopt;
        i = skipTableSpace(json, i);
        if (i >= json.size() || json[i] != ':')
            return std::nullopt;
        i = skipTableSpace(json, i + 1);
        if (i >= json.size() || json[i] != '"' || !readTableString(json, &i, &value))
            return std::nullopt;
        table.insert(key, value);
        i = skipTableSpace(json, i);
        if (i < json.size() && json[i] == ',') {
            i = skipTableSpace(json, i + 1);
            continue;
        }
        if (i < json.size() && json[i] == '}' && skipTableSpace(json, i + 1) == json.size())
            return table;
        return std::nullopt;
    }
}

} // namespace

QHash<QString, QString> parseInterfaceTextTable(const QByteArray& json)
{
    if (std::optional<Table> table = readFlatTable(json))
        return std::move(*table);
    Table table;
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    for (auto entry = object.begin(); entry != object.end(); ++entry)
        table.insert(entry.key(), entry.value().toString());
    return table;
}

QList<QuillmereLanguagePreference> allLanguagePreferences()
{
    return {QuillmereLanguagePreference::spanish, QuillmereLanguagePreference::english};
}

QString rawValue(QuillmereLanguagePreference preference)
{
    return preference == QuillmereLanguagePreference::english ? QStringLiteral("english")
                                                              : QStringLiteral("spanish");
}

QString languageCode(QuillmereLanguagePreference preference)
{
    return preference == QuillmereLanguagePreference::english ? QStringLiteral("en")
                                                              : QStringLiteral("es");
}

std::optional<QuillmereLanguagePreference> languagePreferenceFromRawValue(const QString& text)
{
    if (text == QLatin1String("spanish"))
        return QuillmereLanguagePreference::spanish;
    if (text == QLatin1String("english"))
        return QuillmereLanguagePreference::english;
    return std::nullopt;
}

QuillmereLanguageSettings::QuillmereLanguageSettings(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults),
      m_preference(loadStoredPreference(kLanguagePreferenceKey, defaults))
{
}

QuillmereLanguageSettings& QuillmereLanguageSettings::shared()
{
    static QuillmereLanguageSettings* settings =
        new QuillmereLanguageSettings(UserDefaults::standard());
    return *settings;
}

void QuillmereLanguageSettings::setPreference(QuillmereLanguagePreference preference)
{
    emit preferenceWillChange(preference);
    const QuillmereLanguagePreference previous = m_preference;
    m_preference = preference;
    preferenceDidChange(previous);
}

void QuillmereLanguageSettings::preferenceDidChange(QuillmereLanguagePreference previous)
{
    if (m_preference == previous)
        return;
    m_defaults.setString(kLanguagePreferenceKey, rawValue(m_preference));
    NotificationCenter::defaultCenter().post(kLanguageDidChangeNotification);
}

QuillmereLanguagePreference QuillmereLanguageSettings::systemDefaultPreference(
    const QLocale& system)
{
    QString code = QLocale::languageToCode(system.language());
    if (system.language() == QLocale::C || code.isEmpty())
        code = QStringLiteral("es");
    return code.startsWith(QLatin1String("en")) ? QuillmereLanguagePreference::english
                                                : QuillmereLanguagePreference::spanish;
}

QuillmereLanguagePreference QuillmereLanguageSettings::loadStoredPreference(
    const QString& key, UserDefaults& defaults, const QLocale& system)
{
    const std::optional<QString> stored = defaults.string(key);
    if (!stored)
        return systemDefaultPreference(system);
    if (*stored == QLatin1String("system")) {
        const auto preference = systemDefaultPreference(system);
        defaults.setString(key, rawValue(preference));
        return preference;
    }
    return languagePreferenceFromRawValue(*stored).value_or(systemDefaultPreference(system));
}

QString currentLanguageCode(UserDefaults& defaults)
{
    return languageCode(
        QuillmereLanguageSettings::loadStoredPreference(kLanguagePreferenceKey, defaults));
}

QString localizedAppString(const QString& key, const std::optional<QString>& localeCode)
{
    QString code = localeCode ? localeCode->left(2) : currentLanguageCode();
    if (code != QLatin1String("en"))
        code = QStringLiteral("es");
    if (std::optional<QString> text = lookup(code, key))
        return *std::move(text);
    // The system's own choice of language answers what the chosen table lacks.
    return lookup(languageCode(QuillmereLanguageSettings::systemDefaultPreference()), key)
        .value_or(key);
}

QString localizedText(const QString& key)
{
    return localizedAppString(key);
}

bool isLocalizationKey(const QString& text)
{
    if (text.isEmpty() || text.contains(u' ') || text.contains(u'\n'))
        return false;
    static const char* const prefixes[] = {"app.",     "production.",  "marking.", "diagram.",
                                           "court.",   "editor.",      "preferences.",
                                           "system.",  "projection.", "sparkle."};
    for (const char* prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

QStringList localizationTableKeys(const QString& languageCode)
{
    return tableFor(languageCode).keys();
}
