#include "storage/PersistenceManager.h"

#include "model/JsonCoding.h"
#include "storage/JsonTextReaders.h"
#include "storage/ProductionFileNames.h"
#include "storage/StorageFiles.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr qint64 kHeadWindowBytes = 8192;
constexpr qint64 kTailWindowBytes = 32768;

struct SummaryWindows {
    QByteArray head;
    QByteArray tail;
    qint64 fileSize = 0;
};

struct QuickFields {
    std::optional<QString> customName;
    std::optional<QUuid> mediaId;
    std::optional<Date> lastOpenedAt;
};

std::optional<SummaryWindows> readSummaryWindows(RegularFileForReading& file)
{
    SummaryWindows windows;
    windows.fileSize = file.size();
    if (windows.fileSize <= 0)
        return std::nullopt;
    windows.head = file.read(0, std::min(windows.fileSize, kHeadWindowBytes)).value_or(QByteArray());
    if (windows.head.isEmpty())
        return std::nullopt;
    if (windows.fileSize <= kHeadWindowBytes) {
        windows.tail = windows.head;
        return windows;
    }
    const qint64 tailLength = std::min(windows.fileSize, kTailWindowBytes);
    windows.tail = file.read(windows.fileSize - tailLength, tailLength).value_or(QByteArray());
    return windows;
}

std::optional<SummaryWindows> readSummaryWindows(const QString& path)
{
    auto file = RegularFileForReading::open(path);
    if (!file)
        return std::nullopt;
    return readSummaryWindows(*file);
}

SummaryWindows windowsOfData(const QByteArray& data)
{
    const qint64 size = data.size();
    return {data.left(std::min(size, kHeadWindowBytes)),
            data.right(std::min(size, kTailWindowBytes)), size};
}

// Window texts without a character cut by the window's edges; invalid UTF-8 reads as empty.
QByteArrayView windowText(const QByteArray& window, bool cutAtStart, bool cutAtEnd)
{
    const QByteArrayView text = trimCutUtf8Sequences(window, cutAtStart, cutAtEnd);
    return isValidUtf8(text) ? text : QByteArrayView();
}

// The head followed by the tail, for the author marker. A tail that is the whole file already
// holds the head: it is searched alone, so that a marker past the head is found too.
QByteArray markerSearchText(const SummaryWindows& windows)
{
    if (windows.tail.size() >= windows.fileSize)
        return windowText(windows.tail, false, false).toByteArray();
    return windowText(windows.head, false, true).toByteArray() +
           windowText(windows.tail, true, false).toByteArray();
}

// A date member's value: a number of seconds or a date text; nothing for anything else.
std::optional<Date> dateOfValue(const TopLevelJSONValue& value)
{
    if (value.isNumber())
        return Date{value.number};
    if (value.isString())
        return parseSummaryISODate(value.string);
    return std::nullopt;
}

// The last valid "mediaId" string anywhere in the text, nesting ignored.
std::optional<QUuid> scanLastMediaId(QByteArrayView text)
{
    std::optional<QUuid> result;
    const QByteArrayView needle("\"mediaId\"");
    qsizetype from = 0;
    while (true) {
        const qsizetype found = text.indexOf(needle, from);
        if (found < 0)
            return result;
        from = found + 1;
        qsizetype pos = found + needle.size();
        while (pos < text.size() && QChar::isSpace(uchar(text[pos])))
            ++pos;
        if (pos >= text.size() || text[pos] != ':')
            continue;
        ++pos;
        while (pos < text.size() && QChar::isSpace(uchar(text[pos])))
            ++pos;
        if (pos >= text.size() || text[pos] != '"')
            continue;
        const qsizetype close = text.indexOf('"', pos + 1);
        if (close < 0)
            return result;
        if (const auto id =
                parseUuidString(QString::fromUtf8(text.sliced(pos + 1, close - pos - 1))))
            result = id;
        from = close + 1;
    }
}

// Members of the outermost object from the head window (read forward) and the tail window (read
// back from the end of the file, so that a tail starting inside nested data still finds them).
QuickFields readQuickFields(const SummaryWindows& windows)
{
    const bool tailIsWholeFile = windows.tail.size() >= windows.fileSize;
    const QByteArrayView head =
        windowText(windows.head, false, windows.head.size() < windows.fileSize);
    const QByteArrayView tail = windowText(windows.tail, !tailIsWholeFile, false);
    // Each member is taken from the first window that gives a usable value, the head's first; the
    // tail is walked only for those the head leaves open. A walk back for one the head gave would
    // pass through all of the tail, since a production's marks lie between its first members and
    // its last.
    const std::array<QByteArrayView, 3> keys{"customName", "mediaId", "lastOpenedAt"};
    QuickFields fields;
    const auto take = [&fields](std::size_t member, const TopLevelJSONValue& value) {
        if (member == 0 && value.isString())
            fields.customName = value.string;
        else if (member == 1 && value.isString())
            fields.mediaId = parseUuidString(value.string);
        else if (member == 2)
            fields.lastOpenedAt = dateOfValue(value);
    };
    const auto isOpen = [&fields](std::size_t member) {
        return member == 0   ? !fields.customName
               : member == 1 ? !fields.mediaId
                             : !fields.lastOpenedAt;
    };
    const TopLevelJSONValues inHead = readTopLevelJSONValues({keys.begin(), keys.end()}, head);
    for (std::size_t k = 0; k < keys.size(); ++k)
        take(k, inHead[k]);
    // A small file's two windows are the same text: walked once.
    if (tail != head) {
        TopLevelJSONKeys tailKeys;
        std::vector<std::size_t> members;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (isOpen(k)) {
                tailKeys.push_back(keys[k]);
                members.push_back(k);
            }
        }
        if (!members.empty()) {
            const TopLevelJSONValues inTail = tailIsWholeFile
                                                  ? readTopLevelJSONValues(tailKeys, tail)
                                                  : readTopLevelJSONValuesFromEnd(tailKeys, tail);
            for (std::size_t i = 0; i < members.size(); ++i)
                take(members[i], inTail[i]);
        }
    }
    // A file without a top-level media id is an independent production: the media ids of its
    // marks are not its own. Only a damaged top-level value falls back on the marks.
    const TopLevelJSONValue& headMediaId = inHead[1];
    const bool headShowsDamagedMediaId = headMediaId.isString() || headMediaId.isNumber();
    if (!fields.mediaId && headShowsDamagedMediaId)
        fields.mediaId = scanLastMediaId(tail);
    return fields;
}

QString summaryDisplayName(const std::optional<QString>& customName, const QString& baseName)
{
    if (customName && !customName->trimmed().isEmpty())
        return customName->trimmed();
    return baseName;
}

} // namespace

bool PersistenceManager::isChalkvaneImportProduction(const std::optional<QUuid>& mediaId,
                                                     QByteArrayView text)
{
    if (mediaId) {
        if (m_analysisIndexCache.chalkvaneImport(*mediaId).value_or(false))
            return true;
        if (isChalkvaneImportAnalysis(*mediaId))
            return true;
    }
    return !text.isEmpty() && containsChalkvaneAuthorMarker(text);
}

std::optional<ProductionFileSummary> PersistenceManager::readProductionSummary(const QString& path,
                                                                               bool includeCounts)
{
    if (pathExtension(path) != QStringLiteral("pr"))
        return std::nullopt;
    FileDates dates;
    bool notRegular = false;
    StorageError openError;
    auto file = RegularFileForReading::openListed(path, &dates, &notRegular, &openError);
    if (!file) {
        // Listed but not readable: said once, not on every listing.
        if (!notRegular)
            reportUnreadableOnce(QStringLiteral("app.no.se.pudo.cargar.la.produccion"), path,
                                 openError.description);
        return std::nullopt;
    }
    ProductionFileSummary summary;
    summary.url = QUrl::fromLocalFile(path);
    const QString baseName = removingLegacySuffix(stemOfPath(path));
    summary.displayName = baseName;
    summary.contentModificationDate = dates.modified;
    summary.creationDate = dates.created;
    const auto applyQuickFields = [&](const SummaryWindows& windows) {
        const QuickFields fields = readQuickFields(windows);
        summary.mediaId = fields.mediaId;
        summary.lastOpenedAt = fields.lastOpenedAt;
        summary.displayName = summaryDisplayName(fields.customName, baseName);
    };
    if (!includeCounts) {
        const auto windows = readSummaryWindows(*file);
        if (!windows)
            return summary;
        applyQuickFields(*windows);
        summary.isChalkvaneImport =
            isChalkvaneImportProduction(summary.mediaId, markerSearchText(*windows));
        return summary;
    }
    StorageError readError;
    const auto data = file->readAll(-1, &readError);
    if (!data) {
        reportUnreadableOnce(QStringLiteral("app.no.se.pudo.cargar.la.produccion"), path,
                             readError.description);
        return std::nullopt;
    }
    const std::optional<Json> parsed = parseJsonDocumentIfValid(*data);
    const QByteArrayView wholeText = isValidUtf8(*data) ? QByteArrayView(*data) : QByteArrayView();
    if (!parsed || !parsed->is_object()) {
        applyQuickFields(windowsOfData(*data));
        summary.isChalkvaneImport = isChalkvaneImportProduction(summary.mediaId, wholeText);
        return summary;
    }
    const Json& json = *parsed;
    std::optional<QString> customName;
    if (const auto it = json.find("customName"); it != json.end() && it->is_string())
        customName = QString::fromStdString(it->get<std::string>());
    summary.displayName = summaryDisplayName(customName, baseName);
    if (const auto it = json.find("mediaId"); it != json.end() && it->is_string())
        summary.mediaId = parseUuidString(QString::fromStdString(it->get<std::string>()));
    if (const auto it = json.find("lastOpenedAt"); it != json.end()) {
        if (it->is_string())
            summary.lastOpenedAt =
                parseSummaryISODate(QString::fromStdString(it->get<std::string>()));
        else if (it->is_number())
            summary.lastOpenedAt = Date{it->get<double>()};
    }
    if (const auto lists = json.find("manualLists");
        lists != json.end() && lists->is_array() &&
        std::all_of(lists->begin(), lists->end(),
                    [](const Json& list) { return list.is_object(); })) {
        summary.listCount = qint64(lists->size());
        for (const Json& list : *lists) {
            if (const auto items = list.find("items"); items != list.end() && items->is_array())
                summary.itemCount += qint64(items->size());
        }
    }
    summary.isChalkvaneImport = isChalkvaneImportProduction(summary.mediaId, wholeText);
    return summary;
}

QList<ProductionFileSummary> PersistenceManager::listProductionSummaries(bool includeCounts)
{
    QList<ProductionFileSummary> summaries;
    for (const QString& path : listFolderWithExtension(productionFolder(), "pr", false)) {
        if (auto summary = readProductionSummary(path, includeCounts))
            summaries.append(std::move(*summary));
    }
    const Date distantPast{-63113904000.0};
    std::stable_sort(summaries.begin(), summaries.end(), [&](const auto& a, const auto& b) {
        return a.contentModificationDate.value_or(distantPast) >
               b.contentModificationDate.value_or(distantPast);
    });
    return summaries;
}

QStringList PersistenceManager::allProductionNames()
{
    QStringList names;
    for (const auto& summary : listProductionSummaries(false))
        names.append(summary.displayName);
    return names;
}

std::optional<std::optional<QUuid>>
PersistenceManager::readProductionFileMediaId(const QString& path) const
{
    const auto windows = readSummaryWindows(path);
    if (!windows)
        return std::nullopt;
    return readQuickFields(*windows).mediaId;
}
