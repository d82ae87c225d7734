#include "state/AppState.h"

#include "platform/UserDefaults.h"
#include "state/AppStateLog.h"
#include "state/AppStateStorage.h"

#include <QFileInfo>

#include <utility>

namespace {

// The start of the latest mark; the first of equal starts wins.
std::optional<qint64> resumePointMs(const MarkList& marks)
{
    std::optional<qint64> best;
    for (const Mark& mark : marks) {
        if (!best || mark.tInMs > *best)
            best = mark.tInMs;
    }
    return best;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

void AppState::presentProfileSetupIfNeeded()
{
    if (!m_defaults->boolValue(QStringLiteral("quillmere.profile.initialSetupCompleted")))
        setIsProfileSetupPresented(true);
}

void AppState::readAnalysisAhead(const QUuid& mediaId, std::function<void()> ready)
{
    const quint64 ticket = ++m_readAheadTicket;
    makePlayerAhead(mediaId);
    m_storage->readAnalysisInBackground(
        mediaId, this,
        [this, mediaId, ticket, ready = std::move(ready)](std::optional<AnalysisSnapshot> found) {
            if (ticket != m_readAheadTicket)
                return; // another analysis was asked for meanwhile
            if (found)
                m_readAhead = ReadAhead{mediaId, std::move(*found)};
            ready();
            m_readAhead.reset();
            m_playerAhead.reset(); // the analysis did not open on it
        });
}

void AppState::makePlayerAhead(const QUuid& mediaId)
{
    m_playerAhead.reset();
    if (!m_services.playerFactory)
        return;
    // The video the stored analysis names; the loaded one may name another, which then gets a
    // player of its own.
    std::optional<QUrl> videoUrl;
    if (const auto stored = m_analysisStore.constFind(mediaId); stored != m_analysisStore.cend())
        videoUrl = stored->videoURL ? stored->videoURL : stored->media.videoPath;
    if (!videoUrl || !QFileInfo::exists(videoUrl->toLocalFile())) {
        // The analysis's player is made once it is read; its mpv starts meanwhile.
        m_services.playerFactory->prepareToMakePlayer();
        return;
    }
    std::shared_ptr<AppStatePlayer> player = m_services.playerFactory->makePlayer(*videoUrl);
    if (!player)
        return;
    player->setMuted(true);
    m_playerAhead = PlayerAhead{mediaId, *videoUrl, std::move(player)};
}

std::shared_ptr<AppStatePlayer> AppState::takePlayerAhead(const QUuid& mediaId,
                                                          const QUrl& videoUrl)
{
    std::optional<PlayerAhead> ahead = std::exchange(m_playerAhead, std::nullopt);
    if (!ahead || ahead->mediaId != mediaId || ahead->videoUrl != videoUrl)
        return nullptr;
    return std::move(ahead->player);
}

void AppState::loadAnalysis(const QUuid& mediaId, bool keepPlayer)
{
    std::optional<AnalysisSnapshot> found;
    if (m_readAhead && m_readAhead->mediaId == mediaId) {
        found = std::move(m_readAhead->snapshot);
        m_readAhead.reset();
    } else {
        found = m_storage->findAnalysisForVideo(mediaId);
    }
    if (found) {
        m_analysisStore.insert(mediaId, *found);
        m_hydratedAnalysisIds.insert(mediaId);
    } else {
        hydratedAnalysisSnapshot(mediaId);
    }
    const QString idText = mediaId.toString(QUuid::WithoutBraces).toUpper();
    if (!m_analysisStore.contains(mediaId)) {
        appStateLog(QStringLiteral("❌ No se encontró snapshot para mediaId: ") + idText);
        return;
    }
    // A file that does not decode is never opened as an empty analysis (a later save would
    // replace its marks); the user is told instead.
    if (isUnreadableAnalysis(mediaId)) {
        appStateLog(QStringLiteral("❌ No se pudo leer el análisis de mediaId: ") + idText);
        reportUnreadableAnalysisOnce(mediaId);
        return;
    }
    AnalysisSnapshot snapshot = m_analysisStore.value(mediaId);
    appStateLog(QStringLiteral("📂 Cargando análisis para ") + snapshot.media.videoFilename + ":");
    appStateLog(QStringLiteral("  • Marcas en snapshot: ") +
                QString::number(snapshot.marks.size()));
    appStateLog(QStringLiteral("  • Listas manuales: ") +
                QString::number(snapshot.manualLists.size()));
    appStateLog(QStringLiteral("  • Preservar reproductor: ") + boolText(keepPlayer));

    snapshot.media.lastOpenedAt = nowDate();
    m_analysisStore.insert(mediaId, snapshot);
    writeAnalysisNow(snapshot);

    if (!snapshot.categories.isEmpty())
        setCategories(snapshot.categories);
    if (!snapshot.descriptors.isEmpty())
        setDescriptors(snapshot.descriptors);
    ensureTaxonomyCoversMarks(snapshot.marks);
    setCurrentMedia(snapshot.media);
    setMarks(snapshot.marks);
    m_manualLists = normalizeLoadedProductionLists(snapshot.manualLists);
    rebuildAutoLists();
    setActiveProductionListId(snapshot.activeProductionListId);
    m_latestMarkingState = snapshot.markingState;
    clearActiveProductionContext();

    const std::optional<QString> layoutName = snapshot.buttonLayoutName;
    if (!layoutName || layoutName->isEmpty()) {
        setActiveButtonLayoutName(loadActiveButtonLayout());
    } else if (isValidButtonLayoutName(*layoutName)) {
        selectButtonLayout(*layoutName);
    } else {
        appStateLog(QStringLiteral("ℹ️ Botonera «") + *layoutName +
                    QStringLiteral("» no encontrada; se usa la preferida"));
        setActiveButtonLayoutName(loadActiveButtonLayout());
    }
    appStateLog(QStringLiteral("  • Marcas cargadas en AppState: ") +
                QString::number(m_marks.size()));
    appStateLog(QStringLiteral("  • Categorías disponibles: ") +
                QString::number(m_categories.size()));
    appStateLog(QStringLiteral("  • Descriptores disponibles: ") +
                QString::number(m_descriptors.size()));

    const std::optional<QUrl> videoUrl =
        snapshot.videoURL ? snapshot.videoURL : snapshot.media.videoPath;
    if (!videoUrl) {
        tearDownPlayer();
        setMissingVideosRelinkNonce(QUuid::createUuid());
        return;
    }
    releaseSecurityScopedVideoAccess();
    m_retainedSecurityScopedVideoURL = videoUrl;
    if (!QFileInfo::exists(videoUrl->toLocalFile())) {
        tearDownPlayer();
        setMissingVideosRelinkNonce(QUuid::createUuid());
        return;
    }
    const auto makePlayer = [this, &videoUrl, &mediaId] {
        std::shared_ptr<AppStatePlayer> player = takePlayerAhead(mediaId, *videoUrl);
        if (!player && m_services.playerFactory)
            player = m_services.playerFactory->makePlayer(*videoUrl);
        setPlayer(player);
        if (m_player)
            m_player->setMuted(true);
    };
    if (keepPlayer) {
        if (!m_player)
            makePlayer();
        return;
    }
    cancelAnalysisAutoResumeSeek();
    makePlayer();
    if (const std::optional<qint64> resumeMs = resumePointMs(snapshot.marks); resumeMs && m_player)
        scheduleAnalysisAutoResumeSeek(double(*resumeMs) / 1000.0, m_player);
}
