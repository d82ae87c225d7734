#include "platform/media/MediaPlayerTimeObservers.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

MediaTimeObserverToken nextToken()
{
    static std::atomic<MediaTimeObserverToken> counter{0};
    return ++counter;
}

bool crosses(double boundary, double from, double to)
{
    if (from < to)
        return from < boundary && boundary <= to;
    return to <= boundary && boundary < from;
}

} // namespace

MediaPlayerTimeObservers::MediaPlayerTimeObservers(TimeSource currentTime, QObject* parent)
    : QObject(parent), m_currentTime(std::move(currentTime))
{
}

MediaPlayerTimeObservers::~MediaPlayerTimeObservers() = default;

MediaTimeObserverToken MediaPlayerTimeObservers::addPeriodic(double intervalSeconds,
                                                             TimeCallback callback)
{
    const MediaTimeObserverToken token = nextToken();
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    const double intervalMs = std::isfinite(intervalSeconds) ? intervalSeconds * 1000.0 : 1000.0;
    timer->setInterval(std::clamp(int(std::lround(intervalMs)), 1, 3600 * 1000));
    connect(timer.get(), &QTimer::timeout, this, [this, token] { firePeriodic(token); });
    if (m_playing)
        timer->start();
    m_periodic.push_back({token, std::move(timer), std::move(callback)});
    return token;
}

MediaTimeObserverToken MediaPlayerTimeObservers::addBoundary(const QList<double>& timesSeconds,
                                                             TimeCallback callback)
{
    const MediaTimeObserverToken token = nextToken();
    m_boundaries.push_back({token, timesSeconds, std::move(callback)});
    return token;
}

bool MediaPlayerTimeObservers::remove(MediaTimeObserverToken token)
{
    const auto periodic = std::find_if(m_periodic.begin(), m_periodic.end(),
                                       [token](const Periodic& p) { return p.token == token; });
    if (periodic != m_periodic.end()) {
        // The removal may come from this timer's own tick: stop it now, free it later.
        periodic->timer->stop();
        periodic->timer.release()->deleteLater();
        m_periodic.erase(periodic);
        return true;
    }
    const auto boundary = std::find_if(m_boundaries.begin(), m_boundaries.end(),
                                       [token](const Boundary& b) { return b.token == token; });
    if (boundary != m_boundaries.end()) {
        m_boundaries.erase(boundary);
        return true;
    }
    return false;
}

void MediaPlayerTimeObservers::removeAll()
{
    m_periodic.clear();
    m_boundaries.clear();
}

void MediaPlayerTimeObservers::setPlaying(bool playing)
{
    if (playing == m_playing)
        return;
    m_playing = playing;
    for (Periodic& periodic : m_periodic) {
        if (playing)
            periodic.timer->start();
        else
            periodic.timer->stop();
    }
    fireAllPeriodic();
}

void MediaPlayerTimeObservers::timeJumped()
{
    fireAllPeriodic();
}

void MediaPlayerTimeObservers::timeAdvanced(double fromSeconds, double toSeconds)
{
    if (!std::isfinite(fromSeconds) || !std::isfinite(toSeconds) || fromSeconds == toSeconds)
        return;
    struct Crossing {
        double timeSeconds;
        MediaTimeObserverToken token;
    };
    std::vector<Crossing> crossings;
    for (const Boundary& boundary : m_boundaries) {
        for (double time : boundary.timesSeconds) {
            if (crosses(time, fromSeconds, toSeconds))
                crossings.push_back({time, boundary.token});
        }
    }
    const bool forwards = fromSeconds < toSeconds;
    std::stable_sort(crossings.begin(), crossings.end(), [forwards](const auto& a, const auto& b) {
        return forwards ? a.timeSeconds < b.timeSeconds : a.timeSeconds > b.timeSeconds;
    });
    for (const Crossing& crossing : crossings) {
        // Looked up again each time: an earlier callback may have removed this observer.
        if (const TimeCallback* callback = callbackFor(crossing.token)) {
            const TimeCallback copy = *callback;
            copy(m_currentTime());
        }
    }
}

void MediaPlayerTimeObservers::firePeriodic(MediaTimeObserverToken token)
{
    if (const TimeCallback* callback = callbackFor(token)) {
        const TimeCallback copy = *callback;
        copy(m_currentTime());
    }
}

void MediaPlayerTimeObservers::fireAllPeriodic()
{
    std::vector<MediaTimeObserverToken> tokens;
    for (const Periodic& periodic : m_periodic)
        tokens.push_back(periodic.token);
    for (MediaTimeObserverToken token : tokens)
        firePeriodic(token);
}

const MediaPlayerTimeObservers::TimeCallback*
MediaPlayerTimeObservers::callbackFor(MediaTimeObserverToken token) const
{
    for (const Periodic& periodic : m_periodic) {
        if (periodic.token == token)
            return &periodic.callback;
    }
    for (const Boundary& boundary : m_boundaries) {
        if (boundary.token == token)
            return &boundary.callback;
    }
    return nullptr;
}
