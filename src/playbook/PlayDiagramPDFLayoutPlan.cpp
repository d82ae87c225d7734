#include "playbook/PlayDiagramPDFLayoutPlan.h"

#include <QSet>

#include <algorithm>

namespace {

bool startsChapter(const PlaybookExportItem& item)
{
    return item.chapter && item.isFirstInChapter;
}

bool startsSection(const PlaybookExportItem& item)
{
    return item.section && item.isFirstInSection;
}

// The grid plan's working state; each rule of an item is one step below, applied in order.
class GridPlanBuilder {
public:
    explicit GridPlanBuilder(const PlayDiagramPDFExportSettings& settings)
        : m_settings(settings), m_columns(std::max(1, settings.stepsPerRow)),
          m_rows(std::max(1, settings.rowsPerPage))
    {
    }

    void add(const PlaybookExportItem& item)
    {
        const int n = int(item.play.steps.size());
        if (n == 0)
            return;
        handleChapterStart(item);
        const bool sectionStarts = handleSectionStart(item);
        if (!handlePlayOnNewPage())
            applyPlayRules(n);
        recordStarts(item, sectionStarts);
        placeSteps(item.playId, n);
    }

    PlayDiagramPDFLayoutPlan finish()
    {
        closePageIfItHasContent();
        return std::move(m_plan);
    }

private:
    bool hasContent() const { return slotGridHasStep(m_grid); }
    qint64 capacity() const { return qint64(m_columns) * m_rows; }

    void closePage()
    {
        m_plan.pages.append({m_header, m_grid});
        m_header.reset();
        m_grid.clear();
        m_row = 0;
        m_column = 0;
    }

    void closePageIfItHasContent()
    {
        if (hasContent())
            closePage();
    }

    void ensureGrid()
    {
        if (m_grid.isEmpty())
            m_grid = PlayDiagramPDFSlotGrid(
                m_rows, QList<std::optional<PlayDiagramPDFStepRef>>(m_columns));
    }

    void newRow()
    {
        ensureGrid();
        ++m_row;
        m_column = 0;
        if (m_row >= m_rows) {
            closePageIfItHasContent();
            ensureGrid();
            m_row = 0;
        }
    }

    void handleChapterStart(const PlaybookExportItem& item)
    {
        if (!startsChapter(item))
            return;
        closePageIfItHasContent();
        m_header = item.chapter;
        m_plan.chapterStartContentPageIndex[item.chapter->id] = int(m_plan.pages.size());
    }

    bool handleSectionStart(const PlaybookExportItem& item)
    {
        if (!startsSection(item))
            return false;
        if (m_settings.startEachSectionOnNewPage && hasContent())
            closePage();
        else if (m_settings.startEachSectionOnNewRow && m_column >= 1)
            newRow();
        return true;
    }

    // True when the play begins a new page; on an empty page the other play rules do nothing.
    bool handlePlayOnNewPage()
    {
        if (!m_settings.startEachPlayOnNewPage || !hasContent())
            return false;
        closePage();
        return true;
    }

    void applyPlayRules(int n)
    {
        if (keepPlayOnOnePage(n))
            return;
        if (m_settings.startEachPlayOnNewRow && m_column >= 1)
            newRow();
        else if (m_settings.avoidPlayLineBreak && n <= m_columns && m_column >= 1 &&
                 m_columns - m_column < n)
            newRow();
    }

    // A play that fits a page but not the rest of this one begins the next; a longer one is
    // not moved. True when the page was closed for it.
    bool keepPlayOnOnePage(int n)
    {
        if (!m_settings.avoidPlayPageBreak || n > capacity())
            return false;
        const qint64 freeCells =
            m_row >= m_rows ? 0
                            : qint64(m_rows - m_row - 1) * m_columns + (m_columns - m_column);
        if (freeCells >= n || !hasContent())
            return false;
        closePage();
        return true;
    }

    void recordStarts(const PlaybookExportItem& item, bool sectionStarts)
    {
        // Placing the first step closes a full page first.
        const int start = int(m_plan.pages.size()) + (m_row >= m_rows && hasContent() ? 1 : 0);
        if (!m_plan.playStartContentPageIndex.contains(item.playId))
            m_plan.playStartContentPageIndex[item.playId] = start;
        m_plan.referenceStartContentPageIndex[item.referenceId] = start;
        if (sectionStarts)
            m_plan.sectionStartContentPageIndex[item.section->id] = start;
    }

    void placeSteps(const QUuid& playId, int n)
    {
        for (int i = 0; i < n; ++i) {
            if (m_row >= m_rows) {
                closePageIfItHasContent();
                m_row = 0;
                m_column = 0;
            }
            ensureGrid();
            m_grid[m_row][m_column] = PlayDiagramPDFStepRef{playId, i};
            if (++m_column == m_columns) {
                m_column = 0;
                ++m_row;
            }
        }
    }

    const PlayDiagramPDFExportSettings& m_settings;
    const int m_columns;
    const int m_rows;
    PlayDiagramPDFLayoutPlan m_plan;
    PlayDiagramPDFSlotGrid m_grid;
    std::optional<PlaybookExportChapter> m_header;
    int m_row = 0;
    int m_column = 0;
};

} // namespace

PlayDiagramPDFLayoutPlan makeOneStepPerPageLayoutPlan(const QList<PlaybookExportItem>& items)
{
    PlayDiagramPDFLayoutPlan plan;
    for (const PlaybookExportItem& item : items) {
        if (item.play.steps.isEmpty())
            continue;
        const int page = int(plan.pages.size());
        if (startsChapter(item))
            plan.chapterStartContentPageIndex[item.chapter->id] = page;
        if (startsSection(item))
            plan.sectionStartContentPageIndex[item.section->id] = page;
        if (!plan.playStartContentPageIndex.contains(item.playId))
            plan.playStartContentPageIndex[item.playId] = page;
        plan.referenceStartContentPageIndex[item.referenceId] = page;
        for (int i = 0; i < item.play.steps.size(); ++i) {
            PlayDiagramPDFPageSpec spec;
            if (i == 0 && startsChapter(item))
                spec.chapterHeader = item.chapter;
            spec.slotGrid = {{PlayDiagramPDFStepRef{item.playId, i}}};
            plan.pages.append(spec);
        }
    }
    return plan;
}

PlayDiagramPDFLayoutPlan makeGridLayoutPlan(const QList<PlaybookExportItem>& items,
                                            const PlayDiagramPDFExportSettings& settings)
{
    GridPlanBuilder builder(settings);
    for (const PlaybookExportItem& item : items)
        builder.add(item);
    return builder.finish();
}

PlayDiagramPDFLayoutPlan makePlayDiagramPDFLayoutPlan(const QList<PlaybookExportItem>& items,
                                                      const PlayDiagramPDFExportSettings& settings)
{
    if (settings.stepsPerRow == 1 && settings.rowsPerPage == 1)
        return makeOneStepPerPageLayoutPlan(items);
    return makeGridLayoutPlan(items, settings);
}

bool slotGridHasStep(const PlayDiagramPDFSlotGrid& grid)
{
    return std::any_of(grid.begin(), grid.end(), [](const auto& row) {
        return std::any_of(row.begin(), row.end(), [](const auto& slot) { return slot.has_value(); });
    });
}

QList<Play> uniquePlaysOfExportItems(const QList<PlaybookExportItem>& items)
{
    QList<Play> plays;
    QSet<QUuid> seen;
    for (const PlaybookExportItem& item : items) {
        if (!seen.contains(item.playId)) {
            seen.insert(item.playId);
            plays.append(item.play);
        }
    }
    return plays;
}

QHash<QUuid, Play> playLookupOfExportItems(const QList<PlaybookExportItem>& items)
{
    QHash<QUuid, Play> lookup;
    for (const PlaybookExportItem& item : items) {
        if (!lookup.contains(item.playId))
            lookup.insert(item.playId, item.play);
    }
    return lookup;
}
