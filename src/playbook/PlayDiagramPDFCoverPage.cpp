#include "playbook/PlayDiagramPDFCoverPage.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlayDiagramPDFPageChrome.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double kColumnSpacing = 28;
constexpr double kTopSpaceMinimum = 40;
constexpr double kBottomSpaceMinimum = 8;
constexpr double kBoxInsetX = 36;
constexpr double kBoxInsetY = 28;
constexpr double kBoxSpacing = 18;
constexpr double kLogoHeight = 72;
constexpr double kInformationSpacing = 8;
constexpr double kNotesTopSpace = 8;
constexpr double kNotesSpacing = 6;

PlayDiagramPDFText nameText(const QString& name)
{
    return {name, playbookPDFFont(28, PlayDiagramFontWeight::bold), Qt::black, Qt::AlignHCenter,
            0};
}

PlayDiagramPDFText informationText(const QString& line)
{
    return {line, playbookPDFFont(14), playbookPDFSecondaryColor(), Qt::AlignHCenter, 0};
}

PlayDiagramPDFText notesHeading()
{
    return {localizedAppString(QStringLiteral("diagram.notas")),
            playbookPDFFont(13, PlayDiagramFontWeight::semibold), Qt::black, Qt::AlignLeft, 1};
}

PlayDiagramPDFText notesBody(const QString& notes, int maxLines)
{
    return {notes, playbookPDFFont(13), Qt::black, Qt::AlignLeft, maxLines};
}

PlayDiagramPDFText tagsText(const QString& line)
{
    return {line, playbookPDFFont(12), playbookPDFSecondaryColor(), Qt::AlignHCenter, 0};
}

PlayDiagramPDFText captionText()
{
    return {localizedAppString(QStringLiteral("diagram.quillmere.modo.diagrama")),
            playbookPDFFont(11), playbookPDFTertiaryColor(), Qt::AlignHCenter, 1};
}

// An empty text still takes its line.
double textHeight(const PlayDiagramPDFText& text, double width)
{
    return text.text.isEmpty() ? playbookPDFLineHeight(text.font) : text.height(width);
}

} // namespace

QStringList PlayDiagramPDFCoverPage::informationLines() const
{
    qint64 steps = 0;
    for (const Play& play : plays)
        steps += play.steps.size();
    return {
        localizedAppFormat(QStringLiteral("diagram.categoria.fmt"),
                           {localizedAppString(titleKey(document.category))}),
        localizedAppFormat(QStringLiteral("diagram.fecha.fmt"),
                           {playbookPDFDateFormatter().string(date)}),
        localizedAppFormat(QStringLiteral("diagram.n.jugadas.cuadros.fmt"),
                           {qint64(plays.size()), steps}),
    };
}

std::optional<QString> PlayDiagramPDFCoverPage::notesText() const
{
    if (!document.notes)
        return std::nullopt;
    const QString trimmed = document.notes->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<QString> PlayDiagramPDFCoverPage::tagsLine() const
{
    if (document.tags.isEmpty())
        return std::nullopt;
    return localizedAppFormat(QStringLiteral("diagram.etiquetas.fmt"),
                              {document.tags.join(QStringLiteral(", "))});
}

PlayDiagramPDFCoverPage::Layout PlayDiagramPDFCoverPage::layout() const
{
    const QRectF page = playDiagramPDFFrontPageFrame();
    const double width = page.width();
    const double boxTextWidth = width - 2 * kBoxInsetX;
    const bool hasLogo = teamLogo && !teamLogo->isNull();
    Layout result;

    double nameHeight = textHeight(nameText(document.name), boxTextWidth);
    double informationHeight = 0;
    for (const QString& line : informationLines())
        informationHeight += textHeight(informationText(line), width);
    informationHeight += 2 * kInformationSpacing;

    const auto notes = notesText();
    const double headingHeight = playbookPDFLineHeight(notesHeading().font);
    double notesBodyHeight = notes ? notesBody(*notes, 0).height(width) : 0;
    const double notesFixed = kNotesTopSpace + headingHeight + kNotesSpacing;

    const auto tags = tagsLine();
    double tagsHeight = tags ? tagsText(*tags).height(width) : 0;
    const double captionHeight = playbookPDFLineHeight(captionText().font);

    const int children = 2 + 3 + (notes ? 1 : 0) + (tags ? 1 : 0);
    const double fixed = 2 * kBoxInsetY + (hasLogo ? kLogoHeight + kBoxSpacing : 0) +
                         informationHeight + captionHeight + (notes ? notesFixed : 0) +
                         kColumnSpacing * (children - 1);
    const auto freeSpace = [&] {
        return page.height() - fixed - nameHeight - notesBodyHeight - tagsHeight;
    };
    // Texts too long for the page lose their last lines (the notes first, then the tags and
    // the name), so that everything stays on the page above the closing caption.
    const auto shorten = [&](double& height, int& maxLines, PlayDiagramPDFText text) {
        const double shortfall = kTopSpaceMinimum + kBottomSpaceMinimum - freeSpace();
        if (shortfall <= 0 || text.text.isEmpty())
            return;
        const double lineHeight = playbookPDFLineHeight(text.font);
        maxLines = std::max(1, int(std::floor((height - shortfall) / lineHeight)));
        text.maxLines = maxLines;
        height = text.height(width);
    };
    if (notes)
        shorten(notesBodyHeight, result.notesMaxLines, notesBody(*notes, 0));
    if (tags)
        shorten(tagsHeight, result.tagsMaxLines, tagsText(*tags));
    {
        PlayDiagramPDFText name = nameText(document.name);
        const double shortfall = kTopSpaceMinimum + kBottomSpaceMinimum - freeSpace();
        if (shortfall > 0 && !name.text.isEmpty()) {
            result.nameMaxLines = std::max(
                1, int(std::floor((nameHeight - shortfall) / playbookPDFLineHeight(name.font))));
            name.maxLines = result.nameMaxLines;
            nameHeight = name.height(boxTextWidth);
        }
    }
    const double free = freeSpace();
    // The two flexible spaces share what is left, each at least its minimum.
    double top = std::max(kTopSpaceMinimum, free / 2);
    if (free - top < kBottomSpaceMinimum)
        top = std::max(kTopSpaceMinimum, free - kBottomSpaceMinimum);

    const double boxHeight = 2 * kBoxInsetY + (hasLogo ? kLogoHeight + kBoxSpacing : 0) + nameHeight;
    double y = page.top() + top + kColumnSpacing;
    result.nameBox = QRectF(page.left(), y, width, boxHeight);
    double inner = y + kBoxInsetY;
    if (hasLogo) {
        const double logoWidth =
            std::min(kLogoHeight * teamLogo->width() / teamLogo->height(), boxTextWidth);
        result.logo = QRectF(page.center().x() - logoWidth / 2, inner, logoWidth, kLogoHeight);
        inner += kLogoHeight + kBoxSpacing;
    }
    result.name = QRectF(page.left() + kBoxInsetX, inner, boxTextWidth, nameHeight);
    y += boxHeight + kColumnSpacing;
    result.information = QRectF(page.left(), y, width, informationHeight);
    y += informationHeight + kColumnSpacing;
    if (notes) {
        result.notes = QRectF(page.left(), y, width, notesFixed + notesBodyHeight);
        y += result.notes.height() + kColumnSpacing;
    }
    if (tags)
        result.tags = QRectF(page.left(), y, width, tagsHeight);
    result.caption = QRectF(page.left(), page.bottom() - captionHeight, width, captionHeight);
    return result;
}

void PlayDiagramPDFCoverPage::paint(QPainter& painter) const
{
    painter.fillRect(QRectF(QPointF(0, 0), outerSize()), Qt::white);
    const Layout parts = layout();
    painter.save();
    painter.setClipRect(playDiagramPDFFrontPageFrame(), Qt::IntersectClip);

    QPen outline(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    outline.setMiterLimit(10);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(parts.nameBox);
    if (!parts.logo.isEmpty()) {
        const QSizeF fitted = QSizeF(teamLogo->size()).scaled(parts.logo.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(parts.logo.center() - QPointF(fitted.width(), fitted.height()) / 2,
                                 fitted),
                          *teamLogo);
    }
    PlayDiagramPDFText name = nameText(document.name);
    name.maxLines = parts.nameMaxLines;
    name.paint(painter, parts.name);

    double y = parts.information.top();
    for (const QString& line : informationLines()) {
        const PlayDiagramPDFText text = informationText(line);
        const double height = text.height(parts.information.width());
        text.paint(painter, QRectF(parts.information.left(), y, parts.information.width(), height));
        y += height + kInformationSpacing;
    }
    if (const auto notes = notesText(); notes && !parts.notes.isEmpty()) {
        const PlayDiagramPDFText heading = notesHeading();
        const double headingTop = parts.notes.top() + kNotesTopSpace;
        const double headingHeight = playbookPDFLineHeight(heading.font);
        heading.paint(painter, QRectF(parts.notes.left(), headingTop, parts.notes.width(),
                                      headingHeight));
        const double bodyTop = headingTop + headingHeight + kNotesSpacing;
        notesBody(*notes, parts.notesMaxLines)
            .paint(painter, QRectF(parts.notes.left(), bodyTop, parts.notes.width(),
                                   parts.notes.bottom() - bodyTop));
    }
    if (const auto tags = tagsLine()) {
        PlayDiagramPDFText text = tagsText(*tags);
        text.maxLines = parts.tagsMaxLines;
        text.paint(painter, parts.tags);
    }
    captionText().paint(painter, parts.caption);
    painter.restore();
}
