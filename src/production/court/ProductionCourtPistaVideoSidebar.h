#pragma once

#include "model/Mark.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class AppState;
class AppStatePlayer;
class PlayerSurface;
class ProductionCourtPistaController;
class QLabel;
class QStackedWidget;
class QToolButton;
class UnifiedTimelineBar;
class UserDefaults;

// What the sidebar shows of the playlist's current mark, the video and the play head.
struct ProductionCourtPistaSidebarTexts {
    QString categoryLine;
    QString descriptorLine;
    std::optional<QString> noteLine;
    bool previousEnabled = false;
    bool nextEnabled = false;

    static ProductionCourtPistaSidebarTexts make(const QList<QUuid>& playlist,
                                                 const std::optional<int>& cursor,
                                                 const QList<Mark>& chartMarks,
                                                 const QList<Category>& categories,
                                                 const QList<Descriptor>& descriptors);
    // "%02d:%02d" of the time rounded to whole seconds; "00:00" without a finite time.
    static QString currentTimeText(double seconds);
    // "%02d:%02d" of the duration truncated to whole seconds.
    static QString durationText(qint64 ms);
};

// The right-hand pane of the court view: the texts of the playlist's current mark, the store's
// player on a surface, mute, previous, play/pause and next, and a scrub bar. It owns neither
// player nor playlist: it shows the store's player and the court view's playlist, and polls the
// play head every 0.12 s while shown. The video's length comes from the court view's own video.
class ProductionCourtPistaVideoSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 120;
    static inline const QString mutedKey = QStringLiteral("quillmere.production.pista.isMuted");

    ProductionCourtPistaVideoSidebar(ProductionCourtPistaController& controller,
                                     UserDefaults& defaults, QWidget* parent = nullptr);

    bool isMuted() const;
    void toggleMute();
    void togglePlayPause();
    void beginTimelineScrub();
    void scrubTimeline(double fraction);
    void refreshTimelineProgress();
    void refresh();

    // The court view's video's stored length, else the player item's, else 0.
    qint64 videoDurationMs() const;
    double progressValue() const;
    double timelineProgress() const { return m_timelineProgress; }

    QLabel* categoryLabel() const { return m_category; }
    QLabel* descriptorLabel() const { return m_descriptors; }
    QLabel* noteLabel() const { return m_note; }
    QToolButton* muteButton() const { return m_mute; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* playButton() const { return m_play; }
    QToolButton* nextButton() const { return m_next; }
    UnifiedTimelineBar* timeline() const { return m_timeline; }
    QWidget* timelinePane() const { return m_timelinePane; }
    PlayerSurface* surface() const { return m_surface; }
    bool isPolling() const { return m_poll.isActive(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppStatePlayer* player() const;
    QWidget* makeVideoPane();
    QWidget* makeTransport();
    void applyMute();

    ProductionCourtPistaController& m_controller;
    AppState& m_store;
    UserDefaults& m_defaults;
    double m_timelineProgress = 0;
    QTimer m_poll;

    QLabel* m_category = nullptr;
    QLabel* m_descriptors = nullptr;
    QLabel* m_note = nullptr;
    QStackedWidget* m_video = nullptr;
    PlayerSurface* m_surface = nullptr;
    QLabel* m_noVideo = nullptr;
    QToolButton* m_mute = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_play = nullptr;
    QToolButton* m_next = nullptr;
    QWidget* m_timelinePane = nullptr;
    UnifiedTimelineBar* m_timeline = nullptr;
};
