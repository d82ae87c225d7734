#pragma once

#include "state/AppStatePlayer.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class MarkingTransportGlyphButton;
class QGridLayout;
class QHBoxLayout;
class MarkingViewModel;
class MarkingWorkspaceSession;
class QShortcut;

// The transport row of the trim editor and of the court panel's sidebar: previous action,
// frame back, reverse shuttle, play/pause, forward shuttle, frame forward, next action, and a
// mute button at the trailing end. Frame steps, shuttles and play/pause act on the session's
// active player: the trim editor's own player while one is attached, else the store's. Speed
// labels and the play glyph follow the active player's rate as it changes. The mute button lies
// over the row's trailing end, the centred row keeping clear of it; a bar given less room than
// that takes the button onto a line of its own under the row.
class MarkingTrimEditorStyleTransportBar : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onPreviousMark;
        std::function<void()> onNextMark;
        std::function<void()> onToggleMute;
    };

    MarkingTrimEditorStyleTransportBar(MarkingWorkspaceSession& session,
                                       MarkingViewModel& viewModel, AppState& store,
                                       Callbacks callbacks, bool useFrameKeyboardShortcuts,
                                       QWidget* parent = nullptr);
    ~MarkingTrimEditorStyleTransportBar() override;

    // Overrides of the previous and next buttons' disabled state; none follows the selection.
    void setMarkStepDisabled(std::optional<bool> previousDisabled,
                             std::optional<bool> nextDisabled);

    // Texts of the speed buttons: "×" and the whole rate of the active mode's step, else "×1".
    QString reverseSpeedLabel() const;
    QString forwardSpeedLabel() const;
    QString playPauseSymbol() const;
    QString muteSymbol() const;

    // Redraws from the session and the active player, and follows a new active player.
    void refresh();

    MarkingTransportGlyphButton* previousButton() const { return m_previous; }
    MarkingTransportGlyphButton* frameBackButton() const { return m_frameBack; }
    MarkingTransportGlyphButton* reverseButton() const { return m_reverse; }
    MarkingTransportGlyphButton* playPauseButton() const { return m_playPause; }
    MarkingTransportGlyphButton* forwardButton() const { return m_forward; }
    MarkingTransportGlyphButton* frameForwardButton() const { return m_frameForward; }
    MarkingTransportGlyphButton* nextButton() const { return m_next; }
    MarkingTransportGlyphButton* muteButton() const { return m_mute; }

    // As wide as the row with the mute button over it, clear of it.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int widthWithMuteOverRow() const;
    void placeMuteButton();
    void addShortcut(Qt::Key key, MarkingTransportGlyphButton* button);
    void watchActivePlayer();
    std::shared_ptr<AppStatePlayer> activePlayer() const;

    MarkingWorkspaceSession& m_session;
    MarkingViewModel& m_viewModel;
    AppState& m_store;
    Callbacks m_callbacks;
    std::optional<bool> m_previousDisabled;
    std::optional<bool> m_nextDisabled;

    std::weak_ptr<AppStatePlayer> m_watchedPlayer;
    std::unique_ptr<AppStatePlayer::Observation> m_rateObservation;

    MarkingTransportGlyphButton* m_previous;
    MarkingTransportGlyphButton* m_frameBack;
    MarkingTransportGlyphButton* m_reverse;
    MarkingTransportGlyphButton* m_playPause;
    MarkingTransportGlyphButton* m_forward;
    MarkingTransportGlyphButton* m_frameForward;
    MarkingTransportGlyphButton* m_next;
    MarkingTransportGlyphButton* m_mute;
    QHBoxLayout* m_row;
    QGridLayout* m_grid;
    bool m_muteOverRow = false;
};
