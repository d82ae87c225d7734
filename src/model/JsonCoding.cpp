#include "model/JsonCoding.h"

#include <cmath>
#include <limits>

namespace {

using Kind = DecodingError::Kind;

[[noreturn]] void throwMismatch(const char* expected, const Json& value)
{
    const QString found = value.is_null() ? QStringLiteral("null")
                                          : QString::fromLatin1(value.type_name());
    throw DecodingError(value.is_null() ? Kind::valueNotFound : Kind::typeMismatch, QString(),
                        QStringLiteral("Expected to decode %1 but found %2 instead.")
                            .arg(QLatin1String(expected), found));
}

[[noreturn]] void throwCorrupted(const QString& description)
{
    throw DecodingError(Kind::dataCorrupted, QString(), description);
}

} // namespace

DecodingError decodingErrorFromJsonLibrary(const Json::exception& error)
{
    // Ids of nlohmann's errors: 3xx wrong type, 4xx out of range (a missing key or index).
    const Kind kind = error.id >= 300 && error.id < 400   ? Kind::typeMismatch
                      : error.id >= 400 && error.id < 500 ? Kind::keyNotFound
                                                          : Kind::dataCorrupted;
    return DecodingError(kind, QString(), QString::fromUtf8(error.what()));
}

namespace {

// Whether the brackets of the text nest deeper than the limit. Exact for valid JSON; text that
// is not valid JSON is refused by the parser whatever this answers.
bool nestsDeeperThan(QByteArrayView bytes, int limit)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

Json parseJsonDocument(QByteArrayView bytes)
{
    if (nestsDeeperThan(bytes, kMaximumJsonNesting))
        throwCorrupted(QStringLiteral("The given data was nested deeper than %1 levels.")
                           .arg(kMaximumJsonNesting));
    Json parsed = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (parsed.is_discarded())
        throwCorrupted(QStringLiteral("The given data was not valid JSON."));
    return parsed;
}

std::optional<Json> parseJsonDocumentIfValid(QByteArrayView bytes)
{
    try {
        return parseJsonDocument(bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

QByteArray dumpJsonDocument(const Json& document, JsonOutputStyle style)
{
    switch (style) {
    case JsonOutputStyle::compact:
        return QByteArray::fromStdString(document.dump());
    case JsonOutputStyle::pretty:
        return QByteArray::fromStdString(document.dump(2));
    case JsonOutputStyle::prettySortedKeys:
        // nlohmann's own object type keeps its keys sorted. The text is our own writing of a
        // document held in memory, so it nests no deeper than that document.
        return QByteArray::fromStdString(nlohmann::json::parse(document.dump()).dump(2));
    }
    return {};
}

qint64 intFromJson(const Json& value)
{
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<quint64>();
        if (unsignedValue > quint64(std::numeric_limits<qint64>::max()))
            throwCorrupted(QStringLiteral("Parsed JSON number <%1> does not fit in Int.")
                               .arg(unsignedValue));
        return qint64(unsignedValue);
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // 2^63 itself is out of range; -2^63 is not.
        if (std::isfinite(real) && std::trunc(real) == real && real >= -9223372036854775808.0
            && real < 9223372036854775808.0)
            return qint64(real);
        throwCorrupted(QStringLiteral("Parsed JSON number <%1> does not fit in Int.")
                           .arg(QString::number(real, 'g', 17)));
    }
    throwMismatch("Int", value);
}

double doubleFromJson(const Json& value)
{
    if (!value.is_number())
        throwMismatch("Double", value);
    return value.get<double>();
}

bool boolFromJson(const Json& value)
{
    if (!value.is_boolean())
        throwMismatch("Bool", value);
    return value.get<bool>();
}

QString stringFromJson(const Json& value)
{
    if (!value.is_string())
        throwMismatch("String", value);
    return QString::fromStdString(value.get_ref<const std::string&>());
}

QUuid uuidFromJson(const Json& value)
{
    const auto uuid = parseUuidString(stringFromJson(value));
    if (!uuid)
        throwCorrupted(QStringLiteral("Attempted to decode UUID from invalid UUID string."));
    return *uuid;
}

Date dateFromJson(const Json& value)
{
    return Date{doubleFromJson(value)};
}

Date iso8601DateFromJson(const Json& value)
{
    const QString text = stringFromJson(value);
    const auto date = Date::fromIso8601(text);
    if (!date)
        throwCorrupted(QStringLiteral("Expected date string to be ISO8601-formatted."));
    return *date;
}

QByteArray bytesFromJson(const Json& value)
{
    const QString text = stringFromJson(value);
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throwCorrupted(QStringLiteral("Encountered Data is not valid Base64."));
    return *decoded;
}

QUrl urlFromJson(const Json& value)
{
    const QString text = stringFromJson(value);
    const QUrl url(text, QUrl::StrictMode);
    if (text.isEmpty() || !url.isValid())
        throwCorrupted(QStringLiteral("Invalid URL string."));
    return url;
}

Json jsonFromDouble(double value)
{
    if (!std::isfinite(value))
        throw EncodingError(QString(), QStringLiteral("Unable to encode %1 directly in JSON.")
                                           .arg(QString::number(value)));
    return Json(value);
}

namespace {
// Upper-case canonical text straight from the bytes: documents write thousands of identifiers.
std::string uuidUpperText(const QUuid& value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const QByteArray bytes = value.toRfc4122();
    std::string text;
    text.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text.push_back('-');
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}
} // namespace

std::optional<QUuid> parseUuidString(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text[i].unicode();
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return std::nullopt;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')
                     || (c >= u'A' && c <= u'F'))) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(text);
}

QString uuidText(const QUuid& value)
{
    return QString::fromLatin1(uuidUpperText(value));
}

Json jsonFromUuid(const QUuid& value)
{
    return Json(uuidUpperText(value));
}

Json jsonFromDate(Date value)
{
    return jsonFromDouble(value.secondsSinceReferenceDate);
}

Json jsonFromIso8601Date(Date value)
{
    return Json(value.iso8601().toStdString());
}

Json jsonFromBytes(const QByteArray& value)
{
    return Json(value.toBase64().toStdString());
}

Json jsonFromUrl(const QUrl& value)
{
    return Json(value.toString(QUrl::FullyEncoded).toStdString());
}

void to_json(Json& json, const QString& value)
{
    json = value.toStdString();
}

void to_json(Json& json, const QUuid& value)
{
    json = uuidUpperText(value);
}

void throwUnknownEnumText(const QString& typeName, const QString& text)
{
    throwCorrupted(QStringLiteral("Cannot initialize %1 from invalid String value %2")
                       .arg(typeName, text));
}

void putOptional(Json& object, const char* key, const std::optional<double>& value)
{
    if (value)
        object[key] = decodingAt(QString(), [&] { return jsonFromDouble(*value); });
}

// --- JsonReader ------------------------------------------------------------------------------

JsonReader::JsonReader(const Json& object) : m_object(object)
{
    if (!object.is_object())
        throwMismatch("Dictionary<String, Any>", object);
}

bool JsonReader::contains(const char* key) const
{
    return m_object.contains(key);
}

bool JsonReader::hasValue(const char* key) const
{
    const auto it = m_object.find(key);
    return it != m_object.end() && !it->is_null();
}

const Json* JsonReader::find(const char* key) const
{
    const auto it = m_object.find(key);
    return it == m_object.end() ? nullptr : &*it;
}

const Json& JsonReader::required(const char* key) const
{
    return decodingAt(key, [&]() -> const Json& { return lookup(key); });
}

const Json& JsonReader::lookup(const char* key) const
{
    const auto it = m_object.find(key);
    if (it == m_object.end())
        throw DecodingError(Kind::keyNotFound, QString(),
                            QStringLiteral("No value associated with key \"%1\".")
                                .arg(QString::fromUtf8(key)));
    if (it->is_null())
        throw DecodingError(Kind::valueNotFound, QString(),
                            QStringLiteral("Expected a value but found null instead."));
    return *it;
}

void JsonReader::requireArray(const Json& value)
{
    if (!value.is_array())
        throwMismatch("Array<Any>", value);
}

template <class T, class F>
std::optional<T> JsonReader::optionalValue(const char* key, F&& decode) const
{
    if (!hasValue(key))
        return std::nullopt;
    return decodingAt(key, [&] { return decode(lookup(key)); });
}

#define QM_READER_TYPE(Name, Type, decodeFn)                                                   \
    Type JsonReader::required##Name(const char* key) const                                     \
    {                                                                                          \
        return decodingAt(key, [&] { return decodeFn(lookup(key)); });    \
    }                                                                                          \
    std::optional<Type> JsonReader::optional##Name(const char* key) const                      \
    {                                                                                          \
        return optionalValue<Type>(key, decodeFn);                                             \
    }

QM_READER_TYPE(Int, qint64, intFromJson)
QM_READER_TYPE(Double, double, doubleFromJson)
QM_READER_TYPE(Bool, bool, boolFromJson)
QM_READER_TYPE(String, QString, stringFromJson)
QM_READER_TYPE(Uuid, QUuid, uuidFromJson)
QM_READER_TYPE(Date, Date, dateFromJson)
QM_READER_TYPE(Iso8601Date, Date, iso8601DateFromJson)
QM_READER_TYPE(Bytes, QByteArray, bytesFromJson)
QM_READER_TYPE(Url, QUrl, urlFromJson)
#undef QM_READER_TYPE

qint64 JsonReader::intOr(const char* key, qint64 fallback) const
{
    return optionalInt(key).value_or(fallback);
}

double JsonReader::doubleOr(const char* key, double fallback) const
{
    return optionalDouble(key).value_or(fallback);
}

bool JsonReader::boolOr(const char* key, bool fallback) const
{
    return optionalBool(key).value_or(fallback);
}

QString JsonReader::stringOr(const char* key, const QString& fallback) const
{
    return optionalString(key).value_or(fallback);
}

QList<QString> JsonReader::requiredStringList(const char* key) const
{
    return requiredListOf<QString>(key, stringFromJson);
}

std::optional<QList<QString>> JsonReader::optionalStringList(const char* key) const
{
    if (!hasValue(key))
        return std::nullopt;
    return requiredStringList(key);
}

QList<QUuid> JsonReader::requiredUuidList(const char* key) const
{
    return requiredListOf<QUuid>(key, uuidFromJson);
}

std::optional<QList<QUuid>> JsonReader::optionalUuidList(const char* key) const
{
    if (!hasValue(key))
        return std::nullopt;
    return requiredUuidList(key);
}
