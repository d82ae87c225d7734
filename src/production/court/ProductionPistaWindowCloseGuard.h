#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QCloseEvent;

// While it sits in a window, the user's request to close that window (its close button) runs
// `onBack` instead and the window stays open. Closes the application asks for itself (quitting,
// closing every window) are never refused, so quitting still saves. Leaving the window, or
// being destroyed, removes the guard.
class ProductionPistaWindowCloseGuard : public QWidget {
    Q_OBJECT
public:
    // Whether a close event is the user's request rather than the application's own.
    using UserCloseTest = std::function<bool(const QCloseEvent&)>;

    explicit ProductionPistaWindowCloseGuard(std::function<void()> onBack,
                                             QWidget* parent = nullptr);
    ~ProductionPistaWindowCloseGuard() override;

    void setOnBack(std::function<void()> onBack) { m_onBack = std::move(onBack); }
    // Tests stand in for the window system, whose close requests are spontaneous events.
    void setUserCloseTest(UserCloseTest test) { m_isUserClose = std::move(test); }

    void installOnWindow();
    void removeFromWindow();
    QWidget* guardedWindow() const { return m_window; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onBack;
    UserCloseTest m_isUserClose;
    QPointer<QWidget> m_window;
};
