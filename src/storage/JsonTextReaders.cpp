#include "storage/JsonTextReaders.h"

#include "model/JsonCoding.h"
#include "model/JsonText.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using View = QByteArrayView;

// How common each byte is in the store's JSON (keys in camelCase English, ids in upper-case
// hexadecimal), most common first; a byte not listed is taken as rare.
constexpr std::array<quint8, 256> kByteCommonness = [] {
    std::array<quint8, 256> rank{};
    constexpr char common[] = "\"\":,.-{}[]0123456789ABCDEFetaoinsrhldcumfpgwybvkxjqz";
    for (std::size_t i = 0; i + 1 < sizeof common; ++i) {
        if (rank[quint8(common[i])] == 0)
            rank[quint8(common[i])] = quint8(sizeof common - i);
    }
    return rank;
}();

// Finds one needle in text, as often as asked. Every listing of the analyses reads several keys
// out of every file, most of them far in, not there at all, or a key of every mark that is passed
// over two hundred times: the needle's rarest byte (by a fixed table of how common bytes are in
// the store's JSON) is looked for with memchr, the fastest way through a text without it; once
// that byte proves common (a false place every 128 bytes), the search goes on by blocks of
// sixteen places tested at once for the needle's two rarest bytes, comparing only the places that
// hold both. Where such places turn out common too (more than one false place in 64 bytes), the
// rest of the search is left to memmem.
class NeedleSearch {
public:
    explicit NeedleSearch(View needle) : m_needle(needle)
    {
        const auto commonness = [&](qsizetype i) { return kByteCommonness[quint8(needle[i])]; };
        for (qsizetype i = 1; i < needle.size(); ++i) {
            if (commonness(i) < commonness(m_rare))
                m_rare = i;
        }
        // The second test byte: the rarest at another place, a different byte where there is one.
        m_other = m_rare == 0 && needle.size() > 1 ? 1 : 0;
        for (qsizetype i = 0; i < needle.size(); ++i) {
            if (i == m_rare)
                continue;
            const bool differs = needle[i] != needle[m_rare];
            const bool otherDiffers = needle[m_other] != needle[m_rare];
            if ((differs && !otherDiffers) ||
                (differs == otherDiffers && commonness(i) < commonness(m_other)))
                m_other = i;
        }
#if defined(__SSE2__)
        m_rares = _mm_set1_epi8(needle.isEmpty() ? 0 : needle[m_rare]);
        m_others = _mm_set1_epi8(needle.isEmpty() ? 0 : needle[m_other]);
#endif
    }

    // Lets the block search pass over places where the needle is followed by a colon and a
    // digit, for a caller that would look past a number there anyway (a key whose text value is
    // wanted, most often a number in every mark): fewer places to hand back. Other ways of the
    // search may still give such places.
    void passOverNumberValues()
    {
        m_passOverNumberValues = true;
    }

    // Where the needle first occurs in `text` from `from` on, or -1.
    qsizetype find(View text, qsizetype from = 0)
    {
        if (from < 0 || from > text.size())
            return -1;
        if (m_needle.isEmpty())
            return from;
        const qsizetype last = text.size() - m_needle.size();
        if (last < from)
            return -1;
        const char* const base = text.data();
        while (!m_byPairs || m_needle.size() == 1) {
            const char* const at = static_cast<const char*>(
                std::memchr(base + from + m_rare, m_needle[m_rare], size_t(last - from + 1)));
            if (!at)
                return -1;
            const qsizetype place = at - m_rare - base;
            if (m_needle.size() == 1 || isAt(base, place))
                return place;
            // A memchr costs about as much as the block search of two hundred bytes.
            m_passed += place + 1 - from;
            m_byPairs = ++m_falsePlaces >= 4 && m_passed < m_falsePlaces * 128;
            from = place + 1;
            if (from > last)
                return -1;
        }
        return findByPairs(text, from, last);
    }

private:
    bool isAt(const char* base, qsizetype place) const
    {
        // The last byte first: most false places differ there already. Compared here rather than
        // by memcmp, whose call would make the block search keep its registers in memory.
        const char* const start = base + place;
        if (start[m_needle.size() - 1] != m_needle.back())
            return false;
        for (qsizetype i = 0; i + 1 < m_needle.size(); ++i) {
            if (start[i] != m_needle[i])
                return false;
        }
        return true;
    }

    qsizetype findByPairs(View text, qsizetype from, qsizetype last) const
    {
        const char* const base = text.data();
        const char rareByte = m_needle[m_rare];
        const char otherByte = m_needle[m_other];
        qsizetype falsePlaces = 0;
        const auto tooMany = [&](qsizetype place) {
            return ++falsePlaces > 16 && falsePlaces * 64 > place - from;
        };
        const auto restFromMemmem = [&](qsizetype place) -> qsizetype {
            const void* hit = ::memmem(base + place, size_t(text.size() - place), m_needle.data(),
                                       size_t(m_needle.size()));
            return hit ? static_cast<const char*>(hit) - base : -1;
        };
        qsizetype p = from;
#if defined(__SSE2__)
        const __m128i rares = m_rares;
        const __m128i others = m_others;
        // Each load of sixteen bytes from `p + m_rare` or `p + m_other` ends within the text.
        for (; p + 15 <= last; p += 16) {
            const __m128i atRare =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + m_rare));
            const __m128i atOther =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + p + m_other));
            unsigned mask = unsigned(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(atRare, rares), _mm_cmpeq_epi8(atOther, others))));
            // The loads from the needle's end and one byte on end within the text too.
            if (mask != 0 && m_passOverNumberValues && p + 17 <= last)
                mask &= ~numberValuesAt(base + p + m_needle.size());
            while (mask != 0) {
                const qsizetype place = p + qCountTrailingZeroBits(mask);
                if (isAt(base, place))
                    return place;
                // Every place up to this one was looked at.
                if (tooMany(place))
                    return restFromMemmem(place + 1);
                mask &= mask - 1;
            }
        }
#endif
        for (; p <= last; ++p) {
            if (base[p + m_rare] != rareByte || base[p + m_other] != otherByte)
                continue;
            if (isAt(base, p))
                return p;
            if (tooMany(p))
                return restFromMemmem(p + 1);
        }
        return -1;
    }

#if defined(__SSE2__)
    // Of the sixteen places from `after`, those holding a colon followed by a digit.
    static unsigned numberValuesAt(const char* after)
    {
        const __m128i atColon = _mm_loadu_si128(reinterpret_cast<const __m128i*>(after));
        const __m128i atValue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(after + 1));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(atValue, _mm_set1_epi8('0' - 1)),
                                            _mm_cmplt_epi8(atValue, _mm_set1_epi8('9' + 1)));
        return unsigned(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(atColon, _mm_set1_epi8(':')), digit)));
    }
#endif

    View m_needle;
    bool m_passOverNumberValues = false;
    qsizetype m_rare = 0;
    qsizetype m_other = 0;
    // The rarest byte's false places met by memchr and the bytes it went through.
    qsizetype m_falsePlaces = 0;
    qsizetype m_passed = 0;
    bool m_byPairs = false;
#if defined(__SSE2__)
    __m128i m_rares;
    __m128i m_others;
#endif
};

// Where `needle` first occurs in `text` from `from` on, or -1.
qsizetype findBytes(View text, View needle, qsizetype from = 0)
{
    return NeedleSearch(needle).find(text, from);
}

// Length in bytes of the white-space character at `pos` (Unicode White_Space), or 0.
qsizetype whitespaceLength(View text, qsizetype pos)
{
    const auto byte = [&](qsizetype i) { return i < text.size() ? uchar(text[i]) : uchar(0); };
    const uchar c = byte(pos);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    if (c == 0xC2 && (byte(pos + 1) == 0x85 || byte(pos + 1) == 0xA0))
        return 2;
    if (c == 0xE1 && byte(pos + 1) == 0x9A && byte(pos + 2) == 0x80)
        return 3;
    if (c == 0xE2 && byte(pos + 1) == 0x80) {
        const uchar third = byte(pos + 2);
        if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF)
            return 3;
    }
    if (c == 0xE2 && byte(pos + 1) == 0x81 && byte(pos + 2) == 0x9F)
        return 3;
    if (c == 0xE3 && byte(pos + 1) == 0x80 && byte(pos + 2) == 0x80)
        return 3;
    return 0;
}

qsizetype skipWhitespace(View text, qsizetype pos)
{
    while (pos < text.size()) {
        const qsizetype length = whitespaceLength(text, pos);
        if (length == 0)
            break;
        pos += length;
    }
    return pos;
}

std::optional<char16_t> readHex4(View text, qsizetype pos)
{
    if (pos + 4 > text.size())
        return std::nullopt;
    int value = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        const int digit = hexDigitValue(text[pos + i]);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    return char16_t(value);
}

// The content of a JSON string (between its quotes) with every escape undone. An escape that
// JSON does not define is kept as written.
QString unescapeJsonString(View raw)
{
    QByteArray plain;
    plain.reserve(raw.size());
    QString result;
    const auto flushPlain = [&] {
        result += QString::fromUtf8(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\' || i + 1 >= raw.size()) {
            plain.append(c);
            continue;
        }
        const char next = raw[i + 1];
        switch (next) {
        case '"':
            plain.append('"');
            ++i;
            continue;
        case '\\':
            plain.append('\\');
            ++i;
            continue;
        case '/':
            plain.append('/');
            ++i;
            continue;
        case 'b':
            plain.append('\b');
            ++i;
            continue;
        case 'f':
            plain.append('\f');
            ++i;
            continue;
        case 'n':
            plain.append('\n');
            ++i;
            continue;
        case 'r':
            plain.append('\r');
            ++i;
            continue;
        case 't':
            plain.append('\t');
            ++i;
            continue;
        default:
            break;
        }
        const auto unit = next == 'u' ? readHex4(raw, i + 2) : std::nullopt;
        if (!unit) {
            plain.append(c);
            continue;
        }
        flushPlain();
        i += 5;
        const bool highSurrogate = *unit >= 0xD800 && *unit <= 0xDBFF;
        if (highSurrogate && i + 6 < raw.size() && raw[i + 1] == '\\' && raw[i + 2] == 'u') {
            const auto low = readHex4(raw, i + 3);
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                result += QChar(*unit);
                result += QChar(*low);
                i += 6;
                continue;
            }
        }
        result += QChar(*unit);
    }
    flushPlain();
    return result;
}

// From an opening quote at `quote`: the position of the closing quote, or -1.
qsizetype closingQuote(View text, qsizetype quote)
{
    for (qsizetype i = quote + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i;
    }
    return -1;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// -?\d+(?:\.\d+)?(?:[eE][+-]?\d+)? at `pos`: its length, or 0.
qsizetype numberLength(View text, qsizetype pos)
{
    qsizetype i = pos;
    const auto digitsFrom = [&](qsizetype from) {
        qsizetype end = from;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        return end;
    };
    if (i < text.size() && text[i] == '-')
        ++i;
    qsizetype end = digitsFrom(i);
    if (end == i)
        return 0;
    i = end;
    if (i + 1 < text.size() && text[i] == '.') {
        end = digitsFrom(i + 1);
        if (end > i + 1)
            i = end;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        qsizetype exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        end = digitsFrom(exponent);
        if (end > exponent)
            i = end;
    }
    return i - pos;
}

QByteArray quotedKey(View key)
{
    QByteArray needle;
    needle.reserve(key.size() + 2);
    needle.append('"').append(key).append('"');
    return needle;
}

// For each place where "key" is followed by white space and a colon: the position after the
// colon and its white space. The callback returns true to stop. `textValuesOnly` may leave out
// places followed by a number, for a callback that wants text values.
template <class F>
void forEachKeyValueStart(View key, View text, F&& visit, bool textValuesOnly = false)
{
    const QByteArray needle = quotedKey(key);
    NeedleSearch search(needle);
    if (textValuesOnly)
        search.passOverNumberValues();
    qsizetype from = 0;
    while (true) {
        const qsizetype found = search.find(text, from);
        if (found < 0)
            return;
        from = found + 1;
        qsizetype pos = skipWhitespace(text, found + needle.size());
        if (pos >= text.size() || text[pos] != ':')
            continue;
        pos = skipWhitespace(text, pos + 1);
        if (visit(found, pos))
            return;
    }
}

TopLevelJSONValue readValueAt(View text, qsizetype pos)
{
    TopLevelJSONValue result;
    pos = skipWhitespace(text, pos);
    if (pos >= text.size())
        return result;
    if (text.sliced(pos).startsWith("null")) {
        result.kind = TopLevelJSONValue::Kind::null;
        return result;
    }
    if (text[pos] == '"') {
        const qsizetype end = closingQuote(text, pos);
        if (end < 0)
            return result;
        result.kind = TopLevelJSONValue::Kind::string;
        result.string = unescapeJsonString(text.sliced(pos + 1, end - pos - 1));
        return result;
    }
    const qsizetype length = numberLength(text, pos);
    if (length == 0)
        return result;
    bool ok = false;
    const double value = text.sliced(pos, length).toByteArray().toDouble(&ok);
    if (!ok)
        return result;
    result.kind = TopLevelJSONValue::Kind::number;
    result.number = value;
    return result;
}

bool isRealQuote(View text, qsizetype pos)
{
    qsizetype backslashes = 0;
    for (qsizetype i = pos - 1; i >= 0 && text[i] == '\\'; --i)
        ++backslashes;
    return backslashes % 2 == 0;
}

// The quote that ends the string opened at `quote` (one after an even run of backslashes), or -1.
qsizetype closingQuoteAfter(View text, qsizetype quote)
{
    for (qsizetype from = quote + 1; from < text.size();) {
        const void* found = std::memchr(text.data() + from, '"', size_t(text.size() - from));
        if (!found)
            return -1;
        const qsizetype at = static_cast<const char*>(found) - text.data();
        if (isRealQuote(text, at))
            return at;
        from = at + 1;
    }
    return -1;
}

// The quote that opens the string closed at `quote`, or -1.
qsizetype openingQuoteBefore(View text, qsizetype quote)
{
    for (qsizetype before = quote; before > 0;) {
        const void* found = ::memrchr(text.data(), '"', size_t(before));
        if (!found)
            return -1;
        const qsizetype at = static_cast<const char*>(found) - text.data();
        if (isRealQuote(text, at))
            return at;
        before = at;
    }
    return -1;
}

const std::array<QByteArrayView, 4>& chalkvaneImportMarkers()
{
    static const std::array<QByteArrayView, 4> markers{
        QByteArrayView("\"chalkvaneImport\":true"), QByteArrayView("\"chalkvaneImport\" : true"),
        QByteArrayView("\"author\":\"Chalkvane\""), QByteArrayView("\"author\" : \"Chalkvane\"")};
    return markers;
}

// Whether any of `markers` occurs in `text`, in one pass over it: every marker holds "halkvane",
// and a listing looks for them in every file, where they are almost never found.
template <std::size_t N> bool containsAnyMarker(View text, const std::array<View, N>& markers)
{
    static const View anchor("halkvane");
    std::array<qsizetype, N> anchorAt{};
    for (std::size_t m = 0; m < N; ++m) {
        anchorAt[m] = markers[m].indexOf(anchor);
        Q_ASSERT(anchorAt[m] >= 0);
    }
    NeedleSearch search(anchor);
    for (qsizetype hit = search.find(text); hit >= 0; hit = search.find(text, hit + 1)) {
        for (std::size_t m = 0; m < N; ++m) {
            const qsizetype start = hit - anchorAt[m];
            if (start >= 0 && text.sliced(start).startsWith(markers[m]))
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<QString> extractJSONStringField(QByteArrayView key, QByteArrayView text)
{
    std::optional<QString> result;
    forEachKeyValueStart(
        key, text,
        [&](qsizetype, qsizetype pos) {
            if (pos >= text.size() || text[pos] != '"')
                return false;
            const qsizetype end = closingQuote(text, pos);
            if (end < 0)
                return false;
            result = unescapeJsonString(text.sliced(pos + 1, end - pos - 1));
            return true;
        },
        true);
    return result;
}

std::optional<double> extractJSONNumberField(QByteArrayView key, QByteArrayView text)
{
    std::optional<double> result;
    forEachKeyValueStart(key, text, [&](qsizetype, qsizetype pos) {
        const qsizetype length = numberLength(text, pos);
        if (length == 0)
            return false;
        bool ok = false;
        const double value = text.sliced(pos, length).toByteArray().toDouble(&ok);
        if (ok)
            result = value;
        return true;
    });
    return result;
}

namespace {

// The keys of one walk, quoted, each given its value once.
struct WantedKeys {
    explicit WantedKeys(const TopLevelJSONKeys& keys)
        : values(keys.size()), found(keys.size(), false), left(qsizetype(keys.size()))
    {
        needles.reserve(keys.size());
        for (const QByteArrayView key : keys)
            needles.push_back(quotedKey(key));
    }
    // The value after the member's colon, for a key that has none yet.
    void take(std::size_t k, View text, qsizetype colon)
    {
        values[k] = readValueAt(text, colon + 1);
        found[k] = true;
        --left;
    }

    std::vector<QByteArray> needles;
    TopLevelJSONValues values;
    std::vector<bool> found;
    qsizetype left;
};

} // namespace

TopLevelJSONValues readTopLevelJSONValues(const TopLevelJSONKeys& keys, QByteArrayView text)
{
    WantedKeys wanted(keys);
    int depth = 0;
    bool topLevel = false;
    for (qsizetype i = 0; i < text.size() && wanted.left > 0; ++i) {
        const char c = text[i];
        if (c == '"') {
            if (topLevel) {
                // Each key takes its first member; the walk goes on as past any other string.
                for (std::size_t k = 0; k < wanted.needles.size(); ++k) {
                    if (wanted.found[k] || !text.sliced(i).startsWith(wanted.needles[k]))
                        continue;
                    const qsizetype colon = skipWhitespace(text, i + wanted.needles[k].size());
                    if (colon < text.size() && text[colon] == ':')
                        wanted.take(k, text, colon);
                }
            }
            // On past the string: most of a document's bytes are in its strings (ids, names).
            i = closingQuoteAfter(text, i);
            if (i < 0)
                break;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth < 1)
                break;
        }
        topLevel = depth == 1;
    }
    return wanted.values;
}

TopLevelJSONValues readTopLevelJSONValuesFromEnd(const TopLevelJSONKeys& keys,
                                                 QByteArrayView tailText)
{
    WantedKeys wanted(keys);
    const View text = tailText;
    qsizetype i = text.size() - 1;
    while (i >= 0 && (text[i] == ' ' || (text[i] >= 0x09 && text[i] <= 0x0D)))
        --i;
    if (i < 0 || text[i] != '}')
        return wanted.values;
    int depth = 1;
    for (--i; i >= 0 && wanted.left > 0; --i) {
        const char c = text[i];
        if (c == '"' && isRealQuote(text, i)) {
            const qsizetype open = openingQuoteBefore(text, i);
            if (open < 0)
                break;
            if (depth == 1) {
                const View quoted = text.sliced(open, i - open + 1);
                for (std::size_t k = 0; k < wanted.needles.size(); ++k) {
                    if (wanted.found[k] || quoted != wanted.needles[k])
                        continue;
                    const qsizetype colon = skipWhitespace(text, i + 1);
                    if (colon < text.size() && text[colon] == ':')
                        wanted.take(k, text, colon);
                }
            }
            i = open;
        } else if (c == '}' || c == ']') {
            ++depth;
        } else if (c == '{' || c == '[') {
            if (--depth == 0)
                break;
        }
    }
    return wanted.values;
}

TopLevelJSONValue readTopLevelJSONValue(QByteArrayView key, QByteArrayView text)
{
    return readTopLevelJSONValues({key}, text).front();
}

TopLevelJSONValue readTopLevelJSONValueFromEnd(QByteArrayView key, QByteArrayView tailText)
{
    return readTopLevelJSONValuesFromEnd({key}, tailText).front();
}

std::optional<QUuid> extractAnalysisMediaId(QByteArrayView text)
{
    // 1. The first "id" within 4000 characters of the media object.
    std::optional<QUuid> found;
    const QByteArray mediaNeedle("\"media\"");
    qsizetype mediaStart = -1;
    forEachKeyValueStart("media", text, [&](qsizetype keyStart, qsizetype pos) {
        if (pos >= text.size() || text[pos] != '{')
            return false;
        mediaStart = keyStart;
        return true;
    });
    if (mediaStart >= 0) {
        qsizetype end = mediaStart;
        for (int characters = 0; end < text.size() && characters < 4000; ++characters) {
            // Eight characters at once where the next eight bytes are ASCII.
            if (characters + 8 <= 4000 && end + 9 <= text.size() &&
                (qFromUnaligned<quint64>(text.data() + end + 1) & 0x8080808080808080ULL) == 0) {
                end += 8;
                characters += 7;
                continue;
            }
            ++end;
            while (end < text.size() && (uchar(text[end]) & 0xC0) == 0x80)
                ++end;
        }
        if (const auto id = extractJSONStringField("id", text.sliced(mediaStart, end - mediaStart)))
            found = parseUuidString(*id);
        if (found)
            return found;
    }
    // 2. The analysis's own id written right before "media".
    forEachKeyValueStart("id", text, [&](qsizetype, qsizetype pos) {
        if (pos + 38 > text.size() || text[pos] != '"' || text[pos + 37] != '"')
            return false;
        const auto id = parseUuidString(QString::fromLatin1(text.sliced(pos + 1, 36)));
        if (!id)
            return false;
        qsizetype after = skipWhitespace(text, pos + 38);
        if (after >= text.size() || text[after] != ',')
            return false;
        after = skipWhitespace(text, after + 1);
        if (!text.sliced(after).startsWith(mediaNeedle))
            return false;
        found = id;
        return true;
    });
    if (found)
        return found;
    // 3. The first "id" anywhere.
    if (const auto id = extractJSONStringField("id", text))
        return parseUuidString(*id);
    return std::nullopt;
}

QUrl urlFromStoredLocationText(const QString& text)
{
    if (!text.startsWith(u'/')) {
        const QUrl url(text, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty())
            return url;
    }
    return QUrl::fromLocalFile(text);
}

std::optional<Date> parseSummaryISODate(const QString& text)
{
    return Date::fromIso8601(text);
}

namespace {
std::optional<Date> readMetadataDate(QByteArrayView key, QByteArrayView text)
{
    // Searched for once: a key that is not there (most files have no "lastOpenedAt") would
    // otherwise be looked for through the whole file twice.
    const qsizetype first = findBytes(text, quotedKey(key));
    if (first < 0)
        return std::nullopt;
    const View fromKey = text.sliced(first);
    if (const auto stored = extractJSONStringField(key, fromKey))
        return parseSummaryISODate(*stored);
    if (const auto seconds = extractJSONNumberField(key, fromKey))
        return Date{*seconds};
    return std::nullopt;
}
} // namespace

AnalysisFileMetadata readAnalysisFileMetadata(const QByteArray& data)
{
    AnalysisFileMetadata metadata;
    if (!isValidUtf8(data))
        return metadata;
    metadata.mediaId = extractAnalysisMediaId(data);
    metadata.videoFilename = extractJSONStringField("videoFilename", data);
    if (const auto path = extractJSONStringField("videoPath", data))
        metadata.videoPath = urlFromStoredLocationText(*path);
    if (const auto url = extractJSONStringField("videoURL", data))
        metadata.videoURL = urlFromStoredLocationText(*url);
    metadata.createdAt = readMetadataDate("createdAt", data);
    metadata.lastOpenedAt = readMetadataDate("lastOpenedAt", data);
    return metadata;
}

bool containsChalkvaneImportMarker(QByteArrayView data)
{
    return containsAnyMarker(data, chalkvaneImportMarkers());
}

bool containsChalkvaneAuthorMarker(QByteArrayView data)
{
    const auto& markers = chalkvaneImportMarkers();
    return containsAnyMarker(data, std::array<View, 2>{markers[2], markers[3]});
}

bool isValidUtf8(QByteArrayView data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    for (qsizetype i = 0; i < data.size();) {
        // Runs of ASCII, most of any document, sixty-four or thirty-two bytes and then eight at
        // a time.
        constexpr quint64 high = 0x8080808080808080ULL;
#if defined(__SSE2__)
        if (data.size() - i >= 64) {
            const auto block = [&](qsizetype at) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            };
            const __m128i any = _mm_or_si128(_mm_or_si128(block(i), block(i + 16)),
                                             _mm_or_si128(block(i + 32), block(i + 48)));
            if (_mm_movemask_epi8(any) == 0) {
                i += 64;
                continue;
            }
        }
#endif
        if (data.size() - i >= 32 &&
            ((qFromUnaligned<quint64>(bytes + i) | qFromUnaligned<quint64>(bytes + i + 8) |
              qFromUnaligned<quint64>(bytes + i + 16) | qFromUnaligned<quint64>(bytes + i + 24)) &
             high) == 0) {
            i += 32;
            continue;
        }
        if (data.size() - i >= 8 && (qFromUnaligned<quint64>(bytes + i) & high) == 0) {
            i += 8;
            continue;
        }
        const int length = utf8SequenceLength(bytes, data.size(), i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

QByteArrayView trimCutUtf8Sequences(QByteArrayView window, bool cutAtStart, bool cutAtEnd)
{
    qsizetype start = 0;
    qsizetype end = window.size();
    if (cutAtStart) {
        while (start < end && start < 3 && (uchar(window[start]) & 0xC0) == 0x80)
            ++start;
    }
    if (cutAtEnd) {
        // Find the lead byte of the last character; drop it when its sequence is incomplete.
        for (qsizetype back = 1; back <= 4 && end - back >= start; ++back) {
            const uchar byte = uchar(window[end - back]);
            if ((byte & 0xC0) == 0x80)
                continue;
            const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length > back)
                end -= back;
            break;
        }
    }
    return window.sliced(start, end - start);
}
