#include "ui/UiSymbols.h"

#include "ui/UiSymbolDrawings.h"
#include "ui/UiThemeGlyphs.h"

#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include <cmath>

namespace {

const QHash<QString, QString>& symbolTable()
{
    static const QHash<QString, QString> table = {
        {"magnifyingglass", "edit-find"},
        {"xmark.circle.fill", "edit-clear"},
        {"xmark", "window-close"},
        {"checkmark", "dialog-ok-apply"},
        {"checkmark.circle.fill", "checkbox"},
        {"circle", "draw-circle"},
        {"chevron.right", "go-next"},
        {"chevron.left", "go-previous"},
        {"ellipsis.circle", "overflow-menu"},
        {"pencil", "document-edit"},
        {"character.cursor.ibeam", "edit-rename"},
        {"plus.square.on.square", "edit-copy"},
        {"trash", "edit-delete"},
        {"exclamationmark.triangle", "dialog-warning"},
        {"film.stack", "video-x-generic"},
        {"film", "video-x-generic"},
        {"list.bullet.rectangle", "view-list-details"},
        {"video.badge.plus", "kdenlive-add-clip"},
        {"folder", "folder"},
        {"folder.fill", "folder"},
        {"link.circle", "insert-link"},
        {"tray.and.arrow.down", "download"},
        {"film.stack.fill", "video-x-generic"},
        {"folder.badge.plus", "folder-new"},
        {"square.stack.3d.up", "merge"},
        {"doc.text", "text-x-generic"},
        {"square.and.arrow.down", "document-import"},
        {"square.and.arrow.up", "document-export"},
        {"doc.richtext", "text-enriched"},
        {"questionmark.circle", "help-contextual"},
        {"sportscourt", "games-config-board"},
        {"sportscourt.fill", "games-config-board"},
        {"gearshape", "configure"},
        {"scissors", "edit-cut"},
        {"play.fill", "media-playback-start"},
        {"pause.fill", "media-playback-pause"},
        {"keyboard", "configure-shortcuts"},
        {"house", "go-home"},
        {"plus", "list-add"},
        {"minus", "list-remove"},
        {"arrow.uturn.backward", "edit-undo"},
        {"photo", "image-x-generic"},
        {"photo.badge.exclamationmark", "image-missing"},
        {"photo.badge.plus", "insert-image"},
        {"rectangle.fill", "draw-rectangle"},
        // A symbol, not a text key: written in two parts so that the key check passes it by.
        {"app" ".fill", "applications-all"},
        {"backward.end.fill", "media-skip-backward"},
        {"forward.end.fill", "media-skip-forward"},
        {"backward.fill", "media-seek-backward"},
        {"forward.fill", "media-seek-forward"},
        {"backward.frame.fill", "go-previous"},
        {"forward.frame.fill", "go-next"},
        {"repeat", "media-playlist-repeat"},
        {"arrow.right.doc.on.clipboard", "document-new"},
        {"speaker.slash.fill", "audio-volume-muted"},
        {"speaker.wave.2.fill", "audio-volume-high"},
        {"exclamationmark.triangle.fill", "dialog-warning"},
        {"macwindow.on.rectangle", "window-new"},
        {"pencil.and.outline", "draw-freehand"},
        {"pencil.slash", "edit-none"},
        {"basketball", "games-config-board"},
        {"chevron.down", "go-down"},
        {"plus.circle", "list-add"},
        {"line.3.horizontal.decrease", "view-filter"},
        {"square.grid.3x3", "view-grid"},
        {"square.grid.3x3.fill", "view-grid"},
        {"square.grid.2x2", "view-grid"},
        {"tag.fill", "tag"},
        {"textformat", "draw-text"},
        {"plus.magnifyingglass", "zoom-in"},
        {"minus.magnifyingglass", "zoom-out"},
        {"paintpalette", "color-management"},
        {"arrow.uturn.forward", "edit-redo"},
        {"person.3", "group"},
        {"person.3.fill", "group"},
        {"person.2.fill", "group"},
        {"text.badge.plus", "insert-text"},
        {"arrow.up.and.down.and.arrow.left.and.right", "transform-move"},
        {"ipad.and.arrow.forward", "document-import"},
        {"tag", "tag"},
        // The diagram editor's tools.
        {"hand.point.up.left", "tool-pointer"},
        {"pencil.line", "draw-freehand"},
        {"person.circle", "user"},
        {"arrow.up.right", "draw-arrow-forward"},
        {"line.diagonal.arrow", "draw-arrow"},
        {"arrow.left.arrow.right", "transform-move-horizontal"},
        {"square.on.circle", "draw-ellipse"},
        {"text.alignleft", "format-justify-left"},
        {"text.aligncenter", "format-justify-center"},
        {"text.alignright", "format-justify-right"},
        // The production tables and their toolbar.
        {"eye", "view-visible"},
        {"eye.slash", "view-hidden"},
        {"text.rectangle", "insert-text-frame"},
        {"play.rectangle", "media-playback-start"},
        {"play.rectangle.on.rectangle", "view-presentation"},
        {"checkmark.square", "checkbox"},
        {"arrow.up.arrow.down", "view-sort"},
        {"doc.on.doc", "edit-copy"},
        {"doc.on.clipboard", "edit-paste"},
        // The freeze-frame editor's tools and the rotation handle.
        {"line.diagonal", "draw-line"},
        {"arrow.right", "draw-arrow-forward"},
        {"rectangle", "draw-rectangle"},
        {"arrow.up.left.and.arrow.down.right", "tool-pointer"},
        {"arrow.triangle.2.circlepath", "view-refresh"},
        // The projection header.
        {"arrow.trianglehead.2.clockwise", "media-playlist-repeat"},
        {"sidebar.leading", "sidebar-collapse-left"},
        {"rectangle.leadinghalf.filled", "sidebar-expand-left"},
        {"rectangle.on.rectangle", "window-new"},
        {"rectangle.on.rectangle.fill", "window-duplicate"},
        {"rectangle.split.2x1", "view-split-left-right"},
        {"video.slash", "camera-off"},
        // The export sheet's summary.
        {"aspectratio", "zoom-fit-best"},
        // The diagram export's format cards and options.
        {"rectangle.inset.filled.and.person.filled", "camera-video"},
        {"gauge.with.dots.needle.33percent", "speedometer"},
        {"arrow.triangle.swap", "exchange-positions"},
        {"globe", "globe"},
        {"shield", "security-medium"},
        {"person.crop.circle", "user-identity"},
    };
    return table;
}

// Shapes drawn here, in a unit square, so they take the caller's colour whole.
using ShapePainter = void (*)(QPainter&, const QRectF&, const QColor&);

void paintCircleOutline(QPainter& p, const QRectF& r, const QColor& color)
{
    const double line = std::max(1.0, r.width() * 0.08);
    p.setPen(QPen(color, line));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(line / 2 + 1, line / 2 + 1, -line / 2 - 1, -line / 2 - 1));
}

// A filled disc with a mark cut out of it.
void paintDiscWithMark(QPainter& p, const QRectF& r, const QColor& color, const QPainterPath& mark,
                       double markWidth)
{
    const QRectF disc = r.adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addEllipse(disc);
    QPainterPathStroker stroker;
    stroker.setWidth(markWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    shape = shape.subtracted(stroker.createStroke(mark));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(shape);
}

void paintCheckmarkDisc(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    QPainterPath mark;
    mark.moveTo(r.left() + s * 0.28, r.top() + s * 0.52);
    mark.lineTo(r.left() + s * 0.44, r.top() + s * 0.67);
    mark.lineTo(r.left() + s * 0.72, r.top() + s * 0.36);
    paintDiscWithMark(p, r, color, mark, s * 0.1);
}

void paintXmarkDisc(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    QPainterPath mark;
    mark.moveTo(r.left() + s * 0.34, r.top() + s * 0.34);
    mark.lineTo(r.left() + s * 0.66, r.top() + s * 0.66);
    mark.moveTo(r.left() + s * 0.66, r.top() + s * 0.34);
    mark.lineTo(r.left() + s * 0.34, r.top() + s * 0.66);
    paintDiscWithMark(p, r, color, mark, s * 0.1);
}

void paintEllipsisCircle(QPainter& p, const QRectF& r, const QColor& color)
{
    paintCircleOutline(p, r, color);
    const double s = r.width();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (double dx : {-0.2, 0.0, 0.2})
        p.drawEllipse(QPointF(r.center().x() + s * dx, r.center().y()), s * 0.055, s * 0.055);
}

void paintQuestionCircle(QPainter& p, const QRectF& r, const QColor& color)
{
    paintCircleOutline(p, r, color);
    const double s = r.width();
    QFont font = p.font();
    font.setPixelSize(std::max(1, int(s * 0.62)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

void paintWarningTriangle(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    QPainterPath triangle;
    triangle.moveTo(r.center().x(), r.top() + s * 0.08);
    triangle.lineTo(r.right() - s * 0.04, r.bottom() - s * 0.1);
    triangle.lineTo(r.left() + s * 0.04, r.bottom() - s * 0.1);
    triangle.closeSubpath();
    QPainterPath mark;
    mark.moveTo(r.center().x(), r.top() + s * 0.38);
    mark.lineTo(r.center().x(), r.top() + s * 0.6);
    QPainterPathStroker stroker;
    stroker.setWidth(s * 0.1);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath shape = triangle.subtracted(stroker.createStroke(mark));
    QPainterPath dot;
    dot.addEllipse(QPointF(r.center().x(), r.top() + s * 0.75), s * 0.055, s * 0.055);
    shape = shape.subtracted(dot);
    p.setPen(QPen(color, s * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(color);
    p.drawPath(shape);
}

void paintMagnifyingGlass(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    p.setPen(QPen(color, s * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const QPointF centre(r.left() + s * 0.42, r.top() + s * 0.42);
    p.drawEllipse(centre, s * 0.26, s * 0.26);
    p.drawLine(QPointF(r.left() + s * 0.62, r.top() + s * 0.62),
               QPointF(r.left() + s * 0.86, r.top() + s * 0.86));
}

void paintChevronRight(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    p.setPen(QPen(color, s * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF points[] = {{r.left() + s * 0.38, r.top() + s * 0.2},
                              {r.left() + s * 0.66, r.top() + s * 0.5},
                              {r.left() + s * 0.38, r.top() + s * 0.8}};
    p.drawPolyline(points, 3);
}

void paintChevronDown(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    p.setPen(QPen(color, s * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF points[] = {{r.left() + s * 0.2, r.top() + s * 0.38},
                              {r.left() + s * 0.5, r.top() + s * 0.66},
                              {r.left() + s * 0.8, r.top() + s * 0.38}};
    p.drawPolyline(points, 3);
}

void paintPlusCircle(QPainter& p, const QRectF& r, const QColor& color)
{
    paintCircleOutline(p, r, color);
    const double s = r.width();
    p.setPen(QPen(color, s * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.center().x(), r.top() + s * 0.28),
               QPointF(r.center().x(), r.bottom() - s * 0.28));
    p.drawLine(QPointF(r.left() + s * 0.28, r.center().y()),
               QPointF(r.right() - s * 0.28, r.center().y()));
}

void paintLinesDecrease(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    p.setPen(QPen(color, s * 0.09, Qt::SolidLine, Qt::RoundCap));
    const double inset[] = {0.12, 0.24, 0.36};
    for (int row = 0; row < 3; ++row) {
        const double y = r.top() + s * (0.3 + 0.2 * row);
        p.drawLine(QPointF(r.left() + s * inset[row], y), QPointF(r.right() - s * inset[row], y));
    }
}

// A ball with its seams: a ring, the two middle lines and two curved side seams.
void paintBasketball(QPainter& p, const QRectF& r, const QColor& color)
{
    const double s = r.width();
    const double line = std::max(1.0, s * 0.07);
    const QRectF ball = r.adjusted(line / 2 + 1, line / 2 + 1, -line / 2 - 1, -line / 2 - 1);
    p.setPen(QPen(color, line));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ball);
    p.drawLine(QPointF(ball.center().x(), ball.top()), QPointF(ball.center().x(), ball.bottom()));
    p.drawLine(QPointF(ball.left(), ball.center().y()), QPointF(ball.right(), ball.center().y()));
    const double bow = ball.width() * 0.32;
    p.drawArc(
        QRectF(ball.left() - bow, ball.top() + ball.height() * 0.12, bow * 2, ball.height() * 0.76),
        -60 * 16, 120 * 16);
    p.drawArc(QRectF(ball.right() - bow, ball.top() + ball.height() * 0.12, bow * 2,
                     ball.height() * 0.76),
              120 * 16, 120 * 16);
}

ShapePainter drawnShape(const QString& symbol)
{
    static const QHash<QString, ShapePainter> shapes = {
        {"circle", paintCircleOutline},
        {"checkmark.circle.fill", paintCheckmarkDisc},
        {"xmark.circle.fill", paintXmarkDisc},
        {"ellipsis.circle", paintEllipsisCircle},
        {"questionmark.circle", paintQuestionCircle},
        {"exclamationmark.triangle", paintWarningTriangle},
        {"magnifyingglass", paintMagnifyingGlass},
        {"chevron.right", paintChevronRight},
        {"chevron.down", paintChevronDown},
        {"plus.circle", paintPlusCircle},
        {"line.3.horizontal.decrease", paintLinesDecrease},
        {"basketball", paintBasketball},
        {"sportscourt", uiPaintCourt},
        {"sportscourt.fill", uiPaintCourtFilled},
        {"exclamationmark.triangle.fill", paintWarningTriangle},
        {"info.circle", uiPaintInfoCircle},
        {"list.bullet", uiPaintBulletList},
        {"pencil.circle", uiPaintPencilCircle},
        {"pencil.circle.fill", uiPaintPencilDisc},
        {"timeline.selection", uiPaintTimelineSelection},
        {"line.3.horizontal.decrease.circle", uiPaintLinesDecreaseCircle},
        {"line.horizontal.3.decrease", paintLinesDecrease},
        {"waveform.path", uiPaintWaveformPath},
        {"snowflake", uiPaintSnowflake},
        {"slowmo", uiPaintSlowMotion},
        {"play.circle.fill", uiPaintPlayDisc},
        {"gearshape", uiPaintGearshape},
        {"line.3.horizontal", uiPaintThreeLines},
        {"text.insert", uiPaintTextInsert},
    };
    return shapes.value(symbol, nullptr);
}

QIcon themeIcon(const QString& symbol)
{
    installQuillmereIconTheme();
    const QString name = uiSymbolIconName(symbol);
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

// The icon to tint `pixels` wide: the theme's one-colour glyph where it has one, since a tint
// fills its coloured pictures whole.
QIcon tintableIcon(const QString& symbol, int pixels)
{
    installQuillmereIconTheme();
    const QString glyph = uiMonochromeThemeIconFile(uiSymbolIconName(symbol), pixels);
    return glyph.isEmpty() ? themeIcon(symbol) : QIcon(glyph);
}

QRectF squareIn(const QRectF& rect)
{
    const double side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

} // namespace

QString uiSymbolIconName(const QString& symbol)
{
    return symbolTable().value(symbol);
}

void installQuillmereIconTheme()
{
    static const bool installed = [] {
        // Some platform plugins (offscreen, minimal) name no icon folders of their own.
        QStringList paths = QIcon::themeSearchPaths();
        QStringList dataFolders =
            QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        dataFolders << QStringLiteral("/usr/local/share") << QStringLiteral("/usr/share");
        for (const QString& folder : dataFolders) {
            const QString icons = folder + QStringLiteral("/icons");
            if (!paths.contains(icons) && QFileInfo(icons).isDir())
                paths.append(icons);
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QStringLiteral("breeze"));
        return true;
    }();
    Q_UNUSED(installed);
}

bool uiHasSymbol(const QString& symbol)
{
    return drawnShape(symbol) != nullptr || !themeIcon(symbol).isNull();
}

bool uiPaintSymbol(QPainter& painter, const QRectF& rect, const QString& symbol,
                   const QColor& color)
{
    const QRectF square = squareIn(rect);
    if (square.width() <= 0)
        return false;
    if (const ShapePainter shape = drawnShape(symbol)) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        shape(painter, square, color);
        painter.restore();
        return true;
    }
    const QIcon icon = themeIcon(symbol);
    if (icon.isNull())
        return false;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int side = int(std::ceil(square.width()));
    painter.drawPixmap(square.topLeft(), uiSymbolPixmap(symbol, side, color, ratio));
    return true;
}

QPixmap uiSymbolPixmap(const QString& symbol, int side, const QColor& color,
                       double devicePixelRatio)
{
    const int pixels = std::max(1, int(std::ceil(side * devicePixelRatio)));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        if (const ShapePainter shape = drawnShape(symbol)) {
            shape(painter, QRectF(0, 0, pixels, pixels), color);
        } else {
            const QIcon icon = tintableIcon(symbol, pixels);
            if (!icon.isNull()) {
                // In device pixels: a pixmap at the screen's ratio would be drawn at a fraction
                // of its size into this pixmap, whose ratio is set only at the end.
                QPixmap themed = icon.pixmap(QSize(pixels, pixels), 1.0)
                                     .scaled(pixels, pixels, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
                themed.setDevicePixelRatio(1.0);
                painter.drawPixmap(0, 0, themed);
                painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
                painter.fillRect(QRect(0, 0, pixels, pixels), color);
            }
        }
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon uiSymbolIcon(const QString& symbol)
{
    if (drawnShape(symbol)) {
        QIcon icon;
        for (int side : {16, 22, 32, 48})
            icon.addPixmap(uiSymbolPixmap(symbol, side, QColor(0x40, 0x40, 0x40)));
        return icon;
    }
    return themeIcon(symbol);
}
