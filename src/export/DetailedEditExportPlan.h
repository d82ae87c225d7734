#pragma once

#include "export/ExportTimeline.h"
#include "model/DetailedEditConfig.h"
#include "model/ProductionItem.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

// The detailed edit in force for an item, and the export timeline of a clip with one.

// The store's older per-item edit file (PersistenceManager::loadLegacyDetailedEdit).
using LegacyDetailedEditLoader = std::function<std::optional<DetailedEditConfig>(const QUuid&)>;

// The item's stored edit when it has one that is not empty, its stored flags kept; an item that
// has no edit at all falls back to the older file. An edit the user emptied stays empty (none):
// the older file is never read behind it.
std::optional<DetailedEditConfig> effectiveDetailedEdit(const ProductionItem& item,
                                                        const LegacyDetailedEditLoader& legacy);

struct DetailedEditFreezeOverlaySlot {
    int64_t startTicks = 0;
    int64_t durationTicks = 0;
    DetailedFreezeFrame freeze;
};

struct DetailedEditReplayBadgeSlot {
    int64_t startTicks = 0;
    int64_t durationTicks = 0; // whole ms
};

// The planned pieces laid on the output clock: each source range stretched to its speed (a length
// in 1/600 s), ramps as constant-speed steps of about 20 ms, each hold one frame held for the
// freeze's duration (silent; at the out point, the clip's last frame); with the freeze frames
// that have a picture and the replay passes that show the badge, in output order. Pure; any
// thread.
struct DetailedEditExportPlan {
    QList<ExportTimelinePiece> pieces;
    int64_t totalTicks = 0;
    QList<DetailedEditFreezeOverlaySlot> freezeOverlays;
    QList<DetailedEditReplayBadgeSlot> replayBadgeSlots;

    // None for an empty edit, an empty range or a timeline of no length.
    static std::optional<DetailedEditExportPlan> build(qint64 inMs, qint64 outMs,
                                                       const DetailedEditConfig& config);
};

// The length in ticks of a source range played at a speed: seconds rounded to 1/600 s.
int64_t stretchedLengthTicks(int64_t sourceMs, double speed);
// How long the badge shows over a replay pass: 0.3375 of the clip, within 2.7 ... 8.1 s.
int64_t replayBadgeDurationMs(qint64 inMs, qint64 outMs);
