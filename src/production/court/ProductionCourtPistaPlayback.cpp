// Playback, the playlist, the keys and the presentations of the production court view.

#include "production/court/ProductionCourtPistaController.h"

#include "platform/media/FrameTiming.h"
#include "state/AppState.h"
#include "state/AppStatePlayer.h"

#include <QPointer>

#include <cmath>

const Mark* ProductionCourtPistaController::mediaMarkWithId(const QUuid& id) const
{
    for (const Mark& mark : mediaMarks()) {
        if (mark.id == id)
            return &mark;
    }
    return nullptr;
}

namespace {

// A mark shorter than this still plays for this long.
constexpr double kShortestPlaySeconds = 0.5;
// A play head this close to the mark's out point has played the mark.
constexpr double kMarkEndToleranceSeconds = 0.05;

double markInSeconds(const Mark& mark)
{
    return double(std::max<qint64>(mark.tInMs, 0)) / 1000.0;
}

double markOutSeconds(const Mark& mark)
{
    return std::max(markInSeconds(mark) + kShortestPlaySeconds, double(mark.tOutMs) / 1000.0);
}

} // namespace

void ProductionCourtPistaController::clearPlaylist()
{
    m_playlistMarkIds.clear();
    m_playlistCursor.reset();
    endMarkPlay(); // the play head is the user's now
    emit changed();
}

void ProductionCourtPistaController::endMarkPlay(MarkPlayEnd end)
{
    m_markEnd.reset();
    m_markStart.reset();
    // The player is free again: the rest of the match plays and seeks as the user likes.
    if (const std::shared_ptr<AppStatePlayer> player = m_markPlayer.lock();
        player && m_playingMark) {
        if (end == MarkPlayEnd::aSeekFollows)
            player->movePlaybackWindow(0.0, 0.0);
        else
            player->clearPlaybackWindow();
    }
    m_markPlayer.reset();
    m_playingMark.reset();
}

void ProductionCourtPistaController::releasePlayer()
{
    endMarkPlay();
}

// The player keeps to the mark by its own means (its playback window): forward play stops on the
// mark's last frame and reverse play on its in point's, however late the main thread hears of it.
void ProductionCourtPistaController::observeMarkEnd(const std::shared_ptr<AppStatePlayer>& player,
                                                    const Mark& mark)
{
    m_playingMark = mark;
    m_markPlayer = player;
    QPointer<ProductionCourtPistaController> self(this);
    std::weak_ptr<AppStatePlayer> weak = player;
    m_markEnd = player->observePlayToEnd([self, weak] {
        const auto p = weak.lock();
        if (self && p && p == self->m_store.player())
            self->handleMarkEndReached();
    });
    m_markStart = player->observePlayBackToStart([self, weak] {
        const auto p = weak.lock();
        if (self && p && p == self->m_store.player())
            self->handleMarkStartReached();
    });
}

// Reverse play stopped on the mark's in point: the speed it ran at is over.
void ProductionCourtPistaController::handleMarkStartReached()
{
    if (!m_playingMark || m_speedMode.kind != CourtPistaPlayerTransport::SpeedMode::Kind::reverse)
        return;
    handleMarkEndReached();
}

void ProductionCourtPistaController::keepMarkWindowFrom(double seconds)
{
    const std::shared_ptr<AppStatePlayer> player = m_store.player();
    if (m_playingMark && player && seconds < markInSeconds(*m_playingMark))
        player->movePlaybackWindow(seconds, markOutSeconds(*m_playingMark));
}

void ProductionCourtPistaController::handleMarkEndReached()
{
    const std::shared_ptr<AppStatePlayer> player = m_store.player();
    if (!m_playingMark || !player)
        return;
    player->pause();
    player->setRate(0.0);
    m_speedMode = CourtPistaPlayerTransport::SpeedMode::normal();
    emit changed();
}

bool ProductionCourtPistaController::restsOnPlayedMarkEnd() const
{
    const std::shared_ptr<AppStatePlayer> player = m_store.player();
    if (!m_playingMark || !player || player->rate() != 0.0)
        return false;
    const double now = player->currentTimeSeconds();
    return std::isfinite(now) && now >= markOutSeconds(*m_playingMark) - kMarkEndToleranceSeconds;
}

bool ProductionCourtPistaController::replayEndedMark()
{
    if (!restsOnPlayedMarkEnd())
        return false;
    const Mark mark = *m_playingMark;
    m_speedMode = CourtPistaPlayerTransport::SpeedMode::normal();
    playMark(mark);
    emit changed();
    return true;
}

// Without a file for the video the store keeps its old player: playing would show another video.
bool ProductionCourtPistaController::requestRelinkingIfMissing(const QUuid& mediaId)
{
    if (m_store.productionVideoURLForMedia(mediaId))
        return false;
    if (const auto& player = m_store.player())
        player->pause();
    std::optional<QString> formerPath;
    QString fileName;
    for (const Media& media : m_store.productionMediaItems()) {
        if (media.id != mediaId)
            continue;
        fileName = media.videoFilename;
        if (media.videoPath && media.videoPath->isLocalFile())
            formerPath = media.videoPath->toLocalFile();
        break;
    }
    if (const auto mapped =
            AppState::valueForMediaIdKey(mediaId, m_store.productionMediaIdToFilename()))
        fileName = *mapped;
    if (fileName.isEmpty())
        fileName = m_store.videoDisplayNameForMedia(mediaId);
    if (m_relink)
        m_relink(mediaId, fileName, formerPath);
    return true;
}

void ProductionCourtPistaController::playMark(const Mark& mark)
{
    m_store.makeProductionPreviewPlayer(mark.mediaId);
    const std::shared_ptr<AppStatePlayer> player = m_store.player();
    if (requestRelinkingIfMissing(mark.mediaId) || !player) {
        endMarkPlay();
        return;
    }
    // The new mark's window and seek follow: the picture goes from the mark played before
    // straight to the in point.
    endMarkPlay(MarkPlayEnd::aSeekFollows);
    player->pause();
    // The mark plays to its out point, not into the rest of the match.
    observeMarkEnd(player, mark);
    const double seconds = markInSeconds(mark);
    QPointer<ProductionCourtPistaController> self(this);
    std::weak_ptr<AppStatePlayer> weak = player;
    player->seekIntoPlaybackWindow(markInSeconds(mark), markOutSeconds(mark), [&] {
        player->seek(seconds, 0.0, 0.0, [self, weak](bool finished) {
            // An overtaken seek plays nothing, so quick clicks end on the last mark.
            if (!finished || !self)
                return;
            QMetaObject::invokeMethod(
                self.data(),
                [weak] {
                    if (const auto p = weak.lock())
                        p->play();
                },
                Qt::QueuedConnection);
        });
    });
}

void ProductionCourtPistaController::playMarkWithId(const QUuid& markId)
{
    if (const Mark* mark = mediaMarkWithId(markId)) {
        const Mark copy = *mark;
        playMark(copy);
    }
}

void ProductionCourtPistaController::playChartMark(const Mark& mark, const QList<QUuid>& ids)
{
    m_playlistMarkIds = ids;
    const qsizetype index = ids.indexOf(mark.id);
    m_playlistCursor = index >= 0 ? std::optional<int>(int(index)) : std::nullopt;
    emit changed();
    playMark(mark);
}

void ProductionCourtPistaController::navigatePlaylist(int step)
{
    if (m_playlistMarkIds.isEmpty() || !m_playlistCursor)
        return;
    const int index = *m_playlistCursor + step;
    if (index < 0 || index >= m_playlistMarkIds.size())
        return;
    m_playlistCursor = index;
    emit changed();
    playMarkWithId(m_playlistMarkIds[index]);
}

void ProductionCourtPistaController::playlistPrevious()
{
    const QList<QUuid> playable = playableFilteredMarkIds();
    if (playable.isEmpty())
        return;
    if (m_playlistMarkIds.isEmpty()) {
        m_playlistMarkIds = playable;
        m_playlistCursor = int(playable.size()) - 1;
        emit changed();
        playMarkWithId(playable.last());
        return;
    }
    if (!m_playlistCursor || *m_playlistCursor - 1 < 0)
        return;
    m_playlistCursor = *m_playlistCursor - 1;
    emit changed();
    playMarkWithId(m_playlistMarkIds[*m_playlistCursor]);
}

void ProductionCourtPistaController::playlistNext()
{
    const QList<QUuid> playable = playableFilteredMarkIds();
    if (playable.isEmpty())
        return;
    if (m_playlistMarkIds.isEmpty()) {
        m_playlistMarkIds = playable;
        m_playlistCursor = 0;
        emit changed();
        playMarkWithId(playable.first());
        return;
    }
    if (!m_playlistCursor || *m_playlistCursor + 1 >= m_playlistMarkIds.size())
        return;
    m_playlistCursor = *m_playlistCursor + 1;
    emit changed();
    playMarkWithId(m_playlistMarkIds[*m_playlistCursor]);
}

void ProductionCourtPistaController::openMark(const Mark& mark)
{
    m_playlistMarkIds.clear();
    m_playlistCursor.reset();
    const auto found = m_store.listEditor().productionItemForMark(mark.id);
    // The in/out sheet seeks the store's player to the mark's in point as it opens.
    endMarkPlay(found ? MarkPlayEnd::freesThePlayer : MarkPlayEnd::aSeekFollows);
    if (const auto& player = m_store.player())
        player->pause();
    m_store.makeProductionPreviewPlayer(mark.mediaId);
    if (found) {
        m_previewContext =
            ProductionPistaPreviewContext{QUuid::createUuid(), found->first.id, found->second.id};
        emit changed();
        emit previewRequested();
        return;
    }
    m_markInOutSheetMark = mark;
    emit changed();
    emit markInOutSheetRequested();
}

void ProductionCourtPistaController::closePreview()
{
    m_previewContext.reset();
    emit changed();
}

void ProductionCourtPistaController::closeMarkInOutSheet()
{
    m_markInOutSheetMark.reset();
    emit changed();
}

// --- Keys -------------------------------------------------------------------------------------

// L on a mark that played to its out point plays on into the rest of the match (play there
// plays the mark again instead).
void ProductionCourtPistaController::playOnPastEndedMark()
{
    if (restsOnPlayedMarkEnd())
        endMarkPlay();
}

void ProductionCourtPistaController::jump(double seconds, bool forward)
{
    const std::shared_ptr<AppStatePlayer> player = m_store.player();
    if (!player)
        return;
    m_speedMode = CourtPistaPlayerTransport::SpeedMode::normal();
    player->pause();
    double now = player->currentTimeSeconds();
    if (!std::isfinite(now))
        now = 0;
    double target = forward ? now + seconds : now - seconds;
    if (!forward && target <= 0)
        target = 0;
    // A jump past the played mark's out point leaves it for the rest of the match, on purpose.
    if (m_playingMark && target > frameBeforeTimeSeconds(markOutSeconds(*m_playingMark)))
        endMarkPlay(MarkPlayEnd::aSeekFollows);
    keepMarkWindowFrom(target);
    player->seekFast(target, {});
}

// The played mark's player rests on the mark's last frame with the time at its out point: steps
// count from that frame. A step past the out point leaves the mark for the rest of the match.
void ProductionCourtPistaController::stepFrame(int direction, const std::optional<QUuid>& mediaId,
                                               CourtPistaPlayerTransport::SpeedMode& mode)
{
    const std::shared_ptr<AppStatePlayer> player = m_store.player();
    const std::optional<double> fps = CourtPistaPlayerTransport::frameRate(m_store, mediaId);
    const double now = player ? player->currentTimeSeconds() : std::nan("");
    if (!m_playingMark || !fps || !(*fps > 0.0) || !std::isfinite(now)) {
        if (direction < 0)
            CourtPistaPlayerTransport::stepBackwardFrame(m_store, mediaId, mode);
        else
            CourtPistaPlayerTransport::stepForwardFrame(m_store, mediaId, mode);
        return;
    }
    const double out = markOutSeconds(*m_playingMark);
    double target = heldFrameTimeSeconds(now, out) + direction / *fps;
    if (direction < 0 && !(target > 0.0))
        target = 0.0;
    if (target > frameBeforeTimeSeconds(out))
        endMarkPlay(MarkPlayEnd::aSeekFollows);
    keepMarkWindowFrom(target);
    mode = CourtPistaPlayerTransport::SpeedMode::normal();
    player->pause();
    player->seek(target, 0.0, 0.0, {});
}

bool ProductionCourtPistaController::handlePistaKey(const KeyEventInfo& key, bool textInputFocused)
{
    if (key.command || key.option || key.control || textInputFocused)
        return false;
    CourtPistaPlayerTransport::SpeedMode mode = m_speedMode;
    const std::optional<QUuid> mediaId = pistaMediaId();
    const QString characters = key.charactersIgnoringModifiers.toLower();
    const int code = key.keyCode.value_or(-1);
    const bool frameStep = characters == QLatin1String("n") || characters == QLatin1String("m") ||
                           code == int(PlatformKeyCode::n) || code == int(PlatformKeyCode::m);
    // Keys that act once per press ignore the repeats of a held key.
    const auto once = [&] { return !key.isARepeat || frameStep; };

    if (characters == QLatin1String("j")) {
        if (!once())
            return false;
        CourtPistaPlayerTransport::shuttleReverse(m_store, mode);
    } else if (characters == QLatin1String("k")) {
        if (replayEndedMark())
            return true;
        CourtPistaPlayerTransport::togglePlayPause(m_store, mode);
    } else if (characters == QLatin1String("l")) {
        if (!once())
            return false;
        playOnPastEndedMark();
        CourtPistaPlayerTransport::shuttleForward(m_store, mode);
    } else {
        switch (code) {
        case int(PlatformKeyCode::j):
            if (!once())
                return false;
            CourtPistaPlayerTransport::shuttleReverse(m_store, mode);
            break;
        case int(PlatformKeyCode::k):
        case int(PlatformKeyCode::space):
            if (replayEndedMark())
                return true;
            CourtPistaPlayerTransport::togglePlayPause(m_store, mode);
            break;
        case int(PlatformKeyCode::l):
            if (!once())
                return false;
            playOnPastEndedMark();
            CourtPistaPlayerTransport::shuttleForward(m_store, mode);
            break;
        case int(PlatformKeyCode::n):
            stepFrame(-1, mediaId, mode);
            break;
        case int(PlatformKeyCode::m):
            stepFrame(1, mediaId, mode);
            break;
        case int(PlatformKeyCode::leftArrow):
            jump(5, false);
            mode = m_speedMode;
            break;
        case int(PlatformKeyCode::rightArrow):
            jump(5, true);
            mode = m_speedMode;
            break;
        case int(PlatformKeyCode::downArrow):
            jump(10, false);
            mode = m_speedMode;
            break;
        case int(PlatformKeyCode::upArrow):
            jump(10, true);
            mode = m_speedMode;
            break;
        case int(PlatformKeyCode::g):
            if (!once())
                return false;
            playlistPrevious();
            break;
        case int(PlatformKeyCode::h):
            if (!once())
                return false;
            playlistNext();
            break;
        default:
            return false;
        }
    }
    m_speedMode = mode;
    emit changed();
    return true;
}
