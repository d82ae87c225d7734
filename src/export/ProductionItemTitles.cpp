#include "export/ProductionItemTitles.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

namespace {

std::optional<QString> nonBlankTrimmed(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

QString productionItemDisplayTitle(const ProductionItem& item, const std::optional<Mark>& mark,
                                   const QList<Category>& categories, const QString& fallback)
{
    if (const auto title = nonBlankTrimmed(item.titleOverride))
        return *title;
    if (const auto name = nonBlankTrimmed(item.displayCategoryName))
        return *name;
    if (mark) {
        for (const Category& category : categories) {
            if (category.id == mark->categoryId)
                return category.name;
        }
    }
    if (item.externalVideoFilename) {
        const QString stem = deletingPathExtension(*item.externalVideoFilename);
        if (!stem.isEmpty())
            return stem;
    }
    return fallback;
}

QString productionItemTableTitle(const ProductionItem& item,
                                 const std::optional<QString>& diagramTitle)
{
    switch (item.kind) {
    case ProductionItemKind::clip:
        return QStringLiteral("—");
    case ProductionItemKind::titleCard:
        if (item.titleCardConfig)
            return item.titleCardConfig->title;
        return item.titleOverride.value_or(
            localizedAppString(QStringLiteral("production.portada")));
    case ProductionItemKind::staticImage:
        if (const auto title = nonBlankTrimmed(item.titleOverride))
            return *title;
        if (item.staticImageFilename)
            return deletingPathExtension(*item.staticImageFilename);
        return localizedAppString(QStringLiteral("production.imagen"));
    case ProductionItemKind::diagram:
        if (diagramTitle && !diagramTitle->isEmpty())
            return *diagramTitle;
        if (item.displayCategoryName && !item.displayCategoryName->isEmpty())
            return *item.displayCategoryName;
        return localizedAppString(QStringLiteral("production.jugada"));
    }
    return QStringLiteral("—");
}

std::optional<QString> diagramItemTableTitle(const ProductionItem& item, PersistenceManager& store)
{
    if (item.kind != ProductionItemKind::diagram || !item.diagramPlaybookId || !item.diagramPlayId)
        return std::nullopt;
    const QString key =
        uuidText(*item.diagramPlaybookId) + QLatin1Char('|') + uuidText(*item.diagramPlayId);
    QHash<QString, QString>& cache = store.playbookRuntimeCache().diagramItemPlayNameCache;
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    const auto loaded = store.loadPlay(*item.diagramPlaybookId, *item.diagramPlayId);
    if (!loaded)
        return std::nullopt;
    cache.insert(key, loaded->second.name);
    return loaded->second.name;
}
