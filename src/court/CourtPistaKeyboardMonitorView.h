#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

// An invisible widget that, while it sits in a window, offers every key press of that window to
// a handler; a handler that returns true consumes the press. Presses of other windows pass by
// untouched. The monitor is an application event filter that looks only at the key presses the
// window system delivers to the widget's own window.
class CourtPistaKeyboardMonitorView : public QWidget {
    Q_OBJECT
public:
    // The press and the window it belongs to.
    using Handler = std::function<bool(QKeyEvent& event, QWidget* eventWindow)>;

    explicit CourtPistaKeyboardMonitorView(QWidget* parent = nullptr);
    ~CourtPistaKeyboardMonitorView() override;

    void setHandler(Handler handler) { m_handler = std::move(handler); }
    bool hasMonitor() const { return m_installed; }
    QWidget* monitoredWindow() const { return m_window; }

    void installMonitor();
    void removeMonitor();

    // Whether the press belongs to the court shot-chart window (the very window, not one like
    // it); the caller hands in the window that the marking workspace holds for the court chart.
    static bool isInCourtShotChartWindow(const QWidget* eventWindow,
                                         const QWidget* courtShotChartWindow);
    // Whether a text field of the press's window has the keyboard focus: such presses are typing.
    static bool isTextInputFirstResponder(const QWidget* eventWindow);
    // N or M (by character ignoring modifiers, or by the physical key): keys whose repeats the
    // handlers let through while they ignore the repeats of other keys.
    static bool isFrameStepKey(const QKeyEvent& event);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
    QPointer<QWidget> m_window;
    bool m_installed = false;
};

// Puts a monitor view into `host` with a handler; a later call of setHandler replaces it.
class CourtPistaKeyboardShortcutsHook {
public:
    static CourtPistaKeyboardMonitorView* attach(QWidget* host,
                                                 CourtPistaKeyboardMonitorView::Handler handler);
};
