#include "diagram/editor/PlayDiagramToolRowLayout.h"

#include "buttonpanel/FlowLayout.h"

#include <QWidget>

#include <algorithm>

PlayDiagramToolRowLayout::PlayDiagramToolRowLayout(int spacing, QWidget* parent)
    : QLayout(parent), m_rowSpacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

PlayDiagramToolRowLayout::~PlayDiagramToolRowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void PlayDiagramToolRowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem* PlayDiagramToolRowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

QList<QLayoutItem*> PlayDiagramToolRowLayout::shownItems() const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    return shown;
}

PlayDiagramToolRowLayout::Placement PlayDiagramToolRowLayout::place(int width) const
{
    QList<QSize> sizes;
    for (QLayoutItem* item : shownItems())
        sizes.append(item->sizeHint());
    Placement placement;
    if (sizes.isEmpty())
        return placement;
    // The flow's lines, then every item centred vertically on its own line.
    const FlowLayout::Arrangement flow =
        FlowLayout::arrange(sizes, std::max(width, 1), m_rowSpacing);
    placement.frames = flow.frames;
    placement.height = flow.height;
    qsizetype start = 0;
    while (start < placement.frames.size()) {
        const int top = placement.frames.at(start).top();
        qsizetype end = start;
        int lineHeight = 0;
        while (end < placement.frames.size() && placement.frames.at(end).top() == top) {
            lineHeight = std::max(lineHeight, placement.frames.at(end).height());
            ++end;
        }
        for (qsizetype i = start; i < end; ++i) {
            QRect& frame = placement.frames[i];
            frame.moveTop(top + (lineHeight - frame.height()) / 2);
        }
        ++placement.lines;
        start = end;
    }
    return placement;
}

int PlayDiagramToolRowLayout::heightForWidth(int width) const
{
    return place(width).height;
}

int PlayDiagramToolRowLayout::lineCount(int width) const
{
    return place(width).lines;
}

QSize PlayDiagramToolRowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    const QList<QLayoutItem*> shown = shownItems();
    for (QLayoutItem* item : shown) {
        const QSize size = item->sizeHint();
        width += size.width();
        height = std::max(height, size.height());
    }
    if (!shown.isEmpty())
        width += m_rowSpacing * int(shown.size() - 1);
    return {width, height};
}

QSize PlayDiagramToolRowLayout::minimumSize() const
{
    // The height a given width needs comes from heightForWidth.
    int widest = 0;
    int tallest = 0;
    for (QLayoutItem* item : shownItems()) {
        widest = std::max(widest, item->sizeHint().width());
        tallest = std::max(tallest, item->sizeHint().height());
    }
    return {widest, tallest};
}

void PlayDiagramToolRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> shown = shownItems();
    const Placement placement = place(rect.width());
    for (qsizetype i = 0; i < shown.size(); ++i)
        shown[i]->setGeometry(placement.frames[i].translated(rect.topLeft()));
}
