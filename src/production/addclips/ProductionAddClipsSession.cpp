#include "production/addclips/ProductionAddClipsSession.h"

#include "platform/Localization.h"
#include "ui/NameOrdering.h"

#include <QTimer>

#include <algorithm>

namespace {

class TimerSearchDebounce : public AddClipsSearchDebounce {
public:
    explicit TimerSearchDebounce(QObject* owner) : m_timer(new QTimer(owner))
    {
        m_timer->setSingleShot(true);
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] {
            auto call = std::move(m_call);
            m_call = nullptr;
            if (call)
                call();
        });
    }
    void start(int milliseconds, std::function<void()> call) override
    {
        m_call = std::move(call);
        m_timer->start(milliseconds);
    }
    void cancel() override
    {
        m_timer->stop();
        m_call = nullptr;
    }
    bool isPending() const override { return m_timer->isActive(); }

private:
    QTimer* m_timer; // owned by the session, so it dies with it
    std::function<void()> m_call;
};

template <typename Record>
QList<ProductionAddClipsSession::TaxonomyFilterOption>
makeOptions(const QList<Record>& records, const QHash<QUuid, QString>& keyById,
            const QSet<QUuid>& ids)
{
    QList<const Record*> chosen;
    for (const Record& record : records) {
        if (ids.contains(record.id))
            chosen.append(&record);
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const Record* a, const Record* b) {
        return localizedStandardLessThan(a->name, b->name);
    });
    QList<ProductionAddClipsSession::TaxonomyFilterOption> options;
    QSet<QString> seen;
    for (const Record* record : chosen) {
        const QString key = keyById.value(record->id, taxonomyNameKey(record->name));
        if (seen.contains(key))
            continue;
        seen.insert(key);
        options.append({key, record->name});
    }
    return options;
}

} // namespace

std::unique_ptr<AddClipsSearchDebounce> makeTimerSearchDebounce(QObject* owner)
{
    return std::make_unique<TimerSearchDebounce>(owner);
}

ProductionAddClipsSession::ProductionAddClipsSession(
    ProductionAddClipsRequest request, std::function<void(const QList<QUuid>&)> onConfirm,
    std::function<void()> onCancel, std::unique_ptr<AddClipsSearchDebounce> debounce,
    QObject* parent)
    : QObject(parent), m_request(std::move(request)), m_onConfirm(std::move(onConfirm)),
      m_onCancel(std::move(onCancel)),
      m_debounce(debounce ? std::move(debounce) : makeTimerSearchDebounce(this))
{
    // Ids are unique in a sound store; a duplicate keeps the first record.
    for (const Category& category : m_request.categories) {
        if (m_categoryById.contains(category.id))
            continue;
        m_categoryById.insert(category.id, category);
        m_categoryKeyById.insert(category.id, taxonomyNameKey(category.name));
    }
    for (const Descriptor& descriptor : m_request.descriptors) {
        if (m_descriptorById.contains(descriptor.id))
            continue;
        m_descriptorById.insert(descriptor.id, descriptor);
        m_descriptorKeyById.insert(descriptor.id, taxonomyNameKey(descriptor.name));
    }

    for (const Mark& mark : std::as_const(m_request.marks)) {
        auto latest = m_latestOutByMedia.find(mark.mediaId);
        if (latest == m_latestOutByMedia.end())
            m_latestOutByMedia.insert(mark.mediaId, mark.tOutMs);
        else
            *latest = std::max(*latest, mark.tOutMs);
    }
    QList<Media> videos;
    QSet<QUuid> seenMedia;
    for (const Media& media : std::as_const(m_request.mediaItems)) {
        if (m_latestOutByMedia.contains(media.id) && !seenMedia.contains(media.id)) {
            seenMedia.insert(media.id);
            videos.append(media);
        }
    }
    if (!videos.isEmpty()) {
        std::stable_sort(videos.begin(), videos.end(), [](const Media& a, const Media& b) {
            return localizedStandardLessThan(a.videoFilename, b.videoFilename);
        });
        for (const Media& media : std::as_const(videos))
            m_videoOptions.append({media.id, media.videoFilename, media.durationMs});
    } else {
        QList<QUuid> ids = m_latestOutByMedia.keys();
        std::sort(ids.begin(), ids.end(), [](const QUuid& a, const QUuid& b) {
            return a.toString(QUuid::WithoutBraces) < b.toString(QUuid::WithoutBraces);
        });
        for (const QUuid& id : std::as_const(ids))
            m_videoOptions.append({id, localizedAppString(QStringLiteral("production.video")),
                                   m_latestOutByMedia.value(id)});
    }
    for (const VideoOption& option : std::as_const(m_videoOptions))
        m_mediaLabelById.insert(option.id, option.name);

    recomputeMarkIndex(false);
}

ProductionAddClipsSession::~ProductionAddClipsSession()
{
    m_debounce->cancel();
}

void ProductionAddClipsSession::cancel()
{
    if (m_onCancel)
        m_onCancel();
}

void ProductionAddClipsSession::videoNeedsRelinking(const QUuid& mediaId,
                                                    const QString& videoFilename,
                                                    const std::optional<QString>& formerPath)
{
    if (m_request.onVideoNeedsRelinking)
        m_request.onVideoNeedsRelinking(mediaId, videoFilename, formerPath);
}

void ProductionAddClipsSession::setSelectedMediaId(const std::optional<QUuid>& mediaId)
{
    m_selectedMediaId = mediaId;
    emit changed();
}

void ProductionAddClipsSession::setSearchText(const QString& text)
{
    m_searchText = text;
    emit changed();
}

void ProductionAddClipsSession::setPreviewMarkId(const std::optional<QUuid>& markId)
{
    m_previewMarkId = markId;
    emit changed();
}

void ProductionAddClipsSession::setPreviewPlaying(bool playing)
{
    m_isPreviewPlaying = playing;
    emit changed();
}

void ProductionAddClipsSession::setViewerKeyboardHandler(KeyHandler handler)
{
    m_viewerKeyHandler = std::move(handler);
    emit changed();
}

QList<Mark> ProductionAddClipsSession::marksInScope() const
{
    if (!m_selectedMediaId)
        return m_request.marks;
    QList<Mark> scoped;
    for (const Mark& mark : m_request.marks) {
        if (mark.mediaId == *m_selectedMediaId)
            scoped.append(mark);
    }
    return scoped;
}

bool ProductionAddClipsSession::hasMarksInScope() const
{
    if (!m_selectedMediaId)
        return !m_request.marks.isEmpty();
    return m_latestOutByMedia.contains(*m_selectedMediaId);
}

bool ProductionAddClipsSession::passesCategoryFilter(const Mark& mark) const
{
    if (m_categoryKeys.isEmpty())
        return true;
    const auto key = m_categoryKeyById.constFind(mark.categoryId);
    return key != m_categoryKeyById.cend() && m_categoryKeys.contains(*key);
}

bool ProductionAddClipsSession::passesDescriptorFilters(const Mark& mark) const
{
    if (m_orKeys.isEmpty() && m_andKeys.isEmpty())
        return true;
    if (mark.descriptorIds.isEmpty())
        return false;
    QSet<QString> keys;
    for (const QUuid& id : mark.descriptorIds) {
        const auto key = m_descriptorKeyById.constFind(id);
        if (key != m_descriptorKeyById.cend())
            keys.insert(*key);
    }
    if (!m_orKeys.isEmpty() && !keys.intersects(m_orKeys))
        return false;
    for (const QString& key : m_andKeys) {
        if (!keys.contains(key))
            return false;
    }
    return true;
}

void ProductionAddClipsSession::recomputeMarkIndex(bool pruneToVisible)
{
    QList<Mark> passing;
    passing.reserve(m_request.marks.size());
    for (const Mark& mark : m_request.marks) {
        if (m_selectedMediaId && mark.mediaId != *m_selectedMediaId)
            continue;
        if (passesCategoryFilter(mark) && passesDescriptorFilters(mark))
            passing.append(mark);
    }
    m_markIndex = ProductionTimelineMarkIndex::build(
        passing, std::nullopt, std::nullopt, m_appliedSearchText, m_categoryById,
        m_descriptorById, m_mediaLabelById, m_request.productionDisplayNamesByMarkId);
    m_lanes.reset();

    QSet<QUuid> kept;
    const QList<Mark>& allowed = pruneToVisible ? m_markIndex.marksUnderFilter : m_request.marks;
    for (const Mark& mark : allowed) {
        if (m_selectedMarkIds.contains(mark.id))
            kept.insert(mark.id);
    }
    m_selectedMarkIds = std::move(kept);
    emit changed();
}

void ProductionAddClipsSession::scheduleSearchApply()
{
    m_debounce->cancel();
    const QString captured = m_searchText;
    m_debounce->start(searchDebounceMs, [this, captured] {
        m_appliedSearchText = captured;
        recomputeMarkIndex(true);
    });
}

void ProductionAddClipsSession::toggleCategoryFilter(const QString& nameKey)
{
    if (!m_categoryKeys.remove(nameKey))
        m_categoryKeys.insert(nameKey);
    recomputeMarkIndex(true);
}

void ProductionAddClipsSession::toggleDescriptorOr(const QString& nameKey)
{
    m_andKeys.remove(nameKey);
    if (!m_orKeys.remove(nameKey))
        m_orKeys.insert(nameKey);
    recomputeMarkIndex(true);
}

void ProductionAddClipsSession::toggleDescriptorAnd(const QString& nameKey)
{
    m_orKeys.remove(nameKey);
    if (!m_andKeys.remove(nameKey))
        m_andKeys.insert(nameKey);
    recomputeMarkIndex(true);
}

void ProductionAddClipsSession::clearCategoryFilter()
{
    if (m_categoryKeys.isEmpty())
        return;
    m_categoryKeys.clear();
    recomputeMarkIndex(true);
}

void ProductionAddClipsSession::clearDescriptorOr()
{
    if (m_orKeys.isEmpty())
        return;
    m_orKeys.clear();
    recomputeMarkIndex(true);
}

void ProductionAddClipsSession::clearDescriptorAnd()
{
    if (m_andKeys.isEmpty())
        return;
    m_andKeys.clear();
    recomputeMarkIndex(true);
}

void ProductionAddClipsSession::writeSelection(QSet<QUuid> selection)
{
    m_selectedMarkIds = std::move(selection);
    emit changed();
}

void ProductionAddClipsSession::toggleMarkSelection(const QUuid& markId)
{
    if (m_request.alreadyInListMarkIds.contains(markId))
        return;
    QSet<QUuid> selection = m_selectedMarkIds;
    if (!selection.remove(markId))
        selection.insert(markId);
    writeSelection(std::move(selection));
}

void ProductionAddClipsSession::selectMarks(const QList<QUuid>& markIds)
{
    QSet<QUuid> selection = m_selectedMarkIds;
    bool any = false;
    for (const QUuid& id : markIds) {
        if (m_request.alreadyInListMarkIds.contains(id))
            continue;
        selection.insert(id);
        any = true;
    }
    if (any)
        writeSelection(std::move(selection));
}

void ProductionAddClipsSession::deselectMarks(const QList<QUuid>& markIds)
{
    QSet<QUuid> selection = m_selectedMarkIds;
    bool any = false;
    for (const QUuid& id : markIds)
        any = selection.remove(id) || any;
    if (any)
        writeSelection(std::move(selection));
}

void ProductionAddClipsSession::clearSelection()
{
    if (!m_selectedMarkIds.isEmpty())
        writeSelection({});
}

void ProductionAddClipsSession::confirm(const QList<QUuid>& markIds)
{
    if (m_onConfirm)
        m_onConfirm(markIds);
}

void ProductionAddClipsSession::confirmSelection()
{
    m_debounce->cancel();
    if (m_searchText != m_appliedSearchText) {
        m_appliedSearchText = m_searchText;
        recomputeMarkIndex(false);
    }
    if (m_selectedMarkIds.isEmpty())
        return;

    QList<QUuid> ordered;
    QSet<QUuid> handed;
    for (const Mark& mark : std::as_const(m_markIndex.marksUnderFilter)) {
        if (m_selectedMarkIds.contains(mark.id) && !handed.contains(mark.id)) {
            ordered.append(mark.id);
            handed.insert(mark.id);
        }
    }
    // Marks selected under another scope or search were counted as selected: they go too.
    QList<const Mark*> hidden;
    for (const Mark& mark : std::as_const(m_request.marks)) {
        if (m_selectedMarkIds.contains(mark.id) && !handed.contains(mark.id)) {
            hidden.append(&mark);
            handed.insert(mark.id);
        }
    }
    QHash<QUuid, int> videoRank;
    for (const VideoOption& option : std::as_const(m_videoOptions))
        videoRank.insert(option.id, int(videoRank.size()));
    const bool noneVisible = ordered.isEmpty();
    std::stable_sort(hidden.begin(), hidden.end(), [&](const Mark* a, const Mark* b) {
        const int rankA = videoRank.value(a->mediaId, int(videoRank.size()));
        const int rankB = videoRank.value(b->mediaId, int(videoRank.size()));
        if (noneVisible) {
            if (a->tInMs != b->tInMs)
                return a->tInMs < b->tInMs;
            return rankA < rankB;
        }
        if (rankA != rankB)
            return rankA < rankB;
        return a->tInMs < b->tInMs;
    });
    for (const Mark* mark : std::as_const(hidden))
        ordered.append(mark->id);
    if (!ordered.isEmpty())
        confirm(ordered);
}

void ProductionAddClipsSession::confirmAllVisible()
{
    m_debounce->cancel();
    if (m_searchText != m_appliedSearchText)
        m_appliedSearchText = m_searchText;
    recomputeMarkIndex(false);
    const QList<QUuid> visible = visibleAddableMarkIds();
    if (!visible.isEmpty())
        confirm(visible);
}

std::optional<Mark> ProductionAddClipsSession::previewMark() const
{
    if (!m_previewMarkId)
        return std::nullopt;
    for (const Mark& mark : m_request.marks) {
        if (mark.id == *m_previewMarkId)
            return mark;
    }
    return std::nullopt;
}

qint64 ProductionAddClipsSession::timelineTotalMs(const QUuid& mediaId) const
{
    const qint64 latest = std::max<qint64>(m_latestOutByMedia.value(mediaId, 0), 0);
    for (const VideoOption& option : m_videoOptions) {
        if (option.id == mediaId)
            return std::max({latest, option.durationMs, qint64(1)});
    }
    return std::max(latest, qint64(1));
}

qint64 ProductionAddClipsSession::timelineTotalMs() const
{
    if (m_selectedMediaId)
        return timelineTotalMs(*m_selectedMediaId);
    qint64 total = 1;
    for (const VideoOption& option : m_videoOptions)
        total = std::max(total, timelineTotalMs(option.id));
    return total;
}

QSet<QUuid> ProductionAddClipsSession::categoryIdsForNameKey(const QString& nameKey) const
{
    QSet<QUuid> ids;
    for (auto it = m_categoryKeyById.cbegin(); it != m_categoryKeyById.cend(); ++it) {
        if (it.value() == nameKey)
            ids.insert(it.key());
    }
    return ids;
}

QSet<QUuid> ProductionAddClipsSession::descriptorIdsForNameKey(const QString& nameKey) const
{
    QSet<QUuid> ids;
    for (auto it = m_descriptorKeyById.cbegin(); it != m_descriptorKeyById.cend(); ++it) {
        if (it.value() == nameKey)
            ids.insert(it.key());
    }
    return ids;
}

QList<ProductionAddClipsSession::TaxonomyFilterOption>
ProductionAddClipsSession::makeCategoryOptions(const QSet<QUuid>& ids) const
{
    return makeOptions(m_request.categories, m_categoryKeyById, ids);
}

QList<ProductionAddClipsSession::TaxonomyFilterOption>
ProductionAddClipsSession::makeDescriptorOptions(const QSet<QUuid>& ids) const
{
    return makeOptions(m_request.descriptors, m_descriptorKeyById, ids);
}

QList<ProductionAddClipsSession::TaxonomyFilterOption>
ProductionAddClipsSession::categoryFilterOptions() const
{
    QSet<QUuid> ids;
    for (const Mark& mark : m_request.marks) {
        if (m_selectedMediaId && mark.mediaId != *m_selectedMediaId)
            continue;
        if (passesDescriptorFilters(mark))
            ids.insert(mark.categoryId);
    }
    return makeCategoryOptions(ids);
}

QList<ProductionAddClipsSession::TaxonomyFilterOption>
ProductionAddClipsSession::descriptorFilterOptions() const
{
    QSet<QUuid> ids;
    for (const Mark& mark : m_request.marks) {
        if (m_selectedMediaId && mark.mediaId != *m_selectedMediaId)
            continue;
        if (passesCategoryFilter(mark)) {
            for (const QUuid& id : mark.descriptorIds)
                ids.insert(id);
        }
    }
    return makeDescriptorOptions(ids);
}

std::optional<ProductionAddClipsSession::TaxonomyLane>
ProductionAddClipsSession::makeLane(const QString& nameKey) const
{
    const auto group = m_markIndex.marksByCategoryNameKey.constFind(nameKey);
    if (group == m_markIndex.marksByCategoryNameKey.cend() || group->isEmpty())
        return std::nullopt;
    TaxonomyLane lane{nameKey, {}, *group};
    const Category* display = nullptr;
    for (const Category& category : m_request.categories) {
        if (m_categoryKeyById.value(category.id) != nameKey)
            continue;
        if (!display || localizedStandardLessThan(category.name, display->name))
            display = &category;
    }
    if (display) {
        lane.display = *display;
    } else if (const auto byId = m_categoryById.constFind(group->first().categoryId);
               byId != m_categoryById.cend()) {
        lane.display = *byId;
    } else {
        lane.display = Category{QUuid::createUuid(), nameKey, unknownLaneColor};
    }
    return lane;
}

const QList<ProductionAddClipsSession::TaxonomyLane>& ProductionAddClipsSession::lanes() const
{
    if (m_lanes)
        return *m_lanes;
    struct Named {
        QString key;
        QString name;
    };
    QList<Named> keys;
    for (auto it = m_markIndex.marksByCategoryNameKey.cbegin();
         it != m_markIndex.marksByCategoryNameKey.cend(); ++it) {
        QString name = it.key();
        if (!it->isEmpty()) {
            const auto category = m_categoryById.constFind(it->first().categoryId);
            if (category != m_categoryById.cend())
                name = category->name;
        }
        keys.append({it.key(), name});
    }
    // Equal names fall back to the key so that the order holds from one rebuild to the next.
    std::sort(keys.begin(), keys.end(), [](const Named& a, const Named& b) {
        const int order = localizedStandardCompare(a.name, b.name);
        return order != 0 ? order < 0 : a.key < b.key;
    });
    QList<TaxonomyLane> lanes;
    for (const Named& named : std::as_const(keys)) {
        if (auto lane = makeLane(named.key))
            lanes.append(std::move(*lane));
    }
    m_lanes = std::move(lanes);
    return *m_lanes;
}

QList<QUuid> ProductionAddClipsSession::visibleAddableMarkIds() const
{
    QList<QUuid> ids;
    for (const Mark& mark : m_markIndex.marksUnderFilter) {
        if (!m_request.alreadyInListMarkIds.contains(mark.id))
            ids.append(mark.id);
    }
    return ids;
}

bool ProductionAddClipsSession::hasNarrowing() const
{
    return m_selectedMediaId || !m_categoryKeys.isEmpty() || !m_orKeys.isEmpty() ||
           !m_andKeys.isEmpty() || !m_searchText.trimmed().isEmpty() ||
           !m_appliedSearchText.trimmed().isEmpty();
}
