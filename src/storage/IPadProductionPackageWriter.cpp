#include "storage/IPadProductionPackageWriter.h"

#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

// The package may be 16 MiB and is built while the user waits for a send: no tree is made, and
// every value goes from the snapshot into one buffer. The bytes are those of the JSON library's
// compact writer (no options): keys in the order written, "/" and everything from U+007F on
// as they stand, the other control characters as \b \t \n \f \r or \u00xx in lower case.

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";

// Each byte's two upper-case hex digits.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<std::array<char, 2>, 256> pairs{};
    for (size_t byte = 0; byte < 256; ++byte)
        pairs[byte] = {digits[byte >> 4], digits[byte & 0x0F]};
    return pairs;
}();

// For each ASCII character: 0 when written as it stands, else the letter after the backslash
// ('u' for the six-character form).
constexpr std::array<char, 128> kEscapes = [] {
    std::array<char, 128> escapes{};
    for (int c = 0; c < 0x20; ++c)
        escapes[size_t(c)] = 'u';
    escapes['\b'] = 'b';
    escapes['\t'] = 't';
    escapes['\n'] = 'n';
    escapes['\f'] = 'f';
    escapes['\r'] = 'r';
    escapes['"'] = '"';
    escapes['\\'] = '\\';
    return escapes;
}();

// One growing buffer written through a cursor; room() is asked for the most bytes a value can
// take before it is written without further checks.
class PackageBuffer {
public:
    explicit PackageBuffer(qsizetype estimate)
    {
        m_bytes.resize(std::max<qsizetype>(estimate, 256));
        m_at = m_bytes.data();
        m_end = m_at + m_bytes.size();
    }

    char* room(qsizetype bytes)
    {
        if (m_end - m_at < bytes)
            grow(bytes);
        return m_at;
    }
    void advance(char* to) { m_at = to; }

    QByteArray take()
    {
        // Shrinking keeps the allocation: the bytes are not copied again.
        m_bytes.resize(m_at - m_bytes.constData());
        return std::move(m_bytes);
    }

private:
    void grow(qsizetype bytes)
    {
        const qsizetype used = m_at - m_bytes.constData();
        m_bytes.resize(std::max(m_bytes.size() + m_bytes.size() / 2, used + bytes));
        m_at = m_bytes.data() + used;
        m_end = m_bytes.data() + m_bytes.size();
    }

    QByteArray m_bytes;
    char* m_at = nullptr;
    char* m_end = nullptr;
};

char* putEscapedAscii(char* at, char c)
{
    const char escape = kEscapes[size_t(c)];
    if (!escape) {
        *at++ = c;
        return at;
    }
    *at++ = '\\';
    *at++ = escape;
    if (escape == 'u') {
        *at++ = '0';
        *at++ = '0';
        *at++ = kLowerHex[(c >> 4) & 0x0F];
        *at++ = kLowerHex[c & 0x0F];
    }
    return at;
}

class PackageWriter {
public:
    explicit PackageWriter(qsizetype estimate) : m_out(estimate) {}

    void raw(std::string_view text)
    {
        char* at = m_out.room(qsizetype(text.size()));
        std::memcpy(at, text.data(), text.size());
        m_out.advance(at + text.size());
    }

    void integer(qint64 value)
    {
        char* at = m_out.room(24);
        m_out.advance(std::to_chars(at, at + 24, value).ptr);
    }

    // Upper case, no braces: the 16 bytes in their text order, two digits each.
    void uuid(const QUuid& id)
    {
        unsigned char bytes[16];
        qToBigEndian(id.data1, bytes);
        qToBigEndian(id.data2, bytes + 4);
        qToBigEndian(id.data3, bytes + 6);
        std::memcpy(bytes + 8, id.data4, 8);
        char* at = m_out.room(38);
        *at++ = '"';
#pragma GCC unroll 16
        for (int i = 0; i < 16; ++i) {
            if (i == 4 || i == 6 || i == 8 || i == 10)
                *at++ = '-';
            std::memcpy(at, kHexPairs[bytes[i]].data(), 2);
            at += 2;
        }
        *at++ = '"';
        m_out.advance(at);
    }

    // The text as UTF-8, encoded here unit by unit; a lone surrogate leaves the whole text to
    // Qt's encoder, whose replacement the library's writer would have received.
    void text(QStringView text)
    {
        // Six bytes is the most one UTF-16 unit becomes (\u001f).
        char* at = m_out.room(6 * text.size() + 2);
        *at++ = '"';
        const char16_t* unit = text.utf16();
        const char16_t* const end = unit + text.size();
        while (unit < end) {
            const char16_t c = *unit++;
            if (c < 0x80) {
                at = putEscapedAscii(at, char(c));
            } else if (c < 0x800) {
                *at++ = char(0xC0 | (c >> 6));
                *at++ = char(0x80 | (c & 0x3F));
            } else if (!QChar::isSurrogate(c)) {
                *at++ = char(0xE0 | (c >> 12));
                *at++ = char(0x80 | ((c >> 6) & 0x3F));
                *at++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && unit < end && QChar::isLowSurrogate(*unit)) {
                const char32_t code = QChar::surrogateToUcs4(c, *unit++);
                *at++ = char(0xF0 | (code >> 18));
                *at++ = char(0x80 | ((code >> 12) & 0x3F));
                *at++ = char(0x80 | ((code >> 6) & 0x3F));
                *at++ = char(0x80 | (code & 0x3F));
            } else {
                utf8Text(text.toUtf8());
                return;
            }
        }
        *at++ = '"';
        m_out.advance(at);
    }

    void utf8Text(const QByteArray& utf8)
    {
        char* at = m_out.room(6 * utf8.size() + 2);
        *at++ = '"';
        for (const char c : utf8) {
            if (static_cast<unsigned char>(c) < 0x80)
                at = putEscapedAscii(at, c);
            else
                *at++ = c;
        }
        *at++ = '"';
        m_out.advance(at);
    }

    QByteArray take() { return m_out.take(); }

private:
    PackageBuffer m_out;
};

// A list's clips that go to the tablet, in item order, each with its number among the list's
// clips linked to a mark (found or not).
struct PackageList {
    const ProductionList* list = nullptr;
    std::vector<std::pair<const ProductionItem*, qint64>> items;
};

// A clip linked to a mark that the package holds.
bool isKeptClip(const ProductionItem& item, const QSet<QUuid>& markIds)
{
    return item.kind == ProductionItemKind::clip && item.markId && markIds.contains(*item.markId);
}

PackageList packageList(const ProductionList& list, const QSet<QUuid>& markIds)
{
    // Sorted by reference: a large list's items are not copied to be put in order.
    std::vector<const ProductionItem*> items;
    items.reserve(size_t(list.items.size()));
    for (const ProductionItem& item : list.items)
        items.push_back(&item);
    const auto precedes = [](const ProductionItem* a, const ProductionItem* b) {
        return precedesInItemOrder(a->position, a->id, b->position, b->id);
    };
    // Lists are mostly stored in order already.
    if (!std::is_sorted(items.begin(), items.end(), precedes))
        std::stable_sort(items.begin(), items.end(), precedes);
    PackageList kept{&list, {}};
    kept.items.reserve(items.size());
    qint64 number = 0;
    for (const ProductionItem* item : items) {
        if (item->kind != ProductionItemKind::clip || !item->markId)
            continue;
        const qint64 position = number++;
        if (isKeptClip(*item, markIds))
            kept.items.emplace_back(item, position);
    }
    return kept;
}

qsizetype estimatedTextBytes(const QString& text)
{
    // Most texts are ASCII or Latin; room grows when they are not.
    return text.size() + text.size() / 4 + 2;
}

qsizetype estimatedBytes(const QList<Mark>& marks, const std::vector<PackageList>& lists)
{
    qsizetype bytes = 1024;
    for (const Mark& mark : marks)
        bytes += 200 + estimatedTextBytes(mark.note) + 39 * mark.descriptorIds.size();
    for (const PackageList& list : lists) {
        bytes += 80 + estimatedTextBytes(list.list->name);
        bytes += qsizetype(list.items.size()) * 140;
    }
    return bytes;
}

void writeMark(PackageWriter& out, const Mark& mark)
{
    out.raw("{\"id\":");
    out.uuid(mark.id);
    out.raw(",\"mediaId\":");
    out.uuid(mark.mediaId);
    out.raw(",\"tInMs\":");
    out.integer(mark.tInMs);
    out.raw(",\"tOutMs\":");
    out.integer(mark.tOutMs);
    out.raw(",\"note\":");
    out.text(mark.note);
    out.raw(",\"categoryId\":");
    out.uuid(mark.categoryId);
    if (!mark.descriptorIds.isEmpty()) {
        out.raw(",\"descriptorIds\":[");
        for (qsizetype i = 0; i < mark.descriptorIds.size(); ++i) {
            if (i > 0)
                out.raw(",");
            out.uuid(mark.descriptorIds[i]);
        }
        out.raw("]");
    }
    out.raw("}");
}

template <class Tag> void writeTags(PackageWriter& out, const QList<Tag>& tags)
{
    out.raw("[");
    for (qsizetype i = 0; i < tags.size(); ++i) {
        out.raw(i > 0 ? ",{\"id\":" : "{\"id\":");
        out.uuid(tags[i].id);
        out.raw(",\"name\":");
        out.text(tags[i].name);
        out.raw(",\"colorHex\":");
        out.text(tags[i].colorHex);
        out.raw("}");
    }
    out.raw("]");
}

void writeTrimmed(PackageWriter& out, std::string_view key, const std::optional<QString>& text)
{
    if (!text)
        return;
    // The view trims as QString::trimmed does, without a copy of the text.
    const QStringView trimmed = QStringView(*text).trimmed();
    if (trimmed.isEmpty())
        return;
    out.raw(key);
    out.text(trimmed);
}

void writeItem(PackageWriter& out, const ProductionItem& item, qint64 position)
{
    out.raw("{\"id\":");
    out.uuid(item.id);
    out.raw(",\"markId\":");
    out.uuid(*item.markId);
    out.raw(",\"position\":");
    out.integer(position);
    if (item.overrideInMs) {
        out.raw(",\"overrideInMs\":");
        out.integer(*item.overrideInMs);
    }
    if (item.overrideOutMs) {
        out.raw(",\"overrideOutMs\":");
        out.integer(*item.overrideOutMs);
    }
    writeTrimmed(out, ",\"titleOverride\":", item.titleOverride);
    writeTrimmed(out, ",\"clipDescription\":", item.clipDescription);
    writeTrimmed(out, ",\"displayCategoryName\":", item.displayCategoryName);
    out.raw("}");
}

void writeList(PackageWriter& out, const PackageList& list)
{
    out.raw("{\"id\":");
    out.uuid(list.list->id);
    out.raw(",\"name\":");
    out.text(list.list->name);
    out.raw(",\"items\":[");
    bool first = true;
    for (const auto& [item, position] : list.items) {
        if (!first)
            out.raw(",");
        first = false;
        writeItem(out, *item, position);
    }
    out.raw("]}");
}

// Keys as the library's object keeps them: two texts of one UTF-8 form are one key, at the first
// one's place with the last one's value.
void writeVideoNames(PackageWriter& out, const QMap<QString, QString>& names)
{
    std::vector<std::pair<QByteArray, const QString*>> entries;
    entries.reserve(size_t(names.size()));
    QHash<QByteArray, size_t> places;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        QByteArray key = it.key().toUtf8();
        const auto place = places.constFind(key);
        if (place != places.cend()) {
            entries[*place].second = &it.value();
            continue;
        }
        places.insert(key, entries.size());
        entries.emplace_back(std::move(key), &it.value());
    }
    out.raw("{");
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out.raw(",");
        out.utf8Text(entries[i].first);
        out.raw(":");
        out.text(*entries[i].second);
    }
    out.raw("}");
}

// The marks, categories and descriptors the package carries: the embedded analysis's when it
// has marks, else the production's own.
struct PackageSource {
    const QList<Mark>* marks = nullptr;
    const QList<Category>* categories = nullptr;
    const QList<Descriptor>* descriptors = nullptr;
    QSet<QUuid> markIds;
};

std::optional<PackageSource> packageSource(const ProductionSnapshot& production)
{
    PackageSource source;
    const auto& embedded = production.embeddedAnalysisSnapshot;
    if (embedded && !embedded->marks.isEmpty())
        source = {&embedded->marks, &embedded->categories, &embedded->descriptors, {}};
    else if (!production.marks.isEmpty())
        source = {&production.marks, &production.categories, &production.descriptors, {}};
    else
        return std::nullopt;
    source.markIds.reserve(source.marks->size());
    for (const Mark& mark : *source.marks)
        source.markIds.insert(mark.id);
    return source;
}

bool keepsAClip(const ProductionList& list, const QSet<QUuid>& markIds)
{
    return std::any_of(list.items.cbegin(), list.items.cend(),
                       [&](const ProductionItem& item) { return isKeptClip(item, markIds); });
}

} // namespace

std::optional<qsizetype> iPadProductionPackageListCount(const ProductionSnapshot& production)
{
    const auto source = packageSource(production);
    if (!source)
        return std::nullopt;
    const auto count = std::count_if(
        production.manualLists.cbegin(), production.manualLists.cend(),
        [&](const ProductionList& list) { return keepsAClip(list, source->markIds); });
    if (count == 0)
        return std::nullopt;
    return qsizetype(count);
}

std::optional<IPadProductionPackage> writeIPadProductionPackage(const ProductionSnapshot& production)
{
    const auto source = packageSource(production);
    if (!source)
        return std::nullopt;
    const QList<Mark>* marks = source->marks;
    const QSet<QUuid>& markIds = source->markIds;
    std::vector<PackageList> lists;
    lists.reserve(size_t(production.manualLists.size()));
    for (const ProductionList& list : production.manualLists) {
        PackageList kept = packageList(list, markIds);
        if (!kept.items.empty())
            lists.push_back(std::move(kept));
    }
    if (lists.empty())
        return std::nullopt;

    PackageWriter out(estimatedBytes(*marks, lists));
    out.raw("{\"embeddedAnalysisSnapshot\":{\"marks\":[");
    for (qsizetype i = 0; i < marks->size(); ++i) {
        if (i > 0)
            out.raw(",");
        writeMark(out, (*marks)[i]);
    }
    out.raw("],\"categories\":");
    writeTags(out, *source->categories);
    out.raw(",\"descriptors\":");
    writeTags(out, *source->descriptors);
    out.raw("},\"manualLists\":[");
    for (size_t i = 0; i < lists.size(); ++i) {
        if (i > 0)
            out.raw(",");
        writeList(out, lists[i]);
    }
    out.raw("]");
    if (production.mediaIdToVideoFilename && !production.mediaIdToVideoFilename->isEmpty()) {
        out.raw(",\"mediaIdToVideoFilename\":");
        writeVideoNames(out, *production.mediaIdToVideoFilename);
    }
    if (production.mediaId) {
        out.raw(",\"mediaId\":");
        out.uuid(*production.mediaId);
    }
    out.raw("}");
    return IPadProductionPackage{out.take(), qsizetype(lists.size())};
}
