#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QUuid>

#include <optional>

// The reference lists of the keyboard shortcuts of the production screen, the clip viewer and
// the projection screen, and the "?" button that shows one in a popover. Nothing here reacts to
// a key: the lists document what those screens handle.

enum class QuillmereShortcutsSurface { production, preview, projection };

struct QuillmereShortcutRow {
    QUuid id;
    QString keys;   // shown as written ("Ctrl+" for the command key), or a localisation key
                    // for keys named in words (Space, Delete)
    QString action; // localisation key
    std::optional<QString> note;
};

struct QuillmereShortcutSection {
    QUuid id;
    QString title; // localisation key
    QList<QuillmereShortcutRow> rows;
};

// The sections of a surface, in order of first appearance; built once per process.
const QList<QuillmereShortcutSection>& quillmereShortcutSections(QuillmereShortcutsSurface surface);
QString quillmereShortcutsPanelTitle(QuillmereShortcutsSurface surface);

// The list of one surface: 340 wide, at most 520 high, scrolling beyond.
class QuillmereKeyboardShortcutsPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit QuillmereKeyboardShortcutsPanel(QuillmereShortcutsSurface surface,
                                             QWidget* parent = nullptr);
    QSize sizeHint() const override;
};

// The "?" button. The caller owns whether the popover is open: the button only ever asks to open
// it (presentationRequested), and the popover reports when it closed itself.
class QuillmereKeyboardShortcutsButton : public QToolButton {
    Q_OBJECT
public:
    enum class Style { bordered, overlay };

    QuillmereKeyboardShortcutsButton(QuillmereShortcutsSurface surface, Style style,
                                     QWidget* parent = nullptr);
    ~QuillmereKeyboardShortcutsButton() override;

    bool isPresented() const { return m_presented; }
    // Opens or closes the popover anchored under the button.
    void setPresented(bool presented);
    QFrame* popover() const { return m_popover; }

signals:
    void presentedChanged(bool presented);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QuillmereShortcutsSurface m_surface;
    Style m_style;
    bool m_presented = false;
    QPointer<QFrame> m_popover;
};
