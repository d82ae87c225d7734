#pragma once

#include "state/PersistenceAppStateStorage.h"
#include "storage/AnalysisDiskSaveQueue.h"
#include "storage/PersistenceManager.h"
#include "storage/ProductionDiskSaveQueue.h"

#include <QString>

class NotificationCenter;
class UserDefaults;

// The on-disk store as the store uses it: PersistenceManager over two root folders, the
// analysis and production save queues, and the storage adapter over them. Members are declared
// so that the queues write what waits before the store they write to goes.
struct StoreOnDisk {
    StoreOnDisk(const QString& dataRootPath, const QString& internalRootPath,
                UserDefaults& defaults, NotificationCenter& notifications)
        : persistence(dataRootPath, internalRootPath, defaults, notifications),
          analysisQueue(persistence), productionQueue(persistence),
          storage(persistence, analysisQueue, productionQueue)
    {
    }

    PersistenceManager persistence;
    AnalysisDiskSaveQueue analysisQueue;
    ProductionDiskSaveQueue productionQueue;
    PersistenceAppStateStorage storage;
};
