#include "playbook/LinkedClipCaptionLines.h"

#include "export/ProductionItemTitles.h"
#include "platform/Localization.h"

#include <QHash>
#include <QStringList>

namespace {

std::optional<QString> categoryText(const PlayLinkedClipExportContext& context)
{
    const QString noCategory = localizedAppString("production.sin.categoria");
    if (context.item) {
        return productionItemDisplayTitle(
            *context.item, context.mark, context.categories,
            context.mark ? noCategory : localizedAppString("production.rotulo.video.externo"));
    }
    if (!context.mark)
        return std::nullopt;
    for (const Category& category : context.categories) {
        if (category.id == context.mark->categoryId)
            return category.name;
    }
    return noCategory;
}

std::optional<QString> descriptorsText(const PlayLinkedClipExportContext& context)
{
    if (!context.mark)
        return std::nullopt;
    QHash<QUuid, const Descriptor*> byId;
    for (const Descriptor& descriptor : context.descriptors)
        byId.insert(descriptor.id, &descriptor);
    QStringList names;
    bool found = false;
    for (const QUuid& id : context.mark->descriptorIds) {
        if (const Descriptor* descriptor = byId.value(id)) {
            names << descriptor->name;
            found = true;
        }
    }
    return found ? std::optional<QString>(names.join(QStringLiteral(", "))) : std::nullopt;
}

std::optional<QString> noteText(const PlayLinkedClipExportContext& context,
                                const std::optional<QString>& notes)
{
    QString text;
    if (context.item && context.item->clipDescription)
        text = *context.item->clipDescription;
    else if (notes)
        text = *notes;
    else if (context.mark)
        text = context.mark->note;
    text = text.trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

std::optional<LinkedClipCaption> linkedClipCaptionLines(const PlayLinkedClipExportContext& context,
                                                        const std::optional<QString>& notes,
                                                        const OverlayStyleSettings& settings)
{
    LinkedClipCaption caption;
    if (settings.includeCategory)
        caption.categoryText = categoryText(context);
    if (settings.includeDescriptors)
        caption.descriptorsText = descriptorsText(context);
    if (settings.includeNotes)
        caption.noteText = noteText(context, notes);
    if (!caption.categoryText && !caption.descriptorsText && !caption.noteText)
        return std::nullopt;
    return caption;
}
