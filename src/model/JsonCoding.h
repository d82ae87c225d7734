#pragma once

// Strict readers and writers for document JSON. Included by record .cpp files only; record
// headers use model/Json.h.

#include "model/Date.h"
#include "model/DecodingError.h"
#include "model/Json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>
#include <span>

// --- Text ------------------------------------------------------------------------------------

// No document of ours nests more than a few levels. A deeper one is refused before it is
// parsed: copying, comparing and writing a value take one stack frame per level, and a small
// file nested tens of thousands of levels deep would end the application.
inline constexpr int kMaximumJsonNesting = 512;

// The one parse of document bytes: every reader of outside or stored JSON comes through here.
// Bytes that are not one JSON value, or one nested deeper than kMaximumJsonNesting, give
// dataCorrupted.
Json parseJsonDocument(QByteArrayView bytes);
// The same, with the string that `capture` names read straight into its text (model/JsonText.h).
struct JsonStringCapture;
Json parseJsonDocument(QByteArrayView bytes, JsonStringCapture& capture);
// The same for readers that only look: nothing where parseJsonDocument would throw.
std::optional<Json> parseJsonDocumentIfValid(QByteArrayView bytes);

enum class JsonOutputStyle {
    compact,
    pretty,
    prettySortedKeys, // every object's keys in byte order
};
// Keys stay in declaration order (unless sorted) and "/" is never escaped.
QByteArray dumpJsonDocument(const Json& document, JsonOutputStyle style = JsonOutputStyle::compact);
// prettySortedKeys in parts, for documents whose one large top-level array is written on
// several threads: an element's text as it stands in such an array, and the document whose
// top-level `key` (present, its value ignored) is the array of those texts.
std::string dumpSortedPrettyTopLevelElement(const Json& element);
QByteArray dumpSortedPrettyWithTopLevelArray(const Json& document, const std::string& key,
                                             const std::vector<std::string>& elements);

// --- Values: each throws DecodingError with an empty path; callers add the path ------------

qint64 intFromJson(const Json& value);        // integral numbers only; 12.0 is accepted
double doubleFromJson(const Json& value);     // integers are accepted
bool boolFromJson(const Json& value);
QString stringFromJson(const Json& value);
QUuid uuidFromJson(const Json& value);        // either case
Date dateFromJson(const Json& value);         // seconds since 2001-01-01
// Whole seconds only: the playbook formats fail on a fraction of a second, while the quick
// summary readers (storage) take one through Date::fromIso8601.
Date iso8601DateFromJson(const Json& value);
QByteArray bytesFromJson(const Json& value);  // standard Base64
QUrl urlFromJson(const Json& value);          // one absolute string

// Throws EncodingError for NaN and infinities.
Json jsonFromDouble(double value);
Json jsonFromUuid(const QUuid& value);        // upper case
Json jsonFromDate(Date value);
Json jsonFromIso8601Date(Date value);
Json jsonFromBytes(const QByteArray& value);
Json jsonFromUrl(const QUrl& value);

QString uuidText(const QUuid& value);         // upper case, no braces
// The 36-character hyphenated form in either case; braces or other lengths are no UUID.
std::optional<QUuid> parseUuidString(QStringView text);

// Strings and UUIDs can be assigned to Json directly.
void to_json(Json& json, const QString& value);
void to_json(Json& json, const QUuid& value);

// --- Paths -----------------------------------------------------------------------------------

// An error of the JSON library met while reading a document (a value read with the wrong type)
// as the DecodingError that callers catch, so that no damaged file can end the application.
DecodingError decodingErrorFromJsonLibrary(const Json::exception& error);

// Runs decode() and prefixes the path of any DecodingError it throws with `component`.
template <class F>
auto decodingAt(const QString& component, F&& decode) -> decltype(decode())
{
    try {
        return decode();
    } catch (DecodingError& error) {
        error.prependPath(component);
        throw;
    } catch (const Json::exception& error) {
        DecodingError decodingError = decodingErrorFromJsonLibrary(error);
        decodingError.prependPath(component);
        throw decodingError;
    }
}

// The same for a key or a list index; the path text is only built when decoding fails, since
// reads of large documents go through here for every value.
template <class F>
auto decodingAt(const char* key, F&& decode) -> decltype(decode())
{
    try {
        return decode();
    } catch (DecodingError& error) {
        error.prependPath(QString::fromUtf8(key));
        throw;
    } catch (const Json::exception& error) {
        DecodingError decodingError = decodingErrorFromJsonLibrary(error);
        decodingError.prependPath(QString::fromUtf8(key));
        throw decodingError;
    }
}

template <class F>
auto decodingAtIndex(qsizetype index, F&& decode) -> decltype(decode())
{
    try {
        return decode();
    } catch (DecodingError& error) {
        error.prependPath(QStringLiteral("[%1]").arg(index));
        throw;
    } catch (const Json::exception& error) {
        DecodingError decodingError = decodingErrorFromJsonLibrary(error);
        decodingError.prependPath(QStringLiteral("[%1]").arg(index));
        throw decodingError;
    }
}

// --- Enumerations stored as their case names -----------------------------------------------

template <class E>
struct EnumText {
    E value;
    const char* text;
};

[[noreturn]] void throwUnknownEnumText(const QString& typeName, const QString& text);

template <class E>
E enumFromJson(const Json& value, std::span<const EnumText<E>> table, const char* typeName)
{
    const QString text = stringFromJson(value);
    for (const auto& entry : table) {
        if (text == QLatin1String(entry.text))
            return entry.value;
    }
    throwUnknownEnumText(QString::fromLatin1(typeName), text);
}

template <class E>
std::optional<E> enumFromText(const QString& text, std::span<const EnumText<E>> table)
{
    for (const auto& entry : table) {
        if (text == QLatin1String(entry.text))
            return entry.value;
    }
    return std::nullopt;
}

template <class E>
const char* enumText(E value, std::span<const EnumText<E>> table)
{
    for (const auto& entry : table) {
        if (entry.value == value)
            return entry.text;
    }
    return "";
}

// Every value of a table, in table order.
template <class E, size_t N> QList<E> enumCases(const EnumText<E> (&table)[N])
{
    QList<E> cases;
    for (const auto& entry : table)
        cases.append(entry.value);
    return cases;
}

// --- Objects ---------------------------------------------------------------------------------

// Reads the keys of one JSON object. Missing keys give keyNotFound, null for a required key
// gives valueNotFound, a wrong type gives typeMismatch; optional reads treat null as absent
// but still reject a wrong type. Every error names the key in its path.
class JsonReader {
public:
    explicit JsonReader(const Json& object);  // typeMismatch unless an object

    const Json& json() const { return m_object; }
    bool contains(const char* key) const;  // present, even as null
    bool hasValue(const char* key) const;  // present and not null
    const Json* find(const char* key) const;
    const Json& required(const char* key) const;

    qint64 requiredInt(const char* key) const;
    std::optional<qint64> optionalInt(const char* key) const;
    qint64 intOr(const char* key, qint64 fallback) const;

    double requiredDouble(const char* key) const;
    std::optional<double> optionalDouble(const char* key) const;
    double doubleOr(const char* key, double fallback) const;

    bool requiredBool(const char* key) const;
    std::optional<bool> optionalBool(const char* key) const;
    bool boolOr(const char* key, bool fallback) const;

    QString requiredString(const char* key) const;
    std::optional<QString> optionalString(const char* key) const;
    QString stringOr(const char* key, const QString& fallback) const;

    QUuid requiredUuid(const char* key) const;
    std::optional<QUuid> optionalUuid(const char* key) const;

    Date requiredDate(const char* key) const;
    std::optional<Date> optionalDate(const char* key) const;
    Date requiredIso8601Date(const char* key) const;
    std::optional<Date> optionalIso8601Date(const char* key) const;

    QByteArray requiredBytes(const char* key) const;
    std::optional<QByteArray> optionalBytes(const char* key) const;

    QUrl requiredUrl(const char* key) const;
    std::optional<QUrl> optionalUrl(const char* key) const;

    QList<QString> requiredStringList(const char* key) const;
    std::optional<QList<QString>> optionalStringList(const char* key) const;
    QList<QUuid> requiredUuidList(const char* key) const;
    std::optional<QList<QUuid>> optionalUuidList(const char* key) const;

    template <class E>
    E requiredEnum(const char* key, std::span<const EnumText<E>> table, const char* typeName) const
    {
        return decodingAt(key,
                          [&] { return enumFromJson(lookup(key), table, typeName); });
    }
    template <class E>
    std::optional<E> optionalEnum(const char* key, std::span<const EnumText<E>> table,
                                  const char* typeName) const
    {
        if (!hasValue(key))
            return std::nullopt;
        return requiredEnum(key, table, typeName);
    }

    // Nested records decode with T::fromJson(const Json&).
    template <class T>
    T requiredRecord(const char* key) const
    {
        return decodingAt(key, [&] { return T::fromJson(lookup(key)); });
    }
    template <class T>
    std::optional<T> optionalRecord(const char* key) const
    {
        if (!hasValue(key))
            return std::nullopt;
        return requiredRecord<T>(key);
    }

    template <class T, class F>
    QList<T> requiredListOf(const char* key, F&& decodeElement) const
    {
        return decodingAt(key, [&] {
            return listFromJson<T>(lookup(key), decodeElement);
        });
    }
    template <class T>
    QList<T> requiredList(const char* key) const
    {
        return requiredListOf<T>(key, [](const Json& element) { return T::fromJson(element); });
    }
    template <class T>
    std::optional<QList<T>> optionalList(const char* key) const
    {
        if (!hasValue(key))
            return std::nullopt;
        return requiredList<T>(key);
    }

    // Decodes each element of a JSON array; an error names its index ("[3]").
    template <class T, class F>
    static QList<T> listFromJson(const Json& array, F&& decodeElement)
    {
        requireArray(array);
        QList<T> result;
        result.reserve(qsizetype(array.size()));
        qsizetype index = 0;
        for (const auto& element : array) {
            result.append(decodingAtIndex(index, [&] { return decodeElement(element); }));
            ++index;
        }
        return result;
    }

    static void requireArray(const Json& value);

private:
    template <class T, class F>
    std::optional<T> optionalValue(const char* key, F&& decode) const;
    // Like required(), but the error carries no path; callers wrap it in decodingAt.
    const Json& lookup(const char* key) const;

    const Json& m_object;
};

// --- Writing ---------------------------------------------------------------------------------

// Writers leave absent optionals out.
template <class T, class F>
void putOptional(Json& object, const char* key, const std::optional<T>& value, F&& encode)
{
    if (value)
        object[key] = encode(*value);
}

template <class T>
void putOptional(Json& object, const char* key, const std::optional<T>& value)
{
    if (value)
        object[key] = *value;
}

// Reals go through jsonFromDouble so that a non-finite value fails instead of becoming null.
void putOptional(Json& object, const char* key, const std::optional<double>& value);

template <class T, class F>
Json jsonArray(const QList<T>& values, F&& encode)
{
    Json array = Json::array();
    for (const auto& value : values)
        array.push_back(encode(value));
    return array;
}

template <class T>
Json jsonArrayOfRecords(const QList<T>& values)
{
    return jsonArray(values, [](const T& value) { return value.toJson(); });
}
