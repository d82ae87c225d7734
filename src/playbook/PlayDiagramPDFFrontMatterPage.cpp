#include "playbook/PlayDiagramPDFFrontMatterPage.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlayDiagramPDFCoverPage.h"
#include "playbook/PlayDiagramPDFTeamLogo.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

using TocEntryKind = PlayDiagramPDFTOCEntry::Kind;

constexpr double kFrontMatterStackSpacing = 24;
constexpr double kFrontMatterLogoHeight = 48;
constexpr double kFrontMatterBoxInsetX = 16;
constexpr double kFrontMatterBoxInsetY = 18;
constexpr double kRowSpacing = 10;
constexpr double kRowPartSpacing = 12;
constexpr double kRowSpacerMinimum = 8;
constexpr double kIndentPerLevel = 16;
constexpr double kDetailsTopSpace = 8;
constexpr double kDetailsLineSpacing = 6;
constexpr double kBannerLineSpacing = 2;
constexpr double kBannerBottomSpace = 6;

PlayDiagramPDFText titleText(const QString& name)
{
    return {name.toUpper(), playbookPDFFont(26, PlayDiagramFontWeight::bold), Qt::black,
            Qt::AlignHCenter, 0};
}

PlayDiagramPDFText headingText()
{
    return {localizedAppString(QStringLiteral("diagram.tabla.de.contenidos")),
            playbookPDFFont(18, PlayDiagramFontWeight::bold), Qt::black, Qt::AlignHCenter, 0};
}

PlayDiagramPDFText playCountText(qsizetype items)
{
    return {localizedAppFormat(QStringLiteral("%lld jugada(s)"), {qint64(items)}),
            playbookPDFFont(12), playbookPDFSecondaryColor(), Qt::AlignHCenter, 0};
}

QFont labelFont(TocEntryKind kind)
{
    switch (kind) {
    case TocEntryKind::chapter:
        return playbookPDFFont(13, PlayDiagramFontWeight::bold);
    case TocEntryKind::section:
        return playbookPDFFont(12, PlayDiagramFontWeight::semibold);
    case TocEntryKind::play:
        break;
    }
    return playbookPDFFont(12);
}

// The page face's digits share one width, so the numbers line up.
QFont numberFont()
{
    return playbookPDFFont(12);
}

// Where a row's label and number go, from the row's top-left corner.
struct RowParts {
    PlayDiagramPDFText label;
    QRectF labelBox;
    PlayDiagramPDFText number;
    QRectF numberBox;
    double height = 0;
};

RowParts rowParts(const PlayDiagramPDFTOCEntry& entry)
{
    RowParts parts;
    const double indent = kIndentPerLevel * entry.indentLevel;
    parts.number = {QString::number(entry.page), numberFont(), Qt::black, Qt::AlignRight, 1};
    const double numberWidth = playbookPDFTextWidth(parts.number.font, parts.number.text);
    const double labelWidth = std::max(
        1.0, kPlayDiagramPDFContentWidth - indent - numberWidth - 2 * kRowPartSpacing -
                 kRowSpacerMinimum);
    parts.label = {entry.label, labelFont(entry.kind), Qt::black, Qt::AlignLeft, 2};
    const double labelHeight = parts.label.height(labelWidth);
    parts.labelBox = QRectF(indent, 0, labelWidth, labelHeight);
    // Both parts share the first line's baseline; one face, so ascent is the same share of
    // the line at every size.
    const QFontMetricsF metrics(parts.number.font);
    const double numberHeight = playbookPDFLineHeight(parts.number.font);
    const double numberTop = (playbookPDFLineHeight(parts.label.font) - numberHeight) *
                             metrics.ascent() / metrics.height();
    parts.numberBox = QRectF(kPlayDiagramPDFContentWidth - numberWidth, numberTop, numberWidth,
                             numberHeight);
    parts.height = std::max(labelHeight, numberTop + numberHeight);
    return parts;
}

QStringList detailLines(const PlaybookDocument& document, const QList<Play>& plays,
                        const QDate& date)
{
    PlayDiagramPDFCoverPage cover;
    cover.document = document;
    cover.plays = plays;
    cover.date = date;
    return cover.informationLines();
}

PlayDiagramPDFText detailText(const QString& line, bool first)
{
    return {line, playbookPDFFont(11), first ? QColor(Qt::black) : playbookPDFSecondaryColor(),
            Qt::AlignLeft, 0};
}

double detailsHeight(const QStringList& lines)
{
    double height = kDetailsTopSpace;
    for (qsizetype i = 0; i < lines.size(); ++i)
        height += detailText(lines[i], i == 0).height(kPlayDiagramPDFContentWidth) +
                  (i > 0 ? kDetailsLineSpacing : 0);
    return height;
}

// The first page's logo, title box and heading, each followed by the stack's spacing.
struct TopParts {
    QRectF logo;
    QRectF box;
    QRectF title;
    QRectF heading;
    double tableTop = 0;
};

TopParts topParts(const PlaybookDocument& document, const std::optional<QImage>& teamLogo)
{
    const QRectF page = playDiagramPDFFrontPageFrame();
    TopParts parts;
    double y = page.top();
    const PlayDiagramPDFTeamLogoView logo{teamLogo, kFrontMatterLogoHeight};
    if (logo.isShown()) {
        parts.logo = QRectF(QPointF(page.left(), y), logo.size());
        y += kFrontMatterLogoHeight + kFrontMatterStackSpacing;
    }
    const double titleWidth = page.width() - 2 * kFrontMatterBoxInsetX;
    const PlayDiagramPDFText title = titleText(document.name);
    const double titleHeight =
        title.text.isEmpty() ? playbookPDFLineHeight(title.font) : title.height(titleWidth);
    parts.box = QRectF(page.left(), y, page.width(), titleHeight + 2 * kFrontMatterBoxInsetY);
    parts.title = QRectF(page.left() + kFrontMatterBoxInsetX, y + kFrontMatterBoxInsetY, titleWidth,
                         titleHeight);
    y += parts.box.height() + kFrontMatterStackSpacing;
    const PlayDiagramPDFText heading = headingText();
    parts.heading = QRectF(page.left(), y, page.width(), heading.height(page.width()));
    parts.tableTop = parts.heading.bottom() + kFrontMatterStackSpacing;
    return parts;
}

} // namespace

double playDiagramPDFTOCRowHeight(const PlayDiagramPDFTOCEntry& entry)
{
    return rowParts(entry).height;
}

PlayDiagramPDFFrontMatterGeometry
playDiagramPDFFrontMatterGeometry(const PlaybookDocument& document,
                                  const PlayDiagramPDFExportSettings& settings,
                                  const std::optional<QImage>& teamLogo)
{
    PlayDiagramPDFFrontMatterGeometry geometry;
    geometry.firstPageTableHeight =
        playDiagramPDFFrontPageFrame().bottom() - topParts(document, teamLogo).tableTop;
    geometry.continuationTableHeight = kPlayDiagramPDFContentHeight;
    geometry.rowSpacing = kRowSpacing;
    if (settings.includeCover)
        geometry.trailingHeight = kFrontMatterStackSpacing +
                                  detailsHeight(detailLines(document, {}, QDate::currentDate()));
    return geometry;
}

PlayDiagramPDFFrontMatter
makePlayDiagramPDFFrontMatter(const PlaybookDocument& document,
                              const QList<PlaybookExportItem>& items,
                              const PlayDiagramPDFLayoutPlan& layoutPlan,
                              const PlayDiagramPDFExportSettings& settings,
                              const std::optional<QImage>& teamLogo, const QDate& date)
{
    const PlayDiagramPDFFrontMatterPlan plan = makePlayDiagramPDFFrontMatterPlan(
        document, items, layoutPlan, settings,
        playDiagramPDFFrontMatterGeometry(document, settings, teamLogo),
        playDiagramPDFTOCRowHeight);
    PlayDiagramPDFFrontMatter frontMatter;
    frontMatter.contentPageNumberOffset = plan.contentPageNumberOffset;
    const QList<Play> plays = uniquePlaysOfExportItems(items);
    for (int i = 0; i < plan.pageCount(); ++i)
        frontMatter.pages.append({document, plays, items.size(), settings, teamLogo, date,
                                  plan.pageRows[i], i, i == plan.pageCount() - 1});
    return frontMatter;
}

void PlayDiagramPDFFrontMatterPage::paint(QPainter& painter) const
{
    painter.fillRect(QRectF(QPointF(0, 0), outerSize()), Qt::white);
    const QRectF page = playDiagramPDFFrontPageFrame();
    painter.save();
    painter.setClipRect(page, Qt::IntersectClip);
    double y = page.top();
    if (pageIndex == 0) {
        const TopParts parts = topParts(document, teamLogo);
        PlayDiagramPDFTeamLogoView{teamLogo, kFrontMatterLogoHeight}.paint(painter,
                                                                           parts.logo.topLeft());
        QPen outline(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        outline.setMiterLimit(10);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(parts.box);
        titleText(document.name).paint(painter, parts.title);
        headingText().paint(painter, parts.heading);
        y = parts.tableTop;
        if (rows.isEmpty() && isLastPage) {
            const PlayDiagramPDFText count = playCountText(exportItemCount);
            const double height = count.height(page.width());
            count.paint(painter, QRectF(page.left(), y, page.width(), height));
            y += height;
        }
    }
    double rowTop = y;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const RowParts parts = rowParts(rows[i]);
        const QPointF origin(page.left(), rowTop);
        parts.label.paint(painter, parts.labelBox.translated(origin));
        parts.number.paint(painter, parts.numberBox.translated(origin));
        y = rowTop + parts.height;
        rowTop = y + kRowSpacing;
    }
    if (isLastPage && settings.includeCover) {
        const QStringList lines = detailLines(document, plays, date);
        double lineTop = (y > page.top() ? y + kFrontMatterStackSpacing : y) + kDetailsTopSpace;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const PlayDiagramPDFText text = detailText(lines[i], i == 0);
            const double height = text.height(page.width());
            text.paint(painter, QRectF(page.left(), lineTop, page.width(), height));
            lineTop += height + kDetailsLineSpacing;
        }
    }
    painter.restore();
}

std::optional<QString> PlayDiagramPDFChapterBanner::subtitleText() const
{
    if (!chapter.subtitle)
        return std::nullopt;
    const QString trimmed = chapter.subtitle->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return playbookPDFShownText(trimmed);
}

namespace {

PlayDiagramPDFText bannerName(const QString& name)
{
    return {name, playbookPDFFont(18, PlayDiagramFontWeight::semibold), Qt::black,
            Qt::AlignHCenter, 2};
}

PlayDiagramPDFText bannerSubtitle(const QString& subtitle)
{
    return {subtitle, playbookPDFFont(10), playbookPDFSecondaryColor(), Qt::AlignHCenter, 2};
}

} // namespace

double PlayDiagramPDFChapterBanner::height(double width) const
{
    const PlayDiagramPDFText name = bannerName(chapter.name);
    double total = name.text.isEmpty() ? playbookPDFLineHeight(name.font) : name.height(width);
    if (const auto subtitle = subtitleText())
        total += kBannerLineSpacing + bannerSubtitle(*subtitle).height(width);
    return total + kBannerBottomSpace;
}

void PlayDiagramPDFChapterBanner::paint(QPainter& painter, const QRectF& box) const
{
    const PlayDiagramPDFText name = bannerName(chapter.name);
    const double nameHeight =
        name.text.isEmpty() ? playbookPDFLineHeight(name.font) : name.height(box.width());
    name.paint(painter, QRectF(box.left(), box.top(), box.width(), nameHeight));
    if (const auto subtitle = subtitleText()) {
        const double top = box.top() + nameHeight + kBannerLineSpacing;
        bannerSubtitle(*subtitle).paint(
            painter, QRectF(box.left(), top, box.width(), std::max(0.0, box.bottom() - top)));
    }
}

PlayDiagramPDFPageBanner PlayDiagramPDFChapterBanner::pageBanner(double width) const
{
    const PlayDiagramPDFChapterBanner banner = *this;
    return {height(width),
            [banner](QPainter& painter, const QRectF& box) { banner.paint(painter, box); }};
}
