#include "storage/PersistenceManager.h"

#include "storage/IPadProductionPackageWriter.h"

std::optional<QByteArray>
PersistenceManager::buildIPadProductionPackage(const ProductionSnapshot& production)
{
    auto package = writeIPadProductionPackage(production);
    if (!package)
        return std::nullopt;
    return std::move(package->document);
}
