#include "projection/ProjectionTypes.h"

#include <algorithm>

QList<SortOrder> allSortOrders()
{
    return {SortOrder::production, SortOrder::time, SortOrder::category, SortOrder::alphabetical};
}

QString sortOrderRawValue(SortOrder order)
{
    switch (order) {
    case SortOrder::production:
        return QStringLiteral("Original");
    case SortOrder::time:
        return QStringLiteral("Tiempo");
    case SortOrder::category:
        return QStringLiteral("Categoría");
    case SortOrder::alphabetical:
        return QStringLiteral("Alfabético");
    }
    return {};
}

QString sortOrderTitleKey(SortOrder order)
{
    switch (order) {
    case SortOrder::production:
        return QStringLiteral("projection.sort.original");
    case SortOrder::time:
        return QStringLiteral("projection.sort.tiempo");
    case SortOrder::category:
        return QStringLiteral("projection.sort.categoria");
    case SortOrder::alphabetical:
        return QStringLiteral("projection.sort.alfabetico");
    }
    return {};
}

std::optional<SortOrder> sortOrderFromRawValue(const QString& raw)
{
    // Stored texts may come decomposed ("Categori" + combining accent).
    const QString composed = raw.normalized(QString::NormalizationForm_C);
    for (const SortOrder order : allSortOrders())
        if (sortOrderRawValue(order) == composed)
            return order;
    return std::nullopt;
}

QList<OutputLayoutMode> allOutputLayoutModes()
{
    return {OutputLayoutMode::mirror, OutputLayoutMode::video, OutputLayoutMode::diagram,
            OutputLayoutMode::videoAndDiagram};
}

QString outputLayoutModeRawValue(OutputLayoutMode mode)
{
    switch (mode) {
    case OutputLayoutMode::mirror:
        return QStringLiteral("mirror");
    case OutputLayoutMode::video:
        return QStringLiteral("video");
    case OutputLayoutMode::diagram:
        return QStringLiteral("diagram");
    case OutputLayoutMode::videoAndDiagram:
        return QStringLiteral("videoAndDiagram");
    }
    return {};
}

QString outputLayoutModeTitleKey(OutputLayoutMode mode)
{
    switch (mode) {
    case OutputLayoutMode::mirror:
        return QStringLiteral("projection.espejo.automatico");
    case OutputLayoutMode::video:
        return QStringLiteral("projection.solo.video");
    case OutputLayoutMode::diagram:
        return QStringLiteral("projection.solo.diagrama");
    case OutputLayoutMode::videoAndDiagram:
        return QStringLiteral("projection.video.y.diagrama");
    }
    return {};
}

QString outputLayoutModeSymbol(OutputLayoutMode mode)
{
    switch (mode) {
    case OutputLayoutMode::mirror:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case OutputLayoutMode::video:
        return QStringLiteral("rectangle.on.rectangle");
    case OutputLayoutMode::diagram:
        return QStringLiteral("sportscourt.fill");
    case OutputLayoutMode::videoAndDiagram:
        return QStringLiteral("rectangle.split.2x1");
    }
    return {};
}

std::optional<OutputLayoutMode> outputLayoutModeFromRawValue(const QString& raw)
{
    for (const OutputLayoutMode mode : allOutputLayoutModes())
        if (outputLayoutModeRawValue(mode) == raw)
            return mode;
    return std::nullopt;
}

void sortProductionFileItemsByName(QList<ProductionFileItem>& items)
{
    QList<std::pair<QList<uint>, ProductionFileItem>> keyed;
    keyed.reserve(items.size());
    for (const ProductionFileItem& item : items)
        keyed.append({item.name.normalized(QString::NormalizationForm_C).toUcs4(), item});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    items.clear();
    for (auto& entry : keyed)
        items.append(std::move(entry.second));
}
