#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class EditorView;
class PlayerSurface;
class QLabel;
class QToolButton;
class UnifiedTimelineBar;

// The preview: the player's picture fitted 16:9 on black (a click plays or pauses), or the
// empty state while there is no player, with the editor's notice across its top while there is
// one. When it goes away the player is released. It asks for its own height and takes less, down
// to none, when its screen has less room: the picture stays fitted whole in what it has.
class EditorPreviewPane : public QWidget {
    Q_OBJECT
public:
    static constexpr int preferredHeight = 400;

    explicit EditorPreviewPane(EditorView& editor, QWidget* parent = nullptr);
    PlayerSurface* surface() const { return m_surface; }
    QSize sizeHint() const override { return {0, preferredHeight}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();
    void followNotice();
    void placeNotice();

    EditorView& m_editor;
    PlayerSurface* m_surface;
    QWidget* m_emptyState;
    QLabel* m_notice;
};

// The playback bar: the scrub bar over the whole project above the transport row, with the
// preferences button and the sound control at its trailing end.
class EditorPlaybackBar : public QWidget {
    Q_OBJECT
public:
    EditorPlaybackBar(EditorView& editor, QWidget* preferencesButton, QWidget* parent = nullptr);
    UnifiedTimelineBar* scrubBar() const { return m_scrubBar; }

private:
    void follow();

    EditorView& m_editor;
    UnifiedTimelineBar* m_scrubBar;
    QToolButton* m_previous;
    QToolButton* m_reverse;
    QToolButton* m_play;
    QToolButton* m_forward;
    QToolButton* m_next;
    QToolButton* m_mute;
    QString m_playSymbol;
    std::optional<bool> m_shownMuted;
};

// The zoom bar under the timeline: "-", the percentage, "+".
class EditorZoomBar : public QWidget {
    Q_OBJECT
public:
    explicit EditorZoomBar(EditorView& editor, QWidget* parent = nullptr);

private:
    EditorView& m_editor;
    QLabel* m_percent;
};
