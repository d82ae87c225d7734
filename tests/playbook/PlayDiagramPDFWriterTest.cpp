#include "playbook/PlayDiagramPDFWriter.h"

#include "platform/ExternalProgram.h"
#include "playbook/PlaybookPDFStoreFixture.h"
#include "storage/StorageFiles.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QDir>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using ErrorKind = PlayDiagramPDFExportError::Kind;

// Page `page` (from 1) of the file at two pixels per point.
QImage pdfPage(const QString& path, int page, const QString& folder)
{
    const QString stem = folder + QStringLiteral("/page");
    ExternalProgram(QStringLiteral("pdftoppm"))
        .run({QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-f"),
              QString::number(page), QStringLiteral("-l"), QString::number(page),
              QStringLiteral("-singlefile"), QStringLiteral("-png"), path, stem},
             60000);
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

int darkness(QRgb pixel)
{
    return 255 - qGray(pixel);
}

// The darkest pixel around a point of the page (points), in the PDF raster.
int darkestNear(const QImage& raster, QPointF pagePoints, int radius = 2)
{
    const QPoint centre = (pagePoints * 2).toPoint();
    int darkest = 0;
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y)
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x)
            if (raster.rect().contains(x, y))
                darkest = std::max(darkest, darkness(raster.pixel(x, y)));
    return darkest;
}

// Where a point of a page view lands on the PDF page: each axis scaled by its own factor.
QPointF onPage(QPointF viewPoints, QSizeF viewSize)
{
    return {viewPoints.x() * kPlayDiagramPDFContentWidth / viewSize.width(),
            viewPoints.y() * kPlayDiagramPDFContentHeight / viewSize.height()};
}

// Writes PDFs of playbooks kept by the real store in a temporary folder.
class PlayDiagramPDFWriterTest : public PlaybookPDFStoreFixture {
protected:
    PlayDiagramPDFPageSequence sequence(const PlaybookDocument& document,
                                        const PlayDiagramPDFExportSettings& settings)
    {
        return PlayDiagramPDFPageSequence(
            {document, std::nullopt, PlayDiagramExportScope::entirePlaybook(), settings, search()},
            std::nullopt);
    }

    // Small page images keep the tests quick; the pixel test renders at the writer's own scale.
    static PlayDiagramPDFPageRenderer quickRenderer()
    {
        return [](const PlayDiagramPDFPage& page) { return page.render(0.5); };
    }

    void write(const PlaybookDocument& document, const PlayDiagramPDFExportSettings& settings,
               PlayDiagramPDFWriteOptions options = {quickRendering()})
    {
        PlayDiagramExportConfiguration configuration;
        configuration.pdfSettings = settings;
        options.searchStore = search();
        writePlayDiagramPDF(configuration, document, std::nullopt, destination, options);
    }

    static PlayDiagramPDFWriteOptions quickRendering()
    {
        PlayDiagramPDFWriteOptions options;
        options.pageRenderer = quickRenderer();
        return options;
    }

    static PlayDiagramPDFExportSettings oneStepPerPage()
    {
        PlayDiagramPDFExportSettings settings;
        settings.applyPreset(PlayDiagramPDFExportPreset::oneStepPerPage);
        return settings;
    }
};

struct LayoutCase {
    const char* name;
    QList<int> blocks;
    int steps;
    bool cover;
    bool contents;
    bool oneStep;
    int frontPages; // 0 and 1 exact; 2 means "more than one"
    int pages;      // the whole document; 0: front pages + content pages
};

} // namespace

// The document is the sequence's pages, on A4 media boxes of exactly 595.28 x 841.89 points,
// with the content pages numbered after every front page.
TEST_F(PlayDiagramPDFWriterTest, WritesEveryPageOfTheSequenceOnAnExactA4MediaBox)
{
    const LayoutCase cases[] = {
        {"cover and grids", {3, 2}, 4, true, false, false, 1, 1 + 2 + 1},
        {"no front page", {2}, 2, false, false, false, 0, 1},
        {"contents replace the cover", {2}, 2, true, true, false, 1, 2},
        {"one step per page", {2}, 3, true, false, true, 1, 7},
        // 400 rows: the table goes on over more front-matter pages.
        {"continued contents", {200}, 1, true, true, false, 2, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PlaybookDocument document = saved(pdfTestPlaybook("Sets", c.blocks, c.steps));
        PlayDiagramPDFExportSettings settings =
            c.oneStep ? oneStepPerPage() : PlayDiagramPDFExportSettings();
        settings.includeCover = c.cover;
        settings.includeTableOfContents = c.contents;
        const PlayDiagramPDFPageSequence pages = sequence(document, settings);
        if (c.frontPages < 2) {
            EXPECT_EQ(pages.frontPageCount(), c.frontPages);
        } else {
            EXPECT_GT(pages.frontPageCount(), 1);
        }
        if (c.pages > 0) {
            EXPECT_EQ(pages.pageCount(), c.pages);
        }
        for (int i = 0; i < pages.pageCount(); ++i) {
            const auto number = pages.page(i).pageNumber;
            EXPECT_EQ(number,
                      i < pages.frontPageCount() ? std::nullopt : std::optional<int>(i + 1));
        }

        write(document, settings);
        const PDFInfo info = pdfInfo(destination);
        EXPECT_EQ(info.pages, pages.pageCount()) << info.text.toStdString();
        ASSERT_EQ(info.mediaBoxes.size(), pages.pageCount());
        for (const QString& box : info.mediaBoxes)
            EXPECT_EQ(box, QStringLiteral("0.00 0.00 595.28 841.89"));
        EXPECT_FALSE(info.text.contains(QStringLiteral("Title:")));
        EXPECT_FALSE(info.text.contains(QStringLiteral("Creator:")));
    }
}

// A table of 400 rows runs over several front-matter pages, and every row names the printed
// number of the content page where its block, section or play begins.
TEST_F(PlayDiagramPDFWriterTest, ContinuedContentsNumberTheContentPagesAfterThem)
{
    const PlaybookDocument document = saved(pdfTestPlaybook("Sets", {200, 198}, 1));
    PlayDiagramPDFExportSettings settings;
    settings.includeTableOfContents = true;
    const PlayDiagramPDFPageSequence pages = sequence(document, settings);
    const PlayDiagramPDFFrontMatter front = makePlayDiagramPDFFrontMatter(
        document, pages.exportItems(), pages.layoutPlan(), settings, std::nullopt);
    int rows = 0;
    for (const auto& page : front.pages)
        rows += int(page.rows.size());
    EXPECT_EQ(rows, 2 + 2 + 398);
    EXPECT_GT(front.pages.size(), 1);
    EXPECT_EQ(pages.frontPageCount(), front.pages.size());
    EXPECT_EQ(front.contentPageNumberOffset, front.pages.size());

    for (const auto& page : front.pages)
        for (const PlayDiagramPDFTOCEntry& row : page.rows) {
            // The row's page is the one the document prints at that position.
            ASSERT_GE(row.page - 1, pages.frontPageCount());
            ASSERT_LT(row.page - 1, pages.pageCount());
            EXPECT_EQ(pages.page(row.page - 1).pageNumber, row.page) << row.label.toStdString();
        }
    const PlayDiagramPDFTOCEntry last = front.pages.last().rows.last();
    EXPECT_EQ(last.page, pages.pageCount());

    write(document, settings);
    EXPECT_EQ(pdfInfo(destination).pages, pages.pageCount());
}

// The pixels of a written grid page: white margins, the grey cage around the cells, and a
// player's token where the page view draws it.
TEST_F(PlayDiagramPDFWriterTest, GridPagePixelsShowTheMarginsTheCageAndAPlayer)
{
    const PlaybookDocument document = saved(pdfTestPlaybook("Sets", {2}, 2));
    PlayDiagramPDFExportSettings settings;
    settings.includeCover = false;
    write(document, settings, {});
    const QImage raster = pdfPage(destination, 1, root);
    ASSERT_EQ(raster.size(), QSize(1191, 1684)); // 595.28 x 841.89 at two pixels per point
    if (const QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !folder.isEmpty())
        raster.save(QDir(folder).filePath(QStringLiteral("export-pdf-grid-page.png")));

    const PlayDiagramPDFPageSequence pages = sequence(document, settings);
    const PlayDiagramPDFPage page = pages.page(0);
    const QSizeF view = page.outerSize;
    // Margins: the 36 points around the frame are white on the page too.
    for (const QPointF corner :
         {QPointF(10, 10), QPointF(view.width() - 10, 10), QPointF(10, view.height() - 10),
          QPointF(view.width() - 10, view.height() - 10)})
        EXPECT_LT(darkestNear(raster, onPage(corner, view)), 8);

    // The cage: the grid's left edge is a thin grey line with white beside it.
    PlayDiagramPDFGridPage grid;
    grid.document = document;
    grid.settings = settings;
    grid.banner = PlayDiagramPDFChapterBanner{document.exportOutline.chapters.first()}.pageBanner(
        PlayDiagramPDFPageChrome::contentFrame().width());
    const QRectF cage = grid.gridRect();
    const double midY = cage.top() + grid.cellRect(0, 0).height() * 0.5;
    const int line = darkestNear(raster, onPage({cage.left() + 0.2, midY}, view), 1);
    EXPECT_GT(line, 20);
    EXPECT_LT(line, 120);
    EXPECT_LT(darkestNear(raster, onPage({cage.left() - 6, midY}, view), 1), 8);

    // A player: the pixels where the page view with players differs from the same page
    // without them.
    PlaybookDocument bare = document;
    for (Play& play : bare.plays)
        for (PlayStep& step : play.steps) {
            step.players.removeFirst();
            step.movements.removeFirst();
        }
    const QImage with = page.render(1.0);
    const QImage without = sequence(bare, settings).page(0).render(1.0);
    ASSERT_EQ(with.size(), without.size());
    QRect changed;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (qGray(with.pixel(x, y)) + 60 < qGray(without.pixel(x, y)))
                changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    // The first play's first token: the first dark spot from the top left of the first cell.
    const QRectF firstCell = grid.cellRect(0, 0);
    QPoint token(-1, -1);
    for (int y = int(firstCell.top()); y < int(firstCell.bottom()) && token.x() < 0; ++y)
        for (int x = int(firstCell.left()); x < int(firstCell.right()); ++x)
            if (qGray(with.pixel(x, y)) + 60 < qGray(without.pixel(x, y))) {
                token = QPoint(x, y + 2);
                break;
            }
    ASSERT_GE(token.x(), 0);
    EXPECT_GT(darkestNear(raster, onPage(QPointF(token), view), 2), 100);
}

// A page that cannot be rendered fails the whole document: nothing is written and the file
// already at the destination stays as it was.
TEST_F(PlayDiagramPDFWriterTest, APageThatCannotRenderWritesNothingAndKeepsTheOldFile)
{
    const PlaybookDocument document = saved(pdfTestPlaybook("Sets", {6}, 4));
    ASSERT_TRUE(writeFileAtomically(destination, "old bytes"));
    for (const int failing : {0, 2}) {
        SCOPED_TRACE(failing);
        PlayDiagramPDFWriteOptions options;
        int index = 0;
        options.pageRenderer = [&](const PlayDiagramPDFPage& page) {
            return index++ == failing ? QImage() : page.render(0.5);
        };
        try {
            write(document, PlayDiagramPDFExportSettings(), options);
            ADD_FAILURE() << "written";
        } catch (const PlayDiagramPDFExportError& error) {
            EXPECT_EQ(error.kind, ErrorKind::cannotCreatePDF);
        }
        EXPECT_EQ(readWholeFile(destination), QByteArray("old bytes"));
        // No temporary file of the write is left beside the old one.
        QStringList documents;
        for (const QString& entry : listFolder(root, true))
            if (lastPathComponent(entry).contains(QStringLiteral("Sets.pdf")))
                documents.append(entry);
        EXPECT_EQ(documents, QStringList{destination});
    }
}

// Pages are rendered, drawn and dropped one at a time: when a page is rendered, nothing holds
// the image of the page before it any more.
TEST_F(PlayDiagramPDFWriterTest, HoldsOnePageImageAtATime)
{
    const PlaybookDocument document = saved(pdfTestPlaybook("Sets", {3}, 1));
    PlayDiagramPDFWriteOptions options;
    QImage previous;
    int rendered = 0;
    options.pageRenderer = [&](const PlayDiagramPDFPage& page) {
        if (!previous.isNull()) {
            EXPECT_TRUE(previous.isDetached()) << "page " << rendered << " still held";
        }
        previous = page.render(0.5);
        ++rendered;
        return previous;
    };
    write(document, oneStepPerPage(), options);
    EXPECT_EQ(rendered, 4);
}

// Nothing to export and destinations that cannot be written fail clearly, the old file kept.
TEST_F(PlayDiagramPDFWriterTest, FailuresLeaveTheDestinationAsItWas)
{
    const PlaybookDocument document = saved(pdfTestPlaybook("Sets", {2}, 2));
    const PlaybookDocument empty = saved(PlaybookDocument::create("Vacío"));
    ASSERT_TRUE(ensureFolder(root + "/folder.pdf"));
    struct Case {
        const char* name;
        PlaybookDocument document;
        QString destination;
        ErrorKind kind;
    } cases[] = {
        {"no plays", empty, destination, ErrorKind::noPlaysToExport},
        {"a folder at the destination", document, root + "/folder.pdf", ErrorKind::writeFailed},
        {"a missing folder", document, root + "/missing/Sets.pdf", ErrorKind::writeFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayDiagramExportConfiguration configuration;
        try {
            PlayDiagramPDFWriteOptions options = quickRendering();
            options.searchStore = search();
            writePlayDiagramPDF(configuration, c.document, std::nullopt, c.destination, options);
            ADD_FAILURE() << "written";
        } catch (const PlayDiagramPDFExportError& error) {
            EXPECT_EQ(error.kind, c.kind);
        }
    }
    EXPECT_FALSE(entryExists(destination));
    EXPECT_FALSE(entryExists(root + "/missing"));
    EXPECT_TRUE(isDirectory(root + "/folder.pdf"));
}

// The job writes off the main thread with a caption and rising progress per page; a cancel
// between pages leaves nothing, not even the old file's replacement; a failing page is the
// job's failure.
TEST_F(PlayDiagramPDFWriterTest, TheJobWritesOffTheMainThreadAndCancelLeavesNothing)
{
    ScopedInterfaceLanguage spanish(QuillmereLanguagePreference::spanish);
    EXPECT_EQ(PlayDiagramPDFExportJob::caption(), QStringLiteral("Generando PDF…"));
    const PlaybookDocument document = saved(pdfTestPlaybook("Sets", {4}, 1));
    PlayDiagramExportConfiguration configuration;
    configuration.pdfSettings = oneStepPerPage();

    using State = PlayDiagramPDFExportJob::State;
    {
        PlayDiagramPDFExportJob job(configuration, document, std::nullopt, destination, search());
        job.setPageRenderer(quickRenderer());
        QList<double> progress;
        QObject::connect(&job, &PlayDiagramPDFExportJob::progressChanged,
                         [&](double fraction) { progress.append(fraction); });
        QSignalSpy finished(&job, &PlayDiagramPDFExportJob::finished);
        job.start();
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_EQ(job.state(), State::finished);
        EXPECT_EQ(progress, QList<double>({0.2, 0.4, 0.6, 0.8, 1.0}));
        EXPECT_EQ(pdfInfo(destination).pages, 5);
    }
    ASSERT_TRUE(removeFile(destination));
    struct Case {
        const char* name;
        bool cancel;
        State state;
    } cases[] = {{"cancelled", true, State::cancelled}, {"a page fails", false, State::failed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayDiagramPDFExportJob job(configuration, document, std::nullopt, destination, search());
        std::atomic<int> rendered{0};
        job.setPageRenderer(
            [&, cancel = c.cancel, jobPointer = &job](const PlayDiagramPDFPage& page) {
                if (++rendered == 2) {
                    if (!cancel)
                        return QImage();
                    jobPointer->cancel();
                }
                return page.render(0.5);
            });
        QSignalSpy finished(&job, &PlayDiagramPDFExportJob::finished);
        job.start();
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_EQ(job.state(), c.state);
        EXPECT_LE(rendered.load(), 3);
        EXPECT_FALSE(entryExists(destination));
        if (!c.cancel) {
            EXPECT_EQ(job.error(), PlayDiagramPDFExportError{ErrorKind::cannotCreatePDF});
        }
    }
}
