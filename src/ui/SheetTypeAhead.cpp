#include "ui/SheetTypeAhead.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <deque>

#include <dlfcn.h>

namespace {

// The window above `window`: its parent, else the window it is transient for.
const QWindow* windowAbove(const QWindow* window)
{
    return window->parent() ? window->parent() : window->transientParent();
}

// libxcb's calls, taken from the library Qt's platform already loaded; the program links no X
// library of its own.
struct XcbCalls {
    using SendEvent = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t,
                                            const char*);
    using Flush = int (*)(xcb_connection_t*);
    SendEvent sendEvent = nullptr;
    Flush flush = nullptr;

    static XcbCalls loaded()
    {
        XcbCalls calls;
        void* library = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!library)
            return calls;
        calls.sendEvent = reinterpret_cast<SendEvent>(::dlsym(library, "xcb_send_event"));
        calls.flush = reinterpret_cast<Flush>(::dlsym(library, "xcb_flush"));
        ::dlclose(library); // still loaded by Qt's platform
        return calls;
    }
    bool usable() const { return sendEvent && flush; }
};

bool isKeyEvent(uint8_t responseType)
{
    const uint8_t type = responseType & 0x7f;
    return type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE;
}

bool sameKey(const xcb_key_press_event_t& a, const xcb_key_press_event_t& b)
{
    return (a.response_type & 0x7f) == (b.response_type & 0x7f) && a.detail == b.detail &&
           a.time == b.time && a.state == b.state;
}

// Keeps the keys typed while a sheet opens and sends them again, to the sheet, once it takes
// them. Keys typed while those are on their way back are sent after them, so none overtakes.
class SheetTypeAhead final : public QObject, public QAbstractNativeEventFilter {
public:
    SheetTypeAhead(xcb_connection_t* connection, XcbCalls calls)
        : QObject(QCoreApplication::instance()), m_connection(connection), m_calls(calls)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SheetTypeAhead() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }

    static SheetTypeAhead* instance()
    {
        static QPointer<SheetTypeAhead> made;
        static bool tried = false;
        if (made || tried)
            return made;
        tried = true;
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        const XcbCalls calls = XcbCalls::loaded();
        if (!x11 || !x11->connection() || !calls.usable())
            return nullptr;
        made = new SheetTypeAhead(x11->connection(), calls);
        return made;
    }

    void hold(QWidget* sheet)
    {
        dropWhatAClosedSheetHeld();
        // A sheet opened over one still opening takes what was typed for both.
        m_opening = sheet;
    }

    void release(QWidget* sheet)
    {
        if (sheet != m_opening)
            return;
        m_opening.clear();
        QWindow* window = sheet->windowHandle();
        if (!window || !window->handle() || !sheet->isVisible()) {
            m_held.clear();
            return;
        }
        m_destination = window;
        const QList<xcb_key_press_event_t> held = std::exchange(m_held, {});
        for (const xcb_key_press_event_t& key : held)
            sendAgain(key);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (!isKeyEvent(event->response_type))
            return false;
        const auto& key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (key.response_type & 0x80) {
            // Sent by a client: one of ours coming back goes on to Qt as typed.
            if (!m_onTheirWay.empty() && sameKey(m_onTheirWay.front(), key))
                m_onTheirWay.pop_front();
            return false;
        }
        dropWhatAClosedSheetHeld();
        if (m_opening && reachesSheet(*m_opening, key.event)) {
            if (m_held.size() < kMostHeld)
                m_held.append(key);
            return true;
        }
        if (m_onTheirWay.empty())
            return false;
        if (!m_destination || !m_destination->handle() || !m_destination->isVisible()) {
            // Closed meanwhile: what comes back goes where the keyboard went, as typed keys do.
            m_onTheirWay.clear();
            return false;
        }
        if (!reachesWindow(*m_destination, key.event))
            return false;
        sendAgain(key);
        return true;
    }

private:
    // Sheets seldom take long to open; this bounds what a sheet that never gets the keyboard
    // keeps.
    static constexpr qsizetype kMostHeld = 512;

    // What was typed for a sheet that closed, or went, before it had the keyboard goes with it.
    void dropWhatAClosedSheetHeld()
    {
        if (m_opening && m_opening->isVisible())
            return;
        m_opening.clear();
        m_held.clear();
    }

    static QWindow* windowWithId(xcb_window_t id)
    {
        const QWindowList windows = QGuiApplication::allWindows();
        for (QWindow* window : windows) {
            if (window->handle() && window->winId() == id)
                return window;
        }
        return nullptr;
    }

    static bool reachesWindow(const QWindow& sheet, xcb_window_t id)
    {
        const QWindow* target = windowWithId(id);
        return target && (target == &sheet || sheet.isAncestorOf(target) ||
                          sheetBlocksWindow(sheet, *target));
    }

    static bool reachesSheet(const QWidget& sheet, xcb_window_t id)
    {
        const QWindow* window = sheet.windowHandle();
        return window && reachesWindow(*window, id);
    }

    void sendAgain(xcb_key_press_event_t key)
    {
        const xcb_window_t sheet = xcb_window_t(m_destination->winId());
        key.response_type &= 0x7f;
        key.event = sheet;
        key.child = XCB_NONE;
        // No mask: the server hands it to the client that made the window, this one.
        m_calls.sendEvent(m_connection, 0, sheet, XCB_EVENT_MASK_NO_EVENT,
                          reinterpret_cast<const char*>(&key));
        m_calls.flush(m_connection);
        m_onTheirWay.push_back(key);
    }

    xcb_connection_t* m_connection;
    XcbCalls m_calls;
    QPointer<QWidget> m_opening;
    QList<xcb_key_press_event_t> m_held;
    QPointer<QWindow> m_destination;
    std::deque<xcb_key_press_event_t> m_onTheirWay;
};

} // namespace

bool sheetBlocksWindow(const QWindow& sheet, const QWindow& window)
{
    if (&window == &sheet || sheet.isAncestorOf(&window, QWindow::IncludeTransients))
        return false;
    for (const QWindow* below = &window; below; below = windowAbove(below)) {
        for (const QWindow* parent = windowAbove(&sheet); parent; parent = windowAbove(parent)) {
            if (parent == below)
                return true;
        }
    }
    return false;
}

void holdTypedKeys(QWidget* sheet)
{
    if (SheetTypeAhead* typeAhead = SheetTypeAhead::instance())
        typeAhead->hold(sheet);
}

void releaseTypedKeys(QWidget* sheet)
{
    if (SheetTypeAhead* typeAhead = SheetTypeAhead::instance())
        typeAhead->release(sheet);
}
