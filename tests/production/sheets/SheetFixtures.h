#pragma once

#include "model/JsonCoding.h"
#include "model/ProductionSnapshot.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QUuid>

// Small production records and files for the sheet tests.

inline ProductionItem clipItem(const std::optional<QUuid>& markId, qint64 position,
                               const std::optional<QString>& externalVideo = std::nullopt)
{
    ProductionItem item;
    item.id = QUuid::createUuid();
    item.markId = markId;
    item.position = position;
    item.externalVideoFilename = externalVideo;
    return item;
}

inline ProductionList productionList(const QString& name, const QList<ProductionItem>& items = {})
{
    ProductionList list;
    list.id = QUuid::createUuid();
    list.name = name;
    list.items = items;
    return list;
}

inline ProductionSnapshot emptyProduction()
{
    ProductionSnapshot snapshot;
    return snapshot;
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

inline void writeProductionFile(const QString& path, const ProductionSnapshot& snapshot)
{
    writeBytes(path, dumpJsonDocument(snapshot.toJson()));
}
