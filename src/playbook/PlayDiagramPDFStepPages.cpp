#include "playbook/PlayDiagramPDFStepPages.h"

#include "model/HexColor.h"
#include "model/PlayDiagramCourtCanvas.h"
#include "platform/Localization.h"
#include "playbook/PlayDiagramPDFPageChrome.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCanvasSide = 300;
constexpr double kGridWidth = 523.28;
constexpr double kGridHeight = 723.89;
constexpr double kStackSpacing = 8;
constexpr double kTextMargin = 4;
constexpr double kPlayHeaderSpacing = 4;
constexpr double kCellLabelSpacing = 2;
constexpr double kCellLabelGap = 6;
constexpr double kCellCaptionHeight = 24;
constexpr double kCellMinimumSide = 48;

QColor frameGrey()
{
    return QColor::fromRgbF(0.78f, 0.78f, 0.78f);
}

Qt::Alignment alignmentOf(PlayDiagramTextAlignment alignment)
{
    switch (alignment) {
    case PlayDiagramTextAlignment::leading:
        return Qt::AlignLeft;
    case PlayDiagramTextAlignment::center:
        return Qt::AlignHCenter;
    case PlayDiagramTextAlignment::trailing:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

QString stepTitle(const Play& play, int stepIndex)
{
    return play.steps.at(stepIndex).displayTitle(
        stepIndex, [](const QString& key) { return localizedAppString(key); });
}

std::optional<QString> trimmedNotes(const Play& play)
{
    if (!play.notes)
        return std::nullopt;
    const QString notes = play.notes->trimmed();
    return notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
}

// The play subtitle, looked up once more when it still reads as a key.
std::optional<QString> shownPlaySubtitle(const PlaybookDocument& document,
                                         const PlayDiagramPDFExportSettings& settings)
{
    const auto subtitle = PlayDiagramPDFPageLabels{document, settings}.playSubtitle();
    return subtitle ? std::optional<QString>(playbookPDFShownText(*subtitle)) : std::nullopt;
}

double pageCaptionPoints(const PlayStep& step)
{
    return playDiagramPDFStepPageCaptionPoints(step.caption ? step.caption->fontSize : 0);
}

double cellCaptionPoints(const PlayStep& step)
{
    return playDiagramPDFGridCellCaptionPoints(step.caption ? step.caption->fontSize : 0);
}

bool hasStep(const Play& play, int stepIndex)
{
    return stepIndex >= 0 && stepIndex < play.steps.size();
}

// Lines of `text` that fit `height`, at least one; 0 when all of it fits.
int linesFitting(const PlayDiagramPDFText& text, double width, double height)
{
    if (text.height(width) <= height)
        return 0;
    return std::max(1, int(std::floor(height / playbookPDFLineHeight(text.font))));
}

} // namespace

double playDiagramPDFStepPageCaptionPoints(double captionPoints)
{
    return std::max(captionPoints * 0.85, 11.0);
}

double playDiagramPDFGridCellCaptionPoints(double captionPoints)
{
    return std::max(std::min(captionPoints * 0.55, 11.0), 7.0);
}

void paintPlayDiagramPDFCourt(QPainter& painter, const PlaybookDocument& document,
                              const PlayStep& step, PlayDiagramBallStyle ballStyle,
                              const QRectF& square)
{
    if (!(square.width() > 0) || !(square.height() > 0))
        return;
    PlayDiagramCourtCanvas canvas;
    canvas.step = step;
    canvas.courtStyle = PlayDiagramCourtStyle::lineArt;
    canvas.showAllPlayerCircles = document.showAllPlayerCircles;
    canvas.defaultPlayerColorHex = document.defaultPlayerColorHex;
    canvas.defaultLineColorHex = document.defaultLineColorHex;
    canvas.typography = document.playerTypography();
    canvas.compactScale = 1;
    canvas.strokeExportScale = 1;
    canvas.showHandles = false;
    canvas.ballStyle = ballStyle;
    canvas.localizedLabel = [](const QString& key) { return localizedAppString(key); };
    painter.save();
    painter.translate(square.topLeft());
    painter.scale(square.width() / kCanvasSide, square.height() / kCanvasSide);
    canvas.paint(painter, QSizeF(kCanvasSide, kCanvasSide));
    painter.restore();
}

std::optional<PlayDiagramPDFText> playDiagramPDFCaptionText(const PlaybookDocument& document,
                                                            const PlayStep& step, double points,
                                                            int maxLines)
{
    if (!step.caption)
        return std::nullopt;
    const PlayStepCaption& caption = *step.caption;
    const QString text = caption.text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QFont font = playbookPDFFont(points, caption.fontWeight, caption.isItalic);
    font.setUnderline(caption.isUnderline);
    const QColor color = colorFromHex(caption.colorHex.value_or(document.defaultLineColorHex));
    return PlayDiagramPDFText{text, font, color, alignmentOf(caption.alignment), maxLines};
}

// --- One step per page -------------------------------------------------------------------------

PlayDiagramPDFStepPage::Layout PlayDiagramPDFStepPage::layout() const
{
    Layout result;
    if (!hasStep(play, stepIndex))
        return result;
    const QRectF body =
        PlayDiagramPDFPageChrome(document, settings, pageNumber, teamLogo).bodyRect();
    const double width = body.width();
    double y = body.top();
    const auto place = [&](double height) {
        const QRectF box(body.left(), y, width, height);
        y += height + kStackSpacing;
        return box;
    };
    if (banner)
        result.banner = place(banner->height);
    if (settings.includePlayLabels) {
        result.playName = QRectF(body.left(), y, width,
                                 PlayDiagramPDFText{play.name, playbookPDFFont(20, PlayDiagramFontWeight::semibold),
                                                    Qt::black, Qt::AlignLeft, 2}
                                     .height(width));
        if (const auto subtitle = shownPlaySubtitle(document, settings)) {
            result.playSubtitle = QRectF(body.left(), result.playName.bottom() + kPlayHeaderSpacing,
                                         width, playbookPDFLineHeight(playbookPDFFont(12)));
            y = result.playSubtitle.bottom() + kStackSpacing;
        } else {
            y = result.playName.bottom() + kStackSpacing;
        }
    }
    if (settings.includeFrameLabels)
        result.stepTitle = place(playbookPDFLineHeight(playbookPDFFont(13)));

    const PlayStep& step = play.steps.at(stepIndex);
    const auto caption =
        playDiagramPDFCaptionText(document, step, pageCaptionPoints(step), 0);
    const auto notes = stepIndex == 0 && settings.includePlayNotes ? trimmedNotes(play)
                                                                   : std::nullopt;
    const PlayDiagramPDFText notesText{notes.value_or(QString()), playbookPDFFont(12), Qt::black,
                                       Qt::AlignLeft, 0};
    double captionHeight = caption ? caption->height(width) : 0;
    double notesHeight = notes ? notesText.height(width) : 0;
    const double textExtras = (caption ? kStackSpacing + kTextMargin : 0) +
                              (notes ? kStackSpacing + kTextMargin : 0);
    // Texts keep their heights while the court keeps half of the body; longer ones are cut.
    const double textRoom = std::max(0.0, body.bottom() - y - body.height() / 2 - textExtras);
    if (captionHeight + notesHeight > textRoom) {
        const double captionShare = caption ? std::min(captionHeight, textRoom / 2) : 0;
        const double notesShare = textRoom - captionShare;
        if (notes && notesHeight > notesShare) {
            result.notesMaxLines = linesFitting(notesText, width, notesShare);
            PlayDiagramPDFText cut = notesText;
            cut.maxLines = result.notesMaxLines;
            notesHeight = cut.height(width);
        }
        if (caption && captionHeight > textRoom - notesHeight) {
            result.captionMaxLines = linesFitting(*caption, width, textRoom - notesHeight);
            PlayDiagramPDFText cut = *caption;
            cut.maxLines = result.captionMaxLines;
            captionHeight = cut.height(width);
        }
    }
    const double courtHeight =
        std::max(0.0, body.bottom() - y - textExtras - captionHeight - notesHeight);
    const double side = std::min(width, courtHeight);
    result.court = QRectF(body.left() + (width - side) / 2, y + (courtHeight - side) / 2, side, side);
    y += courtHeight;
    if (caption) {
        result.caption = QRectF(body.left(), y + kStackSpacing + kTextMargin, width, captionHeight);
        y = result.caption.bottom();
    }
    if (notes)
        result.notes = QRectF(body.left(), y + kStackSpacing + kTextMargin, width, notesHeight);
    return result;
}

void PlayDiagramPDFStepPage::paint(QPainter& painter) const
{
    const PlayDiagramPDFPageChrome chrome(document, settings, pageNumber, teamLogo);
    chrome.paint(painter, [&](QPainter& p, const QRectF& body) {
        if (!hasStep(play, stepIndex))
            return;
        const Layout parts = layout();
        const PlayStep& step = play.steps.at(stepIndex);
        if (banner && banner->paint)
            banner->paint(p, parts.banner);
        if (!parts.playName.isEmpty())
            PlayDiagramPDFText{play.name, playbookPDFFont(20, PlayDiagramFontWeight::semibold),
                               Qt::black, Qt::AlignLeft, 2}
                .paint(p, parts.playName);
        if (const auto subtitle = shownPlaySubtitle(document, settings);
            subtitle && !parts.playSubtitle.isEmpty())
            PlayDiagramPDFText{*subtitle, playbookPDFFont(12), playbookPDFSecondaryColor(),
                               Qt::AlignLeft, 1}
                .paint(p, parts.playSubtitle);
        if (!parts.stepTitle.isEmpty())
            PlayDiagramPDFText{stepTitle(play, stepIndex), playbookPDFFont(13),
                               playbookPDFSecondaryColor(), Qt::AlignLeft, 1}
                .paint(p, parts.stepTitle);
        // Like a grid cell's, the court stays in its own band of the page.
        p.save();
        p.setClipRect(QRectF(body.left(), parts.court.top(), body.width(), parts.court.height()),
                      Qt::IntersectClip);
        paintPlayDiagramPDFCourt(p, document, step, settings.ballStyle, parts.court);
        p.restore();
        if (settings.includeDiagramFrames && !parts.court.isEmpty()) {
            p.save();
            p.setPen(QPen(frameGrey(), 0.4));
            p.setBrush(Qt::NoBrush);
            p.drawRect(parts.court);
            p.restore();
        }
        if (const auto caption = playDiagramPDFCaptionText(
                document, step, pageCaptionPoints(step), parts.captionMaxLines);
            caption && !parts.caption.isEmpty())
            caption->paint(p, parts.caption);
        if (!parts.notes.isEmpty())
            PlayDiagramPDFText{*trimmedNotes(play), playbookPDFFont(12), Qt::black, Qt::AlignLeft,
                               parts.notesMaxLines}
                .paint(p, parts.notes);
    });
}

// --- Grid pages --------------------------------------------------------------------------------

double playDiagramPDFLabelBlockHeight(const PlayDiagramPDFExportSettings& settings)
{
    const bool subtitle = settings.playSubtitleMode != PlayDiagramPDFPlaySubtitleMode::none;
    if (!settings.includePlayLabels)
        return settings.includeFrameLabels ? 12 : 0;
    if (settings.includeFrameLabels)
        return subtitle ? 42 : 32;
    return subtitle ? 30 : 20;
}

PlayDiagramPDFGridGeometry PlayDiagramPDFGridGeometry::of(
    const PlayDiagramPDFExportSettings& settings, double referenceSpacing)
{
    PlayDiagramPDFGridGeometry g;
    g.columns = std::max(settings.stepsPerRow, 1);
    g.rows = std::max(settings.rowsPerPage, 1);
    const double s = referenceSpacing;
    const bool frames = settings.includeDiagramFrames;
    g.gap = frames ? 0 : s;
    g.diagramCellWidth = (kGridWidth - s * (g.columns - 1)) / g.columns;
    g.diagramRowHeight = (kGridHeight - s * (g.rows - 1)) / g.rows;
    g.cellWidth = frames ? kGridWidth / g.columns : g.diagramCellWidth;
    g.rowHeight = frames ? kGridHeight / g.rows : g.diagramRowHeight;
    g.labelBlockHeight = playDiagramPDFLabelBlockHeight(settings);
    const double labelGap = g.labelBlockHeight > 0 ? kCellLabelGap : 0;
    g.diagramSide = std::max(kCellMinimumSide,
                             std::min(g.diagramCellWidth, g.diagramRowHeight - g.labelBlockHeight -
                                                              kCellCaptionHeight - labelGap));
    return g;
}

QPainterPath playDiagramPDFGridCagePath(int columns, int rows, QSizeF size, double lineWidth)
{
    QPainterPath path;
    const double w = size.width();
    const double h = size.height();
    if (columns < 1 || rows < 1 || !(w > 1) || !(h > 1))
        return path;
    const double inset = lineWidth / 2;
    path.addRect(QRectF(inset, inset, w - lineWidth, h - lineWidth));
    for (int i = 1; i < columns; ++i) {
        path.moveTo(w / columns * i, 0);
        path.lineTo(w / columns * i, h);
    }
    for (int j = 1; j < rows; ++j) {
        path.moveTo(0, h / rows * j);
        path.lineTo(w, h / rows * j);
    }
    return path;
}

PlayDiagramPDFGridGeometry PlayDiagramPDFGridPage::geometry() const
{
    return PlayDiagramPDFGridGeometry::of(settings, referenceSpacing);
}

PlayDiagramPDFGridSlotRows PlayDiagramPDFGridPage::gridRows() const
{
    const PlayDiagramPDFGridGeometry g = geometry();
    PlayDiagramPDFGridSlotRows rows;
    for (const auto& row : slotRows) {
        auto shown = row.mid(0, g.columns);
        shown.resize(g.columns);
        rows.append(shown);
    }
    if (settings.includeDiagramFrames) {
        rows.resize(std::min<qsizetype>(rows.size(), g.rows));
        while (rows.size() < g.rows)
            rows.append(QList<std::optional<PlayDiagramPDFGridCellRef>>(g.columns));
    }
    return rows;
}

QRectF PlayDiagramPDFGridPage::gridRect() const
{
    const PlayDiagramPDFGridGeometry g = geometry();
    const QRectF body =
        PlayDiagramPDFPageChrome(document, settings, pageNumber, teamLogo).bodyRect();
    const double top = body.top() + (banner ? banner->height + kStackSpacing : 0);
    const auto n = double(gridRows().size());
    const double width = g.cellWidth * g.columns + g.gap * (g.columns - 1);
    const double height = g.rowHeight * n + g.gap * std::max(n - 1, 0.0);
    return {body.left(), top, width, height};
}

QRectF PlayDiagramPDFGridPage::cellRect(int row, int column) const
{
    const PlayDiagramPDFGridGeometry g = geometry();
    const QRectF grid = gridRect();
    return {grid.left() + column * (g.cellWidth + g.gap), grid.top() + row * (g.rowHeight + g.gap),
            g.cellWidth, g.rowHeight};
}

PlayDiagramPDFGridPage::CellLayout PlayDiagramPDFGridPage::cellLayout() const
{
    const PlayDiagramPDFGridGeometry g = geometry();
    CellLayout cell;
    cell.labels = QRectF(0, 0, g.cellWidth, g.labelBlockHeight);
    const double top = g.labelBlockHeight > 0 ? g.labelBlockHeight + kCellLabelGap : 0;
    cell.diagram = QRectF((g.cellWidth - g.diagramSide) / 2, top, g.diagramSide, g.diagramSide);
    cell.captionArea = QRectF(0, cell.diagram.bottom(), g.cellWidth, kCellCaptionHeight);
    return cell;
}

void PlayDiagramPDFGridPage::paintCell(QPainter& painter, const QRectF& box, const Play& play,
                                       int stepIndex) const
{
    CellLayout cell = cellLayout();
    cell.labels.translate(box.topLeft());
    cell.diagram.translate(box.topLeft());
    cell.captionArea.translate(box.topLeft());
    const Qt::Alignment a = settings.includeDiagramFrames ? Qt::AlignHCenter : Qt::AlignLeft;
    const PlayStep& step = play.steps.at(stepIndex);
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);

    double y = cell.labels.top();
    const auto labelLine = [&](const QString& text, const QFont& font, const QColor& color) {
        const double height = playbookPDFLineHeight(font);
        PlayDiagramPDFText{text, font, color, a, 1}.paint(
            painter, QRectF(cell.labels.left(), y, cell.labels.width(),
                            std::min(height, cell.labels.bottom() - y)));
        y += height + kCellLabelSpacing;
    };
    if (settings.includePlayLabels) {
        labelLine(play.name, playbookPDFFont(9, PlayDiagramFontWeight::semibold), Qt::black);
        if (settings.playSubtitleMode != PlayDiagramPDFPlaySubtitleMode::none)
            labelLine(shownPlaySubtitle(document, settings).value_or(QString()),
                      playbookPDFFont(7.5), playbookPDFSecondaryColor());
    }
    if (settings.includeFrameLabels)
        labelLine(stepTitle(play, stepIndex), playbookPDFFont(8), playbookPDFSecondaryColor());

    painter.save();
    painter.setClipRect(QRectF(box.left(), cell.diagram.top(), box.width(), cell.diagram.height()),
                        Qt::IntersectClip);
    paintPlayDiagramPDFCourt(painter, document, step, settings.ballStyle, cell.diagram);
    painter.restore();

    if (const auto caption = playDiagramPDFCaptionText(document, step, cellCaptionPoints(step), 2)) {
        caption->paint(painter, cell.captionArea);
    } else if (const auto notes = stepIndex == 0 && settings.includePlayNotes ? trimmedNotes(play)
                                                                              : std::nullopt) {
        PlayDiagramPDFText{*notes, playbookPDFFont(7.5), Qt::black, a, 2}.paint(painter,
                                                                                cell.captionArea);
    }
    painter.restore();
}

void PlayDiagramPDFGridPage::paint(QPainter& painter) const
{
    const PlayDiagramPDFPageChrome chrome(document, settings, pageNumber, teamLogo);
    chrome.paint(painter, [&](QPainter& p, const QRectF& body) {
        if (banner && banner->paint)
            banner->paint(p, QRectF(body.left(), body.top(), body.width(), banner->height));
        const PlayDiagramPDFGridSlotRows rows = gridRows();
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                const auto& ref = rows[r][c];
                if (!ref)
                    continue;
                const auto play = playLookup.constFind(ref->playId);
                if (play == playLookup.constEnd() || !hasStep(*play, ref->stepIndex))
                    continue;
                paintCell(p, cellRect(r, c), *play, ref->stepIndex);
            }
        }
        if (settings.includeDiagramFrames) {
            const PlayDiagramPDFGridGeometry g = geometry();
            const QRectF grid = gridRect();
            QPen pen(cageLineColor, cageLineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
            pen.setMiterLimit(10);
            p.save();
            p.translate(grid.topLeft());
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(playDiagramPDFGridCagePath(g.columns, int(rows.size()), grid.size(),
                                                  cageLineWidth));
            p.restore();
        }
    });
}
