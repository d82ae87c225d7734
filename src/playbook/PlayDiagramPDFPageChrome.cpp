#include "playbook/PlayDiagramPDFPageChrome.h"

#include "platform/Localization.h"

#include <QPainter>

#include <utility>

namespace {

constexpr double kHeaderHeight = 36;
constexpr double kChromeColumnSpacing = 10;
constexpr double kHeaderSpacing = 10;
constexpr double kTitleSpacing = 2;
constexpr double kChromeLogoHeight = 32;
constexpr double kFooterSpacing = 8;

QFont titleFont()
{
    return playbookPDFFont(11, PlayDiagramFontWeight::semibold);
}

QFont smallFont()
{
    return playbookPDFFont(9);
}

std::optional<QString> nonEmptyTrimmed(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

void paintLine(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
               const QRectF& box, Qt::Alignment alignment = Qt::AlignLeft)
{
    PlayDiagramPDFText{text, font, color, alignment, 1}.paint(painter, box);
}

} // namespace

QString PlayDiagramPDFExportError::errorDescription() const
{
    switch (kind) {
    case Kind::noPlaysToExport:
        return localizedAppString(QStringLiteral("diagram.no.hay.jugadas.para.exportar"));
    case Kind::cannotCreatePDF:
        return localizedAppString(QStringLiteral("diagram.no.se.pudo.crear.el.documento.pdf"));
    case Kind::writeFailed:
        return localizedAppString(QStringLiteral("diagram.no.se.pudo.guardar.el.archivo"));
    }
    return {};
}

std::optional<QString> PlayDiagramPDFPageLabels::pageTitle() const
{
    switch (settings.pageTitleMode) {
    case PlayDiagramPDFPageTitleMode::none:
        return std::nullopt;
    case PlayDiagramPDFPageTitleMode::playbookName:
        return document.name;
    case PlayDiagramPDFPageTitleMode::custom:
        return nonEmptyTrimmed(settings.customPageTitle).value_or(document.name);
    }
    return std::nullopt;
}

std::optional<QString> PlayDiagramPDFPageLabels::pageSubtitle() const
{
    return nonEmptyTrimmed(settings.pageSubtitleText);
}

std::optional<QString> PlayDiagramPDFPageLabels::playSubtitle() const
{
    if (settings.playSubtitleMode != PlayDiagramPDFPlaySubtitleMode::category)
        return std::nullopt;
    return localizedAppString(titleKey(document.category));
}

PlaybookPDFDateFormatter playbookPDFDateFormatter()
{
    const bool english = currentLanguageCode() == QLatin1String("en");
    return {QLocale(english ? QStringLiteral("en") : QStringLiteral("es"))};
}

PlayDiagramPDFPageChrome::PlayDiagramPDFPageChrome(PlaybookDocument document,
                                                   PlayDiagramPDFExportSettings settings,
                                                   std::optional<int> pageNumber,
                                                   std::optional<QImage> teamLogo)
    : m_document(std::move(document)),
      m_settings(std::move(settings)),
      m_pageNumber(pageNumber),
      m_teamLogo(std::move(teamLogo))
{
}

QRectF PlayDiagramPDFPageChrome::contentFrame()
{
    return {kPlayDiagramPDFChromeMargin, kPlayDiagramPDFChromeMargin, kPlayDiagramPDFContentWidth,
            kPlayDiagramPDFContentHeight};
}

PlayDiagramPDFTeamLogoView PlayDiagramPDFPageChrome::logoView() const
{
    return {m_teamLogo, kChromeLogoHeight};
}

std::optional<PlayDiagramPDFPageNumberPlace> PlayDiagramPDFPageChrome::numberPlace() const
{
    if (!m_settings.includePageNumbers || !m_pageNumber)
        return std::nullopt;
    switch (m_settings.pageNumberPosition) {
    case PlayDiagramPDFPageNumberPosition::top:
        return PlayDiagramPDFPageNumberPlace::header;
    case PlayDiagramPDFPageNumberPosition::center:
        return PlayDiagramPDFPageNumberPlace::center;
    case PlayDiagramPDFPageNumberPosition::bottom:
        return PlayDiagramPDFPageNumberPlace::footer;
    }
    return std::nullopt;
}

bool PlayDiagramPDFPageChrome::showsHeaderRow() const
{
    if (m_settings.pageTitleMode != PlayDiagramPDFPageTitleMode::none)
        return true;
    return labels().pageSubtitle().has_value() || logoView().isShown() ||
           numberPlace() == PlayDiagramPDFPageNumberPlace::header;
}

QString PlayDiagramPDFPageChrome::numberText() const
{
    return m_pageNumber ? QString::number(*m_pageNumber) : QString();
}

QRectF PlayDiagramPDFPageChrome::headerRect() const
{
    if (!showsHeaderRow())
        return {};
    const QRectF frame = contentFrame();
    return {frame.left(), frame.top(), frame.width(), kHeaderHeight};
}

QRectF PlayDiagramPDFPageChrome::footerRect() const
{
    const QRectF frame = contentFrame();
    const double height = playbookPDFLineHeight(smallFont());
    return {frame.left(), frame.bottom() - height, frame.width(), height};
}

QRectF PlayDiagramPDFPageChrome::bodyRect() const
{
    const QRectF frame = contentFrame();
    const double top =
        showsHeaderRow() ? frame.top() + kHeaderHeight + kChromeColumnSpacing : frame.top();
    const double bottom = footerRect().top() - kChromeColumnSpacing;
    return {frame.left(), top, frame.width(), std::max(0.0, bottom - top)};
}

QRectF PlayDiagramPDFPageChrome::logoRect() const
{
    const PlayDiagramPDFTeamLogoView logo = logoView();
    if (!logo.isShown() || !showsHeaderRow())
        return {};
    const QRectF header = headerRect();
    const QSizeF size = logo.size();
    return {header.left(), header.center().y() - size.height() / 2, size.width(), size.height()};
}

QRectF PlayDiagramPDFPageChrome::numberRect() const
{
    const auto place = numberPlace();
    if (!place)
        return {};
    const QFont font = smallFont();
    const QSizeF size(playbookPDFTextWidth(font, numberText()), playbookPDFLineHeight(font));
    QPointF centre;
    switch (*place) {
    case PlayDiagramPDFPageNumberPlace::header:
        centre = QPointF(headerRect().right() - size.width() / 2, headerRect().center().y());
        break;
    case PlayDiagramPDFPageNumberPlace::footer:
        centre = QPointF(footerRect().right() - size.width() / 2, footerRect().center().y());
        break;
    case PlayDiagramPDFPageNumberPlace::center:
        centre = contentFrame().center();
        break;
    }
    return {centre - QPointF(size.width() / 2, size.height() / 2), size};
}

void PlayDiagramPDFPageChrome::paint(
    QPainter& painter, const std::function<void(QPainter&, const QRectF& body)>& body) const
{
    painter.fillRect(QRectF(QPointF(0, 0), outerSize()), Qt::white);
    const QRectF number = numberRect();
    const auto place = numberPlace();
    if (showsHeaderRow()) {
        const QRectF header = headerRect();
        const QRectF logo = logoRect();
        logoView().paint(painter, logo.topLeft());
        const double left = logo.isEmpty() ? header.left() : logo.right() + kHeaderSpacing;
        const double right = place == PlayDiagramPDFPageNumberPlace::header
                                 ? number.left() - kHeaderSpacing
                                 : header.right();
        const PlayDiagramPDFPageLabels texts = labels();
        const auto title = texts.pageTitle();
        const auto subtitle = texts.pageSubtitle();
        const double titleHeight = title ? playbookPDFLineHeight(titleFont()) : 0;
        const double subtitleHeight = subtitle ? playbookPDFLineHeight(smallFont()) : 0;
        const double columnHeight =
            titleHeight + subtitleHeight + (title && subtitle ? kTitleSpacing : 0);
        double y = header.center().y() - columnHeight / 2;
        const double width = std::max(0.0, right - left);
        if (title) {
            paintLine(painter, playbookPDFShownText(*title), titleFont(), Qt::black,
                      QRectF(left, y, width, titleHeight));
            y += titleHeight + kTitleSpacing;
        }
        if (subtitle)
            paintLine(painter, playbookPDFShownText(*subtitle), smallFont(),
                      playbookPDFSecondaryColor(), QRectF(left, y, width, subtitleHeight));
    }
    if (body) {
        const QRectF bodyBox = bodyRect();
        painter.save();
        painter.setClipRect(bodyBox, Qt::IntersectClip);
        body(painter, bodyBox);
        painter.restore();
    }
    const QRectF footer = footerRect();
    const double footerRight = place == PlayDiagramPDFPageNumberPlace::footer
                                   ? number.left() - kFooterSpacing
                                   : footer.right();
    paintLine(painter, m_document.name, smallFont(), playbookPDFTertiaryColor(),
              QRectF(footer.left(), footer.top(), std::max(0.0, footerRight - footer.left()),
                     footer.height()));
    if (place)
        paintLine(painter, numberText(), smallFont(), playbookPDFSecondaryColor(),
                  number.adjusted(-1, 0, 1, 0), Qt::AlignHCenter);
}
