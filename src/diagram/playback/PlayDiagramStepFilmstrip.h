#pragma once

#include "diagram/playback/PlayDiagramStepThumbnails.h"
#include "model/PlayStep.h"
#include "ui/UiBinding.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class PlayDiagramPlaybackController;
class PlayDiagramStepThumbButton;
class QAbstractButton;
class QLabel;
class QMenu;
class QPropertyAnimation;
class QScrollArea;
class QToolButton;

// The strip of a play's steps: a header with the transport (step back, play/pause, step forward,
// repeat, speed), a thin progress bar while a transition runs, and a row of step thumbnails with
// an add tile and a step menu (or, without thumbnails, the current step's name). It owns no
// state: values come from the host, the step index, repeat and speed through bindings, and every
// action leaves through a callback. Thumbnails are drawn once per step value and cached; a tick
// of a playback repaints only the progress bar.
class PlayDiagramStepFilmstrip : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onPlayPause;
        std::function<void()> onStepBack;
        std::function<void()> onStepForward;
        std::function<void()> onScrub; // before the step index is written
        std::function<void()> onAddStep;
        std::function<void(int)> onDuplicate;
        std::function<void(int)> onDelete;
        std::function<void(int)> onRename; // optional: no rename entry without it
    };

    explicit PlayDiagramStepFilmstrip(QWidget* parent = nullptr);

    void setSteps(const QList<PlayStep>& steps);
    void setStepIndexBinding(UiBinding<int> stepIndex);
    // The host changed the index: highlight and scroll to it.
    void stepIndexDidChange();
    void setThumbnailStyle(const PlayDiagramThumbnailStyle& style);
    void setPlaybackState(bool isPlaying, bool isTransitioning, double transitionProgress);
    void setLoopPlaybackBinding(UiBinding<bool> loopPlayback);
    void setPlaybackSpeedBinding(UiBinding<double> playbackSpeed);
    void setAllowsStepEditing(bool allows);
    void setShowsStepThumbnails(bool shows);
    void setThumbSize(int thumbSize);
    void setActions(Actions actions);

    // Follows a controller's published values and writes repeat and speed into it.
    void followController(PlayDiagramPlaybackController* controller);

    // The step menu of step i (empty when editing is not allowed); the caller owns it.
    QMenu* makeStepMenu(int index, QWidget* parent);
    // The speed menu as it is now.
    QMenu* speedMenu() const { return m_speedMenu; }
    int stepIndex() const;
    QScrollArea* thumbnailScrollArea() const { return m_scroll; }
    PlayDiagramStepThumbnailCache& thumbnailCache() { return m_thumbnails; }

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PlayDiagramStepThumbButton;

    void buildHeader();
    void rebuildRow();
    void refreshControls();
    void refreshSpeed();
    void pickStep(int index);
    void scrollToCurrent(bool animated);
    bool isBusy() const { return m_isPlaying || m_isTransitioning; }
    bool isHighlighted(int index) const;

    QList<PlayStep> m_steps;
    UiBinding<int> m_stepIndex;
    UiBinding<bool> m_loopPlayback;
    UiBinding<double> m_playbackSpeed;
    PlayDiagramThumbnailStyle m_style;
    PlayDiagramStepThumbnailCache m_thumbnails;
    Actions m_actions;
    bool m_isPlaying = false;
    bool m_isTransitioning = false;
    double m_transitionProgress = 0.0;
    bool m_allowsStepEditing = true;
    bool m_showsStepThumbnails = true;
    int m_thumbSize = 112;
    int m_captionLines = 2; // the lines every step's name needs, one or two
    bool m_scrolledOnce = false;

    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_playPause = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_repeat = nullptr;
    QToolButton* m_speed = nullptr;
    QMenu* m_speedMenu = nullptr;
    QWidget* m_progress = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_row = nullptr;
    QList<PlayDiagramStepThumbButton*> m_items;
    QAbstractButton* m_addTile = nullptr;
    QLabel* m_currentTitle = nullptr;
    QPointer<QPropertyAnimation> m_scrollAnimation;
};
