#include "ui/UnfocusedWheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>

namespace {

// Qt gives a widget with Qt::WheelFocus the focus before it delivers the wheel; without that bit
// the control is still focused by a click and by Tab.
void dropWheelFocus(QWidget* widget)
{
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

class UnfocusedWheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            handlePolish(watched);
            return false;
        case QEvent::Wheel:
            return handleWheel(watched, event);
        default:
            return false;
        }
    }

private:
    static void handlePolish(QObject* watched)
    {
        if (!watched->isWidgetType())
            return;
        auto* widget = static_cast<QWidget*>(watched);
        if (takesTheWheelOnlyWithFocus(widget))
            dropWheelFocus(widget);
    }

    // Filtered and left ignored, the wheel goes on to the control's parent, and so to the pane
    // that scrolls.
    static bool handleWheel(QObject* watched, QEvent* event)
    {
        if (!watched->isWidgetType())
            return false;
        const auto* widget = static_cast<const QWidget*>(watched);
        if (!takesTheWheelOnlyWithFocus(widget) || widget->hasFocus())
            return false;
        event->ignore();
        return true;
    }
};

} // namespace

bool takesTheWheelOnlyWithFocus(const QWidget* widget)
{
    // A scroll bar is what the wheel scrolls a pane with.
    if (qobject_cast<const QScrollBar*>(widget))
        return false;
    return qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget);
}

void installUnfocusedWheelGuard()
{
    static const bool installed = [] {
        qApp->installEventFilter(new UnfocusedWheelGuard(qApp));
        return true;
    }();
    Q_UNUSED(installed);
}
