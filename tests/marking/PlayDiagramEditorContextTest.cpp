// The editor context as a value: what its cases say about production items, and when two
// contexts are the same editor.

#include "marking/PlayDiagramEditorContext.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayDiagramEditorContext, ItemAccessorsFollowTheCase)
{
    const QUuid list = QUuid::createUuid();
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    struct Row {
        PlayDiagramEditorContext context;
        std::optional<QUuid> listId;
        QList<QUuid> itemIds;
    };
    const Row rows[] = {
        {PlayDiagramEditorContext::mark(a), std::nullopt, {}},
        {PlayDiagramEditorContext::productionItem(list, a), list, {a}},
        {PlayDiagramEditorContext::productionItems(list, {b, a}), list, {b, a}},
        {PlayDiagramEditorContext::productionItems(list, {}), list, {}},
        {PlayDiagramEditorContext::playbookPlay(list, a), std::nullopt, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.context.productionListId(), row.listId);
        EXPECT_EQ(row.context.productionItemIds(), row.itemIds);
        EXPECT_EQ(row.context.productionItemCount(), row.itemIds.size());
        EXPECT_EQ(row.context.isProductionContext(), row.listId.has_value());
    }
}

TEST(PlayDiagramEditorContext, EqualOnlyForTheSameCaseAndPayloadsInOrder)
{
    const QUuid list = QUuid::createUuid();
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    using C = PlayDiagramEditorContext;
    EXPECT_EQ(C::productionItems(list, {a, b}), C::productionItems(list, {a, b}));
    EXPECT_NE(C::productionItems(list, {a, b}), C::productionItems(list, {b, a}));
    EXPECT_NE(C::productionItem(list, a), C::productionItems(list, {a}));
    EXPECT_NE(C::mark(a), C::playbookPlay(a, a));
    const std::optional<C> none;
    EXPECT_EQ(none, std::optional<C>());
    EXPECT_NE(none, std::optional<C>(C::mark(a)));
}

} // namespace
