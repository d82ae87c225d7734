#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

class UserDefaults;
class QWidget;

// Where the main window opens at the start: at its default size, or smaller where the screen's
// available area cannot hold that with the window manager's decorations, and maximized again
// when it was maximized at the end of the last run. It follows the window from then on: the
// first time the window manager frames it unzoomed, a frame that sticks out of the available area
// comes inside it, and so does the frame the manager still moves it to while it settles; whether
// it is maximized is kept in the settings.
class MainWindowPlacement : public QObject {
public:
    static const QString maximizedKey;
    static constexpr QSize defaultSize{1280, 800};

    // The default size, shrunk so that the window with `decorations` fits `available`.
    static QSize defaultClientSize(const QRect& available, const QMargins& decorations);

    // Sizes `window` (not shown yet) for its first showing and follows it; owned by the window.
    static MainWindowPlacement* placeForStart(QWidget& window, UserDefaults* defaults);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindowPlacement(QWidget& window, UserDefaults* defaults);
    void keepWithinScreenOnceFramed();
    void keepWithinScreenWhileSettling();
    bool isUnzoomed() const;
    void bringFrameInside();
    void rememberWhetherMaximized();

    // The window manager may answer one request with several frames, the last one long after
    // the first on a busy machine (a maximized window given back: first a size of Qt's, then
    // the manager's own place): its moves are followed until its frames have stood still this
    // long, and corrected a few times at most, against a manager that insists.
    static constexpr int settleMs = 1000;
    static constexpr int maximumSettlingCorrections = 3;

    QWidget& m_window;
    UserDefaults* m_defaults;
    QSize m_startSize;
    bool m_checkedFrame = false;
    QTimer m_settling;
    int m_settlingCorrections = 0;
};
