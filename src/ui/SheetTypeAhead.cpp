#include "ui/SheetTypeAhead.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <memory>

#include <dlfcn.h>

namespace {

// The window above `window`: its parent, else the window it is transient for.
const QWindow* windowAbove(const QWindow* window)
{
    return window->parent() ? window->parent() : window->transientParent();
}

// A library Qt's platform already loaded, or none; the program links no X library of its own.
void* loadedLibrary(const char* fileName)
{
    void* library = ::dlopen(fileName, RTLD_LAZY | RTLD_NOLOAD);
    if (library)
        ::dlclose(library); // still loaded by Qt's platform
    return library;
}

template <typename Call> void take(Call& call, void* library, const char* name)
{
    call = library ? reinterpret_cast<Call>(::dlsym(library, name)) : nullptr;
}

// libxcb's calls.
struct XcbCalls {
    using SendEvent = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t,
                                            const char*);
    using Flush = int (*)(xcb_connection_t*);
    SendEvent sendEvent = nullptr;
    Flush flush = nullptr;

    static XcbCalls loaded()
    {
        XcbCalls calls;
        void* library = loadedLibrary("libxcb.so.1");
        take(calls.sendEvent, library, "xcb_send_event");
        take(calls.flush, library, "xcb_flush");
        return calls;
    }
    bool usable() const { return sendEvent && flush; }
};

// libxkbcommon's calls and its X11 part's, which Qt's xcb platform reads the keyboard with.
struct XkbContext;
struct XkbKeymap;
struct XkbState;
struct XkbCalls {
    using ContextNew = XkbContext* (*)(int);
    using ContextUnref = void (*)(XkbContext*);
    using SetUpExtension = int (*)(xcb_connection_t*, uint16_t, uint16_t, int, uint16_t*, uint16_t*,
                                   uint8_t*, uint8_t*);
    using CoreKeyboard = int32_t (*)(xcb_connection_t*);
    using KeymapFromDevice = XkbKeymap* (*)(XkbContext*, xcb_connection_t*, int32_t, int);
    using KeymapUnref = void (*)(XkbKeymap*);
    using ModifierIndex = uint32_t (*)(XkbKeymap*, const char*);
    using StateNew = XkbState* (*)(XkbKeymap*);
    using StateUnref = void (*)(XkbState*);
    using UpdateMask = int (*)(XkbState*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                               uint32_t);
    using OneSymbol = uint32_t (*)(XkbState*, uint32_t);
    using Utf8 = int (*)(XkbState*, uint32_t, char*, size_t);
    ContextNew contextNew = nullptr;
    ContextUnref contextUnref = nullptr;
    SetUpExtension setUpExtension = nullptr;
    CoreKeyboard coreKeyboard = nullptr;
    KeymapFromDevice keymapFromDevice = nullptr;
    KeymapUnref keymapUnref = nullptr;
    ModifierIndex modifierIndex = nullptr;
    StateNew stateNew = nullptr;
    StateUnref stateUnref = nullptr;
    UpdateMask updateMask = nullptr;
    OneSymbol oneSymbol = nullptr;
    Utf8 utf8 = nullptr;

    static XkbCalls loaded()
    {
        XkbCalls calls;
        void* common = loadedLibrary("libxkbcommon.so.0");
        void* x11 = loadedLibrary("libxkbcommon-x11.so.0");
        take(calls.contextNew, common, "xkb_context_new");
        take(calls.contextUnref, common, "xkb_context_unref");
        take(calls.setUpExtension, x11, "xkb_x11_setup_xkb_extension");
        take(calls.coreKeyboard, x11, "xkb_x11_get_core_keyboard_device_id");
        take(calls.keymapFromDevice, x11, "xkb_x11_keymap_new_from_device");
        take(calls.keymapUnref, common, "xkb_keymap_unref");
        take(calls.modifierIndex, common, "xkb_keymap_mod_get_index");
        take(calls.stateNew, common, "xkb_state_new");
        take(calls.stateUnref, common, "xkb_state_unref");
        take(calls.updateMask, common, "xkb_state_update_mask");
        take(calls.oneSymbol, common, "xkb_state_key_get_one_sym");
        take(calls.utf8, common, "xkb_state_key_get_utf8");
        return calls;
    }
    bool usable() const
    {
        return contextNew && contextUnref && setUpExtension && coreKeyboard && keymapFromDevice &&
               keymapUnref && modifierIndex && stateNew && stateUnref && updateMask && oneSymbol &&
               utf8;
    }
};

// What a key meant as it was typed: its symbol and the text it typed.
struct KeyMeaning {
    uint32_t symbol = 0;
    QString text;
};

// The keyboard map, read as the server tells of each change, in order with the key events. A
// tool that types a character off the map (xdotool, an on-screen keyboard) gives a spare key that
// character for the key's press and release and takes it back right after: by the time a sheet
// has the keyboard, the key's code means another character or none. Which keys each change
// touched is known from the change's own report; what they meant only from the map read as the
// report comes.
class KeyboardMap {
public:
    static std::unique_ptr<KeyboardMap> read(xcb_connection_t* connection)
    {
        const XkbCalls calls = XkbCalls::loaded();
        if (!calls.usable())
            return nullptr;
        uint16_t major = 0;
        uint16_t minor = 0;
        uint8_t firstEvent = 0;
        uint8_t firstError = 0;
        if (!calls.setUpExtension(connection, 1, 0, 0, &major, &minor, &firstEvent, &firstError))
            return nullptr;
        const int32_t device = calls.coreKeyboard(connection);
        XkbContext* context = calls.contextNew(kNoDefaultIncludes);
        if (device < 0 || !context)
            return nullptr;
        std::unique_ptr<KeyboardMap> map(
            new KeyboardMap(connection, calls, context, device, firstEvent));
        map->fetch();
        return map->m_keymap ? std::move(map) : nullptr;
    }

    ~KeyboardMap()
    {
        if (m_keymap)
            m_calls.keymapUnref(m_keymap);
        m_calls.contextUnref(m_context);
    }

    // Reads the map as it is now.
    void readAgain() { fetch(); }

    // Reads the change `event` tells of, if it tells one. The server tells it once for each
    // keyboard device; the core keyboard's, which Qt's platform reads with, is the one read.
    void follow(const xcb_generic_event_t& event)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&event);
        if ((event.response_type & 0x7f) != m_firstEvent || bytes[8] != m_device)
            return;
        if (bytes[1] == kMapNotify) {
            const uint16_t changed = uint16At(bytes, 10);
            ++m_changes;
            if (changed & (kKeyTypes | kVirtualModifiers)) {
                touch(0, m_touched.size()); // every key's levels
            } else {
                // The keys of each per-key part that changed: its first key and their count.
                const struct {
                    uint16_t part;
                    size_t at;
                } parts[] = {{kKeySymbols, 16}, {kKeyActions, 18},  {kKeyBehaviours, 20},
                             {kExplicit, 22},   {kModifierMap, 24}, {kVirtualModifierMap, 26}};
                for (const auto& part : parts) {
                    if (changed & part.part)
                        touch(bytes[part.at], bytes[part.at + 1]);
                }
            }
        } else if (bytes[1] == kNewKeyboardNotify && (uint16At(bytes, 16) & kKeycodesChanged)) {
            ++m_changes;
            touch(0, m_touched.size());
        } else {
            return;
        }
        fetch();
    }

    // The changes read so far, and whether one since the first `changes` touched `key`.
    quint64 changes() const { return m_changes; }
    bool touchedSince(xcb_keycode_t key, quint64 changes) const { return m_touched[key] > changes; }

    // What `key` means with the map now, read as Qt's platform reads a key another client sent:
    // its modifiers and group from the event's state.
    KeyMeaning meaning(const xcb_key_press_event_t& key) const
    {
        KeyMeaning meaning;
        XkbState* state = m_calls.stateNew(m_keymap);
        if (!state)
            return meaning;
        uint32_t modifiers = 0;
        for (size_t bit = 0; bit < m_modifiers.size(); ++bit) {
            if ((key.state & (1u << bit)) && m_modifiers[bit] < 32)
                modifiers |= 1u << m_modifiers[bit];
        }
        m_calls.updateMask(state, modifiers, 0, 0, 0, 0, (key.state >> 13) & 3);
        meaning.symbol = m_calls.oneSymbol(state, key.detail);
        std::array<char, 64> text{};
        const int size = m_calls.utf8(state, key.detail, text.data(), text.size());
        if (size > 0 && size_t(size) < text.size())
            meaning.text = QString::fromUtf8(text.data(), size);
        m_calls.stateUnref(state);
        return meaning;
    }

private:
    static constexpr int kNoDefaultIncludes = 1;
    static constexpr uint8_t kNewKeyboardNotify = 0;
    static constexpr uint8_t kMapNotify = 1;
    static constexpr uint16_t kKeycodesChanged = 1;
    // The parts of the map a change report names.
    static constexpr uint16_t kKeyTypes = 0x01;
    static constexpr uint16_t kKeySymbols = 0x02;
    static constexpr uint16_t kModifierMap = 0x04;
    static constexpr uint16_t kExplicit = 0x08;
    static constexpr uint16_t kKeyActions = 0x10;
    static constexpr uint16_t kKeyBehaviours = 0x20;
    static constexpr uint16_t kVirtualModifiers = 0x40;
    static constexpr uint16_t kVirtualModifierMap = 0x80;

    KeyboardMap(xcb_connection_t* connection, XkbCalls calls, XkbContext* context, int32_t device,
                uint8_t firstEvent)
        : m_connection(connection), m_calls(calls), m_context(context), m_device(device),
          m_firstEvent(firstEvent)
    {
    }

    static uint16_t uint16At(const uint8_t* bytes, size_t offset)
    {
        uint16_t value = 0;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    }

    void touch(size_t first, size_t count)
    {
        for (size_t key = first; key < std::min<size_t>(first + count, m_touched.size()); ++key)
            m_touched[key] = m_changes;
    }

    void fetch()
    {
        XkbKeymap* keymap = m_calls.keymapFromDevice(m_context, m_connection, m_device, 0);
        if (!keymap)
            return;
        if (m_keymap)
            m_calls.keymapUnref(m_keymap);
        m_keymap = keymap;
        // The core state's modifier bits, in their order, by the map's own names for them.
        static constexpr const char* kNames[] = {"Shift", "Lock", "Control", "Mod1",
                                                 "Mod2",  "Mod3", "Mod4",    "Mod5"};
        for (size_t bit = 0; bit < m_modifiers.size(); ++bit)
            m_modifiers[bit] = m_calls.modifierIndex(m_keymap, kNames[bit]);
    }

    xcb_connection_t* m_connection;
    XkbCalls m_calls;
    XkbContext* m_context;
    int32_t m_device;
    uint8_t m_firstEvent;
    XkbKeymap* m_keymap = nullptr;
    std::array<uint32_t, 8> m_modifiers{};
    quint64 m_changes = 0;
    std::array<quint64, 256> m_touched{};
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

// Qt's key for a key that typed `meaning`, as Qt's platform names a character's key: the
// character's capital.
int qtKeyOf(const KeyMeaning& meaning)
{
    if (meaning.symbol >= 0x20 && meaning.symbol <= 0xff)
        return int(QChar::toUpper(char32_t(meaning.symbol)));
    if (meaning.text.isEmpty())
        return Qt::Key_unknown;
    return int(QChar::toUpper(meaning.text.toUcs4().value(0)));
}

Qt::KeyboardModifiers qtModifiersOf(uint16_t state)
{
    Qt::KeyboardModifiers modifiers;
    modifiers.setFlag(Qt::ShiftModifier, state & XCB_MOD_MASK_SHIFT);
    modifiers.setFlag(Qt::ControlModifier, state & XCB_MOD_MASK_CONTROL);
    modifiers.setFlag(Qt::AltModifier, state & XCB_MOD_MASK_1);
    modifiers.setFlag(Qt::MetaModifier, state & XCB_MOD_MASK_4);
    return modifiers;
}

// A key typed for a sheet, and what it meant then.
struct TypedKey {
    xcb_key_press_event_t event;
    KeyMeaning meaning;
    quint64 changesBefore = 0; // of the keyboard map
    bool sent = false;         // sent again through the server, not back yet
};

// Keeps the keys typed while a sheet opens and hands them to the sheet, once it takes them, one
// after another in the order typed, as what they meant when typed. A key whose code no change of
// the keyboard map has touched since goes again through the X server, so that Qt's platform reads
// it as a typed key (input method, dead keys, modifiers, shortcuts); one whose code means another
// character by then is handed to the sheet as the character it typed. Each goes once the one
// before has arrived: an input method hands on what it composed at once, ahead of the keys Qt's
// platform has read and not yet delivered. Keys typed while some are still to be handed on follow
// them, so none overtakes.
class SheetTypeAhead final : public QObject, public QAbstractNativeEventFilter {
public:
    SheetTypeAhead(xcb_connection_t* connection, XcbCalls calls)
        : QObject(QCoreApplication::instance()), m_connection(connection), m_calls(calls),
          m_map(KeyboardMap::read(connection))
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
        // The map is followed only while keys are kept: typing into a shown sheet costs nothing.
        if (m_map && !keeping())
            m_map->readAgain();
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
        m_destinationId = xcb_window_t(window->winId());
        const QList<TypedKey> held = std::exchange(m_held, {});
        m_onTheirWay.insert(m_onTheirWay.end(), held.begin(), held.end());
        handOnSoon();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (m_map && keeping())
            m_map->follow(*event);
        if (!isKeyEvent(event->response_type))
            return false;
        const auto& key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (key.response_type & 0x80)
            return cameBack(key);
        dropWhatAClosedSheetHeld();
        if (m_opening && reachesSheet(*m_opening, key.event)) {
            if (m_held.size() < kMostHeld)
                m_held.append(typed(key));
            return true;
        }
        if (m_onTheirWay.empty())
            return false;
        if (!destinationShown()) {
            // Closed meanwhile: what comes back goes where the keyboard went, as typed keys do.
            m_onTheirWay.clear();
            return false;
        }
        if (!reachesWindow(*m_destination, key.event))
            return false;
        m_onTheirWay.push_back(typed(key));
        handOnSoon();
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

    bool keeping() const { return m_opening || !m_held.isEmpty() || !m_onTheirWay.empty(); }

    // The sheet the keys go to is on screen, in the window they are sent to.
    bool destinationShown() const
    {
        return m_destination && m_destination->handle() && m_destination->isVisible() &&
               xcb_window_t(m_destination->winId()) == m_destinationId;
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

    TypedKey typed(const xcb_key_press_event_t& key) const
    {
        if (!m_map)
            return {key, {}};
        return {key, m_map->meaning(key), m_map->changes()};
    }

    // Whether Qt's platform reads the key's code, with the map now, as what was typed: no change
    // of the map since has touched it.
    bool meansWhatWasTyped(const TypedKey& key) const
    {
        return !m_map || !m_map->touchedSince(key.event.detail, key.changesBefore);
    }

    // One of ours back from the server: on to Qt's platform, which reads it with the map of this
    // moment, where its code still means what was typed; else handed on as typed.
    bool cameBack(const xcb_key_press_event_t& key)
    {
        if (m_onTheirWay.empty() || !m_onTheirWay.front().sent ||
            !sameKey(m_onTheirWay.front().event, key))
            return false; // another client's
        // The next goes once Qt has delivered this one, which it does once the filter has seen
        // the server's events that came with it.
        handOnSoon();
        if (destinationShown() && !meansWhatWasTyped(m_onTheirWay.front())) {
            m_onTheirWay.front().sent = false;
            return true;
        }
        m_onTheirWay.pop_front();
        return false;
    }

    void handOnSoon()
    {
        if (m_handOnDue)
            return;
        m_handOnDue = true;
        QTimer::singleShot(0, this, &SheetTypeAhead::handOn);
    }

    // Hands on the keys from the first, up to one sent through the server, which the next waits
    // for.
    void handOn()
    {
        m_handOnDue = false;
        while (!m_onTheirWay.empty() && !m_onTheirWay.front().sent) {
            if (!destinationShown()) {
                m_onTheirWay.clear();
                return;
            }
            TypedKey& key = m_onTheirWay.front();
            if (meansWhatWasTyped(key)) {
                sendAgain(key);
                return;
            }
            const TypedKey typed = key;
            m_onTheirWay.pop_front();
            typeAsTyped(typed);
        }
    }

    // The key as Qt's platform would have read it when it was typed.
    void typeAsTyped(const TypedKey& key)
    {
        const bool press = (key.event.response_type & 0x7f) == XCB_KEY_PRESS;
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyOf(key.meaning),
                        qtModifiersOf(key.event.state), key.event.detail, key.meaning.symbol,
                        key.event.state, key.meaning.text);
        event.setTimestamp(key.event.time);
        QCoreApplication::sendEvent(m_destination, &event);
    }

    void sendAgain(TypedKey& typed)
    {
        xcb_key_press_event_t& key = typed.event;
        key.response_type &= 0x7f;
        key.event = m_destinationId;
        key.child = XCB_NONE;
        // No mask: the server hands it to the client that made the window, this one.
        m_calls.sendEvent(m_connection, 0, m_destinationId, XCB_EVENT_MASK_NO_EVENT,
                          reinterpret_cast<const char*>(&key));
        m_calls.flush(m_connection);
        typed.sent = true;
    }

    xcb_connection_t* m_connection;
    XcbCalls m_calls;
    std::unique_ptr<KeyboardMap> m_map; // none where Qt's platform has no libxkbcommon loaded
    QPointer<QWidget> m_opening;
    QList<TypedKey> m_held;
    QPointer<QWindow> m_destination;
    xcb_window_t m_destinationId = XCB_NONE;
    std::deque<TypedKey> m_onTheirWay;
    bool m_handOnDue = false;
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
