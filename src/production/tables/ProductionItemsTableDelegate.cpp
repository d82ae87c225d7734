#include "production/tables/ProductionItemsTableDelegate.h"

#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>

#include <cmath>

namespace {

constexpr int kCellPadding = 12;
constexpr int kRowHeight = 24;
// Rows kept at most; a table scrolled through more lays the earliest out again.
constexpr int kKeptRows = 4096;

QString colorKey(const QColor& color)
{
    return QString::number(color.rgba(), 16);
}

} // namespace

ProductionItemsTableDelegate::ProductionItemsTableDelegate(
    const ProductionItemsTableContent& content, QObject* parent)
    : QStyledItemDelegate(parent), m_content(content)
{
}

QRect ProductionItemsTableDelegate::checkBoxRect(const QRect& cell)
{
    return QRect(0, 0, 14, 14).translated(cell.center() - QPoint(6, 6));
}

QRect ProductionItemsTableDelegate::diagramButtonRect(const QRect& cell)
{
    return QRect(0, 0, 22, 22).translated(cell.center() - QPoint(10, 10));
}

QSize ProductionItemsTableDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {80, kRowHeight};
}

void ProductionItemsTableDelegate::invalidateRows()
{
    m_rows.clear();
    m_regularFont.reset();
    m_mediumFont.reset();
}

// --- Kept state --------------------------------------------------------------------------------

ProductionItemsTableDelegate::RowPaint& ProductionItemsTableDelegate::rowPaint(int row) const
{
    auto found = m_rows.find(row);
    if (found != m_rows.end())
        return *found;
    if (m_rows.size() >= kKeptRows)
        m_rows.clear();
    RowPaint paint;
    const std::optional<Mark> mark = m_content.lookups.markOf(m_content.items[row]);
    for (int column = 0; column < kProductionItemsColumnCount; ++column) {
        paint.texts[column] =
            productionItemsCellText(m_content, row, ProductionItemsColumn(column), mark);
        paint.shownWidths[column] = -1;
    }
    return *m_rows.insert(row, std::move(paint));
}

const QStaticText& ProductionItemsTableDelegate::shownText(int row, ProductionItemsColumn column,
                                                           int width) const
{
    RowPaint& paint = rowPaint(row);
    const int at = int(column);
    // A diagram slide names its play, which the playbooks rename without the table's inputs
    // changing: read on every paint, laid out again only when it changed.
    if (column == ProductionItemsColumn::descriptores &&
        m_content.items[row].kind == ProductionItemKind::diagram) {
        QString current = productionItemsCellText(m_content, row, column, std::nullopt);
        if (current != paint.texts[at]) {
            paint.texts[at] = std::move(current);
            paint.shownWidths[at] = -1;
        }
    }
    if (paint.shownWidths[at] != width) {
        const bool medium = column == ProductionItemsColumn::start ||
                            column == ProductionItemsColumn::end ||
                            column == ProductionItemsColumn::orden;
        const QFont& shownFont = font(medium);
        QStaticText text(QFontMetrics(shownFont).elidedText(paint.texts[at], Qt::ElideRight,
                                                             std::max(width, 0)));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), shownFont);
        paint.shown[at] = text;
        paint.shownWidths[at] = width;
    }
    return paint.shown[at];
}

const ProductionTablePalette& ProductionItemsTableDelegate::colors(const QPalette& palette) const
{
    if (!m_palette || m_palette->first != palette.cacheKey())
        m_palette = std::pair(palette.cacheKey(), ProductionTablePalette::from(palette));
    return m_palette->second;
}

const QFont& ProductionItemsTableDelegate::font(bool medium) const
{
    std::optional<QFont>& kept = medium ? m_mediumFont : m_regularFont;
    if (!kept)
        kept = uiSystemFont(12, medium ? UiFontWeight::medium : UiFontWeight::regular);
    return *kept;
}

void ProductionItemsTableDelegate::paintKept(
    QPainter& painter, const QRectF& rect, const QString& key,
    const std::function<void(QPainter&, const QRectF&)>& draw) const
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF whole(std::floor(rect.left()), std::floor(rect.top()));
    const QRectF within(rect.topLeft() - whole, rect.size());
    const QString fullKey = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(key)
                                .arg(within.left())
                                .arg(within.top())
                                .arg(rect.width())
                                .arg(rect.height())
                                .arg(ratio);
    auto found = m_pictures.constFind(fullKey);
    if (found == m_pictures.constEnd()) {
        const QSizeF logical(std::ceil(within.right()) + 1, std::ceil(within.bottom()) + 1);
        QPixmap picture((logical * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        {
            QPainter onPicture(&picture);
            onPicture.setRenderHint(QPainter::Antialiasing);
            draw(onPicture, within);
        }
        found = m_pictures.insert(fullKey, picture);
    }
    painter.drawPixmap(whole, *found);
}

void ProductionItemsTableDelegate::paintSymbol(QPainter& painter, const QRectF& rect,
                                               const QString& symbol, const QColor& color) const
{
    paintKept(painter, rect, symbol + QLatin1Char('|') + colorKey(color),
              [&](QPainter& onPicture, const QRectF& within) {
                  uiPaintSymbol(onPicture, within, symbol, color);
              });
}

// --- Painting -----------------------------------------------------------------------------------

void ProductionItemsTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= m_content.items.size())
        return;
    const int row = index.row();
    const ProductionItem& item = m_content.items[row];
    const ProductionTablePalette& palette = colors(option.palette);
    const bool projection = m_content.interactionMode.isProjection();
    const bool selected = m_content.selectedItemIds.contains(item.id);
    const bool checked = m_content.checkedItemIds.contains(item.id);
    const QRect rect = option.rect;
    painter->save();
    painter->fillRect(rect,
                      itemRowBackgroundColor(row, item, selected, checked, projection, palette));
    // The separators as one-pixel fills: the raster engine hands a line of a translucent pen to
    // its thread pool and waits, which costs more than the line under a busy processor.
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), palette.separator);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width() - 1, 1), palette.separator);
    painter->setRenderHint(QPainter::Antialiasing);

    const auto column = ProductionItemsColumn(index.column());
    switch (column) {
    case ProductionItemsColumn::check:
        paintCheck(*painter, rect, checked);
        break;
    case ProductionItemsColumn::orden:
        paintOrder(*painter, rect, row, item, palette);
        break;
    case ProductionItemsColumn::diagrama:
        paintDiagram(*painter, rect, item, palette);
        break;
    default:
        paintText(*painter, rect, row, column, item, palette);
        break;
    }
    painter->restore();
}

void ProductionItemsTableDelegate::paintText(QPainter& painter, const QRect& rect, int row,
                                             ProductionItemsColumn column,
                                             const ProductionItem& item,
                                             const ProductionTablePalette& palette) const
{
    const bool medium =
        column == ProductionItemsColumn::start || column == ProductionItemsColumn::end;
    painter.setFont(font(medium));
    // A selected row keeps the label colour on the selection, hidden or not.
    painter.setPen(m_content.interactionMode.isProjection() && item.isHiddenInProjection
                           && !m_content.selectedItemIds.contains(item.id)
                       ? palette.secondaryLabel
                       : palette.label);
    const QRect textRect = rect.adjusted(kCellPadding, 0, -kCellPadding, 0);
    const QStaticText& text = shownText(row, column, textRect.width());
    const QSizeF size = text.size();
    const double x = productionItemsColumnIsCentred(column)
                         ? textRect.left() + (textRect.width() - size.width()) / 2
                         : textRect.left();
    const double y = textRect.top() + (textRect.height() - size.height()) / 2;
    painter.drawStaticText(QPointF(std::round(x), std::round(y)), text);
}

void ProductionItemsTableDelegate::paintCheck(QPainter& painter, const QRect& rect,
                                              bool checked) const
{
    const QRectF box = QRectF(checkBoxRect(rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor frame = uiColor(UiColor::tertiary);
    const QColor fill = uiColor(UiColor::controlBackground);
    const QString key = checked ? QStringLiteral("check.on")
                                : QStringLiteral("check.off|%1|%2").arg(colorKey(frame),
                                                                       colorKey(fill));
    paintKept(painter, box, key, [&](QPainter& onPicture, const QRectF& within) {
        if (checked) {
            onPicture.setPen(Qt::NoPen);
            onPicture.setBrush(productionAccentRed());
            onPicture.drawRoundedRect(within, 3, 3);
            QPainterPath tick;
            tick.moveTo(within.left() + 3.0, within.center().y());
            tick.lineTo(within.left() + 5.8, within.bottom() - 3.5);
            tick.lineTo(within.right() - 3.0, within.top() + 3.5);
            onPicture.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            onPicture.setBrush(Qt::NoBrush);
            onPicture.drawPath(tick);
            return;
        }
        onPicture.setPen(QPen(frame, 1));
        onPicture.setBrush(fill);
        onPicture.drawRoundedRect(within, 3, 3);
    });
}

void ProductionItemsTableDelegate::paintOrder(QPainter& painter, const QRect& rect, int row,
                                              const ProductionItem& item,
                                              const ProductionTablePalette& palette) const
{
    const bool hidden = m_content.interactionMode.isProjection() && item.isHiddenInProjection;
    const bool detailed = item.detailedEdit && !item.detailedEdit->isEmpty();
    painter.setFont(font(true));
    const QStaticText& number = shownText(row, ProductionItemsColumn::orden, rect.width());
    const int textWidth = int(std::ceil(number.size().width()));
    const int iconCount = int(hidden) + int(detailed);
    const int total = textWidth + iconCount * (10 + 3);
    int x = rect.center().x() - total / 2;
    painter.setPen(hidden && !m_content.selectedItemIds.contains(item.id) ? palette.secondaryLabel
                                                                         : palette.label);
    painter.drawStaticText(
        QPointF(x, std::round(rect.top() + (rect.height() - number.size().height()) / 2)),
        number);
    x += textWidth + 3;
    const auto icon = [&](const QString& symbol, const QColor& color) {
        paintSymbol(painter, QRectF(x, rect.center().y() - 5, 10, 10), symbol, color);
        x += 13;
    };
    if (hidden)
        icon(QStringLiteral("eye.slash"), palette.secondaryLabel);
    if (detailed)
        icon(QStringLiteral("film.stack"), QColor(0x0A, 0x84, 0xFF));
}

void ProductionItemsTableDelegate::paintDiagram(QPainter& painter, const QRect& rect,
                                                const ProductionItem& item,
                                                const ProductionTablePalette& palette) const
{
    const QRectF symbolRect(rect.center().x() - 6.5, rect.center().y() - 6.5, 13, 13);
    if (item.kind != ProductionItemKind::clip) {
        paintSymbol(painter, symbolRect, staticItemSymbolName(item), palette.secondaryLabel);
        return;
    }
    const bool linked = m_content.isLinkedClip(item);
    paintSymbol(painter, symbolRect,
                linked ? QStringLiteral("sportscourt.fill") : QStringLiteral("sportscourt"),
                linked ? uiSystemOrange() : palette.tertiaryLabel);
}
