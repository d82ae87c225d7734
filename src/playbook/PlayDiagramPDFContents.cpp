#include "playbook/PlayDiagramPDFContents.h"

#include <QSet>

namespace {

using Kind = PlayDiagramPDFTOCEntry::Kind;

QString entryId(const char* prefix, const QUuid& id)
{
    return QString::fromLatin1(prefix) + id.toString(QUuid::WithoutBraces).toUpper();
}

QString label(const QString& number, const QString& name)
{
    return number + u' ' + name.toUpper();
}

struct TocBuilder {
    const QList<PlaybookExportItem>& items;
    const QHash<QUuid, int>& chapterStart;
    const QHash<QUuid, int>& sectionStart;
    const QHash<QUuid, int>& referenceStart;
    bool includePlays;
    int offset;
    QList<PlayDiagramPDFTOCEntry> entries;

    void add(QString id, QString text, int contentPage, Kind kind, int indent)
    {
        entries.append({std::move(id), std::move(text), offset + contentPage + 1, kind, indent});
    }

    const PlaybookExportItem* itemOfReference(const QUuid& referenceId) const
    {
        for (const PlaybookExportItem& item : items) {
            if (item.referenceId == referenceId)
                return &item;
        }
        return nullptr;
    }

    void addFlatList()
    {
        if (!includePlays)
            return;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const PlaybookExportItem& item = items[i];
            if (const auto page = referenceStart.constFind(item.referenceId);
                page != referenceStart.cend())
                add(entryId("ref-", item.referenceId),
                    label(QString::number(i + 1) + u'.', item.play.name), *page, Kind::play, 0);
        }
    }

    void addChapter(const PlaybookExportChapter& chapter, int c, const QSet<QUuid>& included)
    {
        const QString chapterNumber = QString::number(c);
        if (const auto page = chapterStart.constFind(chapter.id); page != chapterStart.cend())
            add(entryId("chapter-", chapter.id), label(chapterNumber + u'.', chapter.name), *page,
                Kind::chapter, 0);
        int s = 0;
        for (const PlaybookExportSection& section : chapter.sections) {
            QList<PlaybookExportPlayReference> exported;
            for (const PlaybookExportPlayReference& reference : section.references) {
                if (included.contains(reference.id))
                    exported.append(reference);
            }
            if (exported.isEmpty())
                continue;
            const QString sectionNumber = chapterNumber + u'.' + QString::number(++s);
            // A section without a start page of its own starts with its first exported play.
            std::optional<int> page;
            if (sectionStart.contains(section.id))
                page = sectionStart.value(section.id);
            else if (referenceStart.contains(exported.first().id))
                page = referenceStart.value(exported.first().id);
            if (page)
                add(entryId("section-", section.id), label(sectionNumber, section.name), *page,
                    Kind::section, 1);
            if (includePlays)
                addSectionPlays(exported, sectionNumber);
        }
    }

    void addSectionPlays(const QList<PlaybookExportPlayReference>& exported,
                         const QString& sectionNumber)
    {
        for (qsizetype p = 0; p < exported.size(); ++p) {
            const PlaybookExportItem* item = itemOfReference(exported[p].id);
            const auto page = referenceStart.constFind(exported[p].id);
            if (item && page != referenceStart.cend())
                add(entryId("ref-", exported[p].id),
                    label(sectionNumber + u'.' + QString::number(p + 1), item->play.name), *page,
                    Kind::play, 2);
        }
    }
};

} // namespace

QList<PlaybookExportChapter> tocChapters(const QList<PlaybookExportItem>& items)
{
    QList<PlaybookExportChapter> chapters;
    QSet<QUuid> seen;
    for (const PlaybookExportItem& item : items) {
        if (item.chapter && !seen.contains(item.chapter->id)) {
            seen.insert(item.chapter->id);
            chapters.append(*item.chapter);
        }
    }
    return chapters;
}

QList<PlayDiagramPDFTOCEntry>
tocEntries(const PlaybookDocument& document, const QList<PlaybookExportItem>& items,
           const QHash<QUuid, int>& chapterStartContentPageIndex,
           const QHash<QUuid, int>& sectionStartContentPageIndex,
           const QHash<QUuid, int>& referenceStartContentPageIndex,
           const PlayDiagramPDFExportSettings& settings, int contentPageNumberOffset)
{
    TocBuilder builder{items,
                       chapterStartContentPageIndex,
                       sectionStartContentPageIndex,
                       referenceStartContentPageIndex,
                       settings.includePlaysInTableOfContents,
                       contentPageNumberOffset,
                       {}};
    const PlaybookExportOutline& outline = document.exportOutline;
    if (outline.chapters.isEmpty() || outline.totalReferenceCount() < 1) {
        builder.addFlatList();
        return builder.entries;
    }
    QSet<QUuid> included;
    for (const PlaybookExportItem& item : items)
        included.insert(item.referenceId);
    int c = 0;
    for (const PlaybookExportChapter& chapter : tocChapters(items))
        builder.addChapter(chapter, ++c, included);
    return builder.entries;
}

QList<QList<PlayDiagramPDFTOCEntry>>
paginateTableOfContents(const QList<PlayDiagramPDFTOCEntry>& entries,
                        const PlayDiagramPDFFrontMatterGeometry& geometry,
                        const PlayDiagramPDFTOCRowHeight& rowHeight)
{
    QList<QList<PlayDiagramPDFTOCEntry>> pages(1);
    double room = geometry.firstPageTableHeight;
    double used = 0;
    for (const PlayDiagramPDFTOCEntry& entry : entries) {
        const double height = rowHeight(entry);
        const double needed = pages.last().isEmpty() ? height : geometry.rowSpacing + height;
        // A row taller than a whole page still goes on one, alone.
        if (used + needed > room && !pages.last().isEmpty()) {
            pages.append(QList<PlayDiagramPDFTOCEntry>());
            room = geometry.continuationTableHeight;
            used = height;
        } else {
            used += needed;
        }
        pages.last().append(entry);
    }
    if (geometry.trailingHeight > 0 && used + geometry.trailingHeight > room &&
        !pages.last().isEmpty())
        pages.append(QList<PlayDiagramPDFTOCEntry>());
    return pages;
}

PlayDiagramPDFFrontMatterPlan
makePlayDiagramPDFFrontMatterPlan(const PlaybookDocument& document,
                                  const QList<PlaybookExportItem>& items,
                                  const PlayDiagramPDFLayoutPlan& layoutPlan,
                                  const PlayDiagramPDFExportSettings& settings,
                                  const PlayDiagramPDFFrontMatterGeometry& geometry,
                                  const PlayDiagramPDFTOCRowHeight& rowHeight)
{
    // Longer page numbers may wrap a label onto a second line, so the rows are measured again
    // with the numbers of the pages they lead to, until the page count holds.
    constexpr int kAttempts = 4;
    PlayDiagramPDFFrontMatterPlan plan;
    int offset = 1;
    for (int attempt = 1;; ++attempt) {
        const QList<PlayDiagramPDFTOCEntry> entries = tocEntries(
            document, items, layoutPlan.chapterStartContentPageIndex,
            layoutPlan.sectionStartContentPageIndex, layoutPlan.referenceStartContentPageIndex,
            settings, offset);
        plan.pageRows = paginateTableOfContents(entries, geometry, rowHeight);
        plan.contentPageNumberOffset = plan.pageCount();
        if (plan.pageCount() == offset)
            return plan;
        if (attempt == kAttempts)
            break;
        offset = plan.pageCount();
    }
    // Still moving: keep the last split and number its rows after its own pages.
    for (auto& rows : plan.pageRows) {
        for (PlayDiagramPDFTOCEntry& entry : rows)
            entry.page += plan.pageCount() - offset;
    }
    return plan;
}
