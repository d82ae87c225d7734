#pragma once

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWindow>

#include <optional>

class ModalSheetLayout;

// Where a sheet of `sheet` size lies over its window: centred over the window's content
// (`content`, below its title bar, menu and tool bars), moved onto the part of it that the
// screen's `available` area shows; where it is too big for that part it hangs from its top left,
// never over the title bar or the menu. Global coordinates.
QRect sheetPlaceOverContent(const QSize& sheet, const QRect& content, const QRect& available);

// The content of a sheet's window in global coordinates: a main window's central widget, any
// other window whole.
QRect sheetWindowContent(const QWidget& window);

// A sheet: a window-modal dialog over its parent window, without a frame of the window manager's,
// opened with present() and never run in a nested event loop. Its outcomes are the subclass's
// callbacks; each ends with dismiss(), which closes it and emits `finished`, so the presenter can
// drop its record on that one signal. Escape and closing the window count as the sheet's cancel.
class ModalSheet : public QDialog {
    Q_OBJECT
public:
    explicit ModalSheet(QWidget* parent = nullptr);

    void setSheetLayout(ModalSheetLayout* layout);
    ModalSheetLayout* sheetLayout() const { return m_layout; }

    // Shows the sheet window-modally over its parent.
    void present();
    // Closes the sheet and emits `finished`, running no callback.
    void dismiss();

    void reject() override;

    // Puts the sheet back over its window's content when it is elsewhere; the sheet calls it
    // itself whenever it or its window moves or changes size.
    void keepOverWindow();

protected:
    // What Escape and the window's close button do; closes without a callback unless overridden.
    virtual void cancelFromKeyboard() { dismiss(); }
    // Gives `field` the keyboard focus shortly after the sheet comes on screen.
    void focusAfterShowing(QWidget* field) { m_focusTarget = field; }
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The place sheetPlaceOverContent gives; none without a window.
    std::optional<QRect> placeOverWindow() const;
    // Puts the sheet back, soon, when either of Qt's records of its place is not its place.
    void mendPlaceLater();
    // Hands on the keys typed since the sheet came on screen once it takes typing: it has the
    // keyboard, and its field, if it has one, the focus.
    void releaseTypedKeysWhenReady();

    ModalSheetLayout* m_layout = nullptr;
    // Times the window manager moved the sheet away and it was put back since the sheet, or its
    // window, last moved or changed size on purpose.
    int m_placementsMended = 0;
    QPointer<QWindow> m_watchedWindow;
    QPointer<QWidget> m_focusTarget;
    QTimer m_focusTimer;
    bool m_fieldFocused = false; // since the sheet last came on screen
};
