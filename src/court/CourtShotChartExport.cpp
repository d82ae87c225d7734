#include "court/CourtShotChartExport.h"

#include "court/CourtChartCard.h"
#include "court/CourtHeatmap.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/NameOrdering.h"
#include "ui/UiStyle.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMargin = 16.0;
constexpr double kStackSpacing = 12.0;
constexpr double kHeaderSpacing = 4.0;

template <typename Item> QStringList sortedNames(const CourtIdSet& ids, const QList<Item>& items)
{
    QStringList names;
    for (const Item& item : items) {
        if (ids.contains(item.id))
            names.append(item.name);
    }
    std::stable_sort(names.begin(), names.end(), localizedStandardLessThan);
    return names;
}

// Draws text wrapped into `width` from `top`; returns the height used.
double drawWrapped(QPainter& painter, const QString& text, const QFont& font, const QColor& color,
                   double left, double top, double width)
{
    const QFontMetricsF metrics(font);
    const QRectF bounds =
        metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap | Qt::AlignLeft, text);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(left, top, width, bounds.height()), Qt::TextWordWrap | Qt::AlignLeft,
                     text);
    return bounds.height();
}

} // namespace

QSizeF CourtShotChartExportComposite::size() const
{
    return {width, mode == CourtShotChartDisplayMode::heatmap ? heatmapHeight : scatterHeight};
}

QString CourtShotChartExportComposite::categoryFilterSummary() const
{
    if (categoryFilter.isEmpty())
        return localizedAppString(QStringLiteral("court.categorias.todas"));
    const QStringList names = sortedNames(categoryFilter, categories);
    if (names.isEmpty())
        return localizedAppString(QStringLiteral("court.categorias.filtro.activo"));
    return localizedAppFormat(QStringLiteral("court.categorias.fmt"), {names.join(", ")});
}

QString CourtShotChartExportComposite::descriptorFilterSummary() const
{
    if (descriptorOrFilter.isEmpty() && descriptorAndFilter.isEmpty())
        return localizedAppString(QStringLiteral("court.descriptores.todos"));
    QStringList parts;
    const QStringList anyOf = sortedNames(descriptorOrFilter, descriptors);
    if (!anyOf.isEmpty())
        parts.append(
            localizedAppFormat(QStringLiteral("court.cualquiera.de.fmt"), {anyOf.join(", ")}));
    const QStringList mustInclude = sortedNames(descriptorAndFilter, descriptors);
    if (!mustInclude.isEmpty())
        parts.append(
            localizedAppFormat(QStringLiteral("court.debe.incluir.fmt"), {mustInclude.join(", ")}));
    if (parts.isEmpty())
        return localizedAppString(QStringLiteral("court.descriptores.filtro.activo"));
    return localizedAppFormat(QStringLiteral("court.descriptores.fmt"),
                              {parts.join(QString::fromUtf8(" \u00B7 "))});
}

CourtShotChartExportComposite::ShareTexts
courtMadeShareTexts(const QList<CourtChartSnapshot::ShotSample>& samples)
{
    int made = 0;
    int missed = 0;
    for (const auto& sample : samples) {
        made += sample.outcome == CourtShotOutcome::made ? 1 : 0;
        missed += sample.outcome == CourtShotOutcome::missed ? 1 : 0;
    }
    const int total = made + missed;
    if (total < 1)
        return {QString::fromUtf8("\u2014"), {}};
    const long percent = std::lround(double(made) / double(total) * 100.0);
    return {QStringLiteral("%1 %").arg(percent), QStringLiteral(" (%1/%2)").arg(made).arg(total)};
}

CourtShotChartExportComposite::ShareTexts CourtShotChartExportComposite::madeShareTexts() const
{
    return courtMadeShareTexts(samples);
}

void CourtShotChartExportComposite::paint(QPainter& painter, double pixelRatio) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF panel = size();
    painter.fillRect(QRectF(QPointF(0, 0), panel), Qt::white);
    painter.setClipRect(QRectF(QPointF(0, 0), panel));
    const double left = kMargin;
    const double textWidth = panel.width() - 2 * kMargin;
    const QColor grey = CourtChartColors::chartTextGrey();
    const QColor primary = Qt::black; // the image is always drawn on white
    double y = kMargin;

    const QString titleKey = mode == CourtShotChartDisplayMode::heatmap
                                 ? QStringLiteral("court.pista.de.tiros.mapa.de.calor")
                                 : QStringLiteral("court.pista.de.tiros.metidos.y.fallados.o.x");
    y += drawWrapped(painter, localizedAppString(titleKey), uiFont(UiTextStyle::headline), primary,
                     left, y, textWidth);
    y += kHeaderSpacing;
    const QString count = formatLocalized(
        courtPlatformText(QStringLiteral("Marcas con coordenada: %lld")), {int(samples.size())});
    y += drawWrapped(painter, count, uiFont(UiTextStyle::subheadline), grey, left, y, textWidth);
    y += kHeaderSpacing;
    y += drawWrapped(painter, categoryFilterSummary(), uiFont(UiTextStyle::caption), grey, left, y,
                     textWidth);
    y += kHeaderSpacing;
    y += drawWrapped(painter, descriptorFilterSummary(), uiFont(UiTextStyle::caption), grey, left,
                     y, textWidth);
    y += kStackSpacing;

    const double cardSide = courtSide + 2 * panelPad;
    CourtChartCard::Content content;
    content.mode = mode;
    content.samples = &samples;
    content.pixelRatio = pixelRatio;
    CourtChartCard::paint(painter, QPointF(left + (cardSide - CourtChartCard::cardSide) / 2, y),
                          content);
    y += cardSide + kStackSpacing;

    if (mode == CourtShotChartDisplayMode::heatmap) {
        CourtDensityLegend::paint(painter, QPointF(left, y));
        y += CourtDensityLegend::size().height() + kStackSpacing;
    }

    y += 4; // the share line keeps a little more room above it
    const ShareTexts share = madeShareTexts();
    const QFont caption = uiFont(UiTextStyle::caption);
    QFont bold = uiFont(UiTextStyle::caption, true);
    bold.setWeight(QFont::Bold);
    const QFont digits = uiFont(UiTextStyle::caption, true);
    const double baseline = y + QFontMetricsF(caption).ascent();
    double x = left;
    const QString label =
        courtPlatformText(QStringLiteral("% acierto (metidos / intentos con se\u00F1al)"));
    painter.setFont(caption);
    painter.setPen(grey);
    painter.drawText(QPointF(x, baseline), label);
    x += QFontMetricsF(caption).horizontalAdvance(label) + 4;
    painter.setFont(bold);
    painter.setPen(primary);
    painter.drawText(QPointF(x, baseline), share.percentage);
    x += QFontMetricsF(bold).horizontalAdvance(share.percentage) + 4;
    if (!share.detail.isEmpty()) {
        painter.setFont(digits);
        painter.setPen(grey);
        painter.drawText(QPointF(x, baseline), share.detail);
    }
    painter.restore();
}

QImage CourtShotChartExportComposite::render() const
{
    const QSizeF panel = size();
    QImage image(int(std::lround(panel.width() * renderScale)),
                 int(std::lround(panel.height() * renderScale)), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(renderScale);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, renderScale);
    painter.end();
    return image;
}

QString shotChartImageFileName(CourtShotChartDisplayMode mode, const QDateTime& now)
{
    const QString kind =
        mode == CourtShotChartDisplayMode::heatmap ? QStringLiteral("calor") : QStringLiteral("OX");
    const QString stamp =
        QLocale(QStringLiteral("es_ES")).toString(now, QStringLiteral("yyyy-MM-dd_HHmm"));
    return QStringLiteral("Quillmere_pista_") + kind + u'_' + stamp + QStringLiteral(".png");
}
