#include "storage/JsonTextReaders.h"

#include "model/JsonCoding.h"
#include "model/JsonText.h"
#include "storage/JsonTextLexing.h"
#include "storage/JsonTextSearch.h"

#include <QtEndian>

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace jsontext;

namespace {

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
