#include "projection/ProjectionViewController.h"

#include "platform/DiagnosticLog.h"
#include "platform/Localization.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/MpvRenderHost.h"
#include "state/AppState.h"
#include "state/FrameStepRate.h"

#include <QPointer>

#include <cmath>

namespace {

// The player only ever gets files of this machine: a production's URL of another scheme is a
// missing video, never a stream to open.
std::optional<QString> localPath(const std::optional<QUrl>& url)
{
    if (!url || !url->isLocalFile())
        return std::nullopt;
    const QString path = url->toLocalFile();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

MpvRenderHost* renderHostOf(AppStatePlayer* player)
{
    MediaPlayer* media = player ? player->mediaPlayer() : nullptr;
    return media ? media->renderHost() : nullptr;
}

} // namespace

void ProjectionViewController::configurePlayerForFilteredItems()
{
    const QList<ProductionItem> items = filteredItems();
    if (items.isEmpty()) {
        diagnosticLog(QStringLiteral("⚠️ ProjectionView: No hay items filtrados para reproducir"));
        return;
    }
    int chosen = std::clamp(m_currentClipIndex, 0, int(items.size()) - 1);
    if (m_currentClipItemId)
        for (int i = 0; i < items.size(); ++i)
            if (items[i].id == *m_currentClipItemId) {
                chosen = i;
                break;
            }
    // A clip hidden from the projection never reaches the players (a restored session or a
    // first row hidden): the nearest shown item takes its place.
    const std::optional<int> visible = ProjectionClipList::nearestVisibleIndex(items, chosen);
    if (!visible) {
        stopOnHiddenItem(chosen);
        return;
    }
    const int index = *visible;
    const ProductionItem item = items[index];
    if (item.kind != ProductionItemKind::clip) {
        selectStaticSlide(index, item.id);
        return;
    }
    const std::optional<QUrl> url = resolveClipVideoURL(item);
    if (!url) {
        diagnosticLog(QStringLiteral(
            "⚠️ ProjectionView: No se pudo obtener URL del video para el clip seleccionado"));
        reportVideoLoadIssue(item);
        m_currentClipIndex = index;
        m_currentClipItemId = item.id;
        return;
    }
    m_videoLoadIssue.reset();
    m_staticSlideClock.stop();
    if (m_currentClipIndex == index && m_currentClipItemId == item.id
        && m_activeProjectionVideoURL == url && m_player && m_player->hasCurrentItem())
        return;
    beginCommand(); // the clip stands paused at its start
    diagnosticLog(QStringLiteral("🎬 ProjectionView: Configurando reproductor con %1 clips")
                      .arg(items.size()));
    diagnosticLog(QStringLiteral("   Clip activo: ")
                  + item.titleOverride.value_or(QStringLiteral("sin título"))
                  + QStringLiteral(" (índice %1)").arg(index));
    diagnosticLog(QStringLiteral("   URL del video: ") + url->fileName());
    loadProjectionVideo(*url);
    m_currentClipIndex = index;
    m_currentClipItemId = item.id;
    resetClipPhaseState(item);
    installClipEndObserver(item);
    const qint64 startMs = clipStartMs(item);
    m_isSeeking = true;
    setCurrentTime(double(startMs) / 1000.0);
    // Exactly at the in point: a key-frame seek would show frames from before the clip.
    seekIntoClip(item, double(startMs) / 1000.0,
                 [this, startMs](bool finished) { finishSeek(startMs, finished); });
}

std::optional<QUrl> ProjectionViewController::resolveClipVideoURL(const ProductionItem& item) const
{
    if (item.externalVideoURL) {
        const std::optional<QString> path = localPath(item.externalVideoURL);
        if (path && m_services.fileExists(*path)) {
            diagnosticLog(QStringLiteral("   ✅ URL externa encontrada: ")
                          + item.externalVideoURL->fileName());
            return QUrl::fromLocalFile(*path);
        }
        diagnosticLog(QStringLiteral("   ⚠️ Ruta externa no encontrada: ")
                      + (path ? *path : item.externalVideoURL->toString()));
        return std::nullopt;
    }
    if (!item.markId) {
        diagnosticLog(QStringLiteral("   ⚠️ Item sin markId: ")
                      + item.id.toString(QUuid::WithoutBraces).toUpper());
        return std::nullopt;
    }
    const Mark* mark = markIndex().find(*item.markId);
    if (!mark) {
        diagnosticLog(QStringLiteral("   ⚠️ No se encontró marca con ID: ")
                      + item.markId->toString(QUuid::WithoutBraces).toUpper());
        return std::nullopt;
    }
    if (const auto resolved = AppState::valueForMediaIdKey(
            mark->mediaId, m_services.store->productionMediaResolvedPaths());
        resolved && !resolved->isEmpty() && m_services.fileExists(*resolved))
        return QUrl::fromLocalFile(*resolved);
    const std::optional<Media> media = mediaWithId(mark->mediaId);
    if (!media) {
        diagnosticLog(QStringLiteral("   ⚠️ No se encontró media con ID: ")
                      + mark->mediaId.toString(QUuid::WithoutBraces).toUpper()
                      + QStringLiteral(" para marca: ")
                      + item.markId->toString(QUuid::WithoutBraces).toUpper());
        return std::nullopt;
    }
    if (const auto path = localPath(media->videoPath); path && m_services.fileExists(*path)) {
        diagnosticLog(QStringLiteral("   ✅ URL encontrada: ") + media->videoPath->fileName());
        return QUrl::fromLocalFile(*path);
    }
    diagnosticLog(QStringLiteral("   ⚠️ Media '") + media->videoFilename
                  + QStringLiteral("' no tiene vídeo accesible"));
    return std::nullopt;
}

QString ProjectionViewController::clipLabel(const ProductionItem& item) const
{
    const QString title = item.titleOverride.value_or(QString()).trimmed();
    return title.isEmpty() ? clipDisplayTitle(item) : title;
}

void ProjectionViewController::reportVideoLoadIssue(const ProductionItem& item)
{
    ClipVideoLoadIssue issue;
    const QString unavailable =
        localizedAppString(QStringLiteral("production.video.no.disponible"));
    if (item.externalVideoURL) {
        const QString name = item.externalVideoFilename.value_or(QString()).trimmed();
        issue.filename = name.isEmpty() ? item.externalVideoURL->fileName() : name;
        issue.mediaId = item.id;
        issue.originalPath = item.externalVideoURL->isLocalFile()
                                 ? item.externalVideoURL->toLocalFile()
                                 : item.externalVideoURL->path();
    } else if (const Mark* mark = item.markId ? markIndex().find(*item.markId) : nullptr) {
        const std::optional<Media> media = mediaWithId(mark->mediaId);
        if (const auto mapped = AppState::valueForMediaIdKey(
                mark->mediaId, m_services.store->productionMediaIdToFilename()))
            issue.filename = *mapped;
        else if (media)
            issue.filename = media->videoFilename;
        else
            issue.filename = unavailable;
        issue.mediaId = mark->mediaId;
        if (media && media->videoPath)
            issue.originalPath = media->videoPath->isLocalFile() ? media->videoPath->toLocalFile()
                                                                 : media->videoPath->path();
    } else {
        issue.filename = unavailable;
    }
    issue.clipLabel = clipLabel(item);
    m_videoLoadIssue = issue;
    stopPlayback();
}

void ProjectionViewController::loadProjectionVideo(const QUrl& url)
{
    if (m_player && m_activeProjectionVideoURL == url)
        return; // a clip of the loaded video only needs its seek
    removeClipEndObserver();
    ensurePlayer(url);
    if (!m_player)
        return;
    m_activeProjectionVideoURL = url;
    const quint64 generation = m_loadGeneration;
    QPointer<ProjectionViewController> self(this);
    m_services.loadDurationSeconds(url, this, [self, generation](std::optional<double> seconds) {
        // A length that arrives after another video was loaded is not this video's.
        if (!self || self->m_loadGeneration != generation || !seconds || !std::isfinite(*seconds))
            return;
        self->m_duration = *seconds;
        emit self->changed();
    });
}

// A clip of another file gets a player of its own, as the clip preview does; the surfaces
// follow through the output model and the screen's player. The previous file's player is kept
// paused beside it, so that going back and forth between two videos (a production of two
// halves) neither starts nor stops a player at each change.
void ProjectionViewController::ensurePlayer(const QUrl& url)
{
    const std::shared_ptr<AppStatePlayer> shown = sharedShownPlayer();
    revealTakenBackPlayer(false); // one taken back before goes aside
    std::shared_ptr<AppStatePlayer> previous = m_player;
    const std::optional<QUrl> previousURL = m_activeProjectionVideoURL;
    m_player.reset(); // kept aside, not released
    dropPlayer(false);
    if (previous)
        previous->pause();
    if (m_sparePlayer && m_spareVideoURL == url) {
        m_player = std::exchange(m_sparePlayer, {});
        showLeftPlayerUntilLanding(shown);
    } else if (m_services.playerFactory) {
        m_player = m_services.playerFactory->makePlayer(url);
        if (m_player)
            ++m_playersMade;
    }
    if (previous && previousURL) {
        m_sparePlayer = std::move(previous);
        m_spareVideoURL = previousURL;
    }
    if (!m_player)
        return;
    // The next video's player starts off the main thread while this one plays.
    if (m_services.playerFactory)
        m_services.playerFactory->prepareToMakePlayer();
    m_player->setMuted(m_isMuted);
    installPeriodicTimeObserver();
    watchItemStatus();
}

// Shown at once, the player taken back would show the picture it was left on (another clip's)
// before the frame asked for.
void ProjectionViewController::showLeftPlayerUntilLanding(std::shared_ptr<AppStatePlayer> left)
{
    if (!left || left == m_player)
        return;
    m_stillShownPlayer = std::move(left);
    if (MpvRenderHost* host = renderHostOf(m_player.get()))
        host->holdPictures();
}

void ProjectionViewController::revealTakenBackPlayer(bool showNow)
{
    if (!m_stillShownPlayer)
        return;
    m_stillShownPlayer.reset();
    if (showNow) {
        // The surfaces take the player first: the frame it landed on, drawn next, reaches them
        // as a new one, painted before playback replaces it.
        syncOutputModel();
        emit changed();
    }
    if (MpvRenderHost* host = renderHostOf(m_player.get()))
        host->releasePictures(); // draws the frame it landed on
}

void ProjectionViewController::dropPlayer(bool emptyItem)
{
    revealTakenBackPlayer(false);
    ++m_loadGeneration; // completions of the old player's seeks no longer apply
    m_isPlayingClip = false;
    m_timeObserver.reset();
    m_statusObserver.reset();
    m_activeProjectionVideoURL.reset();
    if (m_player) {
        m_player->pause();
        if (emptyItem)
            m_player->replaceCurrentItemWithNone();
    }
    m_player.reset();
    if (emptyItem) {
        m_sparePlayer.reset();
        m_spareVideoURL.reset();
    }
}

void ProjectionViewController::installPeriodicTimeObserver()
{
    m_timeObserver.reset();
    if (!m_player)
        return;
    m_timeObserver = m_player->addPeriodicTimeObserver(
        1.0 / 30.0, [this](double seconds) { handleTimeObserverTick(seconds); });
}

// A file that exists but does not play is reported like a missing one, not shown as black.
void ProjectionViewController::watchItemStatus()
{
    m_statusObserver.reset();
    if (!m_player)
        return;
    m_statusObserver = m_player->observeCurrentItemStatus([this](AppStatePlayer::ItemStatus status) {
        if (status != AppStatePlayer::ItemStatus::failed)
            return;
        if (const auto item = currentItem(); item && item->kind == ProductionItemKind::clip) {
            reportVideoLoadIssue(*item);
            react();
        }
    });
}

void ProjectionViewController::seekExactly(double seconds,
                                           std::function<void(bool finished)> completion)
{
    if (!m_player)
        return;
    if (!std::isfinite(seconds))
        seconds = 0;
    const quint64 generation = m_loadGeneration;
    const quint64 serial = ++m_seekSerial;
    m_seekTargetSeconds = std::max(seconds, 0.0);
    QPointer<ProjectionViewController> self(this);
    m_player->seek(std::max(seconds, 0.0), 0.0, 0.0,
                   [self, generation, serial, completion = std::move(completion)](bool finished) {
                       // A seek asked after this one is still on its way, and says where the
                       // picture goes and what follows.
                       if (!self || self->m_loadGeneration != generation
                           || self->m_seekSerial != serial)
                           return;
                       self->revealTakenBackPlayer(true);
                       self->m_isSeeking = false;
                       if (completion)
                           completion(finished);
                       self->react();
                   });
}

void ProjectionViewController::finishSeek(qint64 ms, bool finished)
{
    if (finished)
        setCurrentTime(double(ms) / 1000.0);
    m_isSeeking = false;
}

void ProjectionViewController::finishClipStartSeek(qint64 startMs, quint64 command,
                                                   bool finished)
{
    if (finished) {
        const double start = double(startMs) / 1000.0;
        double now = m_player ? m_player->currentTimeSeconds() : 0.0;
        if (!std::isfinite(now) || std::fabs(now - start) < 0.1)
            now = start;
        setCurrentTime(now);
    }
    m_isSeeking = false;
    // A pause, a click on the bar or another command since the change of clip decided instead.
    if (!isLatestCommand(command))
        return;
    if (const std::optional<ProductionItem> item = currentVisibleItem();
        item && endsForWantOfVideo(*item, m_playbackRate > 0))
        return;
    playAtEffectiveRate(m_playbackRate);
    setPlayingClip(true);
}

void ProjectionViewController::finishSeekFromPlayerTime(bool finished)
{
    if (finished && m_player)
        setCurrentTime(m_player->currentTimeSeconds());
    m_isSeeking = false;
}

void ProjectionViewController::finishRestartSeek(double seconds, bool play, quint64 command,
                                                 bool finished)
{
    if (finished)
        setCurrentTime(seconds);
    m_isSeeking = false;
    if (play && m_player && isLatestCommand(command)) {
        playAtEffectiveRate(m_playbackRate);
        setPlayingClip(true);
    }
}

std::optional<Media> ProjectionViewController::mediaWithId(const QUuid& id) const
{
    for (const Media& media : effectiveMedia())
        if (media.id == id)
            return media;
    return std::nullopt;
}

double ProjectionViewController::itemFrameRate(const ProductionItem& item) const
{
    const Mark* mark = item.markId ? markIndex().find(*item.markId) : nullptr;
    const std::optional<Media> media = mark ? mediaWithId(mark->mediaId) : std::nullopt;
    // The clip's video's own rate: its media's, else the player's, read from the file (an
    // analysis the store did not read whole records none, and a video from outside has no media).
    if (const std::optional<double> rate = frameStepRate(media ? media->fps : 0.0, m_player.get()))
        return *rate;
    return media ? 0.0 : 30.0;
}

void ProjectionViewController::resetClipPhaseState(const ProductionItem& item)
{
    const std::optional<DetailedEditConfig> config = effectiveDetailedEdit(item);
    m_clipPhase = config && config->slowMotion && config->slowMotion->repeatNormalBefore
                      ? ProjectionClipPhase::repeatBefore
                      : ProjectionClipPhase::main;
    m_triggeredDetailedFreezeIds.clear();
    m_activeFreezeFrame.reset();
    m_lastFreezeFrameTime = -1.0;
    m_lastDetailedOutputMs = -1.0;
}
