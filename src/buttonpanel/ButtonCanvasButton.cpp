#include "buttonpanel/ButtonCanvasButton.h"

#include "buttonpanel/ButtonOutlineShape.h"
#include "buttonpanel/DraggableResizableView.h"
#include "buttonpanel/LeadSecondsText.h"
#include "model/HexColor.h"
#include "ui/UiStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxTitleLines = 3;
constexpr double kMinimumScale = 0.55;
constexpr double kKnobVisual = 9;
constexpr int kCacheLimit = 4000;

struct WrappedLines {
    QStringList lines;
    QList<double> widths;
    double lineHeight = 0;
    bool complete = true; // every character found a place in the lines
};

// Wraps at word boundaries (anywhere inside a word that is too long), stopping after one line
// more than fits, so that a very long title costs no more than a short one.
WrappedLines wrapTitle(const QString& title, const QFont& font, double maxWidth, int maxLines)
{
    QString text = title;
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    WrappedLines wrapped;
    wrapped.lineHeight = QFontMetricsF(font).height();
    layout.beginLayout();
    int end = 0;
    while (wrapped.lines.size() <= maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(maxWidth);
        wrapped.lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        wrapped.widths.append(line.naturalTextWidth());
        end = line.textStart() + line.textLength();
    }
    layout.endLayout();
    wrapped.complete = end >= text.size();
    return wrapped;
}

} // namespace

QColor ButtonFacePainter::systemBlue()
{
    return QColor(0x00, 0x7a, 0xff);
}

double ButtonFacePainter::paintMargin()
{
    return 16; // glow (12) and the knobs' hit half (10) around the face, with a little room
}

void ButtonFacePainter::setColors(const QColor& primaryText, const QColor& controlBackground)
{
    m_primaryText = primaryText;
    m_controlBackground = controlBackground;
}

const ButtonFacePainter::TitleLayout&
ButtonFacePainter::titleLayout(const QString& title, double fontSize, const QSizeF& face)
{
    const double size = std::clamp(std::isfinite(fontSize) ? fontSize : 16.0, 8.0, 96.0);
    const double maxWidth = std::max(24.0, face.width() - 24);
    const double maxHeight = std::max(face.height() - 20, 0.0);
    const QString key = QString::number(size) + u'|' + QString::number(maxWidth) + u'|' +
                        QString::number(maxHeight) + u'|' + title;
    const auto cached = m_titles.constFind(key);
    if (cached != m_titles.constEnd())
        return *cached;
    if (m_titles.size() > kCacheLimit)
        m_titles.clear();

    QFont font;
    WrappedLines wrapped;
    const QFont full = uiSystemFont(size, UiFontWeight::semibold);
    const QFontMetricsF fullMetrics(full);
    const double advance = fullMetrics.horizontalAdvance(title);
    const double fullLine = fullMetrics.height();
    // A title always gets at least one line, also on a face too low for one at the smallest size.
    const double room = std::max(maxHeight, fullLine * kMinimumScale) + 0.5;
    // Most titles are one short line: no text layout needed.
    const bool oneLine = !title.contains(u'\n') && !title.contains(QChar::LineSeparator);
    if (oneLine && advance <= maxWidth && fullLine <= room) {
        font = full;
        wrapped.lines = {title};
        wrapped.widths = {advance};
        wrapped.lineHeight = fullMetrics.height();
    }
    // Otherwise the largest of a few sizes down to 55 % at which the title fits.
    const bool laidOut = !wrapped.lines.isEmpty();
    for (const double factor : {1.0, 0.9, 0.8, 0.7, 0.62, kMinimumScale}) {
        if (laidOut)
            break;
        // Sizes that cannot fit are passed over without a layout: no line fits the height, or
        // only one does and the title is wider than the room at that size.
        const int linesByHeight = int(room / (fullLine * factor));
        const bool last = factor == kMinimumScale;
        if (!last && (linesByHeight < 1 || (linesByHeight == 1 && advance * factor > maxWidth)))
            continue;
        font = uiSystemFont(size * factor, UiFontWeight::semibold);
        wrapped = wrapTitle(title, font, maxWidth, kMaxTitleLines);
        const bool fits = wrapped.complete && wrapped.lines.size() <= kMaxTitleLines &&
                          wrapped.lineHeight * wrapped.lines.size() <= room;
        if (fits)
            break;
    }
    if (wrapped.lines.size() > kMaxTitleLines || !wrapped.complete) {
        // Cut to three lines; the last one ends with an ellipsis.
        const QFontMetricsF metrics(font);
        while (wrapped.lines.size() > kMaxTitleLines) {
            wrapped.lines.removeLast();
            wrapped.widths.removeLast();
        }
        const QString last = wrapped.lines.last() + QChar(0x2026);
        wrapped.lines.last() = metrics.elidedText(last, Qt::ElideRight, maxWidth);
        wrapped.widths.last() = metrics.horizontalAdvance(wrapped.lines.last());
    }
    TitleLayout layout;
    layout.font = font;
    const double blockHeight = wrapped.lineHeight * wrapped.lines.size();
    const double ascent = QFontMetricsF(font).ascent();
    for (qsizetype i = 0; i < wrapped.lines.size(); ++i) {
        layout.lines.append(wrapped.lines[i]);
        layout.offsets.append(
            {-wrapped.widths[i] / 2, -blockHeight / 2 + wrapped.lineHeight * double(i) + ascent});
    }
    return *m_titles.insert(key, layout);
}

const ButtonFacePainter::Badge& ButtonFacePainter::badge(const QString& text, bool shortcut)
{
    const QString key = (shortcut ? QStringLiteral("s|") : QStringLiteral("l|")) + text;
    const auto cached = m_badges.constFind(key);
    if (cached != m_badges.constEnd())
        return *cached;
    if (m_badges.size() > kCacheLimit)
        m_badges.clear();
    const QFont font =
        shortcut ? uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption2), UiFontWeight::bold)
                 : uiSystemFont(9, UiFontWeight::semibold);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QSizeF padding = shortcut ? QSizeF(8, 8) : QSizeF(10, 4);
    return *m_badges.insert(key, {text, metrics.ascent(), textSize + padding});
}

namespace {

constexpr int kPictureLimit = 1200;
constexpr double kGlowReach = 12;

QString pictureKey(const ButtonCanvasButton& button, double pixelRatio)
{
    const ButtonDefinition& d = button.definition;
    QString key;
    key.reserve(d.title.size() + 96);
    key += QString::number(button.frame.width()) + u'x' + QString::number(button.frame.height());
    key += u'|' + QString::number(pixelRatio) + u'|' + QString::number(button.fontSize);
    key += u'|' + QString::number(int(d.type)) + QString::number(int(d.shape));
    key += (button.editingMode ? u'E' : u'M');
    key += (button.isSelected ? u'S' : u'-');
    key += u'|' + d.backgroundColor + u'|' + d.foregroundColor + u'|';
    key += QString::number(d.markPreSeconds) + u'|' + QString::number(d.markPostSeconds) + u'|';
    key += d.shortcut ? u'k' + *d.shortcut : QStringLiteral("-");
    key += u'|' + d.title;
    return key;
}

} // namespace

void ButtonFacePainter::paintButton(QPainter& painter, const ButtonCanvasButton& button)
{
    const QRectF face = button.frame;
    const double pixelRatio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // A button being dragged or resized changes size at every step: drawn directly.
    const bool huge = face.width() * face.height() > 600.0 * 400.0;
    if (button.isManipulated || huge || !painter.transform().isIdentity() || !(face.width() > 0) ||
        !(face.height() > 0)) {
        paintFace(painter, button, face);
        return;
    }
    const QString key = pictureKey(button, pixelRatio);
    auto cached = m_pictures.constFind(key);
    if (cached == m_pictures.constEnd()) {
        // A picture is kept from the second time a look is drawn: a first pass after loading a
        // panel costs no more than drawing it directly.
        if (!m_seenOnce.contains(key)) {
            if (m_seenOnce.size() > kPictureLimit)
                m_seenOnce.clear();
            m_seenOnce.insert(key);
            paintFace(painter, button, face);
            return;
        }
        m_seenOnce.remove(key);
        if (m_pictures.size() > kPictureLimit)
            m_pictures.clear();
        const double margin = kGlowReach;
        const QSize pixels(int(std::ceil((face.width() + 2 * margin) * pixelRatio)),
                           int(std::ceil((face.height() + 2 * margin) * pixelRatio)));
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(pixelRatio);
        picture.fill(Qt::transparent);
        QPainter picturePainter(&picture);
        picturePainter.setRenderHints(painter.renderHints());
        paintFace(picturePainter, button, QRectF(QPointF(margin, margin), face.size()));
        picturePainter.end();
        cached = m_pictures.insert(key, picture);
    }
    painter.drawImage(QPointF(face.x() - kGlowReach, face.y() - kGlowReach), *cached);
}

void ButtonFacePainter::paintFace(QPainter& painter, const ButtonCanvasButton& button,
                                  const QRectF& face)
{
    const ButtonDefinition& definition = button.definition;
    const QPainterPath outline = buttonOutlineShape(definition.shape).path(face);

    if (!button.editingMode && button.isSelected) {
        // The glow: the shadow of the other platform, as widening soft strokes.
        const QColor glow = uiColorWithOpacity(m_primaryText, 0.42 / 4);
        for (const double width : {24.0, 16.0, 10.0, 5.0}) {
            painter.setPen(QPen(glow, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(outline);
        }
    }

    const QColor fill = colorFromHex(definition.backgroundColor);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(outline);

    const bool descriptor = definition.type == ButtonType::descriptor;
    QColor border = Qt::black;
    if (descriptor) {
        // White at 85 % over the face. A translucent pen takes the raster engine's slow stroke
        // path (five times the cost), so over an opaque face the blended colour is drawn
        // opaque; the half of the line outside the face differs invisibly.
        border = QColor(255, 255, 255, int(0.85 * 255));
        if (fill.alpha() == 255)
            border =
                QColor(int(255 * 0.85 + fill.red() * 0.15), int(255 * 0.85 + fill.green() * 0.15),
                       int(255 * 0.85 + fill.blue() * 0.15));
    }
    painter.setPen(QPen(border, descriptor ? 1.5 : 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    if (button.editingMode && button.isSelected) {
        painter.setPen(QPen(systemBlue(), 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(outline);
    }

    const TitleLayout& title = titleLayout(definition.title, button.fontSize, face.size());
    painter.setPen(colorFromHex(definition.foregroundColor));
    painter.setFont(title.font);
    const QPointF center = face.center();
    for (qsizetype i = 0; i < title.lines.size(); ++i)
        painter.drawText(center + title.offsets[i], title.lines[i]);

    paintBadges(painter, button, face);
}

void ButtonFacePainter::paintBadges(QPainter& painter, const ButtonCanvasButton& button,
                                    const QRectF& face)
{
    const ButtonDefinition& definition = button.definition;
    if (definition.type == ButtonType::category &&
        (definition.markPreSeconds > 0 || definition.markPostSeconds > 0)) {
        const Badge& lead = badge(
            leadSecondsBadgeText(definition.markPreSeconds, definition.markPostSeconds), false);
        const QRectF capsule(face.left() + 4, face.top() + 4, lead.size.width(),
                             lead.size.height());
        const double radius = capsule.height() / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(0.45 * 255)));
        painter.drawRoundedRect(capsule, radius, radius);
        painter.setPen(Qt::white);
        painter.setFont(uiSystemFont(9, UiFontWeight::semibold));
        painter.drawText(capsule.topLeft() + QPointF(5, 2 + lead.ascent), lead.text);
    }
    if (definition.shortcut && !definition.shortcut->isEmpty()) {
        const Badge& key = badge(definition.shortcut->toUpper(), true);
        const QRectF capsule(face.right() - 4 - key.size.width(), face.top() + 4, key.size.width(),
                             key.size.height());
        const double radius = std::min(capsule.width(), capsule.height()) / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(0.30 * 255)));
        painter.drawRoundedRect(capsule, radius, radius);
        painter.setPen(Qt::white);
        painter.setFont(
            uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption2), UiFontWeight::bold));
        painter.drawText(capsule.topLeft() + QPointF(4, 4 + key.ascent), key.text);
    }
}

void ButtonFacePainter::paintKnobs(QPainter& painter, const QRectF& box) const
{
    painter.setPen(QPen(systemBlue(), 1.25));
    painter.setBrush(m_controlBackground);
    const double r = kKnobVisual / 2;
    ButtonResizeInteractionOverlay geometry;
    geometry.minW = 0;
    geometry.minH = 0;
    for (const CanvasResizeAnchor anchor : allCanvasResizeAnchors()) {
        const QPointF c = geometry.knobCenter(box, anchor);
        painter.drawEllipse(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r));
    }
}
