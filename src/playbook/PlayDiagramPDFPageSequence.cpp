#include "playbook/PlayDiagramPDFPageSequence.h"

#include "platform/Localization.h"
#include "playbook/PlayDiagramPDFCoverPage.h"
#include "playbook/PlayDiagramPDFPageChrome.h"
#include "playbook/PlayDiagramPDFStepPages.h"

namespace {

std::optional<PlayDiagramPDFStepRef> firstStepOf(const PlayDiagramPDFPageSpec& spec)
{
    for (const auto& row : spec.slotGrid) {
        for (const auto& slot : row) {
            if (slot)
                return slot;
        }
    }
    return std::nullopt;
}

} // namespace

QImage PlayDiagramPDFPage::render(double pixelsPerPoint) const
{
    return renderPlayDiagramPDFPageImage(outerSize, paint, pixelsPerPoint);
}

PlayDiagramPDFPageSequence::PlayDiagramPDFPageSequence(const PlayDiagramPDFDocumentInputs& inputs,
                                                       std::optional<QImage> teamLogo,
                                                       const QDate& date)
    : PlayDiagramPDFPageSequence(
          inputs.document, inputs.settings,
          resolvePlaybookExportItems(inputs.document, inputs.libraryDocument, inputs.scope,
                                     inputs.searchStore,
                                     localizedAppString(QStringLiteral("diagram.seccion.1"))),
          std::move(teamLogo), date)
{
}

PlayDiagramPDFPageSequence::PlayDiagramPDFPageSequence(PlaybookDocument document,
                                                       PlayDiagramPDFExportSettings settings,
                                                       QList<PlaybookExportItem> items,
                                                       std::optional<QImage> teamLogo,
                                                       const QDate& date)
    : m_document(std::move(document)), m_settings(std::move(settings)),
      m_teamLogo(std::move(teamLogo)), m_date(date), m_items(std::move(items))
{
    if (m_items.isEmpty())
        return;
    m_oneStepPerPage = m_settings.stepsPerRow == 1 && m_settings.rowsPerPage == 1;
    m_plan = makePlayDiagramPDFLayoutPlan(m_items, m_settings);
    m_playLookup = playLookupOfExportItems(m_items);
    // One front page at most, unless the table of contents needs more: with it, the front
    // matter replaces the cover and carries the cover's details.
    if (m_settings.includeTableOfContents)
        m_frontMatter = makePlayDiagramPDFFrontMatter(m_document, m_items, m_plan, m_settings,
                                                      m_teamLogo, m_date);
    else
        m_hasCover = m_settings.includeCover;

    const int front = frontPageCount();
    for (int i = 0; i < int(m_plan.pages.size()); ++i) {
        const PlayDiagramPDFPageSpec& spec = m_plan.pages[i];
        if (!m_oneStepPerPage) {
            m_contentPages.append({i, front + i + 1, std::nullopt});
            continue;
        }
        // A one-step page whose play is not found makes no page and takes no number.
        const auto step = firstStepOf(spec);
        if (!step || !m_playLookup.contains(step->playID))
            continue;
        m_contentPages.append({i, front + int(m_contentPages.size()) + 1, step});
    }
}

int PlayDiagramPDFPageSequence::frontPageCount() const
{
    return m_hasCover ? 1 : int(m_frontMatter.pages.size());
}

int PlayDiagramPDFPageSequence::pageCount() const
{
    return frontPageCount() + int(m_contentPages.size());
}

PlayDiagramPDFPage PlayDiagramPDFPageSequence::page(int index) const
{
    using Kind = PlayDiagramPDFPage::Kind;
    if (index < 0 || index >= pageCount())
        return {};
    if (m_hasCover) {
        if (index == 0) {
            PlayDiagramPDFCoverPage cover{m_document, uniquePlaysOfExportItems(m_items), m_teamLogo,
                                          m_date};
            return {Kind::cover, std::nullopt, cover.outerSize(),
                    [cover](QPainter& painter) { cover.paint(painter); }};
        }
    } else if (index < int(m_frontMatter.pages.size())) {
        const PlayDiagramPDFFrontMatterPage& front = m_frontMatter.pages[index];
        return {Kind::frontMatter, std::nullopt, front.outerSize(),
                [front](QPainter& painter) { front.paint(painter); }};
    }
    return contentPage(m_contentPages[index - frontPageCount()]);
}

std::optional<PlayDiagramPDFPageBanner>
PlayDiagramPDFPageSequence::banner(const std::optional<PlaybookExportChapter>& chapter,
                                   int pageNumber) const
{
    if (!chapter)
        return std::nullopt;
    const double width =
        PlayDiagramPDFPageChrome(m_document, m_settings, pageNumber, m_teamLogo).bodyRect().width();
    return PlayDiagramPDFChapterBanner{*chapter}.pageBanner(width);
}

PlayDiagramPDFPage PlayDiagramPDFPageSequence::contentPage(const ContentPage& entry) const
{
    using Kind = PlayDiagramPDFPage::Kind;
    const PlayDiagramPDFPageSpec& spec = m_plan.pages[entry.specIndex];
    if (entry.step) {
        PlayDiagramPDFStepPage stepPage{m_document,
                                        m_playLookup.value(entry.step->playID),
                                        entry.step->stepIndex,
                                        m_settings,
                                        entry.pageNumber,
                                        banner(spec.chapterHeader, entry.pageNumber),
                                        m_teamLogo};
        return {Kind::step, entry.pageNumber, stepPage.outerSize(),
                [stepPage](QPainter& painter) { stepPage.paint(painter); }};
    }
    PlayDiagramPDFGridPage grid;
    grid.document = m_document;
    grid.playLookup = m_playLookup;
    grid.slotGrid = spec.slotGrid;
    grid.settings = m_settings;
    grid.pageNumber = entry.pageNumber;
    grid.banner = banner(spec.chapterHeader, entry.pageNumber);
    grid.teamLogo = m_teamLogo;
    return {Kind::grid, entry.pageNumber, grid.outerSize(),
            [grid](QPainter& painter) { grid.paint(painter); }};
}

PlayDiagramPDFRenderOutcome renderPDFPageImages(const PlayDiagramPDFPageSequence& sequence,
                                                const PlayDiagramPDFPageHook& hook,
                                                const PlayDiagramPDFPageRenderer& renderer)
{
    const int count = sequence.pageCount();
    for (int i = 0; i < count; ++i) {
        const PlayDiagramPDFPage page = sequence.page(i);
        const QImage image = renderer ? renderer(page) : page.render();
        if (image.isNull())
            return PlayDiagramPDFRenderOutcome::pageFailed;
        if (hook && !hook(i, count, image))
            return PlayDiagramPDFRenderOutcome::stopped;
    }
    return PlayDiagramPDFRenderOutcome::finished;
}
