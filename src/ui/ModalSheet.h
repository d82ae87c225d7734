#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

class ModalSheetLayout;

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

protected:
    // What Escape and the window's close button do; closes without a callback unless overridden.
    virtual void cancelFromKeyboard() { dismiss(); }
    // Gives `field` the keyboard focus shortly after the sheet comes on screen.
    void focusAfterShowing(QWidget* field) { m_focusTarget = field; }
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Over the middle of its window, within the window's screen.
    void centreOnWindow();

    ModalSheetLayout* m_layout = nullptr;
    // Times the sheet was put back over its window since it was shown.
    int m_placementsMended = 0;
    QPointer<QWidget> m_focusTarget;
    QTimer m_focusTimer;
};
