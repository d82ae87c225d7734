#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/PlaybookExportOutline.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <optional>

// Which step of which play goes on which content page of a playbook PDF, and where the plays,
// references, blocks and sections begin. Content pages count from 0; the cover and the
// front-matter pages are not content pages. Pure values: any thread.

struct PlayDiagramPDFStepRef {
    QUuid playID;
    int stepIndex = 0;

    bool operator==(const PlayDiagramPDFStepRef&) const = default;
};

// Rows of cells, left to right; an empty cell holds none.
using PlayDiagramPDFSlotGrid = QList<QList<std::optional<PlayDiagramPDFStepRef>>>;

struct PlayDiagramPDFPageSpec {
    // The block whose banner heads the page: only on the page with the block's first step.
    std::optional<PlaybookExportChapter> chapterHeader;
    PlayDiagramPDFSlotGrid slotGrid; // the "slots" of a page; Qt reserves that word

    bool operator==(const PlayDiagramPDFPageSpec&) const = default;
};

struct PlayDiagramPDFLayoutPlan {
    QList<PlayDiagramPDFPageSpec> pages;
    // Content page of the first step: of a play's first occurrence, of each reference (the last
    // item with that reference wins), of a block and of a section.
    QHash<QUuid, int> playStartContentPageIndex;
    QHash<QUuid, int> chapterStartContentPageIndex;
    QHash<QUuid, int> referenceStartContentPageIndex;
    QHash<QUuid, int> sectionStartContentPageIndex;

    bool operator==(const PlayDiagramPDFLayoutPlan&) const = default;
};

// One page per step; no row or page rule applies.
PlayDiagramPDFLayoutPlan makeOneStepPerPageLayoutPlan(const QList<PlaybookExportItem>& items);
// Pages of rowsPerPage x stepsPerRow cells (each at least 1) filled by the break rules.
PlayDiagramPDFLayoutPlan makeGridLayoutPlan(const QList<PlaybookExportItem>& items,
                                            const PlayDiagramPDFExportSettings& settings);
// The plan the writer and the preview both use: one step per page exactly when the settings
// ask for 1 x 1, whatever the preset says; the grid otherwise.
PlayDiagramPDFLayoutPlan makePlayDiagramPDFLayoutPlan(const QList<PlaybookExportItem>& items,
                                                      const PlayDiagramPDFExportSettings& settings);

bool slotGridHasStep(const PlayDiagramPDFSlotGrid& grid);

// Each item's play once, in order of first occurrence.
QList<Play> uniquePlaysOfExportItems(const QList<PlaybookExportItem>& items);
// Play id -> the play of its first item.
QHash<QUuid, Play> playLookupOfExportItems(const QList<PlaybookExportItem>& items);
