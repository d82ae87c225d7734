#include "buttonpanel/FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::Arrangement FlowLayout::arrange(const QList<QSize>& sizes, int lineWidth, int spacing)
{
    Arrangement result;
    result.lineWidth = lineWidth > 0 ? lineWidth : defaultLineWidth;
    result.frames.reserve(sizes.size());
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const QSize& size : sizes) {
        // The first item of a row never wraps, however wide it is.
        if (x > 0 && x + size.width() > result.lineWidth) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        result.frames.append(QRect(QPoint(x, y), size));
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
    }
    result.height = sizes.isEmpty() ? 0 : y + rowHeight;
    return result;
}

FlowLayout::FlowLayout(int spacing, QWidget* parent) : QLayout(parent), m_flowSpacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QList<QSize> FlowLayout::itemSizes() const
{
    QList<QSize> sizes;
    sizes.reserve(m_items.size());
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            sizes.append(QSize(0, 0));
        else
            sizes.append(item->sizeHint());
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(itemSizes(), width, m_flowSpacing).height;
}

QSize FlowLayout::sizeHint() const
{
    const Arrangement arrangement = arrange(itemSizes(), 0, m_flowSpacing);
    return {arrangement.lineWidth, arrangement.height};
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item; as tall as the rows need at the default line.
    int widest = 0;
    for (const QSize& size : itemSizes())
        widest = std::max(widest, size.width());
    return {widest, 0};
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const Arrangement arrangement = arrange(itemSizes(), rect.width(), m_flowSpacing);
    for (qsizetype i = 0; i < m_items.size(); ++i)
        m_items[i]->setGeometry(arrangement.frames[i].translated(rect.topLeft()));
}
