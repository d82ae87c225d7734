#include "playbook/LinkedClipCaptionLines.h"

#include <gtest/gtest.h>

namespace {

const QUuid kAttack = QUuid::createUuid();
const QUuid kFast = QUuid::createUuid();
const QUuid kLeft = QUuid::createUuid();

Mark markWith(const QUuid& category, const QList<QUuid>& descriptors, const QString& note)
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.categoryId = category;
    mark.descriptorIds = descriptors;
    mark.note = note;
    return mark;
}

ProductionItem itemWith(std::optional<QString> title, std::optional<QString> description)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.titleOverride = std::move(title);
    item.clipDescription = std::move(description);
    return item;
}

PlayLinkedClipExportContext context(std::optional<ProductionItem> item, std::optional<Mark> mark)
{
    return {std::move(item), std::move(mark),
            {Category{kAttack, QStringLiteral("Ataque"), QString()}},
            {Descriptor{kFast, QStringLiteral("Rápido"), QString()},
             Descriptor{kLeft, QStringLiteral(""), QString()}}};
}

OverlayStyleSettings style(bool category, bool descriptors, bool notes)
{
    OverlayStyleSettings settings;
    settings.includeCategory = category;
    settings.includeDescriptors = descriptors;
    settings.includeNotes = notes;
    return settings;
}

std::optional<QString> text(const char* value)
{
    return QString::fromUtf8(value);
}

struct Row {
    const char* name;
    PlayLinkedClipExportContext context;
    std::optional<QString> notes;
    OverlayStyleSettings settings;
    std::optional<LinkedClipCaption> expected;
};

} // namespace

TEST(LinkedClipCaptionLinesTest, ChoosesTheTextsOfEachKindOfLink)
{
    const OverlayStyleSettings all = style(true, true, true);
    const QUuid unknown = QUuid::createUuid();
    const Row rows[] = {
        {"mark: category name, descriptors in the mark's order, its note trimmed",
         context(std::nullopt, markWith(kAttack, {kLeft, unknown, kFast}, " Bloqueo \n")),
         std::nullopt, all, LinkedClipCaption{text("Ataque"), text(", Rápido"), text("Bloqueo")}},
        {"mark of an unknown category, no descriptor found",
         context(std::nullopt, markWith(unknown, {unknown}, "")), std::nullopt, all,
         LinkedClipCaption{text("Sin categoría"), std::nullopt, std::nullopt}},
        {"the link's note comes before the mark's",
         context(std::nullopt, markWith(kAttack, {}, "de la marca")), text("  del enlace "), all,
         LinkedClipCaption{text("Ataque"), std::nullopt, text("del enlace")}},
        {"item with a mark: its title, its description before every note",
         context(itemWith(text(" Título "), text("descripción")), markWith(kAttack, {kFast}, "x")),
         text("enlace"), all, LinkedClipCaption{text("Título"), text("Rápido"), text("descripción")}},
        {"item whose mark names no category: the category's fallback",
         context(itemWith(std::nullopt, std::nullopt), markWith(unknown, {}, "")), std::nullopt,
         all, LinkedClipCaption{text("Sin categoría"), std::nullopt, std::nullopt}},
        {"item without a mark: external video, no descriptors",
         context(itemWith(std::nullopt, std::nullopt), std::nullopt), text("nota"), all,
         LinkedClipCaption{text("Video externo"), std::nullopt, text("nota")}},
        {"an empty description hides the other notes",
         context(itemWith(text("T"), text(" \n ")), markWith(kAttack, {}, "marca")), text("enlace"),
         all, LinkedClipCaption{text("T"), std::nullopt, std::nullopt}},
        {"neither item nor mark: only the link's note",
         context(std::nullopt, std::nullopt), text("sola"), all,
         LinkedClipCaption{std::nullopt, std::nullopt, text("sola")}},
        {"neither item nor mark nor note: no caption", context(std::nullopt, std::nullopt),
         std::nullopt, all, std::nullopt},
        {"switches off: only the descriptors",
         context(std::nullopt, markWith(kAttack, {kFast}, "nota")), text("enlace"),
         style(false, true, false), LinkedClipCaption{std::nullopt, text("Rápido"), std::nullopt}},
        {"every switch off: no caption",
         context(itemWith(text("T"), text("d")), markWith(kAttack, {kFast}, "n")), text("e"),
         style(false, false, false), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(linkedClipCaptionLines(row.context, row.notes, row.settings), row.expected);
    }
}
