#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"
#include "model/PlaybookDocument.h"
#include "model/PlaybookExportResolution.h"
#include "playbook/PlayDiagramPDFFrontMatterPage.h"
#include "playbook/PlayDiagramPDFLayoutPlan.h"
#include "playbook/PlayDiagramPDFPageImage.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSizeF>

#include <functional>
#include <optional>

// The pages of one playbook PDF, in document order: the front pages (the cover, or the
// front-matter pages with the table of contents), then the step or grid pages numbered after
// them. The writer and the preview both walk this one sequence; building it renders nothing,
// and any page can be rendered alone, on any thread.

struct PlayDiagramPDFDocumentInputs {
    PlaybookDocument document;
    std::optional<PlaybookDocument> libraryDocument;
    PlayDiagramExportScope scope = PlayDiagramExportScope::entirePlaybook();
    PlayDiagramPDFExportSettings settings;
    PlaybookPlaySearch searchStore; // plays the library and the document lack; may be empty
};

struct PlayDiagramPDFPage {
    enum class Kind { cover, frontMatter, step, grid };
    Kind kind = Kind::grid;
    std::optional<int> pageNumber; // what a content page prints; none on front pages
    QSizeF outerSize;              // points, margins included
    PlayDiagramPDFPagePainter paint;

    // At three pixels per point unless asked otherwise; null when the image cannot be made.
    QImage render(double pixelsPerPoint = kPlayDiagramPDFPageImageScale) const;
};

class PlayDiagramPDFPageSequence {
public:
    // `teamLogo` is the export's logo, read once beforehand (loadPDFTeamLogoImage, main thread).
    PlayDiagramPDFPageSequence(const PlayDiagramPDFDocumentInputs& inputs,
                               std::optional<QImage> teamLogo,
                               const QDate& date = QDate::currentDate());

    const QList<PlaybookExportItem>& exportItems() const { return m_items; }
    const PlayDiagramPDFLayoutPlan& layoutPlan() const { return m_plan; }
    int frontPageCount() const;
    int pageCount() const;
    // Index 0 to pageCount() - 1.
    PlayDiagramPDFPage page(int index) const;

private:
    struct ContentPage {
        int specIndex = 0;
        int pageNumber = 1;
        std::optional<PlayDiagramPDFStepRef> step; // one-step pages only
    };

    PlayDiagramPDFPage contentPage(const ContentPage& entry) const;
    std::optional<PlayDiagramPDFPageBanner>
    banner(const std::optional<PlaybookExportChapter>& chapter, int pageNumber) const;

    PlaybookDocument m_document;
    PlayDiagramPDFExportSettings m_settings;
    std::optional<QImage> m_teamLogo;
    QDate m_date;
    QList<PlaybookExportItem> m_items;
    PlayDiagramPDFLayoutPlan m_plan;
    QHash<QUuid, Play> m_playLookup;
    bool m_oneStepPerPage = false;
    bool m_hasCover = false;
    PlayDiagramPDFFrontMatter m_frontMatter; // no pages without a table of contents
    QList<ContentPage> m_contentPages;
};

// Called with each rendered page in order; false stops the walk. The image is the caller's to
// keep or drop: the walk holds no page after handing it on.
using PlayDiagramPDFPageHook = std::function<bool(int index, int pageCount, const QImage& image)>;

enum class PlayDiagramPDFRenderOutcome { finished, stopped, pageFailed };

// Turns a page into its image; a null image means the page cannot be made.
using PlayDiagramPDFPageRenderer = std::function<QImage(const PlayDiagramPDFPage& page)>;

// Renders the pages one at a time (with `renderer`, else PlayDiagramPDFPage::render) and hands
// each to `hook`. A page that cannot be rendered ends the walk with pageFailed: no page is ever
// left out.
PlayDiagramPDFRenderOutcome renderPDFPageImages(const PlayDiagramPDFPageSequence& sequence,
                                                const PlayDiagramPDFPageHook& hook,
                                                const PlayDiagramPDFPageRenderer& renderer = {});
