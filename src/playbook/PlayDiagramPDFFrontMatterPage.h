#pragma once

#include "playbook/PlayDiagramPDFContents.h"
#include "playbook/PlayDiagramPDFPageImage.h"
#include "playbook/PlayDiagramPDFStepPages.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QRectF>

#include <optional>

class QPainter;

// The front matter of the playbook PDF when it has a table of contents: the first page shows the
// logo, the name in a framed box, the heading and the first rows; further pages continue the
// rows from their top; the last one ends with the playbook's details when the cover is on. A
// 595.28 x 841.89 frame with 48 points of white around it, no chrome, no page number.
struct PlayDiagramPDFFrontMatterPage {
    PlaybookDocument document;
    QList<Play> plays;          // each once, in the order the export meets them
    qsizetype exportItemCount = 0; // the count line of an empty table
    PlayDiagramPDFExportSettings settings;
    std::optional<QImage> teamLogo; // the export's logo (loadPDFTeamLogoImage)
    QDate date = QDate::currentDate();
    QList<PlayDiagramPDFTOCEntry> rows; // this page's rows
    int pageIndex = 0;                  // 0 for the first front-matter page
    bool isLastPage = true;

    static QSizeF outerSize() { return playDiagramPDFFrontPageSize(); }
    void paint(QPainter& painter) const;
};

// Room for the rows on the front-matter pages of this playbook and these settings.
PlayDiagramPDFFrontMatterGeometry
playDiagramPDFFrontMatterGeometry(const PlaybookDocument& document,
                                  const PlayDiagramPDFExportSettings& settings,
                                  const std::optional<QImage>& teamLogo);
// The height a row takes on the page, its page number included.
double playDiagramPDFTOCRowHeight(const PlayDiagramPDFTOCEntry& entry);

// Every front-matter page of an export, and the number of pages ahead of the first content page.
struct PlayDiagramPDFFrontMatter {
    QList<PlayDiagramPDFFrontMatterPage> pages;
    int contentPageNumberOffset = 1;
};
PlayDiagramPDFFrontMatter
makePlayDiagramPDFFrontMatter(const PlaybookDocument& document,
                              const QList<PlaybookExportItem>& items,
                              const PlayDiagramPDFLayoutPlan& layoutPlan,
                              const PlayDiagramPDFExportSettings& settings,
                              const std::optional<QImage>& teamLogo,
                              const QDate& date = QDate::currentDate());

// The heading of the page that begins a block: its name and its subtitle, centred, `width`
// points wide, with 6 points below.
struct PlayDiagramPDFChapterBanner {
    PlaybookExportChapter chapter;

    // The trimmed subtitle, translated when it is a key; none when blank.
    std::optional<QString> subtitleText() const;
    double height(double width) const;
    void paint(QPainter& painter, const QRectF& box) const;
    // The banner as the step and grid pages take it, for a body `width` points wide.
    PlayDiagramPDFPageBanner pageBanner(double width) const;
};
