#include "export/ExportFiles.h"

#include "storage/StorageFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

QString temporaryPathBeside(const QString& destinationPath)
{
    const QFileInfo destination(destinationPath);
    const QString suffix = destination.suffix().isEmpty()
                               ? QString()
                               : QStringLiteral(".") + destination.suffix();
    return destination.dir().filePath(
        QStringLiteral(".%1.part-%2%3")
            .arg(destination.completeBaseName(),
                 QUuid::createUuid().toString(QUuid::Id128).left(8), suffix));
}

bool moveIntoPlace(const QString& temporaryPath, const QString& destinationPath)
{
    return std::rename(QFile::encodeName(temporaryPath).constData(),
                       QFile::encodeName(destinationPath).constData()) == 0;
}

bool copyFileIntoPlace(const QString& sourcePath, const QString& destinationPath,
                       QString* errorText)
{
    const QString temporary = temporaryPathBeside(destinationPath);
    QFile source(sourcePath);
    if (!source.copy(temporary)) {
        if (errorText)
            *errorText = source.errorString();
        QFile::remove(temporary);
        return false;
    }
    if (!moveIntoPlace(temporary, destinationPath)) {
        if (errorText)
            *errorText = QStringLiteral("Cannot move the copy to %1").arg(destinationPath);
        QFile::remove(temporary);
        return false;
    }
    return true;
}

void removeItemQuietly(const QString& path)
{
    if (!path.isEmpty())
        removeTreeWithoutFollowingLinks(path);
}
