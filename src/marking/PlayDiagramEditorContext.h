#pragma once

#include <QList>
#include <QUuid>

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
    static PlayDiagramEditorContext playbookPlay(const QUuid& playbookId, const QUuid& playId)
    {
        return {PlaybookPlay{playbookId, playId}};
    }

    bool operator==(const PlayDiagramEditorContext&) const = default;
};
