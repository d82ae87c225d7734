#pragma once

#include "diagram/linked/PlayLinkedClip.h"
#include "state/AppStatePlayer.h"

#include <QList>
#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// The shuttle mode of a linked-clip player: forward and reverse carry an index into the rate
// table, normal plays at 1.
struct PlayLinkedClipSpeedMode {
    enum class Kind { forward, reverse, normal };
    Kind kind = Kind::normal;
    int index = 0;

    static PlayLinkedClipSpeedMode normal() { return {}; }
    static PlayLinkedClipSpeedMode forward(int i) { return {Kind::forward, i}; }
    static PlayLinkedClipSpeedMode reverse(int i) { return {Kind::reverse, i}; }
    bool operator==(const PlayLinkedClipSpeedMode& other) const
    {
        return kind == other.kind && (kind == Kind::normal || index == other.index);
    }
};

// Plays a list of linked clips one at a time, confined to each clip's range, half a second at
// least (the player's playback window): one clip that parks on its end, or a playlist that moves
// on to the next playable clip. Owners call stop, assign clips, then choose a clip. Every player
// callback reaches the session through a weak handle and the load or seek it belongs to, so nothing
// acts after stop or after another load. One player per file, made by the factory (players over
// libmpv without one). Main thread.
class PlayLinkedClipPlaybackSession : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<float, 7> speedSteps{1, 2, 3, 4, 5, 10, 15};

    explicit PlayLinkedClipPlaybackSession(std::shared_ptr<AppStatePlayerFactory> factory = {},
                                           QObject* parent = nullptr);
    ~PlayLinkedClipPlaybackSession() override;

    // Published state; `changed` follows every change.
    AppStatePlayer* player() const { return m_player.get(); }
    bool isPlaying() const { return m_isPlaying; }
    std::optional<int> activeIndex() const { return m_activeIndex; }
    bool playlistActive() const { return m_playlistActive; }
    const std::optional<PlayLinkedClip>& activeClip() const { return m_activeClip; }
    double clipProgress() const { return m_clipProgress; }
    bool isMuted() const { return m_isMuted; }
    double videoAspectRatio() const { return m_videoAspectRatio; }
    double cachedNominalFPS() const { return m_cachedNominalFPS; }
    PlayLinkedClipSpeedMode speedMode() const { return m_speedMode; }
    bool isSeeking() const { return m_isSeeking; }
    int seekToken() const { return m_seekToken; }

    const QList<PlayLinkedClip>& clips() const { return m_clips; }
    // Only right after stop.
    void setClips(const QList<PlayLinkedClip>& clips) { m_clips = clips; }

    void stop();
    void playClip(int index, bool autoplay);
    void playAll(int startIndex);
    void nextClip();
    void previousClip();
    bool canGoNextClip() const;
    bool canGoPreviousClip() const;
    void togglePlayPause();
    void play();
    void pause();
    void stepSpeedForward();
    void stepSpeedReverse();
    void stepFrameForward();
    void stepFrameBackward();
    void seekToRatio(double ratio);
    void toggleMute();
    qint64 clipDurationMs() const;
    qint64 clipCurrentOffsetMs() const;
    qint64 currentTimeMs() const;

signals:
    void changed();

private:
    using Completion = std::function<void()>;

    void loadClip(const PlayLinkedClip& clip, bool playlist, bool autoplay);
    bool needsNewPlayer(const QUrl& url) const;
    void releasePlayer();
    void handleItemStatusChange(AppStatePlayer::ItemStatus status, PlayLinkedClip clip,
                                bool playlist, bool autoplay);
    void handleItemReady(const PlayLinkedClip& clip, bool playlist, bool autoplay);
    void finishClipLoad(bool playlist, bool autoplay);
    void installTimeObservers(bool playlist);
    void removeTimeObservers();
    void handleProgressTick();
    void handleClipEnd(bool playlist);
    void handleClipStartReached();
    void applySpeedMode(PlayLinkedClipSpeedMode mode);
    void seekToMs(qint64 timeMs, Completion completion = {});
    void finishSeek(bool finished, int token, const Completion& completion);
    qint64 clampToActiveClip(qint64 timeMs) const;
    qint64 frameStepMs() const;
    void updateClipProgress();
    void loadVideoMetadata();
    void choose(int index, bool autoplay, bool playlist);
    std::optional<int> firstPlayable(int from, int step) const;
    void publish() { emit changed(); }

    std::shared_ptr<AppStatePlayerFactory> m_factory;
    std::shared_ptr<AppStatePlayer> m_player;
    std::unique_ptr<AppStatePlayer::Observation> m_statusObservation;
    bool m_isPlaying = false;
    std::optional<int> m_activeIndex;
    bool m_playlistActive = false;
    std::optional<PlayLinkedClip> m_activeClip;
    double m_clipProgress = 0;
    bool m_isMuted = true;
    double m_videoAspectRatio = 16.0 / 9.0;
    double m_cachedNominalFPS = 30;
    PlayLinkedClipSpeedMode m_speedMode;
    QList<PlayLinkedClip> m_clips;
    std::unique_ptr<AppStatePlayer::Observation> m_progressObserver;
    std::unique_ptr<AppStatePlayer::Observation> m_endObserver;   // the clip's end played to
    std::unique_ptr<AppStatePlayer::Observation> m_startObserver; // its start played back to
    bool m_isSeeking = false;
    // Keeps counting across stop and loads, so a completion from before never ends a newer seek.
    int m_seekToken = 0;
    bool m_isHandlingClipEnd = false;
    // Counts loads and stops: a status change or observer callback of an older one is ignored.
    quint64 m_loadGeneration = 0;
};
