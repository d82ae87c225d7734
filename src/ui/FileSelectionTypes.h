#pragma once

#include <QString>
#include <QStringList>

// The two kinds of file the file picker lists.
enum class FileSelectionType { analysis, production };

// "analysis" or "production".
QString fileSelectionTypeId(FileSelectionType type);
// The folder under the data root: "Analisis" or "Produccion".
QString fileSelectionFolderName(FileSelectionType type);
// The extensions listed, compared exactly: "ay" and "json", or "pr".
QStringList fileSelectionExtensions(FileSelectionType type);
QString fileSelectionEmptySymbol(FileSelectionType type);
QString fileSelectionTitleKey(FileSelectionType type);
QString fileSelectionSubtitleKey(FileSelectionType type);
