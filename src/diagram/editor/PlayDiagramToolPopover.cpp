#include "diagram/editor/PlayDiagramToolPopover.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

PlayDiagramToolPopover::PlayDiagramToolPopover(QWidget* content, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_content(content)
{
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(content);
}

void PlayDiagramToolPopover::showUnder(QWidget* anchor)
{
    adjustSize();
    QPoint topLeft = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : pos();
    if (const QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        topLeft.setX(std::clamp(topLeft.x(), area.left(), std::max(area.left(),
                                                                   area.right() - width())));
    }
    move(topLeft);
    show();
}

void PlayDiagramToolPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    if (onHidden)
        onHidden();
}
