#pragma once

#include "model/ProductionSnapshot.h"

#include <QList>
#include <QUuid>

#include <optional>

// The production sent to a tablet for some of the lists, taken out of the one the store built
// for every sendable list (AppState::productionSnapshotForWiFiSend without ids), as the store
// would build it for those lists: their marks, the categories and descriptors those use, and
// the names of their videos. Nothing when no chosen list is there or none keeps a mark. Lets
// the send sheet read the store once per change of the production, not once per choice.
std::optional<ProductionSnapshot> wiFiSnapshotOfLists(const ProductionSnapshot& all,
                                                      const QList<QUuid>& listIds);
