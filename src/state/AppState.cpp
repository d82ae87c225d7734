#include "state/AppState.h"

#include "model/JsonCoding.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "state/AppStateStorage.h"
#include "storage/StorageFiles.h"

#include <QDir>

const QString AppState::marksExternallyMutatedNotification =
    QStringLiteral("Quillmere.marksExternallyMutated");
const QString AppState::goToProductionFromMarkingNotification =
    QStringLiteral("Quillmere.goToProductionFromMarking");
const QString AppState::itemsPasteboardType = QStringLiteral("com.quillmere.productionItems");
const QString AppState::listPasteboardType = QStringLiteral("com.quillmere.productionList");

namespace {

const QString persistenceDidFailNotification = QStringLiteral("Quillmere.persistenceDidFail");

template <class T> std::optional<T> readSettingsFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    try {
        return T::fromJson(parseJsonDocument(*bytes));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

AppState::AppState(const AppStateServices& services, QObject* parent)
    : QObject(parent), m_listEditor(std::make_unique<ProductionListEditor>(*this)),
      m_services(services), m_storage(services.storage), m_defaults(services.userDefaults),
      m_notifications(services.notifications ? services.notifications
                                             : &NotificationCenter::defaultCenter()),
      m_productionProjectionSession(ProductionProjectionSession::defaultSession())
{
    Q_ASSERT(m_storage && m_defaults);
    m_markSideEffectsTimer.setSingleShot(true);
    m_markSideEffectsTimer.setInterval(services.timings.markSideEffectsDelayMs);
    connect(&m_markSideEffectsTimer, &QTimer::timeout, this,
            &AppState::runPendingMarkMutationSideEffects);

    readSettingsFiles();
    installSubscriptions();
    seedDefaultTaxonomy();
    reloadAnalysisStore();
    if (const auto preferred = preferredButtonLayoutName())
        setActiveButtonLayoutName(*preferred);
}

AppState::~AppState()
{
    m_storage->setDidSaveOnMain({});
}

void AppState::drainPendingSaves()
{
    runPendingMarkMutationSideEffects();
    if (m_overlayStyleSaveTimer.isActive()) {
        m_overlayStyleSaveTimer.stop();
        m_storage->saveOverlayStyle(m_overlayStyleSettings);
    }
    if (m_exportPreferencesSaveTimer.isActive()) {
        m_exportPreferencesSaveTimer.stop();
        m_storage->saveExportPreferences(m_exportPreferences);
    }
    m_storage->waitForPendingWrites();
}

void AppState::readSettingsFiles()
{
    const QString layouts = QDir(m_storage->internalStorageRootPath()).filePath("Layouts");
    if (auto style = readSettingsFile<OverlayStyleSettings>(layouts + "/overlay-style.json"))
        m_overlayStyleSettings = *style;
    if (auto prefs = readSettingsFile<ExportPreferences>(layouts + "/export-preferences.json"))
        m_exportPreferences = *prefs;
}

void AppState::installSubscriptions()
{
    // Each settings stream skips its current value and writes once after a burst of changes.
    for (QTimer* timer : {&m_overlayStyleSaveTimer, &m_exportPreferencesSaveTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(m_services.timings.settingsSaveDebounceMs);
    }
    connect(&m_overlayStyleSaveTimer, &QTimer::timeout, this,
            [this] { m_storage->saveOverlayStyle(m_overlayStyleSettings); });
    connect(&m_exportPreferencesSaveTimer, &QTimer::timeout, this,
            [this] { m_storage->saveExportPreferences(m_exportPreferences); });

    m_notifications->observe(persistenceDidFailNotification, this,
                             [this](const QVariantMap& userInfo) {
                                 if (auto alert = m_storage->alertFromNotification(userInfo))
                                     setPersistenceFailureAlert(*alert);
                             });

    QPointer<AppState> weakSelf(this);
    m_storage->setDidSaveOnMain([weakSelf] {
        if (weakSelf)
            weakSelf->rebuildMediaItems();
    });
}

void AppState::seedDefaultTaxonomy()
{
    const auto category = [](const char* name, const char* color) {
        return Category{QUuid::createUuid(), QString::fromUtf8(name), QString::fromUtf8(color)};
    };
    const auto descriptor = [](const char* name, const char* color) {
        return Descriptor{QUuid::createUuid(), QString::fromUtf8(name), QString::fromUtf8(color)};
    };
    setCategories({category("Ataque", "#FF3B30"), category("Defensa", "#0A84FF")});
    setDescriptors({descriptor("Transición", "#34C759"), descriptor("Contra", "#FF9F0A")});
}

std::optional<ProductionList> AppState::activeProductionList() const
{
    if (!m_activeProductionListId)
        return std::nullopt;
    for (const ProductionList& list : m_productionLists) {
        if (list.id == *m_activeProductionListId)
            return list;
    }
    return std::nullopt;
}

std::optional<AnalysisSnapshot> AppState::analysisSnapshotForMediaId(const QUuid& mediaId) const
{
    const auto it = m_analysisStore.constFind(mediaId);
    if (it == m_analysisStore.constEnd())
        return std::nullopt;
    return *it;
}

QDateTime AppState::nowDateTime() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc();
}

Date AppState::nowDate() const
{
    return Date::fromDateTime(nowDateTime());
}

void AppState::postNotification(const QString& name)
{
    m_notifications->post(name);
}

// --- Published setters -------------------------------------------------------------------

void AppState::setMediaItems(const MediaList& value)
{
    m_mediaItems = value;
    emit mediaItemsChanged();
}

void AppState::setChalkvaneImportMediaIds(const UuidSet& value)
{
    m_chalkvaneImportMediaIds = value;
    emit chalkvaneImportMediaIdsChanged();
}

void AppState::setCategories(const CategoryList& value)
{
    m_categories = value;
    emit categoriesChanged();
}

void AppState::setDescriptors(const DescriptorList& value)
{
    m_descriptors = value;
    emit descriptorsChanged();
}

void AppState::setMarks(const MarkList& value)
{
    m_marks = value;
    marksDidChange();
    unshareMarksInBackground(); // `value` came from a snapshot the store keeps
}

void AppState::marksDidChange()
{
    m_lastMarksChange = MarksChange{};
    rebuildMarkIndexes();
    emit marksChanged();
}

void AppState::markAppended()
{
    const qsizetype index = m_marks.size() - 1;
    const Mark& mark = m_marks[index];
    m_markById.insert(mark.id, index); // the last mark with an id wins
    m_marksByMediaId[mark.mediaId].append(index);
    m_lastMarksChange = MarksChange{MarksChange::Kind::appended, index, std::nullopt};
    setMarksRevision(m_marksRevision + 1);
    emit marksChanged();
}

void AppState::markReplaced(qsizetype index, const Mark& previous)
{
    const Mark& mark = m_marks[index];
    // The indexes hold positions: a mark that keeps its id and video keeps its entries.
    if (mark.id != previous.id || mark.mediaId != previous.mediaId) {
        marksDidChange();
        return;
    }
    m_lastMarksChange = MarksChange{MarksChange::Kind::replaced, index, previous};
    setMarksRevision(m_marksRevision + 1);
    emit marksChanged();
}

void AppState::setMarksRevision(qint64 value)
{
    m_marksRevision = value;
    emit marksRevisionChanged();
}

void AppState::setPlayer(const std::shared_ptr<AppStatePlayer>& value)
{
    m_player = value;
    emit playerChanged();
}

void AppState::setCurrentMedia(const OptionalMedia& value)
{
    m_currentMedia = value;
    emit currentMediaChanged();
}

void AppState::setProductionLists(const ProductionListList& value)
{
    m_productionLists = value;
    ++m_productionListsRevision;
    emit productionListsChanged();
    emit productionListsRevisionChanged();
}

void AppState::setActiveProductionListId(const OptionalUuid& value)
{
    m_activeProductionListId = value;
    emit activeProductionListIdChanged();
}

void AppState::setSelectedButtonLayoutName(const OptionalText& value)
{
    m_selectedButtonLayoutName = value;
    emit selectedButtonLayoutNameChanged();
}

void AppState::setActiveButtonLayoutName(const QString& value)
{
    m_activeButtonLayoutName = value;
    emit activeButtonLayoutNameChanged();
}

void AppState::setMissingVideosRelinkNonce(const OptionalUuid& value)
{
    m_missingVideosRelinkNonce = value;
    emit missingVideosRelinkNonceChanged();
}

void AppState::setPersistenceFailureAlert(const OptionalFailureAlert& value)
{
    m_persistenceFailureAlert = value;
    emit persistenceFailureAlertChanged();
}

void AppState::setProductionMediaIdToFilename(const MediaIdTextMap& value)
{
    m_productionMediaIdToFilename = value;
    emit productionMediaIdToFilenameChanged();
}

void AppState::setProductionMediaResolvedPaths(const MediaIdTextMap& value)
{
    m_productionMediaResolvedPaths = value;
    emit productionMediaResolvedPathsChanged();
}

void AppState::setProductionVideoResolutionRevision(int value)
{
    m_productionVideoResolutionRevision = value;
    emit productionVideoResolutionRevisionChanged();
}

void AppState::setExportPreferences(const ExportPreferences& value)
{
    m_exportPreferences = value;
    emit exportPreferencesChanged();
    m_exportPreferencesSaveTimer.start();
}

void AppState::setIsQuillmerePreferencesPresented(bool value)
{
    m_isQuillmerePreferencesPresented = value;
    emit isQuillmerePreferencesPresentedChanged();
}

void AppState::setIsProfileSetupPresented(bool value)
{
    m_isProfileSetupPresented = value;
    emit isProfileSetupPresentedChanged();
}

void AppState::setPendingNavigateToLanding(bool value)
{
    m_pendingNavigateToLanding = value;
    emit pendingNavigateToLandingChanged();
}

void AppState::setOverlayStyleSettings(const OverlayStyleSettings& value)
{
    m_overlayStyleSettings = value;
    emit overlayStyleSettingsChanged();
    m_overlayStyleSaveTimer.start();
}

void AppState::setIsIAROIEditingOnMainViewer(bool value)
{
    m_isIAROIEditingOnMainViewer = value;
    emit isIAROIEditingOnMainViewerChanged();
}

void AppState::setActiveProductionMediaId(const OptionalUuid& value)
{
    m_activeProductionMediaId = value;
    m_mergedProductionFileURL.reset();
    m_loadedProductionCustomName.reset();
    emit activeProductionMediaIdChanged();
}

void AppState::setActiveProductionCustomName(const OptionalText& value)
{
    m_activeProductionCustomName = value;
    m_mergedProductionFileURL.reset();
    m_loadedProductionCustomName.reset();
    emit activeProductionCustomNameChanged();
}

void AppState::setProductionProjectionSession(const ProductionProjectionSession& value)
{
    m_productionProjectionSession = value;
    emit productionProjectionSessionChanged();
}

void AppState::setLatestMarkingState(const std::optional<MarkingViewState>& value)
{
    if (m_latestMarkingState)
        releaseInBackground(std::exchange(m_latestMarkingState->actions, {}));
    m_latestMarkingState = value;
    unshareActionLinesInBackground();
}
