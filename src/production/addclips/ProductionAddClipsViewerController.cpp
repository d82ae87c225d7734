#include "production/addclips/ProductionAddClipsViewerController.h"

#include "court/CourtPistaKeyboardMonitorView.h"
#include "platform/Localization.h"
#include "platform/media/FrameTiming.h"
#include "production/addclips/ProductionTimelinePickerLogic.h"
#include "state/AppState.h"
#include "state/FrameStepRate.h"
#include "ui/UiText.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kShortestPlaySeconds = 0.5;

double inSeconds(const Mark& mark)
{
    return double(mark.tInMs) / 1000.0;
}

double outSeconds(const Mark& mark)
{
    return double(mark.tOutMs) / 1000.0;
}

double clampInto(double seconds, const Mark& mark)
{
    return std::min(std::max(seconds, inSeconds(mark)), outSeconds(mark));
}

// What the viewer plays of a mark: from its in (not before the video's start) to its out, and
// half a second at least. Backwards it plays on past the in, towards the video's start.
double playStartSeconds(const Mark& mark)
{
    return std::max(inSeconds(mark), 0.0);
}

double playEndSeconds(const Mark& mark)
{
    return std::max(playStartSeconds(mark) + kShortestPlaySeconds, outSeconds(mark));
}

} // namespace

double ProductionAddClipsViewerController::rateOfLevel(int level)
{
    return DetailedEditModalModel::speedStep(level);
}

ProductionAddClipsViewerController::ProductionAddClipsViewerController(
    ProductionAddClipsSession& session, ProductionAddClipsViewerServices services, QObject* parent)
    : QObject(parent), m_session(&session), m_services(std::move(services))
{
    if (!m_services.fileExists) {
        m_services.fileExists = [](const QString& path) { return QFileInfo(path).isFile(); };
    }
    m_reverseTimer.setInterval(reverseTickMs);
    connect(&m_reverseTimer, &QTimer::timeout, this, &ProductionAddClipsViewerController::stepReverse);
    // A mark previewed before the viewer existed waits for the next pick.
    m_followedPreviewId = session.previewMarkId();
    connect(&session, &ProductionAddClipsSession::changed, this,
            &ProductionAddClipsViewerController::followSession);
}

ProductionAddClipsViewerController::~ProductionAddClipsViewerController()
{
    disappear();
}

void ProductionAddClipsViewerController::installKeyHandler()
{
    if (!m_session)
        return;
    QPointer<ProductionAddClipsViewerController> self(this);
    m_session->setViewerKeyboardHandler([self](QKeyEvent& event, QWidget* window) {
        if (!self)
            return false;
        return self->handleKey(keyEventInfo(event),
                               CourtPistaKeyboardMonitorView::isTextInputFirstResponder(window));
    });
}

void ProductionAddClipsViewerController::disappear()
{
    if (m_session)
        m_session->setViewerKeyboardHandler({});
    stopReverseTimer();
    stopPreview();
}

void ProductionAddClipsViewerController::followSession()
{
    if (!m_session || m_session->previewMarkId() == m_followedPreviewId)
        return;
    m_followedPreviewId = m_session->previewMarkId();
    if (const std::optional<Mark> mark = m_session->previewMark())
        loadPreview(*mark);
    else
        stopPreview();
}

const Media* ProductionAddClipsViewerController::mediaOf(const QUuid& mediaId) const
{
    if (!m_session)
        return nullptr;
    for (const Media& media : m_session->mediaItems()) {
        if (media.id == mediaId)
            return &media;
    }
    return nullptr;
}

std::optional<QUrl> ProductionAddClipsViewerController::videoURL(const QUuid& mediaId) const
{
    if (m_services.store) {
        const std::optional<QString> resolved = AppState::valueForMediaIdKey(
            mediaId, m_services.store->productionMediaResolvedPaths());
        if (resolved && !resolved->isEmpty() && m_services.fileExists(*resolved))
            return QUrl::fromLocalFile(*resolved);
    }
    if (const Media* media = mediaOf(mediaId); media && media->videoPath) {
        const QString path = media->videoPath->toLocalFile();
        if (!path.isEmpty() && m_services.fileExists(path))
            return QUrl::fromLocalFile(path);
    }
    return std::nullopt;
}

std::optional<double> ProductionAddClipsViewerController::frameRate(const QUuid& mediaId) const
{
    double recorded = 0.0;
    if (const Media* media = mediaOf(mediaId))
        recorded = media->fps;
    if (m_services.store && !(recorded > 0)) {
        if (const auto& current = m_services.store->currentMedia();
            current && current->id == mediaId)
            recorded = current->fps;
    }
    // An analysis the store did not read whole records no rate: the player's, read from the
    // file, is the video's own.
    return frameStepRate(recorded, m_player.get());
}

void ProductionAddClipsViewerController::requestRelinking(const QUuid& mediaId)
{
    if (!m_session)
        return;
    std::optional<QString> name;
    if (m_services.store)
        name = AppState::valueForMediaIdKey(mediaId, m_services.store->productionMediaIdToFilename());
    const Media* media = mediaOf(mediaId);
    if (!name && media)
        name = media->videoFilename;
    std::optional<QString> path;
    if (media && media->videoPath)
        path = media->videoPath->toLocalFile();
    m_session->videoNeedsRelinking(
        mediaId, name.value_or(localizedAppString(QStringLiteral("production.video"))), path);
}

void ProductionAddClipsViewerController::loadPreview(const Mark& mark)
{
    stopReverseTimer();
    m_speedMode = SpeedMode::normal();
    const std::optional<QUrl> url = videoURL(mark.mediaId);
    if (!url) {
        requestRelinking(mark.mediaId);
        emit changed();
        return;
    }
    removeMarkEdgeObservers();
    if (!(m_player && m_mediaUrl == url)) {
        if (m_player) {
            m_player->pause();
            m_player->replaceCurrentItemWithNone();
        }
        m_player = m_services.playerFactory ? m_services.playerFactory->makePlayer(*url) : nullptr;
        m_mediaUrl = url;
        if (m_player)
            ++m_playersMade;
        emit playerChanged();
    }
    m_loadedMarkId = mark.id;
    if (m_session)
        m_session->setPreviewPlaying(false);
    if (!m_player) {
        emit changed();
        return;
    }
    m_player->setMuted(true);
    m_player->pause();
    const double start = playStartSeconds(mark);
    const QUuid markId = mark.id;
    std::weak_ptr<AppStatePlayer> weak = m_player;
    QPointer<ProductionAddClipsViewerController> self(this);
    // The player stops forward play on the mark's last frame (keepToMark).
    m_player->seekIntoPlaybackWindow(0.0, playEndSeconds(mark), [&] {
        seekExactly(start, [self, markId, weak](bool finished) {
            if (self && finished)
                self->startPlaybackAfterSeek(markId, weak);
        });
    });
    emit changed();
}

void ProductionAddClipsViewerController::startPlaybackAfterSeek(
    const QUuid& markId, std::weak_ptr<AppStatePlayer> player)
{
    const std::shared_ptr<AppStatePlayer> alive = player.lock();
    if (m_loadedMarkId != markId || !alive || alive != m_player)
        return;
    observeMarkEdges();
    m_speedMode = SpeedMode::normal();
    if (m_session)
        m_session->setPreviewPlaying(true);
    m_player->setRate(1.0);
    emit changed();
}

void ProductionAddClipsViewerController::stopPreview()
{
    stopReverseTimer();
    removeMarkEdgeObservers();
    const bool hadPlayer = m_player != nullptr;
    if (m_player) {
        m_player->pause();
        m_player->replaceCurrentItemWithNone();
    }
    m_player.reset();
    m_mediaUrl.reset();
    m_loadedMarkId.reset();
    m_speedMode = SpeedMode::normal();
    if (m_session && m_session->isPreviewPlaying())
        m_session->setPreviewPlaying(false);
    if (hadPlayer)
        emit playerChanged();
    emit changed();
}

void ProductionAddClipsViewerController::togglePlayPause(const Mark& mark)
{
    stopReverseTimer();
    const bool playing = m_session && m_session->isPreviewPlaying();
    if (playing && m_loadedMarkId == mark.id) {
        if (m_player) {
            m_player->pause();
            m_player->setRate(0);
        }
        m_session->setPreviewPlaying(false);
        m_speedMode = SpeedMode::normal();
        emit changed();
        return;
    }
    if (m_loadedMarkId == mark.id && m_player && !playing) {
        applySpeedMode(SpeedMode::normal());
        return;
    }
    loadPreview(mark);
}

void ProductionAddClipsViewerController::applySpeedMode(SpeedMode mode)
{
    if (!m_player)
        return;
    stopReverseTimer();
    const double from = clampPlayheadIntoMark();
    if (const std::optional<Mark> mark = m_session ? m_session->previewMark() : std::nullopt) {
        // From the end of what it plays of the mark, play goes on into the video after it.
        if (mode.kind != SpeedMode::Kind::reverse && from >= playEndSeconds(*mark) - 0.001)
            m_player->clearPlaybackWindow();
        else
            keepToMark(*mark);
    }
    double rate = 1.0;
    switch (mode.kind) {
    case SpeedMode::Kind::forward:
        rate = rateOfLevel(mode.index);
        break;
    case SpeedMode::Kind::normal:
        break;
    case SpeedMode::Kind::reverse:
        if (!m_player->hasCurrentItem() || !m_player->canPlayReverse()) {
            startReverseTimer(mode.index);
            return;
        }
        rate = -rateOfLevel(mode.index);
        break;
    }
    m_player->setRate(rate);
    if (m_session)
        m_session->setPreviewPlaying(true);
    m_speedMode = mode;
    observeMarkEdges();
    emit changed();
}

// The player stops forward play on the last frame of what the viewer plays of the mark, by its
// own means however late the main thread hears of it; backwards it runs on towards the video's
// start.
void ProductionAddClipsViewerController::keepToMark(const Mark& mark)
{
    m_player->setPlaybackWindow(0.0, playEndSeconds(mark));
}

double ProductionAddClipsViewerController::clampPlayheadIntoMark()
{
    const std::optional<Mark> mark = m_session ? m_session->previewMark() : std::nullopt;
    if (!m_player || !mark)
        return std::nan("");
    const double current = currentSeconds();
    if (std::isnan(current)) {
        seekExactly(inSeconds(*mark));
        return inSeconds(*mark);
    }
    if (current < inSeconds(*mark) || current > outSeconds(*mark)) {
        seekExactly(clampInto(current, *mark));
        return clampInto(current, *mark);
    }
    return current;
}

void ProductionAddClipsViewerController::shuttleForward()
{
    stopReverseTimer();
    if (!m_player)
        return;
    SpeedMode next = SpeedMode::forward(1);
    if (m_speedMode.kind == SpeedMode::Kind::forward)
        next = SpeedMode::forward((m_speedMode.index + 1) % rateLevels);
    else if (m_speedMode.kind == SpeedMode::Kind::reverse)
        next = SpeedMode::normal();
    applySpeedMode(next);
}

void ProductionAddClipsViewerController::shuttleReverse()
{
    if (!m_player)
        return;
    switch (m_speedMode.kind) {
    case SpeedMode::Kind::forward:
        stopReverseTimer();
        applySpeedMode(SpeedMode::normal());
        return;
    case SpeedMode::Kind::reverse:
        applySpeedMode(SpeedMode::reverse((m_speedMode.index + 1) % rateLevels));
        return;
    case SpeedMode::Kind::normal:
        break;
    }
    if (m_player->hasCurrentItem() && m_player->canPlayReverse())
        applySpeedMode(SpeedMode::reverse(1));
    else
        startReverseTimer(1);
}

void ProductionAddClipsViewerController::startReverseTimer(int level)
{
    const std::optional<Mark> mark = m_session ? m_session->previewMark() : std::nullopt;
    if (!m_player || !mark)
        return;
    stopReverseTimer();
    m_player->pause();
    m_player->setRate(0);
    m_speedMode = SpeedMode::reverse(level);
    if (m_session)
        m_session->setPreviewPlaying(true);
    m_reverseStepSeconds = rateOfLevel(level) / 30.0;
    m_reverseInSeconds = inSeconds(*mark);
    m_reverseTimer.start();
    emit changed();
}

void ProductionAddClipsViewerController::stepReverse()
{
    if (!m_player) {
        stopReverseTimer();
        return;
    }
    double current = currentSeconds();
    if (std::isnan(current))
        current = m_reverseInSeconds;
    const double next = current - m_reverseStepSeconds;
    if (next <= m_reverseInSeconds) {
        seekExactly(m_reverseInSeconds);
        stopReverseTimer();
        m_player->pause();
        if (m_session)
            m_session->setPreviewPlaying(false);
        m_speedMode = SpeedMode::normal();
        emit changed();
        return;
    }
    seekExactly(next);
}

void ProductionAddClipsViewerController::pauseForStep()
{
    stopReverseTimer();
    m_speedMode = SpeedMode::normal();
    m_player->pause();
    if (m_session)
        m_session->setPreviewPlaying(false);
}

void ProductionAddClipsViewerController::stepFrame(bool forward)
{
    const std::optional<Mark> mark = m_session ? m_session->previewMark() : std::nullopt;
    if (!m_player || !mark)
        return;
    pauseForStep();
    const double fps = frameRate(mark->mediaId).value_or(fallbackFrameRate);
    double current = currentSeconds();
    if (std::isnan(current))
        current = inSeconds(*mark);
    // Resting on the end of what it played, the picture is the mark's last frame though the time
    // reads the end: steps count from that frame.
    current = heldFrameTimeSeconds(current, playEndSeconds(*mark));
    seekExactly(clampInto(current + (forward ? 1.0 : -1.0) / fps, *mark));
    keepToMark(*mark);
    emit changed();
}

void ProductionAddClipsViewerController::seekBy(double seconds)
{
    const std::optional<Mark> mark = m_session ? m_session->previewMark() : std::nullopt;
    if (!m_player || !mark)
        return;
    pauseForStep();
    double current = currentSeconds();
    if (std::isnan(current))
        current = inSeconds(*mark);
    seekExactly(clampInto(current + seconds, *mark));
    keepToMark(*mark);
    emit changed();
}

void ProductionAddClipsViewerController::stepMark(int delta)
{
    if (!m_session)
        return;
    const QList<Mark>& marks = m_session->markIndex().marksUnderFilter;
    if (marks.isEmpty())
        return;
    qsizetype target = delta < 0 ? marks.size() - 1 : 0;
    if (const auto& previewed = m_session->previewMarkId()) {
        const auto found = std::find_if(marks.cbegin(), marks.cend(),
                                        [&](const Mark& mark) { return mark.id == *previewed; });
        if (found != marks.cend()) {
            target = (found - marks.cbegin()) + delta;
            if (target < 0 || target >= marks.size())
                return;
        }
    }
    m_session->setPreviewMarkId(marks[target].id);
    if (m_services.bringViewerForward)
        m_services.bringViewerForward();
}

// The player stops on the mark's last frame, or backwards on the video's first.
void ProductionAddClipsViewerController::observeMarkEdges()
{
    removeMarkEdgeObservers();
    if (!m_player)
        return;
    QPointer<ProductionAddClipsViewerController> self(this);
    std::weak_ptr<AppStatePlayer> weak = m_player;
    const auto current = [self, weak] {
        const std::shared_ptr<AppStatePlayer> player = weak.lock();
        return self && player && player == self->m_player;
    };
    m_markEnd = m_player->observePlayToEnd([self, current] {
        if (current())
            self->handleMarkEndReached();
    });
    m_markStart = m_player->observePlayBackToStart([self, current] {
        if (current())
            self->handleMarkStartReached();
    });
}

void ProductionAddClipsViewerController::removeMarkEdgeObservers()
{
    // The tokens are dropped while their player lives, so the observations end on that player.
    m_markEnd.reset();
    m_markStart.reset();
}

void ProductionAddClipsViewerController::handleMarkEndReached()
{
    stopReverseTimer();
    if (m_player) {
        m_player->pause();
        m_player->setRate(0);
    }
    if (m_session)
        m_session->setPreviewPlaying(false);
    m_speedMode = SpeedMode::normal();
    emit changed();
}

// Reverse play stopped on the video's first frame: nothing plays any more.
void ProductionAddClipsViewerController::handleMarkStartReached()
{
    if (m_speedMode.kind != SpeedMode::Kind::reverse)
        return;
    handleMarkEndReached();
}

void ProductionAddClipsViewerController::stopReverseTimer()
{
    m_reverseTimer.stop();
}

void ProductionAddClipsViewerController::seekExactly(double seconds,
                                                     std::function<void(bool)> completion)
{
    m_player->seek(seconds, 0.0, 0.0, std::move(completion));
}

double ProductionAddClipsViewerController::currentSeconds() const
{
    if (!m_player)
        return std::nan("");
    const double seconds = m_player->currentTimeSeconds();
    return std::isfinite(seconds) ? seconds : std::nan("");
}

std::optional<Mark> ProductionAddClipsViewerController::previewMark() const
{
    return m_session ? m_session->previewMark() : std::nullopt;
}

bool ProductionAddClipsViewerController::isPlaying() const
{
    return m_session && m_session->isPreviewPlaying();
}

bool ProductionAddClipsViewerController::showsPlayer() const
{
    return m_player && m_session && m_session->previewMarkId();
}

std::optional<QString> ProductionAddClipsViewerController::previewCaption() const
{
    const std::optional<Mark> mark = m_session ? m_session->previewMark() : std::nullopt;
    if (!mark)
        return std::nullopt;
    const auto category = m_session->categoryById().constFind(mark->categoryId);
    QString caption = category != m_session->categoryById().cend()
                          ? category->name
                          : ProductionTimelineMarkIndex::unknownCategoryName;
    const auto label = m_session->mediaLabelById().constFind(mark->mediaId);
    if (label != m_session->mediaLabelById().cend())
        caption += QStringLiteral(" · ") + *label;
    caption += QStringLiteral(" · ") +
               ProductionTimelinePickerLogic::minutesSecondsText(mark->tInMs) + QStringLiteral("–") +
               ProductionTimelinePickerLogic::minutesSecondsText(mark->tOutMs);
    return caption;
}

QString ProductionAddClipsViewerController::formatRate(double rate)
{
    if (rate == std::floor(rate))
        return QString::number(qint64(rate));
    return localizedDecimal(rate, 1);
}

std::optional<QString> ProductionAddClipsViewerController::speedBadgeText() const
{
    switch (m_speedMode.kind) {
    case SpeedMode::Kind::normal:
        return std::nullopt;
    case SpeedMode::Kind::forward: {
        const double rate = rateOfLevel(m_speedMode.index);
        if (rate == 1.0)
            return std::nullopt;
        return QStringLiteral("×") + formatRate(rate);
    }
    case SpeedMode::Kind::reverse:
        break;
    }
    return QStringLiteral("← ×") + formatRate(rateOfLevel(m_speedMode.index));
}

bool ProductionAddClipsViewerController::handleKey(const KeyEventInfo& key, bool textInputFocused)
{
    if (key.command || key.option || key.control)
        return false;
    if (textInputFocused)
        return false;
    const QString chars = key.charactersIgnoringModifiers.toLower();
    const auto is = [&](const char* character, PlatformKeyCode code) {
        return chars == QLatin1String(character) || isKey(key, code);
    };
    const bool frameStep = is("n", PlatformKeyCode::n) || is("m", PlatformKeyCode::m);
    const bool actsOnce = is("g", PlatformKeyCode::g) || is("h", PlatformKeyCode::h) ||
                          is("j", PlatformKeyCode::j) || is("l", PlatformKeyCode::l);
    // Holding G, H, J or L acts once; holding N or M keeps stepping.
    if (key.isARepeat && actsOnce && !frameStep)
        return false;

    if (is("g", PlatformKeyCode::g)) {
        stepMark(-1);
        return true;
    }
    if (is("h", PlatformKeyCode::h)) {
        stepMark(+1);
        return true;
    }
    const std::optional<Mark> mark = m_session ? m_session->previewMark() : std::nullopt;
    if (!mark || !m_player)
        return false;

    if (chars == QLatin1String("j")) {
        shuttleReverse();
        return true;
    }
    if (chars == QLatin1String("k")) {
        togglePlayPause(*mark);
        return true;
    }
    if (chars == QLatin1String("l")) {
        shuttleForward();
        return true;
    }
    if (chars == QLatin1String("n")) {
        stepFrame(false);
        return true;
    }
    if (chars == QLatin1String("m")) {
        stepFrame(true);
        return true;
    }
    if (!key.keyCode)
        return false;
    switch (PlatformKeyCode(*key.keyCode)) {
    case PlatformKeyCode::j:
        shuttleReverse();
        return true;
    case PlatformKeyCode::k:
    case PlatformKeyCode::space:
        togglePlayPause(*mark);
        return true;
    case PlatformKeyCode::l:
        shuttleForward();
        return true;
    case PlatformKeyCode::n:
        stepFrame(false);
        return true;
    case PlatformKeyCode::m:
        stepFrame(true);
        return true;
    case PlatformKeyCode::leftArrow:
        seekBy(-5);
        return true;
    case PlatformKeyCode::rightArrow:
        seekBy(5);
        return true;
    case PlatformKeyCode::downArrow:
        seekBy(-10);
        return true;
    case PlatformKeyCode::upArrow:
        seekBy(10);
        return true;
    default:
        return false;
    }
}
