#pragma once

// Data folders for the shell's benchmarks: analyses of a few marks and productions of two lists,
// written through the application's own store.

#include "model/AnalysisSnapshot.h"
#include "model/JsonCoding.h"
#include "model/ProductionSnapshot.h"
#include "storage/PersistenceManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace shellbench {

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A data folder with analyses of `marks` marks each and productions of two lists.
inline void fillFolder(PersistenceManager& store, int analyses, int marks, int productions)
{
    Category category{QUuid::createUuid(), QStringLiteral("Ataque"), QStringLiteral("#E53935")};
    for (int a = 0; a < analyses; ++a) {
        AnalysisSnapshot snapshot;
        snapshot.media.id = QUuid::createUuid();
        snapshot.id = snapshot.media.id;
        snapshot.media.videoFilename = QStringLiteral("Partido %1.mp4").arg(a);
        snapshot.media.videoPath =
            QUrl::fromLocalFile(QStringLiteral("/videos/Partido %1.mp4").arg(a));
        snapshot.media.createdAt = Date{700000000.0 + a};
        snapshot.categories = {category};
        for (int m = 0; m < marks; ++m) {
            Mark mark;
            mark.id = QUuid::createUuid();
            mark.mediaId = snapshot.media.id;
            mark.categoryId = category.id;
            mark.tInMs = 1000 * m;
            mark.tOutMs = 1000 * m + 800;
            snapshot.marks.append(mark);
        }
        store.saveAnalysis(snapshot, std::nullopt);
    }
    for (int p = 0; p < productions; ++p) {
        ProductionSnapshot production;
        production.customName = QStringLiteral("Produccion %1").arg(p);
        for (int l = 0; l < 2; ++l) {
            ProductionList list;
            list.id = QUuid::createUuid();
            list.name = QStringLiteral("Lista %1").arg(l);
            production.manualLists.append(list);
        }
        writeFile(store.productionFolder() + QStringLiteral("/Produccion %1.pr").arg(p),
                  dumpJsonDocument(production.toJson()));
    }
}

} // namespace shellbench
