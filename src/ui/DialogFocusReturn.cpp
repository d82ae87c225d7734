#include "ui/DialogFocusReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace {

const char* const openerProperty = "quillmereDialogOpener";

bool isDialogWindow(const QObject* object)
{
    const auto* dialog = qobject_cast<const QDialog*>(object);
    return dialog && dialog->isWindow();
}

// The window a dialog came from: its parent's, else the one with the keyboard when it opened.
QWidget* openerOf(const QWidget* window)
{
    if (window->parentWidget())
        return window->parentWidget()->window();
    return window->property(openerProperty).value<QPointer<QWidget>>().data();
}

// The windows a dialog came from, nearest first, each watched: a sheet that closes with the
// dialog over it may be gone (deleted) before the keyboard is handed back.
QList<QPointer<QWidget>> openersOf(const QWidget* window)
{
    QList<QPointer<QWidget>> openers;
    for (QWidget* opener = openerOf(window); opener && !openers.contains(opener);
         opener = openerOf(opener))
        openers.append(opener);
    return openers;
}

// The nearest of them still on screen.
QWidget* shownOpener(const QList<QPointer<QWidget>>& openers)
{
    for (const QPointer<QWidget>& opener : openers) {
        if (opener && !opener->isHidden())
            return opener->isMinimized() ? nullptr : opener.data();
    }
    return nullptr;
}

// A dialog opened meanwhile over the window (or over every window) takes the keyboard instead.
QWidget* keyboardTargetOver(QWidget* window)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == window || modal->isHidden())
        return window;
    const bool blocks =
        modal->windowModality() == Qt::ApplicationModal || openersOf(modal).contains(window);
    return blocks ? modal : window;
}

class DialogFocusReturn : public QObject {
public:
    explicit DialogFocusReturn(QObject* parent) : QObject(parent)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &DialogFocusReturn::handBack);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (!event->spontaneous())
                rememberOpener(widget);
            break;
        case QEvent::WindowDeactivate:
            // Qt takes the keyboard from a window as it hides it, before the hide event.
            if (isDialogWindow(widget) && widget->isHidden())
                returnKeyboardFrom(widget);
            break;
        case QEvent::WindowActivate:
            if (widget->isWindow())
                m_returningTo = nullptr;
            break;
        case QEvent::Hide:
            // The window asked for the keyboard closed before it had it.
            if (!event->spontaneous() && widget == m_returningTo && !QApplication::activeWindow())
                returnKeyboardFrom(widget);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void rememberOpener(QWidget* widget)
    {
        if (!isDialogWindow(widget) || widget->parentWidget())
            return;
        QWidget* active = QApplication::activeWindow();
        if (active == widget)
            active = nullptr;
        widget->setProperty(openerProperty, QVariant::fromValue(QPointer<QWidget>(active)));
    }

    // Once the closing is done: a sheet closing with the dialog over it goes in the same turn.
    void returnKeyboardFrom(QWidget* closing)
    {
        m_openers = openersOf(closing);
        QTimer::singleShot(0, this, &DialogFocusReturn::handBack);
    }

    void handBack()
    {
        if (!m_openers)
            return;
        // Qt holds a closed window as the one with the keyboard until the window system moves
        // the keyboard or the window is destroyed. Asked meanwhile for a window under it, Qt
        // sets the keyboard itself with an old time instead of asking the window manager, and
        // the X server refuses it.
        QWindow* focus = QGuiApplication::focusWindow();
        if (focus && !focus->isVisible()) {
            connect(focus, &QObject::destroyed, this, &DialogFocusReturn::handBack,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
            return;
        }
        const QList<QPointer<QWidget>> openers = *std::exchange(m_openers, std::nullopt);
        const QWidget* active = QApplication::activeWindow();
        QWidget* opener = shownOpener(openers);
        if (!opener || (active && !active->isHidden()))
            return;
        QWidget* target = keyboardTargetOver(opener);
        m_returningTo = target;
        target->activateWindow();
    }

    // The windows the last closed dialog came from, until the keyboard is handed back.
    std::optional<QList<QPointer<QWidget>>> m_openers;
    QPointer<QWidget> m_returningTo;
};

} // namespace

void installDialogFocusReturn()
{
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new DialogFocusReturn(qApp);
    qApp->installEventFilter(installed);
}
