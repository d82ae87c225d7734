#include "export/SlideRenderers.h"

#include "model/PlayDiagramCourtCanvas.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QFontMetricsF>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPlaceholderSymbolSize = 36.0;
constexpr double kPlaceholderSpacing = 8.0;
constexpr double kHeaderLineSpacing = 4.0;

// The secondary style on the slides' black ground.
QColor secondaryOnBlack()
{
    return QColor(255, 255, 255, int(std::lround(0.55 * 255)));
}

void paintSymbolOverText(QPainter& painter, const QRectF& area, const QString& symbol,
                         const QString& text)
{
    const QFont font = uiFont(UiTextStyle::body);
    const QFontMetricsF metrics(font, painter.device());
    const double height = kPlaceholderSymbolSize + kPlaceholderSpacing + metrics.height();
    const double top = area.center().y() - height / 2;
    painter.save();
    uiPaintSymbol(painter,
                  QRectF(area.center().x() - kPlaceholderSymbolSize / 2, top,
                         kPlaceholderSymbolSize, kPlaceholderSymbolSize),
                  symbol, secondaryOnBlack());
    painter.setFont(font);
    painter.setPen(secondaryOnBlack());
    const QString shown = metrics.elidedText(text, Qt::ElideMiddle, area.width());
    painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(shown) / 2,
                             top + kPlaceholderSymbolSize + kPlaceholderSpacing + metrics.ascent()),
                     shown);
    painter.restore();
}

QRectF fittedRect(QSizeF picture, const QRectF& area)
{
    const QSizeF fitted = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRectF(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2,
                  fitted.width(), fitted.height());
}

// Draws one header line cut to the width; returns its height.
double paintHeaderLine(QPainter& painter, const QString& text, const QFont& font,
                       const QColor& color, QPointF topLeft, double width)
{
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()),
                     metrics.elidedText(text, Qt::ElideRight, width));
    return metrics.height();
}

PlayDiagramCourtCanvas courtCanvasOf(const PlaybookDocument& document, const PlayStep& step)
{
    PlayDiagramCourtCanvas canvas;
    canvas.step = step;
    canvas.courtStyle = document.courtStyle;
    canvas.showAllPlayerCircles = document.showAllPlayerCircles;
    canvas.defaultPlayerColorHex = document.defaultPlayerColorHex;
    canvas.defaultLineColorHex = document.defaultLineColorHex;
    canvas.typography = document.playerTypography();
    canvas.compactScale = 1.0;
    canvas.strokeExportScale = 1.0;
    canvas.showHandles = false;
    canvas.ballStyle = PlayDiagramBallStyle::orange;
    return canvas;
}

struct NameLabelSlot {
    QMutex lock;
    SlideDiagramNameLabelPainter painter;
};

NameLabelSlot& nameLabelSlot()
{
    static NameLabelSlot slot;
    return slot;
}

} // namespace

QRectF staticSlideContentArea(const QRectF& bounds, ProductionStaticSlideLayout layout)
{
    const double inset = isProjectionLayout(layout) ? 24.0 : 12.0;
    const QRectF area = bounds.adjusted(inset, inset, -inset, -inset);
    return area.isValid() ? area : QRectF(bounds.center(), QSizeF(0, 0));
}

void paintBlackSlide(QPainter& painter, const QRectF& bounds)
{
    painter.fillRect(bounds, Qt::black);
}

void paintStaticImageSlide(QPainter& painter, const QRectF& bounds,
                           ProductionStaticSlideLayout layout, const QImage* image,
                           const QString& placeholderText)
{
    paintBlackSlide(painter, bounds);
    const QRectF area = staticSlideContentArea(bounds, layout);
    if (image && !image->isNull()) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fittedRect(QSizeF(image->size()), area), *image);
        painter.restore();
        return;
    }
    paintSymbolOverText(painter, area, QStringLiteral("photo"), placeholderText);
}

void paintDiagramSlide(QPainter& painter, const QRectF& bounds,
                       ProductionStaticSlideLayout layout, const DiagramSlideDrawing& drawing)
{
    paintBlackSlide(painter, bounds);
    if (!drawing.document)
        return;
    const QRectF area = staticSlideContentArea(bounds, layout);
    double top = area.top();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (drawing.showHeader) {
        const QFont caption = uiFont(UiTextStyle::caption);
        QFont title =
            uiFont(isProjectionLayout(layout) ? UiTextStyle::title2 : UiTextStyle::headline);
        if (isProjectionLayout(layout))
            title.setWeight(QFont::Bold);
        top += paintHeaderLine(painter, drawing.document->name, caption,
                               QColor(255, 255, 255, int(std::lround(0.65 * 255))),
                               QPointF(area.left(), top), area.width());
        top += kHeaderLineSpacing;
        top += paintHeaderLine(painter, drawing.playName, title, Qt::white,
                               QPointF(area.left(), top), area.width());
        top += isProjectionLayout(layout) ? 16.0 : 8.0;
    }
    const QRectF court(area.left(), top, area.width(), std::max(area.bottom() - top, 0.0));
    PlayDiagramCourtCanvas canvas = courtCanvasOf(*drawing.document, drawing.step);
    canvas.animationFrame = drawing.animationFrame;
    painter.translate(court.topLeft());
    canvas.paint(painter, court.size());
    painter.restore();
}

void paintDiagramSlideFailure(QPainter& painter, const QRectF& bounds,
                              ProductionStaticSlideLayout layout)
{
    paintBlackSlide(painter, bounds);
    paintSymbolOverText(painter, staticSlideContentArea(bounds, layout),
                        QStringLiteral("sportscourt"),
                        localizedAppString(QStringLiteral("production.no.se.pudo.cargar.la.jugada")));
}

void setSlideDiagramNameLabelPainter(SlideDiagramNameLabelPainter painter)
{
    NameLabelSlot& slot = nameLabelSlot();
    QMutexLocker locker(&slot.lock);
    slot.painter = std::move(painter);
}

SlideDiagramNameLabelPainter slideDiagramNameLabelPainter()
{
    NameLabelSlot& slot = nameLabelSlot();
    QMutexLocker locker(&slot.lock);
    return slot.painter;
}

QImage renderSlideDiagramExportStill(const PlaybookDocument& document, const QString& playName,
                                     const PlayStep& step)
{
    const int side = kSlideDiagramExportSide;
    QImage image(side, side, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PlayDiagramCourtCanvas canvas = courtCanvasOf(document, step);
    canvas.strokeExportScale = kSlideDiagramExportStrokeScale;
    canvas.paint(painter, QSizeF(side, side));
    if (const SlideDiagramNameLabelPainter paintLabel = slideDiagramNameLabelPainter())
        paintLabel(painter, playName, 1.0, side);
    painter.end();
    return image;
}

QImage composeSlideExportFrame(const QImage& picture, QSize size, const QColor& background)
{
    QImage frame(size, QImage::Format_RGB32);
    if (frame.isNull())
        return frame;
    if (picture.size() == size && !picture.hasAlphaChannel()) {
        frame = picture.convertToFormat(QImage::Format_RGB32);
        return frame;
    }
    frame.fill(background);
    if (!picture.isNull()) {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fittedRect(QSizeF(picture.size()), QRectF(QPointF(0, 0), QSizeF(size))),
                          picture);
    }
    return frame;
}
