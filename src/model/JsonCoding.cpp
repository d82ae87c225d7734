#include "model/JsonCoding.h"

#include "model/JsonText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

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

namespace {

// Throws what the document's readers are told when the parse that ended at `end` failed.
void checkParsedDocument(QByteArrayView bytes, qsizetype end)
{
    // Deep nesting is reported as such wherever it lies, also past the NUL byte that ended the
    // document, so the check runs only when the parse alone cannot tell.
    if (end < bytes.size() && nestsDeeperThan(bytes, kMaximumJsonNesting))
        throwCorrupted(QStringLiteral("The given data was nested deeper than %1 levels.")
                           .arg(kMaximumJsonNesting));
    if (end < 0)
        throwCorrupted(QStringLiteral("The given data was not valid JSON."));
}

} // namespace

Json parseJsonDocument(QByteArrayView bytes)
{
    Json parsed;
    checkParsedDocument(bytes, parseJsonText(bytes, parsed, kMaximumJsonNesting));
    return parsed;
}

Json parseJsonDocument(QByteArrayView bytes, JsonStringCapture& capture)
{
    Json parsed;
    checkParsedDocument(bytes, parseJsonText(bytes, parsed, kMaximumJsonNesting, capture));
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

namespace {

// The indented form with every object's keys in byte order, as nlohmann's std::map-backed json
// writes it, straight from our insertion-ordered values: no sorted copy of the document is made.
// Strings and numbers go through nlohmann's own serializer so that their text is its text.
class SortedPrettyWriter {
public:
    explicit SortedPrettyWriter(std::string& out)
        : m_out(out), m_leaves(nlohmann::detail::output_adapter<char, std::string>(out), ' ')
    {
    }

    // The top-level `key` is written as the array of these ready element texts.
    void spliceTopLevelArray(const std::string& key, const std::vector<std::string>& elements)
    {
        m_spliceKey = &key;
        m_splice = &elements;
    }

    void write(const Json& value, qsizetype indent)
    {
        switch (value.type()) {
        case Json::value_t::object:
            writeObject(value, indent);
            return;
        case Json::value_t::array:
            writeArray(value, indent);
            return;
        case Json::value_t::string:
        case Json::value_t::boolean:
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
        case Json::value_t::null:
            m_leaves.dump(value, true, false, kIndentStep, unsigned(indent));
            return;
        default:
            // Binary and discarded values have no JSON text of their own.
            m_out.append("null");
            return;
        }
    }

private:
    using Element = Json::object_t::value_type;
    static constexpr unsigned kIndentStep = 2;

    void writeObject(const Json& value, qsizetype indent)
    {
        const auto& object = value.get_ref<const Json::object_t&>();
        if (object.empty()) {
            m_out.append("{}");
            return;
        }
        std::vector<const Element*>& order = sortedElements(object, indent);
        const qsizetype inner = indent + kIndentStep;
        m_out.append("{\n");
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0)
                m_out.append(",\n");
            m_out.append(std::size_t(inner), ' ');
            writeKey(order[i]->first);
            m_out.append(": ");
            if (m_splice && indent == 0 && order[i]->first == *m_spliceKey)
                writeSplice(inner);
            else
                write(order[i]->second, inner);
        }
        m_out.push_back('\n');
        m_out.append(std::size_t(indent), ' ');
        m_out.push_back('}');
    }

    void writeArray(const Json& value, qsizetype indent)
    {
        const auto& array = value.get_ref<const Json::array_t&>();
        if (array.empty()) {
            m_out.append("[]");
            return;
        }
        const qsizetype inner = indent + kIndentStep;
        m_out.append("[\n");
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (i > 0)
                m_out.append(",\n");
            m_out.append(std::size_t(inner), ' ');
            write(array[i], inner);
        }
        m_out.push_back('\n');
        m_out.append(std::size_t(indent), ' ');
        m_out.push_back(']');
    }

    void writeSplice(qsizetype indent)
    {
        if (m_splice->empty()) {
            m_out.append("[]");
            return;
        }
        const qsizetype inner = indent + kIndentStep;
        m_out.append("[\n");
        for (std::size_t i = 0; i < m_splice->size(); ++i) {
            if (i > 0)
                m_out.append(",\n");
            m_out.append(std::size_t(inner), ' ');
            m_out.append((*m_splice)[i]);
        }
        m_out.push_back('\n');
        m_out.append(std::size_t(indent), ' ');
        m_out.push_back(']');
    }

    // One list per depth, reused by every object at that depth.
    std::vector<const Element*>& sortedElements(const Json::object_t& object, qsizetype indent)
    {
        const std::size_t depth = std::size_t(indent / kIndentStep);
        if (m_orders.size() <= depth)
            m_orders.resize(depth + 1);
        std::vector<const Element*>& order = m_orders[depth];
        order.clear();
        for (const Element& element : object)
            order.push_back(&element);
        std::sort(order.begin(), order.end(),
                  [](const Element* a, const Element* b) { return a->first < b->first; });
        return order;
    }

    void writeKey(const std::string& key)
    {
        // Keys of our documents are plain ASCII names; anything else is escaped as nlohmann
        // escapes a string.
        const bool plain = std::all_of(key.begin(), key.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
        });
        if (!plain) {
            m_leaves.dump(Json(key), false, false, 0);
            return;
        }
        m_out.push_back('"');
        m_out.append(key);
        m_out.push_back('"');
    }

    std::string& m_out;
    nlohmann::detail::serializer<Json> m_leaves;
    // A deque, so that growing it for a deeper level leaves the lists of outer levels in place.
    std::deque<std::vector<const Element*>> m_orders;
    const std::string* m_spliceKey = nullptr;
    const std::vector<std::string>* m_splice = nullptr;
};

} // namespace

QByteArray dumpJsonDocument(const Json& document, JsonOutputStyle style)
{
    switch (style) {
    case JsonOutputStyle::compact:
        return QByteArray::fromStdString(document.dump());
    case JsonOutputStyle::pretty:
        return QByteArray::fromStdString(document.dump(2));
    case JsonOutputStyle::prettySortedKeys: {
        // A std::string grows without QByteArray's per-append checks; one copy at the end.
        std::string text;
        SortedPrettyWriter(text).write(document, 0);
        return QByteArray::fromStdString(text);
    }
    }
    return {};
}

// A top-level array's elements stand two levels deep.
std::string dumpSortedPrettyTopLevelElement(const Json& element)
{
    std::string text;
    SortedPrettyWriter(text).write(element, 4);
    return text;
}

QByteArray dumpSortedPrettyWithTopLevelArray(const Json& document, const std::string& key,
                                             const std::vector<std::string>& elements)
{
    std::string text;
    SortedPrettyWriter writer(text);
    writer.spliceTopLevelArray(key, elements);
    writer.write(document, 0);
    return QByteArray::fromStdString(text);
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

namespace {

// The hyphenated form read straight from the stored bytes: documents hold thousands of ids.
// Nothing for any other text, which takes the general reading.
std::optional<QUuid> uuidFromAsciiText(const std::string& text)
{
    if (text.size() != 36)
        return std::nullopt;
    std::array<uchar, 16> bytes{};
    std::size_t position = 0;
    for (std::size_t byte = 0; byte < bytes.size(); ++byte) {
        if (position == 8 || position == 13 || position == 18 || position == 23) {
            if (text[position] != '-')
                return std::nullopt;
            ++position;
        }
        const int high = hexDigitValue(text[position]);
        const int low = hexDigitValue(text[position + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[byte] = uchar(high << 4 | low);
        position += 2;
    }
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace

QUuid uuidFromJson(const Json& value)
{
    if (value.is_string()) {
        if (const auto uuid = uuidFromAsciiText(value.get_ref<const std::string&>()))
            return *uuid;
    }
    const auto uuid = parseUuidString(stringFromJson(value));
    if (!uuid)
        throwCorrupted(QStringLiteral("Attempted to decode UUID from invalid UUID string."));
    return *uuid;
}

Date dateFromJson(const Json& value)
{
    return Date{doubleFromJson(value)};
}

namespace {

// The form the store writes, "2025-03-01T17:45:12Z", read without the general pattern: files
// hold two dates a play. Nothing for any other text, which takes the general reading.
std::optional<std::optional<Date>> wholeSecondUtcDate(const std::string& text)
{
    static constexpr char shape[] = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != sizeof(shape) - 1)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i])
            return std::nullopt;
    }
    const auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!date.isValid() || !time.isValid())
        return std::optional<Date>();
    constexpr qint64 unixEpochJulianDay = 2440588;
    const qint64 seconds =
        (date.toJulianDay() - unixEpochJulianDay) * 86400 + time.msecsSinceStartOfDay() / 1000;
    return std::optional<Date>(Date::fromUnixSeconds(double(seconds)));
}

} // namespace

Date iso8601DateFromJson(const Json& value)
{
    if (value.is_string()) {
        if (const auto fast = wholeSecondUtcDate(value.get_ref<const std::string&>())) {
            if (!*fast)
                throwCorrupted(QStringLiteral("Expected date string to be ISO8601-formatted."));
            return **fast;
        }
    }
    const QString text = stringFromJson(value);
    const auto date = Date::fromIso8601WholeSeconds(text);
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
    // Years of four digits are written here, digit by digit; others as Date writes them.
    const double unixSeconds = std::floor(value.unixSeconds());
    constexpr double earliest = -30610224000.0; // 1000-01-01T00:00:00Z
    constexpr double latest = 253402300800.0;   // 10000-01-01T00:00:00Z
    if (!(unixSeconds >= earliest && unixSeconds < latest))
        return Json(value.iso8601().toStdString());
    const auto seconds = qint64(unixSeconds);
    const qint64 day = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    const qint64 secondOfDay = seconds - day * 86400;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    QDate::fromJulianDay(day + 2440588).getDate(&year, &month, &dayOfMonth);
    char text[] = "0000-00-00T00:00:00Z";
    const auto put = [&text](int at, int digits, qint64 number) {
        for (int i = at + digits - 1; i >= at; --i, number /= 10)
            text[i] = char('0' + number % 10);
    };
    put(0, 4, year);
    put(5, 2, month);
    put(8, 2, dayOfMonth);
    put(11, 2, secondOfDay / 3600);
    put(14, 2, secondOfDay / 60 % 60);
    put(17, 2, secondOfDay % 60);
    return Json(std::string(text, sizeof(text) - 1));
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
