#pragma once

#include <QFrame>

#include <functional>

// A popover of the editor's toolbar: a popup frame shown under its button whose flag is cleared
// when it hides, however it was dismissed.
class PlayDiagramToolPopover : public QFrame {
    Q_OBJECT
public:
    explicit PlayDiagramToolPopover(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    // Runs on every hide (an outside click, Escape or a second press of the button).
    std::function<void()> onHidden;
    void showUnder(QWidget* anchor);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_content;
};
