#include "playbook/PlayDiagramPDFStepPages.h"

#include "playbook/PlayDiagramPDFFrontMatterPage.h"
#include "playbook/PlayDiagramPDFPageChrome.h"
#include "support/CourtTextInk.h"
#include "support/ScopedInterfaceLanguage.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <thread>

namespace {

PlayPlayer player(const QString& label, double x, double y, const QString& colorHex)
{
    PlayPlayer token;
    token.id = QUuid::createUuid();
    token.label = label;
    token.normX = x;
    token.normY = y;
    token.colorHex = colorHex;
    return token;
}

Play playOf(const QString& name, int steps, std::optional<QString> notes = std::nullopt)
{
    Play play;
    play.id = QUuid::createUuid();
    play.name = name;
    play.notes = notes;
    for (int i = 0; i < steps; ++i) {
        PlayStep step;
        step.players = {player("1", 0.5, 0.5, "#FF0000")};
        play.steps.append(step);
    }
    return play;
}

PlayStepCaption captionOf(const QString& text, double size = 14)
{
    PlayStepCaption caption;
    caption.text = text;
    caption.fontSize = size;
    return caption;
}

PlayDiagramPDFGridPage gridPageOf(const QList<Play>& plays,
                                  const PlayDiagramPDFSlotGrid& rows,
                                  PlayDiagramPDFExportSettings settings = {})
{
    PlayDiagramPDFGridPage page;
    page.document.name = "Sets";
    for (const Play& play : plays)
        page.playLookup.insert(play.id, play);
    page.slotGrid = rows;
    page.settings = settings;
    page.pageNumber = 2;
    return page;
}

template <typename Page>
QImage render(const Page& page)
{
    return renderPlayDiagramPDFPageImage(page.outerSize(),
                                         [&](QPainter& painter) { page.paint(painter); });
}

QColor at(const QImage& image, QPointF points)
{
    return image.pixelColor(int(points.x() * 3), int(points.y() * 3));
}

// Whether any pixel of the box (in points) is not white, or passes `test` when one is given.
bool anyPixelIn(const QImage& image, const QRectF& points,
                const std::function<bool(QColor)>& test = {})
{
    const QRect box = QRectF(points.topLeft() * 3, points.size() * 3).toAlignedRect() &
                      image.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor color = image.pixelColor(x, y);
            if (test ? test(color) : color != QColor(Qt::white))
                return true;
        }
    return false;
}

// The darkest pixel of a small box: where a thin line crosses it.
QColor darkestIn(const QImage& image, const QRectF& points)
{
    const QRect box = QRectF(points.topLeft() * 3, points.size() * 3).toAlignedRect();
    QColor darkest(Qt::white);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = image.pixelColor(x, y);
    return darkest;
}

bool isRed(QColor color)
{
    return color.red() > 200 && color.green() < 80 && color.blue() < 80;
}

PlayDiagramPDFStepRef refOf(const Play& play, int step)
{
    return {play.id, step};
}

} // namespace

// The cell sizes of the worked examples, and the rules at the edges of the settings.
TEST(PlayDiagramPDFGridGeometry, CellSizesFollowTheSettings)
{
    struct Row {
        const char* name;
        int columns;
        int rows;
        bool frames;
        bool playLabels;
        bool frameLabels;
        bool subtitle;
        double cellWidth;
        double rowHeight;
        double diagramWidth;
        double diagramHeight;
        double gap;
        double label;
        double side;
    };
    const Row rows[] = {
        {"sets preset", 3, 4, true, true, true, false, 174.4267, 180.9725, 167.76, 173.4725, 0,
         32, 111.4725},
        {"frames off, every label", 3, 4, false, true, true, true, 167.76, 173.4725, 167.76,
         173.4725, 10, 42, 101.4725},
        {"no labels", 3, 4, true, false, false, false, 174.4267, 180.9725, 167.76, 173.4725, 0,
         0, 149.4725},
        {"one per page", 1, 1, true, true, true, false, 523.28, 723.89, 523.28, 723.89, 0, 32,
         523.28},
        {"no columns counts as one", 0, 0, true, true, true, false, 523.28, 723.89, 523.28,
         723.89, 0, 32, 523.28},
        {"row too low keeps 48", 2, 40, true, true, true, true, 261.64, 18.09725, 256.64,
         8.34725, 0, 42, 48},
    };
    for (const Row& row : rows) {
        PlayDiagramPDFExportSettings settings;
        settings.stepsPerRow = row.columns;
        settings.rowsPerPage = row.rows;
        settings.includeDiagramFrames = row.frames;
        settings.includePlayLabels = row.playLabels;
        settings.includeFrameLabels = row.frameLabels;
        settings.playSubtitleMode = row.subtitle ? PlayDiagramPDFPlaySubtitleMode::category
                                                 : PlayDiagramPDFPlaySubtitleMode::none;
        const auto g = PlayDiagramPDFGridGeometry::of(settings, 10);
        EXPECT_NEAR(g.cellWidth, row.cellWidth, 1e-4) << row.name;
        EXPECT_NEAR(g.rowHeight, row.rowHeight, 1e-4) << row.name;
        EXPECT_NEAR(g.diagramCellWidth, row.diagramWidth, 1e-4) << row.name;
        EXPECT_NEAR(g.diagramRowHeight, row.diagramHeight, 1e-4) << row.name;
        EXPECT_DOUBLE_EQ(g.gap, row.gap) << row.name;
        EXPECT_DOUBLE_EQ(g.labelBlockHeight, row.label) << row.name;
        EXPECT_NEAR(g.diagramSide, row.side, 1e-4) << row.name;
    }
    PlayDiagramPDFExportSettings sets;
    EXPECT_NEAR(PlayDiagramPDFGridGeometry::of(sets, 10).diagramScale(), 0.371575, 1e-6);
}

TEST(PlayDiagramPDFGridGeometry, LabelBlockHeights)
{
    using Mode = PlayDiagramPDFPlaySubtitleMode;
    struct Row {
        bool playLabels;
        Mode mode;
        bool frameLabels;
        double height;
    };
    const Row rows[] = {
        {true, Mode::category, true, 42}, {true, Mode::none, true, 32},
        {true, Mode::category, false, 30}, {true, Mode::none, false, 20},
        {false, Mode::category, true, 12}, {false, Mode::none, true, 12},
        {false, Mode::category, false, 0}, {false, Mode::none, false, 0},
    };
    for (const Row& row : rows) {
        PlayDiagramPDFExportSettings settings;
        settings.includePlayLabels = row.playLabels;
        settings.playSubtitleMode = row.mode;
        settings.includeFrameLabels = row.frameLabels;
        EXPECT_DOUBLE_EQ(playDiagramPDFLabelBlockHeight(settings), row.height);
    }
}

TEST(PlayDiagramPDFGridPage, RowsArePaddedOrCutToTheGrid)
{
    const Play play = playOf("Floppy", 5);
    const auto ref = [&](int step) { return std::optional(refOf(play, step)); };
    struct Row {
        const char* name;
        bool frames;
        PlayDiagramPDFSlotGrid slotGrid;
        qsizetype rows;
        double height;
    };
    const Row rows[] = {
        {"frames on, one short row", true, {{ref(0), ref(1)}}, 4, 723.89},
        {"frames off, one short row", false, {{ref(0), ref(1)}}, 1, 173.4725},
        {"frames on, too many rows", true, PlayDiagramPDFSlotGrid(6, {ref(0)}), 4, 723.89},
        {"frames off, too many rows", false, PlayDiagramPDFSlotGrid(6, {ref(0)}), 6,
         6 * 173.4725 + 50},
    };
    for (const Row& row : rows) {
        PlayDiagramPDFExportSettings settings;
        settings.includeDiagramFrames = row.frames;
        const auto page = gridPageOf({play}, row.slotGrid, settings);
        const auto shown = page.gridRows();
        EXPECT_EQ(shown.size(), row.rows) << row.name;
        for (const auto& cells : shown)
            EXPECT_EQ(cells.size(), 3) << row.name;
        EXPECT_NEAR(page.gridRect().width(), 523.28, 1e-6) << row.name;
        EXPECT_NEAR(page.gridRect().height(), row.height, 1e-4) << row.name;
    }
    const auto cut = gridPageOf({play}, {{ref(0), ref(1), ref(2), ref(3), ref(4)}});
    EXPECT_EQ(cut.gridRows().front().size(), 3);
    EXPECT_EQ(cut.gridRows().front()[2]->stepIndex, 2);
}

TEST(PlayDiagramPDFGridPage, CageLinesRunEdgeToEdgeInsideAnInsetOutline)
{
    EXPECT_TRUE(playDiagramPDFGridCagePath(0, 4, {100, 100}, 0.4).isEmpty());
    EXPECT_TRUE(playDiagramPDFGridCagePath(3, 0, {100, 100}, 0.4).isEmpty());
    EXPECT_TRUE(playDiagramPDFGridCagePath(3, 4, {1, 100}, 0.4).isEmpty());
    const QPainterPath cage = playDiagramPDFGridCagePath(3, 4, {523.28, 723.89}, 0.4);
    EXPECT_EQ(cage.boundingRect(), QRectF(0, 0, 523.28, 723.89));
    // The outline, then 2 vertical and 3 horizontal lines of two points each.
    EXPECT_EQ(cage.elementCount(), 5 + 2 * 2 + 3 * 2);
    EXPECT_EQ(QPointF(cage.elementAt(0)), QPointF(0.2, 0.2));
    EXPECT_NEAR(cage.elementAt(5).x, 523.28 / 3, 1e-9);
}

TEST(PlayDiagramPDFGridPage, CellPartsFollowTheWorkedExample)
{
    const auto page = gridPageOf({}, {});
    const auto cell = page.cellLayout();
    EXPECT_DOUBLE_EQ(cell.labels.height(), 32);
    EXPECT_NEAR(cell.diagram.top(), 38, 1e-9);
    EXPECT_NEAR(cell.diagram.width(), 111.4725, 1e-4);
    EXPECT_NEAR(cell.diagram.center().x(), 174.4267 / 2, 1e-4);
    EXPECT_DOUBLE_EQ(cell.captionArea.top(), cell.diagram.bottom());
    EXPECT_DOUBLE_EQ(cell.captionArea.height(), 24);
    EXPECT_NEAR(page.cellRect(1, 2).topLeft().x() - page.gridRect().left(), 2 * 174.4267, 1e-3);
}

TEST(PlayDiagramPDFCaption, SizesAndColours)
{
    EXPECT_DOUBLE_EQ(playDiagramPDFStepPageCaptionPoints(40), 34);
    EXPECT_DOUBLE_EQ(playDiagramPDFGridCellCaptionPoints(40), 11);
    EXPECT_DOUBLE_EQ(playDiagramPDFStepPageCaptionPoints(8), 11);
    EXPECT_DOUBLE_EQ(playDiagramPDFGridCellCaptionPoints(8), 7);
    PlaybookDocument document;
    document.defaultLineColorHex = "#00FF00";
    PlayStep step;
    EXPECT_FALSE(playDiagramPDFCaptionText(document, step, 11, 0).has_value());
    step.caption = captionOf(" \n ");
    EXPECT_FALSE(playDiagramPDFCaptionText(document, step, 11, 0).has_value());
    step.caption = captionOf("  Cut \n");
    step.caption->isItalic = true;
    step.caption->isUnderline = true;
    step.caption->alignment = PlayDiagramTextAlignment::trailing;
    auto text = playDiagramPDFCaptionText(document, step, 11, 2);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->text, QString("Cut"));
    EXPECT_EQ(text->color, QColor(0, 255, 0));
    EXPECT_TRUE(text->font.italic() && text->font.underline());
    EXPECT_EQ(text->alignment, Qt::AlignRight);
    step.caption->colorHex = QString("#0000FF");
    EXPECT_EQ(playDiagramPDFCaptionText(document, step, 11, 2)->color, QColor(0, 0, 255));
}

// A grid page on white: the cage in its grey, players in their colours, clear boxes for slots
// whose play is missing.
TEST(PlayDiagramPDFGridPage, RendersTheCageTokensAndClearSlots)
{
    const Play play = playOf("Floppy", 2);
    const PlayDiagramPDFStepRef missing{QUuid::createUuid(), 0};
    const auto page = gridPageOf({play}, {{refOf(play, 0), missing, refOf(play, 1)}});
    const QImage image = render(page);
    ASSERT_EQ(image.size(), QSize(2002, 2742));
    const QRectF grid = page.gridRect();
    EXPECT_EQ(at(image, {5, 5}), QColor(Qt::white));
    EXPECT_EQ(at(image, {10, grid.center().y()}), QColor(Qt::white));
    EXPECT_EQ(at(image, {655, 900}), QColor(Qt::white));
    // The cage's outline, 0.4 points of grey 0.78 (199) along the grid's left edge.
    const QColor cage = darkestIn(image, QRectF(grid.left() - 0.5, grid.top() + 300, 1.5, 1));
    EXPECT_NEAR(cage.red(), 199, 12);
    EXPECT_EQ(cage.red(), cage.blue());
    // The red token sits in the middle of the first cell's court.
    const QRectF court = page.cellLayout().diagram.translated(page.cellRect(0, 0).topLeft());
    const QPointF token = court.center();
    EXPECT_TRUE(anyPixelIn(image, QRectF(token - QPointF(6, 6), QSizeF(12, 12)), isRed));
    // The missing play's slot stays clear inside the cage.
    const QRectF clear = page.cellRect(0, 1).adjusted(2, 2, -2, -2);
    EXPECT_FALSE(anyPixelIn(image, clear));
    // So does a padded row.
    EXPECT_FALSE(anyPixelIn(image, page.cellRect(2, 0).adjusted(2, 2, -2, -2)));
}

TEST(PlayDiagramPDFGridPage, LongCaptionsAndNotesStayInTheirArea)
{
    Play play = playOf("Floppy", 2, QString("note ").repeated(4000));
    play.steps[1].caption = captionOf(QString("caption ").repeated(625), 40);
    const auto page = gridPageOf({play}, {{refOf(play, 0), refOf(play, 1)}});
    const QImage image = render(page);
    for (int column : {0, 1}) {
        const QRectF cell = page.cellRect(0, column);
        const QRectF area = page.cellLayout().captionArea.translated(cell.topLeft());
        EXPECT_TRUE(anyPixelIn(image, area)) << column;
        // Two lines at most: nothing below the caption area in the cell.
        EXPECT_FALSE(anyPixelIn(image, QRectF(cell.left() + 1, area.bottom() + 0.5,
                                              cell.width() - 2, cell.bottom() - area.bottom() - 1)))
            << column;
    }
}

TEST(PlayDiagramPDFStepPage, CourtFillsWhatTheTextsLeave)
{
    PlayDiagramPDFExportSettings settings;
    settings.stepsPerRow = 1;
    settings.rowsPerPage = 1;
    settings.includePlayLabels = false;
    settings.includeFrameLabels = false;
    settings.includeDiagramFrames = false;
    const Play play = playOf("Floppy", 2, QString("Notes"));
    PlayDiagramPDFStepPage page{PlaybookDocument{}, play, 1, settings, 3, std::nullopt,
                                std::nullopt};
    const QRectF body =
        PlayDiagramPDFPageChrome(page.document, settings, 3, std::nullopt).bodyRect();
    auto parts = page.layout();
    // Only the court: a centred square as large as the body allows.
    EXPECT_DOUBLE_EQ(parts.court.width(), std::min(body.width(), body.height()));
    EXPECT_NEAR(parts.court.center().x(), body.center().x(), 1e-9);
    EXPECT_TRUE(parts.notes.isEmpty());
    EXPECT_TRUE(parts.playName.isEmpty());

    page.stepIndex = 0;
    page.settings.includePlayLabels = true;
    page.settings.includeFrameLabels = true;
    page.play.steps[0].caption = captionOf("Cut");
    parts = page.layout();
    EXPECT_FALSE(parts.playName.isEmpty());
    EXPECT_LT(parts.playName.bottom(), parts.stepTitle.top());
    EXPECT_LT(parts.stepTitle.bottom(), parts.court.top());
    EXPECT_LT(parts.court.bottom(), parts.caption.top());
    EXPECT_LT(parts.caption.bottom(), parts.notes.top());
    EXPECT_LE(parts.notes.bottom(), body.bottom() + 1e-9);
}

// Captions of 5,000 and notes of 20,000 characters are cut at the page, and the court keeps
// half of it.
TEST(PlayDiagramPDFStepPage, VeryLongTextsAreCutAtThePage)
{
    PlayDiagramPDFExportSettings settings;
    settings.stepsPerRow = 1;
    settings.rowsPerPage = 1;
    Play play = playOf("Floppy", 1, QString("note ").repeated(4000));
    play.steps[0].caption = captionOf(QString("caption ").repeated(625), 14);
    const PlayDiagramPDFStepPage page{PlaybookDocument{}, play, 0, settings, 3, std::nullopt,
                                      std::nullopt};
    const PlayDiagramPDFPageChrome chrome(page.document, settings, 3, std::nullopt);
    const QRectF body = chrome.bodyRect();
    const auto parts = page.layout();
    EXPECT_GT(parts.captionMaxLines, 0);
    EXPECT_GT(parts.notesMaxLines, 0);
    EXPECT_LE(parts.notes.bottom(), body.bottom() + 1e-9);
    EXPECT_GE(parts.court.height(), body.height() / 2 - 60);
    const QImage image = render(page);
    // Nothing spills between the body and the footer.
    EXPECT_FALSE(anyPixelIn(image, QRectF(36, body.bottom() + 0.5, 595.28,
                                          chrome.footerRect().top() - body.bottom() - 1)));
    EXPECT_TRUE(anyPixelIn(image, parts.court.adjusted(10, 10, -10, -10)));
}

TEST(PlayDiagramPDFStepPage, FramedCourtAndTokenColour)
{
    PlayDiagramPDFExportSettings settings;
    settings.stepsPerRow = 1;
    settings.rowsPerPage = 1;
    const PlayDiagramPDFStepPage page{PlaybookDocument{}, playOf("Floppy", 1), 0, settings, 3,
                                      std::nullopt, std::nullopt};
    const auto parts = page.layout();
    const QImage image = render(page);
    const QColor outline =
        darkestIn(image, QRectF(parts.court.left() - 0.5, parts.court.center().y(), 1, 1));
    // A 0.4 point line centred on the edge covers part of its pixels: a light neutral grey.
    EXPECT_GE(outline.red(), 190);
    EXPECT_LE(outline.red(), 235);
    EXPECT_EQ(outline.red(), outline.blue());
    EXPECT_TRUE(anyPixelIn(image, QRectF(parts.court.center() - QPointF(12, 12), QSizeF(24, 24)),
                           isRed));
}

// A text placed at mid-court that the court can hold shows whole on a step page and in a grid
// cell: it is moved onto the court instead of being cut at its edge.
TEST(PlayDiagramPDFCourtText, AMidCourtTextIsDrawnWholeOnStepAndGridPages)
{
    Play play = playOf("Floppy", 1);
    const PlayTextAnnotation text =
        CourtTextInk::courtText(QStringLiteral("Quedan 5 segundos"), 0.5, 0.5);
    play.steps[0].players.clear();
    play.steps[0].texts = {text};
    PlayDiagramPDFExportSettings settings;
    settings.stepsPerRow = 1;
    settings.rowsPerPage = 1;
    const PlayDiagramPDFStepPage stepPage{PlaybookDocument{}, play,        0, settings, 3,
                                          std::nullopt,       std::nullopt};
    const auto gridPage = gridPageOf({play}, {{refOf(play, 0)}});
    struct Shown {
        const char* name;
        QImage image;
        QRectF court; // points
    };
    const QList<Shown> pages{
        {"step page", render(stepPage), stepPage.layout().court},
        {"grid cell", render(gridPage),
         gridPage.cellLayout().diagram.translated(gridPage.cellRect(0, 0).topLeft())}};
    // The canvas draws a 300-point court scaled onto the page, three pixels a point here.
    const double measured = CourtTextInk::measuredWidth(text, 300, 1);
    ASSERT_GT(measured, 150);
    ASSERT_LT(measured, 300);
    for (const Shown& page : pages) {
        SCOPED_TRACE(page.name);
        const QRect court = QRectF(page.court.topLeft() * 3, page.court.size() * 3).toAlignedRect();
        const double pixels = 3 * page.court.width() / 300;
        const QRect ink = CourtTextInk::textInk(page.image, court);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.left(), court.left());
        EXPECT_LT(ink.right(), court.right() - 1) << "cut at the court's edge";
        EXPECT_GE(ink.width(), (measured - 0.3 * 300 / 220 * 16) * pixels - 2);
    }
}

// Pages paint with QImage and QPainter only, so a worker thread renders the same picture.
TEST(PlayDiagramPDFGridPage, RendersTheSameOnAWorkerThread)
{
    const Play play = playOf("Floppy", 3, QString("Notes"));
    const auto page = gridPageOf({play}, {{refOf(play, 0), refOf(play, 1), refOf(play, 2)}});
    const QImage here = render(page);
    QImage there;
    std::thread worker([&] { there = render(page); });
    worker.join();
    EXPECT_EQ(here, there);
}

// A block's banner heads the page; the grid and the court start below it.
TEST(PlayDiagramPDFGridPage, ChapterBannerHeadsTheContent)
{
    const Play play = playOf("Floppy", 1);
    PlaybookExportChapter chapter;
    chapter.id = QUuid::createUuid();
    chapter.name = "Defensa";
    auto page = gridPageOf({play}, {{refOf(play, 0)}});
    const QRectF body =
        PlayDiagramPDFPageChrome(page.document, page.settings, 2, std::nullopt).bodyRect();
    EXPECT_DOUBLE_EQ(page.gridRect().top(), body.top());
    const PlayDiagramPDFPageBanner banner =
        PlayDiagramPDFChapterBanner{chapter}.pageBanner(body.width());
    ASSERT_GT(banner.height, 0);
    page.banner = banner;
    EXPECT_DOUBLE_EQ(page.gridRect().top(), body.top() + banner.height + 8);
    const QImage image = render(page);
    EXPECT_TRUE(anyPixelIn(image, QRectF(body.left(), body.top(), body.width(), banner.height)));

    PlayDiagramPDFExportSettings oneStep;
    oneStep.stepsPerRow = 1;
    oneStep.rowsPerPage = 1;
    const PlayDiagramPDFStepPage stepPage{page.document, play, 0, oneStep, 2, banner,
                                          std::nullopt};
    const auto parts = stepPage.layout();
    EXPECT_DOUBLE_EQ(parts.banner.height(), banner.height);
    EXPECT_GT(parts.playName.top(), parts.banner.bottom());
}
