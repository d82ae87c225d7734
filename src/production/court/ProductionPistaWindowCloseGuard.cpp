#include "production/court/ProductionPistaWindowCloseGuard.h"

#include <QCloseEvent>
#include <QEvent>

ProductionPistaWindowCloseGuard::ProductionPistaWindowCloseGuard(std::function<void()> onBack,
                                                                 QWidget* parent)
    : QWidget(parent), m_onBack(std::move(onBack)),
      m_isUserClose([](const QCloseEvent& event) { return event.spontaneous(); })
{
    setObjectName(QStringLiteral("pistaWindowCloseGuard"));
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    installOnWindow();
}

ProductionPistaWindowCloseGuard::~ProductionPistaWindowCloseGuard()
{
    removeFromWindow();
}

void ProductionPistaWindowCloseGuard::installOnWindow()
{
    QWidget* target = window();
    if (target == this)
        target = nullptr;
    if (target == m_window)
        return;
    removeFromWindow();
    m_window = target;
    if (m_window)
        m_window->installEventFilter(this);
}

void ProductionPistaWindowCloseGuard::removeFromWindow()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
}

// Follows the guard into whatever window it is moved to.
bool ProductionPistaWindowCloseGuard::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        installOnWindow();
        break;
    case QEvent::Hide:
        // Minimising the window hides it too; only leaving the screen ends the guard.
        if (!event->spontaneous())
            removeFromWindow();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool ProductionPistaWindowCloseGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Close &&
        m_isUserClose(*static_cast<QCloseEvent*>(event))) {
        event->ignore();
        if (m_onBack) {
            // The callback may delete the court view and this guard with it.
            const auto onBack = m_onBack;
            onBack();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
