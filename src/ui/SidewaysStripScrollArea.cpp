#include "ui/SidewaysStripScrollArea.h"

#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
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
    if (watched != widget())
        return QScrollArea::eventFilter(watched, event);
    // A row that gains or loses items asks its layout again.
    if (event->type() == QEvent::LayoutRequest)
        fitHeight();
    const bool filtered = QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::Resize && !widget()->isVisible()) {
        // The row is told the size it had while hidden as it is shown, its layout has taken it,
        // and the scroll area has just sized the row to the strip's height: Qt drops a resize made
        // while a widget is being shown, so the row hears of that one here.
        const QSize told = static_cast<QResizeEvent*>(event)->size();
        if (widget()->size() != told) {
            QResizeEvent resized(widget()->size(), told);
            QCoreApplication::sendEvent(widget(), &resized);
        }
    }
    return filtered;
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
