#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

// The button row of the projection's controls bar. While the buttons fit on one line they sit
// centred with the clip's title to their left and the mute button at the right end, their spacing
// giving way (16 down to 2) before they would touch; on a narrower bar (the video column beside a
// linked play in a small window) they wrap, the mute button last, onto centred lines of their own
// size. Where the buttons leave the title too little room beside them it takes a line of its own
// above them, the row's whole width. No control ever lies over another.
class ProjectionControlsRow : public QWidget {
    Q_OBJECT
public:
    // Beside the buttons the title gets at least this much, else a line of its own.
    static constexpr int leastTitleWidth = 120;

    struct Placement {
        QList<QRect> buttons;
        QRect mute;
        QRect title;
        int height = 0;
        int lines = 1; // of buttons
    };

    explicit ProjectionControlsRow(QWidget* parent = nullptr);
    // The title (one line, elided where it must be), the buttons in their order and the mute
    // button, all children of the row.
    void setControls(QWidget* title, const QList<QWidget*>& buttons, QWidget* mute);
    Placement placement(int width) const;
    // The height of one line of buttons: the row's height while everything fits on one line.
    int oneLineHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_title = nullptr;
    QList<QWidget*> m_buttons;
    QWidget* m_mute = nullptr;
};
