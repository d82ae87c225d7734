// The document parser against nlohmann's own parse of the same bytes: the same texts accepted,
// the same values (number kinds, key order, repeated keys) for each.

#include "model/JsonCoding.h"
#include "model/JsonText.h"
#include "model/JsonTextStrings.h"
#include "model/PlaybookDocument.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Equal in kind and content, object keys in the same order; reals bit for bit.
bool sameValue(const Json& a, const Json& b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object: {
        if (a.size() != b.size())
            return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key() || !sameValue(ia.value(), ib.value()))
                return false;
        }
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a[i], b[i]))
                return false;
        }
        return true;
    }
    case Json::value_t::number_float: {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
        return a == b;
    }
}

// Both parses of the bytes agree: both refuse, or both give the same value.
::testing::AssertionResult parsesAsNlohmannDoes(const std::string& text)
{
    const Json expected = Json::parse(text.begin(), text.end(), nullptr, false);
    Json parsed;
    const bool accepted = parseJsonText(QByteArrayView(text), parsed, INT_MAX) >= 0;
    if (expected.is_discarded() != !accepted)
        return ::testing::AssertionFailure() << (accepted ? "accepted" : "refused")
                                             << " against nlohmann: " << text.substr(0, 300);
    if (accepted && !sameValue(parsed, expected))
        return ::testing::AssertionFailure() << "read " << parsed.dump().substr(0, 300)
                                             << " where nlohmann reads "
                                             << expected.dump().substr(0, 300);
    return ::testing::AssertionSuccess();
}

std::string manyKeys(int count, const std::string& repeated)
{
    std::string text = "{";
    for (int i = 0; i < count; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    return text + repeated + "}";
}

// A small playbook file as the store writes it, one play of one step with a player.
std::string playbookFileText()
{
    PlaybookDocument document = PlaybookDocument::create(QStringLiteral("Ataque «zona» ü"),
                                                         *Date::fromIso8601("2025-03-01T17:45:12Z"));
    Play play;
    play.id = QUuid("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
    play.name = QStringLiteral("Cuernos \"B\"\t/1");
    play.sortOrder = -2;
    PlayStep step = PlayStep::makeEmpty();
    PlayPlayer player;
    player.id = QUuid("{11111111-2222-3333-4444-555555555555}");
    player.label = QStringLiteral("4");
    player.normX = 0.125;
    player.normY = 1e-7;
    step.players.append(player);
    play.steps = {step};
    document.plays = {play};
    return document.encodeFile().toStdString();
}

} // namespace

TEST(JsonText, AcceptsAndReadsWhatNlohmannDoes)
{
    using namespace std::string_literals;
    const std::string cases[] = {
        // Containers, white space, literals.
        "{}", "[]", " \t\r\n{ } ", "[1,[2,[3,{}]]]", "{\"a\":[{\"b\":null}],\"c\":true}",
        "true", "false", "null", "tru", "trueX", "nul", "[true false]", "{\f}", "\xC2\xA0{}",
        "", "   ", "[1,]", "[,1]", "{\"a\":1,}", "{,}", "{\"a\"}", "{\"a\":}", "{1:2}", "[1 2]",
        "{\"a\" 1}", "[", "{", "]", "}", "{}}", "[]]", "'a'", "NaN", "Infinity", "-Infinity",
        // Numbers and their kinds.
        "0", "-0", "-0.0", "0.1", "1.5e3", "1E-2", "1.5e+3", "01", "-01", "-", "1.", ".5", "+1",
        "1e", "1e+", "2.e5", "18446744073709551615", "18446744073709551616",
        "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890",
        "1e308", "1.7976931348623157e308", "1.7976931348623159e308", "1e309", "-1e400",
        "1e-400", "4.9e-324", "2.4e-324", "2.2250738585072011e-308",
        "0.30000000000000004", "[12,12.0,-12,1e2]",
        // Strings, escapes and UTF-8.
        "\"\"", "\"", "\"abc", "\"\\/\\\"\\\\\\b\\f\\n\\r\\t\"", "\"\\q\"", "\"\\u12\"",
        "\"\\u12G4\"", "\"\\u00e9\\u00C9\"", "\"\\ud83d\\ude00\"", "\"\\ud83d\"", "\"\\ude00\"",
        "\"\\ud83dx\"", "\"\\ud83d\\u0041\"", "\"\\ud83d\\\"", "\"\\u0000\"", "\"a\x01\"",
        "\"a\x1f\"", "\"\x7f\"", "\"a\tb\"", "\"\xC3\xA9\"", "\"\xC3\"", "\"\xC3(\"",
        "\"\xC0\x80\"", "\"\xC1\xBF\"", "\"\xE0\x9F\xBF\"", "\"\xE0\xA0\x80\"",
        "\"\xED\xA0\x80\"", "\"\xED\x9F\xBF\"", "\"\xEF\xBF\xBF\"", "\"\xF0\x8F\xBF\xBF\"",
        "\"\xF0\x9F\x98\x80\"", "\"\xF4\x8F\xBF\xBF\"", "\"\xF4\x90\x80\x80\"",
        "\"\xF5\x80\x80\x80\"", "\"\xFF\"", "\"\x80\"", "\"\xE2\x82\"",
        // Byte order mark and the NUL byte that ends nlohmann's input.
        "\xEF\xBB\xBF{}", "\xEF\xBB{}", "\xEF\xBB\xBF", "\xEF{}", " \xEF\xBB\xBF{}",
        "{}\0garbage"s, "{} \0 ["s, "\0{}"s, "[1\0]"s, "\"a\0\""s, "{}\0"s,
        // Repeated keys: the first place, the last value.
        "{\"a\":1,\"a\":2}", "{\"a\":1,\"b\":2,\"a\":[3]}", "{\"a\":{\"x\":1},\"a\":{}}",
        manyKeys(40, "\"k3\":\"again\",\"k39\":null"), manyKeys(100, "\"k0\":[]"),
        // Keys with escapes.
        "{\"\\u0061\":1,\"a\":2}", "{\"\\\"\":1}", "{\"a\\nb\":[]}",
        playbookFileText(),
    };
    for (const std::string& text : cases)
        EXPECT_TRUE(parsesAsNlohmannDoes(text));
}

TEST(JsonText, DamagedPlaybookFilesAreRefusedAsNlohmannRefusesThem)
{
    using namespace std::string_literals;
    // Every byte of a stored file removed, doubled, or replaced by a byte that matters to the
    // grammar: each damaged text is accepted or refused and read as nlohmann does.
    const std::string file = playbookFileText();
    const std::string replacements[] = {"",   "\"", "\\", "{", "}", "[", "]", ",", ":", "0",
                                        "-",  ".",  "e",  " ", "\x01", "\xC3", "\xFF", "\0"s};
    int differences = 0;
    for (std::size_t at = 0; at < file.size() && differences < 5; ++at) {
        std::string doubled = file;
        doubled.insert(at, 1, file[at]);
        if (!parsesAsNlohmannDoes(doubled)) {
            ADD_FAILURE() << parsesAsNlohmannDoes(doubled).message();
            ++differences;
        }
        for (const std::string& replacement : replacements) {
            std::string damaged = file;
            damaged.replace(at, 1, replacement);
            const auto result = parsesAsNlohmannDoes(damaged);
            if (!result) {
                ADD_FAILURE() << "byte " << at << " as '" << replacement << "': "
                              << result.message();
                ++differences;
            }
        }
    }
}

TEST(JsonText, LargeDocumentsAcceptAndReadAsNlohmannDoes)
{
    // Over a megabyte of elements right under the outermost object, with brackets, quotes and
    // backslashes inside strings where a bracket count could stumble on them.
    std::string element = "{\"n\":1,\"s\":\"" + std::string(6000, 'x') +
                          "] } [ { \\\" \\\\\",\"a\":[[],{\"b\":null}]}";
    std::string text = "{\"name\":\"x\",\"plays\": [";
    std::vector<std::size_t> starts;
    for (int i = 0; i < 200; ++i) {
        starts.push_back(text.size());
        text += (i ? " ,\n" : "") + element;
    }
    text += " ] , \"after\":[1]}";
    ASSERT_GT(text.size(), std::size_t(1 << 20));
    const std::size_t middle = starts[100];
    const std::size_t close = text.rfind(" ] ,");
    const struct {
        std::size_t at;
        std::string inserted;
    } damage[] = {
        {0, ""},                          // the text as it is
        {starts[0], "["},                 // the first element in two brackets
        {starts[0] + 1, "\x01"},          // a control byte before a key
        {middle + 30, "\""},              // a string closed early: the brackets inside count
        {middle + 30, "\\"},             // an escape that JSON does not have
        {middle + 6050, "}"},             // a brace too many in the element's tail
        {close, "}"},                     // the array closed by a brace first
        {close + 1, " "},                 // more white space before the array closes
        {close + 2, "x"},                 // garbage after the array
        {starts[199], ","},               // an empty element
        {starts[150] + 3, "7, "},         // a number amid the objects
        {starts[150] + 3, "[7], "},       // an array amid the objects
    };
    for (const auto& row : damage) {
        std::string damaged = text;
        damaged.insert(row.at, row.inserted);
        EXPECT_TRUE(parsesAsNlohmannDoes(damaged)) << "at " << row.at << " '" << row.inserted << "'";
    }
    // The nesting limit holds inside large arrays.
    std::string deep = text;
    deep.insert(middle + 1, "\"d\":" + std::string(kMaximumJsonNesting, '[') +
                                std::string(kMaximumJsonNesting, ']') + ",");
    EXPECT_THROW(parseJsonDocument(QByteArrayView(deep)), DecodingError);
    EXPECT_NO_THROW(parseJsonDocument(QByteArrayView(text)));
}

TEST(JsonText, DocumentErrorsNameNestingOrInvalidText)
{
    using namespace std::string_literals;
    const std::string deep(kMaximumJsonNesting + 1, '[');
    const std::string deepValid = deep + std::string(kMaximumJsonNesting + 1, ']');
    const std::string atLimit = std::string(kMaximumJsonNesting, '[') +
                                std::string(kMaximumJsonNesting, ']');
    const struct {
        std::string text;
        const char* problem; // nullptr: read
    } rows[] = {
        {atLimit, nullptr},
        {deepValid, "nested deeper than 512 levels"},
        {deep, "nested deeper than 512 levels"},
        // Past the NUL the parse stops, but deep nesting there is still refused.
        {"{}\0"s + deep, "nested deeper than 512 levels"},
        {"{}\0[[["s, nullptr},
        {"{\"a\":", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const auto& row : rows) {
        try {
            parseJsonDocument(QByteArrayView(row.text));
            EXPECT_EQ(row.problem, nullptr) << row.text.substr(0, 20);
        } catch (const DecodingError& error) {
            ASSERT_NE(row.problem, nullptr) << row.text.substr(0, 20);
            EXPECT_NE(std::string(error.what()).find(row.problem), std::string::npos)
                << error.what();
        }
    }
}

TEST(JsonText, Utf8SequencesAndHexDigits)
{
    const struct {
        const char* bytes;
        int length;
    } rows[] = {
        {"a", 1},         {"\xC2\x80", 2},     {"\xC1\xBF", 0},     {"\xDF\xBF", 2},
        {"\xE0\xA0\x80", 3}, {"\xE0\x9F\xBF", 0}, {"\xED\x9F\xBF", 3}, {"\xED\xA0\x80", 0},
        {"\xF0\x90\x80\x80", 4}, {"\xF0\x8F\xBF\xBF", 0}, {"\xF4\x8F\xBF\xBF", 4},
        {"\xF4\x90\x80\x80", 0}, {"\xF5\x80\x80\x80", 0}, {"\x80", 0}, {"\xE2\x82", 0},
        {"\xC3", 0},
    };
    for (const auto& row : rows) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(row.bytes);
        EXPECT_EQ(utf8SequenceLength(bytes, qsizetype(std::strlen(row.bytes)), 0), row.length)
            << row.bytes;
    }
    const std::string digits = "0123456789abcdefABCDEFgG/:@`";
    const int values[] = {0, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                          14, 15, 10, 11, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1};
    for (std::size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(hexDigitValue(digits[i]), values[i]) << digits[i];
}

namespace {

// Where a plain run that starts at `at` ends, one byte at a time.
const unsigned char* plainRunEndByteByByte(const unsigned char* at, const unsigned char* end)
{
    while (at < end && isPlainStringByte(*at))
        ++at;
    return at;
}

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// A string value holding `body` between its quotes.
std::string quoted(const std::string& body)
{
    return "\"" + body + "\"";
}

// The document with `value` under payload.snapshotJSON, read with that string captured, against
// nlohmann's reading of the same text.
::testing::AssertionResult capturesAsNlohmannReads(const std::string& value)
{
    const std::string text = "{\"payload\":{\"snapshotJSON\":" + value + ",\"n\":1}}";
    const Json expected = Json::parse(text.begin(), text.end(), nullptr, false);
    JsonStringCapture capture{{"payload", "snapshotJSON"}, {}};
    Json parsed;
    const bool accepted = parseJsonText(QByteArrayView(text), parsed, INT_MAX, capture) >= 0;
    if (expected.is_discarded() != !accepted)
        return ::testing::AssertionFailure() << (accepted ? "accepted" : "refused")
                                             << " against nlohmann: " << text.substr(0, 300);
    if (!accepted)
        return ::testing::AssertionSuccess();
    const std::string& wanted = expected["payload"]["snapshotJSON"].get_ref<const std::string&>();
    if (capture.text != QString::fromStdString(wanted))
        return ::testing::AssertionFailure() << "captured " << capture.text.left(100).toStdString()
                                             << " where nlohmann reads " << wanted.substr(0, 100);
    if (parsed != Json::parse(R"({"payload":{"snapshotJSON":"","n":1}})"))
        return ::testing::AssertionFailure() << "left " << parsed.dump().substr(0, 300);
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(JsonText, PlainRunsEndAtTheSameByteInEveryScanner)
{
    // Every byte value at every place of runs up to three blocks long; the rest of the run is
    // plain. Bytes after the one that ends the run must not matter, so they are stoppers too.
    for (int value = 0; value < 256; ++value) {
        for (int length = 1; length <= 48; ++length) {
            for (int at = 0; at < length; at += (length > 20 ? 3 : 1)) {
                std::vector<unsigned char> bytes(std::size_t(length), 'a');
                bytes[std::size_t(at)] = static_cast<unsigned char>(value);
                if (at + 1 < length)
                    bytes[std::size_t(at) + 1] = '"';
                const unsigned char* begin = bytes.data();
                const unsigned char* end = begin + length;
                const unsigned char* expected = plainRunEndByteByByte(begin, end);
                ASSERT_EQ(skipPlainStringBytes(begin, end), expected) << value << " at " << at;
                ASSERT_EQ(skipPlainStringBytesPortable(begin, end), expected)
                    << value << " at " << at;
                std::vector<char16_t> wide(std::size_t(length) + 16, u'?');
                char16_t* out = wide.data();
                ASSERT_EQ(widenPlainStringBytes(begin, end, out), expected)
                    << value << " at " << at;
                ASSERT_EQ(out - wide.data(), expected - begin);
                for (std::ptrdiff_t i = 0; i < expected - begin; ++i)
                    ASSERT_EQ(wide[std::size_t(i)], char16_t(begin[i]));
            }
        }
    }
}

TEST(JsonText, StringPiecesAtEveryPlaceOfABlockReadAsNlohmannDoes)
{
    using namespace std::string_literals;
    // Each piece after 0 to 40 plain bytes (every offset of a 16-byte block and across two) and
    // before a short or a block-long tail; read as a value and as the captured string.
    const std::string pieces[] = {
        "\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t", "\\u0041", "\\u00e9",
        "\\u20AC", "\\uffff", "\\ud83d\\ude00", "\\\"\\\"\\\"\\n\\u00e9\\\\", "\\u0000",
        "\\q", "\\", "\\u12", "\\u12G4", "\\ud83d", "\\ude00", "\\ud83dx", "\\ud83d\\u0041",
        "\x01", "\x1f", "\x7f", "\t", "\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
        "\xEF\xBF\xBF", "\xC3", "\xC3(", "\x80", "\xBF", "\xFF", "\xC0\x80", "\xE0\x9F\xBF",
        "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\"", "\0"s,
        // Escapes one after another, in blocks of eight and not.
        repeated("\\\"", 20), repeated("\\n\\t\\r\\b\\f\\/\\\\\\\"", 3),
        repeated("\\\"", 8) + "\\u0041", repeated("\\\"", 7) + "\\u00e9\\\"",
        repeated("\\\"", 7) + "x", repeated("\\\"", 7) + "\\q", repeated("\\\"", 15) + "\\",
        repeated("\\\"", 9) + "\x01", repeated("\\\\", 12) + "\\\"\"",
    };
    const std::string tails[] = {"", "z", std::string(17, 'z')};
    for (const std::string& piece : pieces) {
        for (int before = 0; before <= 40; ++before) {
            for (const std::string& tail : tails) {
                const std::string body = std::string(std::size_t(before), 'a') + piece + tail;
                ASSERT_TRUE(parsesAsNlohmannDoes(quoted(body))) << before;
                ASSERT_TRUE(capturesAsNlohmannReads(quoted(body))) << before;
                // Cut off before its closing quote.
                ASSERT_TRUE(parsesAsNlohmannDoes("\"" + body)) << before;
            }
        }
    }
}

TEST(JsonText, LongStringsReadAsNlohmannDoes)
{
    const std::string megabyte(1 << 20, 'x');
    std::string escapes;
    for (int i = 0; i < 300000; ++i)
        escapes += i % 7 ? "\\\"" : "\\n\xC3\xA9";
    const struct {
        const char* what;
        std::string body;
    } rows[] = {
        {"a plain run past the room first taken", megabyte + "y" + megabyte},
        {"escapes one after another", escapes},
        {"escapes after a long run", megabyte + escapes},
        {"a bad escape at the very end", megabyte + escapes + "\\x"},
        {"invalid UTF-8 at the very end", megabyte + escapes + "\xC3"},
        {"a control byte deep inside", megabyte + "\x02" + megabyte},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(parsesAsNlohmannDoes(quoted(row.body)));
        EXPECT_TRUE(capturesAsNlohmannReads(quoted(row.body)));
        // Followed by much more text than the string: it keeps no room it does not use.
        const std::string text = "[" + quoted(row.body) + "," + std::string(8 << 20, '1') + "]";
        Json parsed;
        if (parseJsonText(QByteArrayView(text), parsed, INT_MAX) >= 0) {
            const auto& read = parsed[0].get_ref<const std::string&>();
            EXPECT_LE(read.capacity(), 2 * read.size() + (2 << 20));
        }
    }
}

TEST(JsonText, OnlyTheStringAtTheCapturedPathIsCaptured)
{
    const struct {
        std::string text;
        const char* captured; // nullptr: nothing captured
        std::string left;     // the document as read
    } rows[] = {
        {R"({"payload":{"snapshotJSON":"A"}})", "A", R"({"payload":{"snapshotJSON":""}})"},
        {R"({"payload":{"snapshotJSON":"A","snapshotJSON":"B"}})", "B",
         R"({"payload":{"snapshotJSON":""}})"},
        {R"({"payload":{"snapshotJSON":"A"},"payload":{"snapshotJSON":"B"}})", "B",
         R"({"payload":{"snapshotJSON":""}})"},
        {R"({"payload":{"snapshotJSON":"A","snapshotJSON":5}})", "A",
         R"({"payload":{"snapshotJSON":5}})"},
        {R"({"payload":{"snapshotJSON":"A"},"payload":null})", "A", R"({"payload":null})"},
        {R"({"pay\u006coad":{"snapshot\u004aSON":"\u00e9"}})", "\xC3\xA9",
         R"({"payload":{"snapshotJSON":""}})"},
        {R"({"payload":{"snapshotJSON":{"snapshotJSON":"A"}}})", nullptr,
         R"({"payload":{"snapshotJSON":{"snapshotJSON":"A"}}})"},
        {R"({"payload":{"x":{"snapshotJSON":"A"}}})", nullptr,
         R"({"payload":{"x":{"snapshotJSON":"A"}}})"},
        {R"({"snapshotJSON":"A","payload":"B"})", nullptr, R"({"snapshotJSON":"A","payload":"B"})"},
        {R"([{"payload":{"snapshotJSON":"A"}}])", nullptr, R"([{"payload":{"snapshotJSON":"A"}}])"},
        {R"({"payload":["snapshotJSON","A"]})", nullptr, R"({"payload":["snapshotJSON","A"]})"},
        {R"({"payloads":{"snapshotJSON":"A"},"payload":{"snapshotJSONx":"B"}})", nullptr,
         R"({"payloads":{"snapshotJSON":"A"},"payload":{"snapshotJSONx":"B"}})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        JsonStringCapture capture{{"payload", "snapshotJSON"}, {}};
        Json parsed;
        ASSERT_GE(parseJsonText(QByteArrayView(row.text), parsed, INT_MAX, capture), 0);
        EXPECT_EQ(capture.text,
                  row.captured ? QString::fromUtf8(row.captured) : QString());
        EXPECT_EQ(parsed.dump(), Json::parse(row.left).dump());
    }
    // A document refused after its string was captured leaves nothing captured.
    JsonStringCapture capture{{"payload", "snapshotJSON"}, {}};
    Json parsed;
    EXPECT_LT(parseJsonText(QByteArrayView(R"({"payload":{"snapshotJSON":"A"},)"), parsed,
                            INT_MAX, capture),
              0);
    EXPECT_TRUE(capture.text.isEmpty());
}
