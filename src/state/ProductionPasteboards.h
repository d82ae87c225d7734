#pragma once

#include "model/ProductionItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The limits of what a paste reads: copies bigger than this are refused whole, so a damaged or
// hostile clipboard can neither stall the window nor flood a list.
inline constexpr qsizetype kMaxPastedBytes = 32 * 1024 * 1024;
inline constexpr qsizetype kMaxPastedItems = 20000;

// The store's private pasteboard of production items, held in the process: what was copied, as
// the JSON list of items that the pasteboard type names, decoded once when it is written so that
// asking whether a paste is possible (on every redraw) costs nothing.
class ProductionItemsPasteboard {
public:
    // Replaces the contents with data of a type; other types are held but never pasted.
    void setData(const QString& type, const QByteArray& bytes);
    void clear();

    const QString& type() const { return m_type; }
    const QByteArray& data() const { return m_bytes; }
    // The items the data decodes to under the items type; empty for anything else.
    const QList<ProductionItem>& decodedItems() const { return m_items; }
    bool hasItems() const { return !m_items.isEmpty(); }

private:
    QString m_type;
    QByteArray m_bytes;
    QList<ProductionItem> m_items;
};

// The JSON list of items a copy writes.
QByteArray encodeProductionItems(const QList<ProductionItem>& items);
// Strict: every element must decode; nothing for data over the limits or that does not decode.
std::optional<QList<ProductionItem>> decodeProductionItems(const QByteArray& bytes);

// One list as the list pasteboard type carries it, and its strict reading.
QByteArray encodeProductionList(const ProductionList& list);
std::optional<ProductionList> decodeProductionList(const QByteArray& bytes);
