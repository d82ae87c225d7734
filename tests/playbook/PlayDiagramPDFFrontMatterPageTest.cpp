#include "playbook/PlayDiagramPDFFrontMatterPage.h"

#include "model/PlaybookExportResolution.h"
#include "platform/Localization.h"
#include "playbook/PlayDiagramPDFTestLogo.h"
#include "playbook/PlaybookExportFixtures.h"
#include "playbook/PlaybookPDFTestSettings.h"
#include "support/QtPrinting.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr double kFrameTop = 48;
constexpr double kFrameBottom = 48 + 841.89;

QImage renderFrontMatterPage(const PlayDiagramPDFFrontMatterPage& page)
{
    return renderPlayDiagramPDFPageImage(page.outerSize(),
                                         [&](QPainter& painter) { page.paint(painter); });
}

// Pixels that are not white in a band of the page, in points.
int inkIn(const QImage& image, const QRectF& points)
{
    const QRect box = QRectF(points.topLeft() * 3, points.size() * 3).toAlignedRect() &
                      image.rect();
    int ink = 0;
    for (int y = box.top(); y <= box.bottom(); y += 2)
        for (int x = box.left(); x <= box.right(); x += 2)
            ink += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    return ink;
}

QRectF band(double top, double bottom)
{
    return QRectF(48, top, 595.28, bottom - top);
}

struct LoosePlaybook {
    PlaybookDocument document;
    QList<PlaybookExportItem> items;
    PlayDiagramPDFLayoutPlan layout;

    explicit LoosePlaybook(int plays)
    {
        document.name = "Sets de ataque";
        for (int i = 0; i < plays; ++i)
            document.plays.append(exportPlay(QStringLiteral("Jugada %1").arg(i + 1), 1));
        items = resolvePlaybookExportItems(document, std::nullopt,
                                           PlayDiagramExportScope::entirePlaybook(), {},
                                           QStringLiteral("Sección 1"));
        layout = makeOneStepPerPageLayoutPlan(items);
    }
    PlayDiagramPDFFrontMatter frontMatter(const Settings& settings = Settings{},
                                          std::optional<QImage> logo = std::nullopt) const
    {
        return makePlayDiagramPDFFrontMatter(document, items, layout, settings, logo,
                                             QDate(2026, 3, 5));
    }
};

} // namespace

TEST(PlayDiagramPDFFrontMatterPage, FirstPageShowsLogoTitleHeadingAndRows)
{
    ScopedInterfaceLanguage english(QuillmereLanguagePreference::english);
    const LoosePlaybook playbook(3);
    const PlayDiagramPDFFrontMatter frontMatter = playbook.frontMatter(Settings{}, blueLogo());
    ASSERT_EQ(frontMatter.pages.size(), 1);
    EXPECT_EQ(frontMatter.contentPageNumberOffset, 1);
    const PlayDiagramPDFFrontMatterPage& page = frontMatter.pages[0];
    EXPECT_EQ(page.rows.size(), 3);
    EXPECT_EQ(page.rows[0].page, 2);

    const QImage image = renderFrontMatterPage(page);
    EXPECT_EQ(image.size(), QSize(2074, 2814));
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::white)); // the white margin
    EXPECT_EQ(image.pixelColor(int(60 * 3), int(60 * 3)), QColor(Qt::blue)); // the logo
    // The title box's left edge, two points wide, below the logo and its spacing.
    const double boxTop = kFrameTop + 48 + 24;
    EXPECT_EQ(image.pixelColor(int(48.5 * 3), int((boxTop + 20) * 3)), QColor(Qt::black));
    const PlayDiagramPDFFrontMatterGeometry geometry =
        playDiagramPDFFrontMatterGeometry(playbook.document, Settings{}, blueLogo());
    const double tableTop = kFrameBottom - geometry.firstPageTableHeight;
    EXPECT_GT(inkIn(image, band(tableTop, tableTop + 12)), 0);
    // Without the cover the details go, and nothing is drawn below the rows.
    Settings noCover;
    noCover.includeCover = false;
    const QImage bare = renderFrontMatterPage(playbook.frontMatter(noCover, blueLogo()).pages[0]);
    const double rowsBottom = tableTop + 3 * 18 + 2 * 10;
    EXPECT_GT(inkIn(image, band(rowsBottom, kFrameBottom)), 0);
    EXPECT_EQ(inkIn(bare, band(rowsBottom, kFrameBottom)), 0);
    EXPECT_EQ(inkIn(image, band(tableTop - 23, tableTop - 1)), 0);
}

TEST(PlayDiagramPDFFrontMatterPage, EmptyTableShowsTheItemCount)
{
    const LoosePlaybook playbook(12);
    Settings blocksOnly;
    blocksOnly.includePlaysInTableOfContents = false;
    blocksOnly.includeCover = false;
    const PlayDiagramPDFFrontMatter frontMatter = playbook.frontMatter(blocksOnly);
    ASSERT_EQ(frontMatter.pages.size(), 1);
    EXPECT_TRUE(frontMatter.pages[0].rows.isEmpty());
    EXPECT_EQ(frontMatter.pages[0].exportItemCount, 12);
    const double tableTop =
        kFrameBottom -
        playDiagramPDFFrontMatterGeometry(playbook.document, blocksOnly, {}).firstPageTableHeight;
    const QImage image = renderFrontMatterPage(frontMatter.pages[0]);
    EXPECT_GT(inkIn(image, band(tableTop, tableTop + 14)), 0);
    EXPECT_EQ(inkIn(image, band(tableTop + 20, kFrameBottom)), 0);
}

// 400 rows do not fit one page: the table goes on over further front pages, each row once, and
// the content pages are numbered after all of them.
TEST(PlayDiagramPDFFrontMatterPage, FourHundredRowsContinueOnFurtherPages)
{
    const LoosePlaybook playbook(400);
    const PlayDiagramPDFFrontMatter frontMatter = playbook.frontMatter();
    const int pages = int(frontMatter.pages.size());
    ASSERT_GT(pages, 5);
    EXPECT_EQ(frontMatter.contentPageNumberOffset, pages);
    const PlayDiagramPDFFrontMatterGeometry geometry =
        playDiagramPDFFrontMatterGeometry(playbook.document, Settings{}, {});
    QList<PlayDiagramPDFTOCEntry> all;
    for (const PlayDiagramPDFFrontMatterPage& page : frontMatter.pages) {
        double used = 0;
        for (const PlayDiagramPDFTOCEntry& row : page.rows)
            used += playDiagramPDFTOCRowHeight(row);
        used += 10 * std::max<qsizetype>(0, page.rows.size() - 1);
        EXPECT_LE(used, page.pageIndex == 0 ? geometry.firstPageTableHeight
                                            : geometry.continuationTableHeight)
            << page.pageIndex;
        EXPECT_EQ(page.isLastPage, page.pageIndex == pages - 1);
        all.append(page.rows);
    }
    ASSERT_EQ(all.size(), 400);
    EXPECT_EQ(all.first().page, pages + 1);
    EXPECT_EQ(all.last().page, pages + 400);
    EXPECT_EQ(all.last().label, "400. JUGADA 400");

    // A continued page starts its rows at the top of its frame.
    const QImage second = renderFrontMatterPage(frontMatter.pages[1]);
    EXPECT_GT(inkIn(second, band(kFrameTop, kFrameTop + 12)), 0);
    // Its last row is drawn above the frame's bottom.
    const QImage last = renderFrontMatterPage(frontMatter.pages[pages - 2]);
    EXPECT_GT(inkIn(last, band(kFrameBottom - 60, kFrameBottom)), 0);
}

TEST(PlayDiagramPDFFrontMatterPage, ChapterBannerShowsNameAndSubtitle)
{
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    PlaybookExportChapter chapter;
    chapter.name = "Ataque posicional";
    struct Row {
        std::optional<QString> subtitle;
        std::optional<QString> shown;
    };
    const Row rows[] = {
        {std::nullopt, std::nullopt},
        {QStringLiteral(" \n\t "), std::nullopt},
        {QStringLiteral("  contra zona  "), QStringLiteral("contra zona")},
        {QStringLiteral("diagram.tabla.de.contenidos"),
         localizedAppString("diagram.tabla.de.contenidos")},
    };
    for (const Row& row : rows) {
        chapter.subtitle = row.subtitle;
        EXPECT_EQ(PlayDiagramPDFChapterBanner{chapter}.subtitleText(), row.shown);
    }
    EXPECT_NE(*rows[3].shown, "diagram.tabla.de.contenidos");

    chapter.subtitle.reset();
    const double plain = PlayDiagramPDFChapterBanner{chapter}.height(500);
    chapter.subtitle = "contra zona";
    const PlayDiagramPDFChapterBanner banner{chapter};
    EXPECT_GT(banner.height(500), plain + 10);
    const PlayDiagramPDFPageBanner pageBanner = banner.pageBanner(500);
    EXPECT_EQ(pageBanner.height, banner.height(500));

    QImage image(1500, int(pageBanner.height * 3) + 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(3, 3);
    pageBanner.paint(painter, QRectF(0, 0, 500, pageBanner.height));
    painter.end();
    // Centred: ink in the middle, none at the sides; the 6 points below stay white.
    EXPECT_GT(inkIn(image, QRectF(200, 0, 100, 20)), 0);
    EXPECT_EQ(inkIn(image, QRectF(0, 0, 40, pageBanner.height)), 0);
    EXPECT_EQ(inkIn(image, QRectF(0, pageBanner.height - 5, 500, 4)), 0);
}
