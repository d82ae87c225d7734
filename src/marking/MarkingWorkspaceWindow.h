#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

class QVBoxLayout;
class QWindow;

// What a window of the marking workspace tells its owner. A delegate is cleared before a window
// is closed on purpose, so its close handling does not run then.
class MarkingWorkspaceWindowDelegate {
public:
    virtual ~MarkingWorkspaceWindowDelegate() = default;
    virtual void windowWillClose(QWidget* window) = 0;
    virtual void windowDidMove(QWidget* window) { (void)window; }
    virtual void windowDidResize(QWidget* window) { (void)window; }
};

// A window of the marking workspace: an auxiliary window (normal level) or a floating tool
// window (Qt::Tool over its owner). It hides on close and is never deleted by closing; its owner
// drops it in its close handling. A left or right press on it while it is not the active window
// also activates it (the first-click monitor does the same for the controls inside it).
class MarkingWorkspaceWindow : public QWidget {
    Q_OBJECT
public:
    enum class Level { normal, floating };

    explicit MarkingWorkspaceWindow(Level level, QWidget* owner = nullptr);
    ~MarkingWorkspaceWindow() override;

    Level level() const { return m_level; }
    void setDelegate(MarkingWorkspaceWindowDelegate* delegate) { m_delegate = delegate; }
    MarkingWorkspaceWindowDelegate* delegate() const { return m_delegate; }

    // Replaces the hosted content (the old one is deleted); null shows an empty pane.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // The frame in bottom-left coordinates, title bar included.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    // The smallest and largest frames, title bar included; the client limits follow the
    // decorations once the window manager has drawn them.
    QSizeF frameMinimumSize() const { return m_frameMinimum; }
    void setFrameMinimumSize(const QSizeF& size);
    void setFrameMaximumSize(const QSizeF& size);
    // Shows, raises and activates.
    void makeKeyAndOrderFront();
    // Shows and raises without taking the keyboard.
    void orderFront();
    void orderOut() { hide(); }

    // Until revealContent(), the content is not drawn: the window shows its bare background, so
    // that windows appearing together need not all draw in one turn of the event loop.
    void holdContent();
    // Draws the held content now when the window is on screen, else when it comes.
    void revealContent();
    bool holdsContent() const { return m_contentHeld; }

    // A black window background (the trim editor's).
    void setBlackBackground();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Settles the frame once the window is mapped.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySizeLimits();
    // The frame asked for before the window manager decorated the window, set again once it has.
    void settleFrameOnceDecorated();
    // Brings the widget's record of its frame to what the window system reports.
    void renewRecordedFrame();
    bool isMapped() const;

    Level m_level;
    MarkingWorkspaceWindowDelegate* m_delegate = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QPointer<QWidget> m_content;
    // A frame set before the decorations were known, applied again once they are.
    std::optional<QRectF> m_frameBeforeDecorations;
    // Inside setFrame: the window is between the size and the place asked for.
    bool m_settingFrame = false;
    QPointer<QWindow> m_observedHandle;
    bool m_contentHeld = false;
    QSizeF m_frameMinimum;
    QSizeF m_frameMaximum;
};

// Makes a window key and brings it forward, whatever its class.
void makeWindowKeyAndFront(QWidget* window);
// Brings a window forward without taking the keyboard.
void orderWindowFront(QWidget* window);
