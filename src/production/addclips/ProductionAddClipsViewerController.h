#pragma once

#include "export/DetailedEditModalModel.h"
#include "production/addclips/ProductionAddClipsSession.h"
#include "state/AppStatePlayer.h"
#include "ui/KeyEventInfo.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class AppState;

// What the viewer plays through: the store (its maps of the production's video files and its
// current media), the factory of its own player, and a file check tests may replace.
struct ProductionAddClipsViewerServices {
    AppState* store = nullptr;                      // required
    AppStatePlayerFactory* playerFactory = nullptr; // none: nothing plays
    std::function<bool(const QString& path)> fileExists; // default: a regular file is there
    // Makes the viewer window key and brings it forward, when it is open.
    std::function<void()> bringViewerForward;
};

// The add-clips viewer without widgets: it plays the session's previewed mark once, muted, from
// its in to its out on a player of its own (one per video file, reused across that file's
// marks) that stops at the mark's end by itself (its playback window), and takes the keys J K L,
// space, N M, G H and the arrows. A mark whose file cannot be found asks the session for
// relinking instead. It keeps the session's isPreviewPlaying true while it plays. Every seek is
// exact.
//
// Threading: main thread only. Player callbacks arrive on the main thread, never from inside the
// call that caused them; stale ones are dropped (the loaded mark changed, the observer or the
// timer is gone).
class ProductionAddClipsViewerController : public QObject {
    Q_OBJECT
public:
    // The players' shared speed steps (1, 2, 3, 4, 5, 10, 15) and speed mode.
    static constexpr int rateLevels = DetailedEditModalModel::speedStepCount;
    static constexpr double fallbackFrameRate = 25.0;
    static constexpr int reverseTickMs = 33; // 1/30 s
    static double rateOfLevel(int level);
    using SpeedMode = ModalSpeedMode;

    ProductionAddClipsViewerController(ProductionAddClipsSession& session,
                                       ProductionAddClipsViewerServices services,
                                       QObject* parent = nullptr);
    ~ProductionAddClipsViewerController() override;

    // The key handler: true when it took the key. `textInputFocused` tells that the press's
    // window has a text field being edited.
    bool handleKey(const KeyEventInfo& key, bool textInputFocused);
    // Publishes handleKey in the session, for the timeline window to forward its keys.
    void installKeyHandler();
    // The window goes away: the handler leaves the session and playback stops.
    void disappear();

    void loadPreview(const Mark& mark);
    void stopPreview();
    void togglePlayPause(const Mark& mark);
    void applySpeedMode(SpeedMode mode);
    void shuttleReverse();
    void shuttleForward();
    void stepFrame(bool forward);
    void seekBy(double seconds);
    void stepMark(int delta);
    void startReverseTimer(int level);
    void stepReverse();
    // Where the play head stands once moved into the mark (not a number without a mark).
    double clampPlayheadIntoMark();
    void handleMarkEndReached();
    void handleMarkStartReached();

    std::optional<QUrl> videoURL(const QUuid& mediaId) const;
    std::optional<double> frameRate(const QUuid& mediaId) const;
    std::optional<QString> previewCaption() const;
    std::optional<QString> speedBadgeText() const;
    static QString formatRate(double rate);

    AppStatePlayer* player() const { return m_player.get(); }
    const std::optional<QUrl>& previewMediaURL() const { return m_mediaUrl; }
    const std::optional<QUuid>& loadedMarkId() const { return m_loadedMarkId; }
    SpeedMode speedMode() const { return m_speedMode; }
    bool isReverseTimerRunning() const { return m_reverseTimer.isActive(); }
    // The player's end and reverse start are observed for the loaded mark.
    bool observesMarkEdges() const { return bool(m_markEnd); }
    int playersMade() const { return m_playersMade; }
    // The session's previewed mark and playing flag, as the transport shows them.
    std::optional<Mark> previewMark() const;
    bool isPlaying() const;
    // Whether the viewer shows the video and its transport (else its empty state).
    bool showsPlayer() const;

signals:
    // The player was made or dropped.
    void playerChanged();
    // Anything the transport bar shows changed.
    void changed();

private:
    void followSession();
    void stopReverseTimer();
    void removeMarkEdgeObservers();
    void observeMarkEdges();
    void keepToMark(const Mark& mark);
    void startPlaybackAfterSeek(const QUuid& markId, std::weak_ptr<AppStatePlayer> player);
    void requestRelinking(const QUuid& mediaId);
    void seekExactly(double seconds, std::function<void(bool)> completion = {});
    void pauseForStep();
    double currentSeconds() const;
    const Media* mediaOf(const QUuid& mediaId) const;

    QPointer<ProductionAddClipsSession> m_session;
    ProductionAddClipsViewerServices m_services;
    std::shared_ptr<AppStatePlayer> m_player;
    std::optional<QUrl> m_mediaUrl;
    std::unique_ptr<AppStatePlayer::Observation> m_markEnd;
    std::unique_ptr<AppStatePlayer::Observation> m_markStart;
    std::optional<QUuid> m_loadedMarkId;
    SpeedMode m_speedMode;
    QTimer m_reverseTimer;
    double m_reverseStepSeconds = 0;
    double m_reverseInSeconds = 0;
    std::optional<QUuid> m_followedPreviewId;
    int m_playersMade = 0;
};
