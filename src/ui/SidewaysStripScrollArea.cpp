#include "ui/SidewaysStripScrollArea.h"

#include <QEvent>
#include <QScrollBar>

SidewaysStripScrollArea::SidewaysStripScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidewaysStripScrollArea::setRow(QWidget* row)
{
    setWidget(row);
    row->installEventFilter(this);
    fitHeight();
}

void SidewaysStripScrollArea::setRowHeight(int height)
{
    m_rowHeight = height;
    fitHeight();
}

bool SidewaysStripScrollArea::rowIsWider() const
{
    return widget() && widget()->minimumSizeHint().width() > width();
}

bool SidewaysStripScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    // A row that gains or loses items asks its layout again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        fitHeight();
    return QScrollArea::eventFilter(watched, event);
}

void SidewaysStripScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    fitHeight();
}

void SidewaysStripScrollArea::fitHeight()
{
    if (!widget())
        return;
    const int row = m_rowHeight > 0 ? m_rowHeight : widget()->sizeHint().height();
    setFixedHeight(row + (rowIsWider() ? horizontalScrollBar()->sizeHint().height() : 0));
}
