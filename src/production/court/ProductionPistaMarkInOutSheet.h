#pragma once

#include "model/Mark.h"
#include "ui/ModalSheet.h"

#include <QTimer>

#include <functional>

class AppState;
class AppStatePlayer;
class PlayerSurface;
class QFrame;
class QLabel;
class QPushButton;
class UnifiedTimelineBar;

// Adjusts the in and out points of one mark that no production item uses yet, playing its
// video in the store's player. Saving writes the times into the mark through the store; when
// the store refuses them (mark or video gone, under a second once clamped to the video) the
// sheet stays open and says so, so that the user's edit is not silently lost.
//
// Threading: main thread only.
class ProductionPistaMarkInOutSheet : public ModalSheet {
    Q_OBJECT
public:
    static constexpr int progressIntervalMs = 120;

    // Loads the mark's video into the store's player and seeks to the mark's in point.
    ProductionPistaMarkInOutSheet(AppState& store, const Mark& mark, QWidget* parent = nullptr);

    // "%02d:%02d" of whole minutes (not capped) and seconds.
    static QString timeText(qint64 ms);
    // At least a second long.
    static bool isRangeValid(qint64 inMs, qint64 outMs);

    qint64 draftInMs() const { return m_draftInMs; }
    qint64 draftOutMs() const { return m_draftOutMs; }
    double timelineProgress() const { return m_timelineProgress; }
    qint64 videoDurationMs() const;
    qint64 currentPlayerMs() const;
    double progressValue() const;

    void seekPlayer(qint64 ms);
    void markInHere();
    void markOutHere();
    void scrubTo(double fraction);
    void refreshTimelineProgress();
    // Saves and closes; a refusal keeps the sheet open with a message.
    void save();

    QPushButton* saveButton() const { return m_save; }
    QLabel* refusalLabel() const { return m_refusal; }
    QLabel* inLabel() const { return m_inLabel; }
    QLabel* outLabel() const { return m_outLabel; }
    UnifiedTimelineBar* timeline() const { return m_timeline; }
    QFrame* timelinePane() const { return m_timelinePane; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    AppStatePlayer* player() const;
    void refresh();

    AppState& m_store;
    Mark m_mark;
    qint64 m_draftInMs = 0;
    qint64 m_draftOutMs = 0;
    double m_timelineProgress = 0;
    QTimer m_progressTimer;
    // The surface shows the player once the seek to the mark's in point is done: before, its
    // picture is the one the player showed last (another mark's, or the match's).
    bool m_showsPlayer = false;
    PlayerSurface* m_surface = nullptr;
    QLabel* m_noVideo = nullptr;
    QLabel* m_inLabel = nullptr;
    QLabel* m_outLabel = nullptr;
    QLabel* m_refusal = nullptr;
    QFrame* m_timelinePane = nullptr;
    UnifiedTimelineBar* m_timeline = nullptr;
    QPushButton* m_save = nullptr;
};
