#include "ui/FileSelectionTypes.h"

namespace {
bool isAnalysis(FileSelectionType type)
{
    return type == FileSelectionType::analysis;
}
} // namespace

QString fileSelectionTypeId(FileSelectionType type)
{
    return isAnalysis(type) ? QStringLiteral("analysis") : QStringLiteral("production");
}

QString fileSelectionFolderName(FileSelectionType type)
{
    return isAnalysis(type) ? QStringLiteral("Analisis") : QStringLiteral("Produccion");
}

QStringList fileSelectionExtensions(FileSelectionType type)
{
    return isAnalysis(type) ? QStringList{QStringLiteral("ay"), QStringLiteral("json")}
                            : QStringList{QStringLiteral("pr")};
}

QString fileSelectionEmptySymbol(FileSelectionType type)
{
    return isAnalysis(type) ? QStringLiteral("film.stack")
                            : QStringLiteral("list.bullet.rectangle");
}

QString fileSelectionTitleKey(FileSelectionType type)
{
    return isAnalysis(type) ? QStringLiteral("production.modal.analysis.title")
                            : QStringLiteral("production.modal.production.title");
}

QString fileSelectionSubtitleKey(FileSelectionType type)
{
    return isAnalysis(type) ? QStringLiteral("production.modal.analysis.subtitle")
                            : QStringLiteral("production.modal.production.subtitle");
}
