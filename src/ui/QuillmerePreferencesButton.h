#pragma once

#include <QAbstractButton>
#include <QFont>

#include <functional>

class AppState;

// The gear that opens the preferences, placed by home, the production screen, the clip preview,
// the projection screen and the editor, each in its own style. A click asks the store to present
// the preferences; the window shows them.
class QuillmerePreferencesButton : public QAbstractButton {
    Q_OBJECT
public:
    // `usesBorderedStyle` without `overlayOnVideo`: the workspace header's icon label on a
    // bordered button. `overlayOnVideo`: a white 12-point gear on a translucent white circle,
    // plain. Otherwise: the gear in `iconFont`, secondary, plain.
    QuillmerePreferencesButton(AppState& store, bool usesBorderedStyle, bool overlayOnVideo,
                               const QFont& iconFont, QWidget* parent = nullptr);
    // For a screen that reaches the store through its own callback.
    QuillmerePreferencesButton(std::function<void()> open, bool usesBorderedStyle,
                               bool overlayOnVideo, const QFont& iconFont,
                               QWidget* parent = nullptr);

    bool usesBorderedStyle() const { return m_bordered; }
    bool overlayOnVideo() const { return m_overlay; }
    // Whether a bezel is drawn: only the bordered style off video has one.
    bool drawsBezel() const { return m_bordered && !m_overlay; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_bordered;
    bool m_overlay;
    QFont m_iconFont;
    bool m_hovered = false;
};
