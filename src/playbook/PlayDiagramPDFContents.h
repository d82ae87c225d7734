#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/PlaybookDocument.h"
#include "playbook/PlayDiagramPDFLayoutPlan.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>

// The table of contents of the playbook PDF: its rows, and how they spread over the
// front-matter pages that open the document. Pure values: any thread.

struct PlayDiagramPDFTOCEntry {
    enum class Kind { chapter, section, play };

    QString id;    // "chapter-", "section-" or "ref-" and the upper-case UUID
    QString label; // "2. DEFENSA", "2.1 ZONA", "2.1.3 BOX ONE", "3. FLOPPY"
    int page = 0;  // the printed page number
    Kind kind = Kind::play;
    int indentLevel = 0;

    bool operator==(const PlayDiagramPDFTOCEntry&) const = default;
};

// The distinct blocks the items carry, in order of first appearance, each as its first item
// carries it.
QList<PlaybookExportChapter> tocChapters(const QList<PlaybookExportItem>& items);

// The rows: the outline's blocks, sections and (when the settings list plays) plays numbered
// 1. / 1.1 / 1.1.1 when the document's outline holds a reference; else one row per item. A row
// prints contentPageNumberOffset + its content page + 1; a row without a start page is left out.
QList<PlayDiagramPDFTOCEntry>
tocEntries(const PlaybookDocument& document, const QList<PlaybookExportItem>& items,
           const QHash<QUuid, int>& chapterStartContentPageIndex,
           const QHash<QUuid, int>& sectionStartContentPageIndex,
           const QHash<QUuid, int>& referenceStartContentPageIndex,
           const PlayDiagramPDFExportSettings& settings, int contentPageNumberOffset);

// Room for the table's rows, in points. The first front-matter page holds the logo, the title
// and the heading above its rows; further pages continue the table from their top. The details
// below the table stay together on the last page.
struct PlayDiagramPDFFrontMatterGeometry {
    double firstPageTableHeight = 0;
    double continuationTableHeight = 0;
    double rowSpacing = 10;
    double trailingHeight = 0; // the details block with the space above it; 0 without
};

// The front-matter pages of one export: the table split into pages, numbered after them.
struct PlayDiagramPDFFrontMatterPlan {
    QList<QList<PlayDiagramPDFTOCEntry>> pageRows; // one list per front-matter page, at least one
    int contentPageNumberOffset = 1;               // the number of front-matter pages

    int pageCount() const { return int(pageRows.size()); }
    bool operator==(const PlayDiagramPDFFrontMatterPlan&) const = default;
};

using PlayDiagramPDFTOCRowHeight = std::function<double(const PlayDiagramPDFTOCEntry&)>;

// Which rows go on which front-matter page: rows fill a page while they fit and a row never
// splits; the details take a page of their own only when the last rows leave no room for them.
QList<QList<PlayDiagramPDFTOCEntry>>
paginateTableOfContents(const QList<PlayDiagramPDFTOCEntry>& entries,
                        const PlayDiagramPDFFrontMatterGeometry& geometry,
                        const PlayDiagramPDFTOCRowHeight& rowHeight);

// The rows of the export numbered after as many front-matter pages as they need, for the writer
// and the preview alike.
PlayDiagramPDFFrontMatterPlan
makePlayDiagramPDFFrontMatterPlan(const PlaybookDocument& document,
                                  const QList<PlaybookExportItem>& items,
                                  const PlayDiagramPDFLayoutPlan& layoutPlan,
                                  const PlayDiagramPDFExportSettings& settings,
                                  const PlayDiagramPDFFrontMatterGeometry& geometry,
                                  const PlayDiagramPDFTOCRowHeight& rowHeight);
