#pragma once

#include "diagram/linked/PlayLinkedClipPlaybackControls.h"
#include "diagram/linked/PlayLinkedClipPlaybackSession.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class PlayLinkedClipKeyMonitor;
class PlayLinkedClipVideoBlock;
class QHideEvent;
class QLabel;
class QStackedLayout;
class QVBoxLayout;

// Pieces both linked-clip columns are made of.

// The columns' background: sRGB 0.07, 0.07, 0.09.
QColor linkedClipColumnBackground();
// "m:ss" of a clip's length, max(end - start, 0); minutes go on past 59.
QString linkedClipDurationText(qint64 startMs, qint64 endMs);
// "×" and the whole rate of the mode's step, "×1" for normal and indexes off the table.
QString linkedClipSpeedLabel(const PlayLinkedClipSpeedMode& mode);
// The transport's values read from a session; the speed labels are the caller's.
PlayLinkedClipPlaybackControls::Values linkedClipTransportValues(
    const PlayLinkedClipPlaybackSession& playback);
// The transport's callbacks, each running one operation of the session.
PlayLinkedClipPlaybackControls::Callbacks
linkedClipTransportCallbacks(PlayLinkedClipPlaybackSession& playback, bool clipNavigation);
// The flat, unfocusable look of a widget painted in the column's dark colours.
void paintLinkedClipColumnBackground(QWidget* widget);

// A card on black with rounded corners: a symbol over a title and a message (either may be
// empty), all centred; at least minHeight high, ideally idealHeight, no upper bound.
class PlayLinkedClipCard : public QWidget {
    Q_OBJECT
public:
    PlayLinkedClipCard(int minHeight, int idealHeight, QWidget* parent = nullptr);

    // Texts that look like localisation keys are shown translated.
    void present(const QString& symbol, const QColor& symbolColor, const QString& title,
              const QString& message);
    QString symbol() const { return m_symbolName; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_idealHeight;
    QString m_symbolName;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_message;
};

// What both columns stack under their header: the video area (the video block, or a card in its
// place) inset 12 pt at the sides and 10 pt at the bottom, then the transport, inset 8 pt at the
// bottom. A click on the video plays or pauses the session.
class PlayLinkedClipPlayerArea {
public:
    PlayLinkedClipPlayerArea(PlayLinkedClipPlaybackSession& playback, int minHeight,
                             int idealHeight, bool clipNavigation, QWidget* owner,
                             QVBoxLayout* column);

    // Shows the session's picture while it has a player and an active clip, else the card (the
    // caller fills it in: true means it shows); the transport only with an active clip.
    bool update(const PlayLinkedClipPlaybackSession& playback,
                const PlayLinkedClipPlaybackControls::Values& values);

    PlayLinkedClipVideoBlock* videoBlock = nullptr;
    PlayLinkedClipCard* card = nullptr;
    QWidget* transportHolder = nullptr;
    PlayLinkedClipPlaybackControls* transport = nullptr;

private:
    QStackedLayout* m_stack = nullptr;
};

// How both columns come on screen and leave it: once per appearance they resolve again, then
// install their keys; a hide of their own (not the window's minimising) removes the keys and
// stops the session.
class PlayLinkedClipColumnPresence {
public:
    PlayLinkedClipColumnPresence(PlayLinkedClipKeyMonitor& keys,
                                 PlayLinkedClipPlaybackSession& playback)
        : m_keys(keys), m_playback(playback)
    {
    }

    bool isOnScreen() const { return m_onScreen; }
    // From the column's showEvent; `reload` runs only when the column was off screen.
    void shown(const std::function<void()>& reload);
    // From the column's hideEvent.
    void hidden(const QHideEvent& event);

private:
    PlayLinkedClipKeyMonitor& m_keys;
    PlayLinkedClipPlaybackSession& m_playback;
    bool m_onScreen = false;
};
