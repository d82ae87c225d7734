#pragma once

// The periodic and boundary time observers of one MediaPlayer. The player tells this class when
// playback starts or stops, when the time jumps (a seek) and when playback moved the time from
// one value to another; the observers turn that into callbacks.
//
// Threading: main thread only, like the player. Callbacks may add or remove observers (their own
// included); they must not delete the player (use deleteLater).

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

using MediaTimeObserverToken = quint64; // 0 is never a valid token

class MediaPlayerTimeObservers : public QObject {
    Q_OBJECT
public:
    using TimeCallback = std::function<void(double currentTimeSeconds)>;
    using TimeSource = std::function<double()>;

    explicit MediaPlayerTimeObservers(TimeSource currentTime, QObject* parent = nullptr);
    ~MediaPlayerTimeObservers() override;

    // Tokens are unique across all players, so removing a token at a player it was not added
    // to does nothing.
    MediaTimeObserverToken addPeriodic(double intervalSeconds, TimeCallback callback);
    MediaTimeObserverToken addBoundary(const QList<double>& timesSeconds, TimeCallback callback);
    bool remove(MediaTimeObserverToken token);
    void removeAll();

    // Periodic observers tick while playing, and fire once when playback starts or stops.
    void setPlaying(bool playing);
    // A seek moved the time: every periodic observer fires once, no boundary does.
    void timeJumped();
    // Playback moved the time (forwards or backwards): each boundary crossed or reached fires
    // once, in the order playback passed it.
    void timeAdvanced(double fromSeconds, double toSeconds);

private:
    struct Periodic {
        MediaTimeObserverToken token = 0;
        std::unique_ptr<QTimer> timer;
        TimeCallback callback;
    };
    struct Boundary {
        MediaTimeObserverToken token = 0;
        QList<double> timesSeconds;
        TimeCallback callback;
    };

    void firePeriodic(MediaTimeObserverToken token);
    void fireAllPeriodic();
    const TimeCallback* callbackFor(MediaTimeObserverToken token) const;

    TimeSource m_currentTime;
    std::vector<Periodic> m_periodic;
    std::vector<Boundary> m_boundaries;
    bool m_playing = false;
};
