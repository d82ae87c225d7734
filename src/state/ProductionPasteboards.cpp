#include "state/ProductionPasteboards.h"

#include "model/JsonCoding.h"
#include "state/AppState.h"

void ProductionItemsPasteboard::setData(const QString& type, const QByteArray& bytes)
{
    m_type = type;
    m_bytes = bytes;
    m_items.clear();
    if (type == AppState::itemsPasteboardType)
        m_items = decodeProductionItems(bytes).value_or(QList<ProductionItem>{});
}

void ProductionItemsPasteboard::clear()
{
    m_type.clear();
    m_bytes.clear();
    m_items.clear();
}

QByteArray encodeProductionItems(const QList<ProductionItem>& items)
{
    return dumpJsonDocument(jsonArrayOfRecords(items));
}

std::optional<QList<ProductionItem>> decodeProductionItems(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxPastedBytes)
        return std::nullopt;
    try {
        const Json json = parseJsonDocument(bytes);
        if (!json.is_array() || json.size() > size_t(kMaxPastedItems))
            return std::nullopt;
        QList<ProductionItem> items;
        items.reserve(qsizetype(json.size()));
        for (const Json& element : json)
            items.append(ProductionItem::fromJson(element));
        return items;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QByteArray encodeProductionList(const ProductionList& list)
{
    return dumpJsonDocument(list.toJson());
}

std::optional<ProductionList> decodeProductionList(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxPastedBytes)
        return std::nullopt;
    try {
        const Json json = parseJsonDocument(bytes);
        if (!json.is_object())
            return std::nullopt;
        if (const auto items = json.find("items");
            items != json.end() && items->is_array() && items->size() > size_t(kMaxPastedItems))
            return std::nullopt;
        return ProductionList::fromJson(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
