#pragma once

#include <functional>

// The items of an export run written side by side: each lane takes the next item when it is
// free, so items start in order and at most `lanes` run at once. One render leaves cores idle
// from about eight on (its compose step is one thread and the encoder's threads wait on it),
// which other items fill.
//
// Threading: runExportItemLanes blocks until every taken item is done; it works on the calling
// thread and on lanes - 1 Qt threads of its own (an item may run the ffmpeg program, whose
// process wants one). mayTake and finished are called one at a time, under the lanes' lock;
// work is called outside it, side by side.

struct ExportItemLaneSteps {
    // Before the item at the index is taken; false takes no further item.
    std::function<bool(int index)> mayTake;
    std::function<void(int index)> work;
    // Once the item's work is done.
    std::function<void(int index)> finished;
};

// How many items an export writes side by side on this machine: one per four cores, one to four.
int exportItemLanes();
// The encoder threads of each of that many items written side by side: the machine's cores
// shared between them (0, the encoder's own choice, for one). Each encoder left to choose takes
// one and a half times the cores, so two of them crowd the machine, and every short item fills and
// drains a deeper frame pipeline than it needs.
int exportEncoderThreads(int lanes);

void runExportItemLanes(int count, int lanes, const ExportItemLaneSteps& steps);
