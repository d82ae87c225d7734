#include "export/ExportFileNaming.h"

#include "storage/StorageFiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

QString sanitizedExportFileName(const QString& text)
{
    static const QString forbidden = QStringLiteral(":/\\?%*|\"<>");
    QString name;
    name.reserve(text.size());
    for (const QChar c : text)
        name += forbidden.contains(c) || c == QChar(0x2013) ? QChar(u'-') : c;
    QString single;
    single.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        single += name[i];
        if (name[i] == u' ' && i + 1 < name.size() && name[i + 1] == u' ')
            ++i;
    }
    single = single.trimmed();
    return single.isEmpty() ? QStringLiteral("Clip") : single;
}

QString exportFileBaseName(int number, const QString& title)
{
    return QStringLiteral("%1 %2").arg(number).arg(sanitizedExportFileName(title));
}

namespace {
// Room in a 255-byte file name for the counter, the extension and the writers' temporary names
// (".<name>.part-<process>-12345678.mp4").
constexpr qsizetype kBaseNameBytes = 200;

// The base cut at a whole character so that its UTF-8 form fits the room.
QString fittedBaseName(const QString& baseName)
{
    QString fitted = baseName;
    while (fitted.toUtf8().size() > kBaseNameBytes) {
        fitted.chop(fitted.size() >= 2 && fitted.at(fitted.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return fitted.trimmed();
}

QString candidatePath(const QString& folder, const QString& fullBaseName, int counter)
{
    const QString baseName = fittedBaseName(fullBaseName);
    const QString name = counter == 0 ? baseName + QStringLiteral(".mp4")
                                      : QStringLiteral("%1 (%2).mp4").arg(baseName).arg(counter);
    return QDir(folder).filePath(name);
}
} // namespace

QString uniqueExportFilePath(const QString& folder, const QString& baseName)
{
    for (int counter = 0;; ++counter) {
        const QString path = candidatePath(folder, baseName, counter);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return path;
    }
}

ReservedExportFile reserveUniqueExportFile(const QString& folder, const QString& baseName)
{
    for (int counter = 0; counter < 100000; ++counter) {
        const QString path = candidatePath(folder, baseName, counter);
        if (entryExists(path))
            continue;
        // Recorded before it is made, so that a kill at any moment leaves no empty file that
        // the next start does not give back. The name was free a moment ago; should another
        // file take it first, its record goes at once.
        OutsideTemporaryRecord record =
            OutsideTemporaryRecord::record(path, OutsideTemporaryRecord::Kind::reservation);
        StorageError error;
        if (writeFileAtomically(path, {}, &error, WriteMode::createNew))
            return {path, std::move(record)};
        if (!error.targetExists)
            return {};
    }
    return {};
}

QString formatExportTime(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds % 3600 / 60;
    const qint64 rest = seconds % 60;
    if (seconds >= 3600)
        return QString::asprintf("%lld:%02lld:%02lld", hours, minutes, rest);
    return QString::asprintf("%lld:%02lld", minutes, rest);
}
