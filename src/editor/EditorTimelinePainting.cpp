#include "editor/EditorTimelineView.h"

#include "editor/EditorView.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// The timeline painted in one pass: every coordinate is made relative to the visible area and
// limited to it before it reaches the painter, whatever the clips' times.

namespace {


QColor gridCellColor(const QPalette& palette)
{
    return palette.color(QPalette::Button);
}

QString trackLabel(EditorTimelineView::RowKind kind, int index)
{
    const QString word = kind == EditorTimelineView::RowKind::video ? QStringLiteral("Video")
                                                                    : QStringLiteral("Audio");
    return localizedAppString(word) + QLatin1Char(' ') + QString::number(qint64(index) + 1);
}

// The part of [left, right] that can show in a view `width` wide (a margin keeps strokes whole).
std::optional<std::pair<double, double>> visibleSpan(double left, double right, double width)
{
    const double from = std::max(left, -16.0);
    const double to = std::min(right, width + 16);
    if (!(from < to))
        return std::nullopt;
    return std::make_pair(from, to);
}

// Blocks up to this wide are painted once into a picture and blended from it afterwards.
constexpr double kMaxBlockPictureWidth = 2048;
// The pictures kept at most; past it they are painted again as they show.
constexpr qsizetype kMaxBlockPictureBytes = qsizetype(24) << 20;

} // namespace

void EditorTimelineView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPalette& pal = palette();
    m_paintRect = event->rect();
    painter.fillRect(event->rect(), uiColor(UiColor::controlBackground, pal));
    const double scrollX = horizontalScrollBar()->value();
    const double scrollY = verticalScrollBar()->value();
    for (const Row& row : rows()) {
        const double top = row.top - scrollY;
        // Only the rows of the part that needs painting (an edit repaints its blocks alone).
        if (top > m_paintRect.bottom() + 1 || top + row.height < m_paintRect.top())
            continue;
        Row shown = row;
        shown.top = top;
        painter.save();
        painter.setClipRect(QRectF(0, top, viewport()->width(), row.height));
        if (row.kind == RowKind::ruler)
            paintRuler(painter, shown, scrollX);
        else
            paintTrackRow(painter, shown, scrollX);
        painter.restore();
    }
}

void EditorTimelineView::paintRuler(QPainter& painter, const Row& row, double scrollX) const
{
    const QPalette& pal = palette();
    const double viewWidth = viewport()->width();
    const QColor secondary = uiColor(UiColor::secondary, pal);
    const QFont caption2 = uiFont(UiTextStyle::caption2);
    painter.setFont(caption2);
    // The label cell.
    const QRectF cell(-scrollX, row.top, kEditorTrackLabelWidth, row.height);
    if (cell.right() > 0) {
        painter.fillRect(cell, gridCellColor(pal));
        painter.setPen(secondary);
        painter.drawText(cell, Qt::AlignCenter, localizedAppString(QStringLiteral("editor.tiempo")));
    }
    const double areaLeft = kEditorTrackLabelWidth - scrollX;
    const double width = m_editor.timelineContentWidth();
    const auto span = visibleSpan(areaLeft, areaLeft + width, viewWidth);
    if (!span)
        return;
    painter.fillRect(QRectF(span->first, row.top, span->second - span->first, row.height),
                     pal.color(QPalette::Base));
    const qint64 duration = m_editor.projectDurationMs();
    if (duration < 1) {
        if (areaLeft + 8 < viewWidth) {
            painter.setPen(uiColor(UiColor::tertiary, pal));
            painter.drawText(QPointF(areaLeft + 8, row.top + 6 + painter.fontMetrics().ascent()),
                             localizedAppString(QStringLiteral(
                                 "editor.coloca.clips.en.la.linea.de.tiempo.para.ver.la.e")));
        }
    } else {
        const double from = span->first - areaLeft - 40;
        const double to = span->second - areaLeft;
        const QColor tick = uiColorWithOpacity(secondary, 0.35);
        for (const RulerTick& t :
             rulerTicks(duration, m_editor.pixelsPerSecond(), width, from, to)) {
            const double x = areaLeft + t.x;
            painter.setPen(QPen(tick, 1));
            painter.drawLine(QPointF(x, row.top + row.height), QPointF(x, row.top + 4));
            painter.setPen(secondary);
            painter.drawText(
                QPointF(areaLeft + t.labelX, row.top + 2 + painter.fontMetrics().ascent()),
                t.label);
        }
    }
    painter.fillRect(QRectF(span->first, row.top + row.height - 1, span->second - span->first, 1),
                     uiColorWithOpacity(secondary, 0.25));
}

void EditorTimelineView::paintTrackRow(QPainter& painter, const Row& row, double scrollX) const
{
    const QPalette& pal = palette();
    const double viewWidth = viewport()->width();
    const QColor secondary = uiColor(UiColor::secondary, pal);
    const QRectF cell(-scrollX, row.top, kEditorTrackLabelWidth, row.height);
    if (cell.right() > 0) {
        painter.fillRect(cell, gridCellColor(pal));
        painter.setPen(uiColor(UiColor::primary, pal));
        painter.setFont(uiFont(UiTextStyle::caption));
        painter.drawText(cell, Qt::AlignCenter, trackLabel(row.kind, row.index));
    }
    const double areaLeft = kEditorTrackLabelWidth - scrollX;
    const double width = m_editor.timelineContentWidth();
    const auto span = visibleSpan(areaLeft, areaLeft + width, viewWidth);
    if (!span)
        return;
    const QRectF area(span->first, row.top, span->second - span->first, row.height);
    painter.fillRect(area, pal.color(QPalette::Base));
    const double pps = m_editor.pixelsPerSecond();
    if (pps > 8) {
        painter.setPen(QPen(uiColorWithOpacity(secondary, 0.08), 1));
        const double first = std::ceil((span->first - areaLeft) / pps);
        for (double s = std::max(first, 0.0);; s += 1) {
            const double x = areaLeft + s * pps;
            if (x > span->second || s * pps > width)
                break;
            painter.drawLine(QPointF(x, row.top), QPointF(x, row.top + row.height));
        }
    }
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    const double trackHeight = row.kind == RowKind::video ? kEditorVideoRowHeight
                                                           : kEditorAudioRowHeight;
    BlockFonts fonts{uiFont(UiTextStyle::caption2), uiFont(UiTextStyle::caption2)};
    fonts.bold.setBold(true);
    const QFontMetricsF metrics(fonts.bold);
    fonts.lineHeight = metrics.height();
    fonts.ascent = metrics.ascent();
    const double paintLeft = std::max(0, m_paintRect.left()) - 2;
    const double paintRight = std::min(viewWidth, double(m_paintRect.right()) + 1) + 2;
    for (const EditorClip& clip : sortedByPosition(row.track.clips)) {
        const double left = areaLeft + pps * double(clip.positionMs) / 1000;
        const double blockWidth = clipBlockWidth(clip, pps);
        if (left > paintRight || left + blockWidth < paintLeft || !std::isfinite(left))
            continue;
        paintBlock(painter, clip, QRectF(left, row.top + (row.height - (trackHeight - 4)) / 2,
                                         blockWidth, trackHeight - 4),
                   fonts);
    }
    painter.restore();
    painter.setPen(QPen(uiColorWithOpacity(secondary, 0.2), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void EditorTimelineView::paintBlock(QPainter& painter, const EditorClip& clip, const QRectF& rect,
                                    const BlockFonts& fonts) const
{
    if (rect.width() > kMaxBlockPictureWidth) {
        drawBlock(painter, clip, rect, fonts, viewport()->width());
        return;
    }
    const QImage& picture = blockPicture(clip, rect.size(), fonts);
    // On whole device pixels, so the picture is blended as it was painted.
    const double ratio = picture.devicePixelRatio();
    painter.drawImage(QPointF(std::round(rect.left() * ratio) / ratio,
                              std::round(rect.top() * ratio) / ratio),
                      picture);
}

const QImage& EditorTimelineView::blockPicture(const EditorClip& clip, const QSizeF& size,
                                               const BlockFonts& fonts) const
{
    const double ratio = viewport()->devicePixelRatioF();
    const std::optional<QUuid> trimmed = trimmedClipId();
    const int activeHandle = trimmed == clip.id && m_trim ? (m_trim->end ? 2 : 1) : 0;
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(clipDurationLabel(clip), clipSpeedLabel(clip.speed))
                            .arg(int(isFastClip(clip.speed)))
                            .arg(activeHandle)
                            .arg(uiColor(UiColor::accent, palette()).rgba());
    if (const auto found = m_blockPictures.constFind(key); found != m_blockPictures.cend())
        return *found;
    QImage picture(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        drawBlock(painter, clip, QRectF(QPointF(0, 0), size), fonts, size.width());
    }
    if (m_blockPictureBytes + picture.sizeInBytes() > kMaxBlockPictureBytes) {
        m_blockPictures.clear();
        m_blockPictureBytes = 0;
    }
    m_blockPictureBytes += picture.sizeInBytes();
    return *m_blockPictures.insert(key, picture);
}

void EditorTimelineView::drawBlock(QPainter& painter, const EditorClip& clip, const QRectF& rect,
                                   const BlockFonts& fonts, double viewWidth) const
{
    // A block far wider than the view is drawn from just before to just after it.
    const auto span = visibleSpan(rect.left(), rect.right(), viewWidth);
    if (!span)
        return;
    const QRectF bar(span->first, rect.top(), span->second - span->first, rect.height());
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = isFastClip(clip.speed) ? uiSystemOrange() : QColor(0, 122, 255);
    fill.setAlphaF(0.7f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(bar, 4, 4);

    // The labels, at the bar's left edge when it shows.
    if (rect.left() > -200) {
        const QString speed = clipSpeedLabel(clip.speed);
        const double lines = speed.isEmpty() ? fonts.lineHeight : fonts.lineHeight * 2 + 2;
        const double y = rect.top() + (rect.height() - lines) / 2 + fonts.ascent;
        painter.setFont(fonts.bold);
        painter.setPen(Qt::white);
        const double textLeft = rect.left() + 4 + kEditorHandleWidth;
        painter.drawText(QPointF(textLeft, y), clipDurationLabel(clip));
        if (!speed.isEmpty()) {
            painter.setFont(fonts.plain);
            painter.setPen(QColor(255, 255, 255, 204));
            painter.drawText(QPointF(textLeft, y + fonts.lineHeight + 2), speed);
        }
    }

    // The two handles.
    const std::optional<QUuid> trimmed = trimmedClipId();
    const bool trimmingStart = trimmed == clip.id && m_trim && !m_trim->end;
    const bool trimmingEnd = trimmed == clip.id && m_trim && m_trim->end;
    const QColor accent = uiColor(UiColor::accent, palette());
    for (const auto& [left, active] :
         {std::make_pair(rect.left(), trimmingStart),
          std::make_pair(rect.right() - kEditorHandleWidth, trimmingEnd)}) {
        if (left > viewWidth + 16 || left + kEditorHandleWidth < -16)
            continue;
        const QRectF handle(left, rect.top(), kEditorHandleWidth, rect.height());
        painter.fillRect(handle, active ? accent : QColor(255, 255, 255, 204));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(
            QRectF(handle.center().x() - 1.5, handle.center().y() - 10, 3, 20), 2, 2);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
}
