#pragma once

#include <QList>
#include <QUuid>

#include <optional>
#include <variant>

// What the play-diagram editor edits: the diagram of a mark, of one or several items of a
// production list, or a play of a playbook. Compared by value, so a request for the diagram
// already shown reuses its window.
struct PlayDiagramEditorContext {
    struct Mark {
        QUuid markId;
        bool operator==(const Mark&) const = default;
    };
    struct ProductionItem {
        QUuid listId;
        QUuid itemId;
        bool operator==(const ProductionItem&) const = default;
    };
    struct ProductionItems {
        QUuid listId;
        QList<QUuid> itemIds;
        bool operator==(const ProductionItems&) const = default;
    };
    struct PlaybookPlay {
        QUuid playbookId;
        QUuid playId;
        bool operator==(const PlaybookPlay&) const = default;
    };

    std::variant<Mark, ProductionItem, ProductionItems, PlaybookPlay> value;

    static PlayDiagramEditorContext mark(const QUuid& markId) { return {Mark{markId}}; }
    static PlayDiagramEditorContext productionItem(const QUuid& listId, const QUuid& itemId)
    {
        return {ProductionItem{listId, itemId}};
    }
    static PlayDiagramEditorContext productionItems(const QUuid& listId, const QList<QUuid>& itemIds)
    {
        return {ProductionItems{listId, itemIds}};
    }
    static PlayDiagramEditorContext playbookPlay(const QUuid& playbookId, const QUuid& playId)
    {
        return {PlaybookPlay{playbookId, playId}};
    }

    // The list of an item context; none for a mark or a playbook play.
    std::optional<QUuid> productionListId() const
    {
        if (const auto* item = std::get_if<ProductionItem>(&value))
            return item->listId;
        if (const auto* items = std::get_if<ProductionItems>(&value))
            return items->listId;
        return std::nullopt;
    }
    QList<QUuid> productionItemIds() const
    {
        if (const auto* item = std::get_if<ProductionItem>(&value))
            return {item->itemId};
        if (const auto* items = std::get_if<ProductionItems>(&value))
            return items->itemIds;
        return {};
    }
    qsizetype productionItemCount() const { return productionItemIds().size(); }
    bool isProductionContext() const
    {
        return std::holds_alternative<ProductionItem>(value) ||
               std::holds_alternative<ProductionItems>(value);
    }

    bool operator==(const PlayDiagramEditorContext&) const = default;
};
