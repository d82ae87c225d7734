#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QTest>

// Drags the split's first divider with the mouse to `x`, in the split's coordinates, as a coach
// would: press on the handle, one move, release.
inline void dragDivider(QSplitter& split, int x)
{
    QSplitterHandle* handle = split.handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    const QPoint to = handle->mapFromParent(QPoint(x, handle->geometry().center().y()));
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
}
