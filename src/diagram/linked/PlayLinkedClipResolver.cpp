#include "diagram/linked/PlayLinkedClipResolver.h"

#include "export/ProductionItemTitles.h"
#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "state/PlayLinkCoverage.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kDash = QStringLiteral("—");
const QString kLinkUnavailableKey = QStringLiteral("diagram.enlace.no.disponible");
constexpr qint64 kMinimumClipMs = 500;
constexpr qint64 kExternalClipMs = 30000;

std::optional<QString> nonBlankTrimmed(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

bool fileExistsAt(const QUrl& url)
{
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile());
}

QString videoUnavailable(const QString& name)
{
    return localizedAppFormat("diagram.video.no.disponible.fmt", {name});
}

// A clip that cannot be played: no video, both points at 0.
void makeUnplayable(PlayLinkedClip& clip, const QString& message)
{
    clip.videoURL.reset();
    clip.startMs = 0;
    clip.endMs = 0;
    clip.unavailableMessage = message;
}

// The store may look a video's name up in the analyses on disk: while one play resolves, each
// video is asked for once.
QHash<QUuid, QString>* g_videoNames = nullptr;

class VideoNameMemo {
public:
    VideoNameMemo() : m_outer(g_videoNames) { g_videoNames = &m_names; }
    ~VideoNameMemo() { g_videoNames = m_outer; }
    VideoNameMemo(const VideoNameMemo&) = delete;
    VideoNameMemo& operator=(const VideoNameMemo&) = delete;

private:
    QHash<QUuid, QString> m_names;
    QHash<QUuid, QString>* m_outer;
};

QString videoDisplayName(AppState& store, const QUuid& mediaId)
{
    if (!g_videoNames)
        return store.videoDisplayNameForMedia(mediaId);
    auto found = g_videoNames->constFind(mediaId);
    if (found == g_videoNames->constEnd())
        found = g_videoNames->insert(mediaId, store.videoDisplayNameForMedia(mediaId));
    return *found;
}

} // namespace

QList<PlayLinkedClip> PlayLinkedClipResolver::resolveClips(const Play& play, const QUuid&,
                                                           AppState& store, bool reload)
{
    if (reload)
        store.reloadAnalysisStore();
    return resolveClips(play, gatherSources(store, !play.links.isEmpty()), store);
}

QList<PlayLinkedClip> PlayLinkedClipResolver::resolveClips(const Play& play,
                                                           const PlayLinkedClipSources& sources,
                                                           AppState& store)
{
    const VideoNameMemo names;
    QList<PlayLinkedClip> clips;
    for (const PlayLink& link : playLinksSkippingCoveredMarks(play.links, store)) {
        if (link.kind == PlayLinkKind::productionItem)
            clips.append(
                resolveProductionItemLink(link, sources.itemIndex, sources.markIndex, store));
        else
            clips.append(resolveMarkLink(link, sources.markIndex, store));
    }
    return clips;
}

PlayLinkedClip PlayLinkedClipResolver::resolveMarkLink(const PlayLink& link,
                                                       const PlayLinkedClipMarkIndex& markIndex,
                                                       AppState& store)
{
    PlayLinkedClip clip;
    clip.link = link;
    clip.sourceLabel = localizedAppString(QStringLiteral("diagram.analisis"));
    const std::optional<MarkReference> found = markIndex.find(link.targetId);
    if (!found) {
        clip.title = localizedAppString(QStringLiteral("diagram.marca.no.encontrada"));
        clip.detail =
            localizedAppString(QStringLiteral("diagram.analisis.asociado.ya.no.esta.en.disco"));
        makeUnplayable(clip, localizedAppString(kLinkUnavailableKey));
        return clip;
    }
    const MarkReference& reference = *found;
    const Mark& mark = reference.mark;
    clip.title = clipTitle(std::nullopt, mark, reference.categories(), reference.descriptors(),
                           kDash);
    clip.notes = clipNotes(std::nullopt, mark, link.note);
    const QString name = videoDisplayName(store, mark.mediaId);
    clip.detail = nonBlankTrimmed(link.note).value_or(name);
    const std::optional<QUrl> url = resolveVideoURL(mark.mediaId, reference, store);
    if (!url) {
        makeUnplayable(clip, videoUnavailable(name));
        return clip;
    }
    clip.videoURL = url;
    clip.startMs = mark.tInMs;
    clip.endMs = std::max(mark.tOutMs, mark.tInMs + kMinimumClipMs);
    return clip;
}

PlayLinkedClip
PlayLinkedClipResolver::resolveProductionItemLink(const PlayLink& link,
                                                  const PlayLinkedClipItemIndex& itemIndex,
                                                  const PlayLinkedClipMarkIndex& markIndex,
                                                  AppState& store)
{
    PlayLinkedClip clip;
    clip.link = link;
    clip.sourceLabel = localizedAppString(QStringLiteral("diagram.produccion"));
    const auto found = itemIndex.constFind(link.targetId);
    if (found == itemIndex.constEnd()) {
        clip.title = QStringLiteral("diagram.clip.no.encontrado");
        clip.detail = localizedAppString(QStringLiteral("diagram.item.de.produccion.ya.no.existe"));
        makeUnplayable(clip, localizedAppString(kLinkUnavailableKey));
        return clip;
    }
    const ProductionItemReference& reference = *found;
    const ProductionItem& item = reference.item;
    const QString fallbackTitle = nonBlankTrimmed(item.titleOverride).value_or(reference.listName);
    clip.detail = nonBlankTrimmed(link.note)
                      .value_or(nonBlankTrimmed(item.clipDescription).value_or(reference.listName));
    const std::optional<MarkReference> markFound =
        item.markId ? markIndex.find(*item.markId) : std::nullopt;
    if (item.externalVideoURL || !markFound) {
        clip.title = clipTitle(item, std::nullopt, {}, {}, fallbackTitle);
        clip.notes = clipNotes(item, std::nullopt, link.note);
        if (!item.externalVideoURL) {
            const QString markMissing =
                QStringLiteral("diagram.marca.del.clip.no.encontrada.abre.el.analisis.o.");
            makeUnplayable(clip, item.markId
                                     ? markMissing
                                     : QStringLiteral("diagram.sin.marca.ni.video.externo"));
        } else if (!fileExistsAt(*item.externalVideoURL)) {
            makeUnplayable(clip, QStringLiteral("diagram.video.externo.no.encontrado"));
        } else {
            clip.videoURL = item.externalVideoURL;
            clip.startMs = item.overrideInMs.value_or(0);
            clip.endMs = item.overrideOutMs
                             ? std::max(clip.startMs + kMinimumClipMs, *item.overrideOutMs)
                             : clip.startMs + kExternalClipMs;
        }
        return clip;
    }
    const MarkReference& markReference = *markFound;
    const Mark& mark = markReference.mark;
    clip.title = clipTitle(item, mark, markReference.categories(), markReference.descriptors(),
                           fallbackTitle);
    clip.notes = clipNotes(item, mark, link.note);
    const QString name = videoDisplayName(store, mark.mediaId);
    if (clip.detail.isEmpty())
        clip.detail = name;
    MarkReference lookup = markReference;
    if (!lookup.productionSnapshot)
        lookup.productionSnapshot = reference.productionSnapshot;
    const std::optional<QUrl> url = resolveVideoURL(mark.mediaId, lookup, store);
    if (!url) {
        makeUnplayable(clip, videoUnavailable(name));
        return clip;
    }
    clip.videoURL = url;
    clip.startMs = item.overrideInMs && *item.overrideInMs > 0 ? *item.overrideInMs
                                                               : std::max<qint64>(mark.tInMs, 0);
    clip.endMs = std::max(clip.startMs + kMinimumClipMs, item.overrideOutMs.value_or(mark.tOutMs));
    return clip;
}

PlayLinkedClipExportContext PlayLinkedClipResolver::exportContext(const PlayLink& link,
                                                                  AppState& store)
{
    return exportContext(link, gatherSources(store, true));
}

PlayLinkedClipExportContext
PlayLinkedClipResolver::exportContext(const PlayLink& link, const PlayLinkedClipSources& sources)
{
    PlayLinkedClipExportContext context;
    if (link.kind == PlayLinkKind::mark) {
        if (const std::optional<MarkReference> found = sources.markIndex.find(link.targetId)) {
            context.mark = found->mark;
            context.categories = found->categories();
            context.descriptors = found->descriptors();
        }
        return context;
    }
    const auto found = sources.itemIndex.constFind(link.targetId);
    if (found == sources.itemIndex.constEnd())
        return context;
    context.item = found->item;
    const std::optional<MarkReference> mark =
        found->item.markId ? sources.markIndex.find(*found->item.markId) : std::nullopt;
    if (mark) {
        context.mark = mark->mark;
        context.categories = mark->categories();
        context.descriptors = mark->descriptors();
    } else if (found->productionSnapshot) {
        context.categories = found->productionSnapshot->categories;
        context.descriptors = found->productionSnapshot->descriptors;
    }
    return context;
}

std::optional<QUrl> PlayLinkedClipResolver::resolveVideoURL(const QUuid& mediaId,
                                                            const MarkReference& reference,
                                                            const AppState& store)
{
    if (std::optional<QUrl> url = store.productionVideoURLForMedia(mediaId))
        return url;
    if (const SharedAnalysisSnapshot& analysis = reference.analysisSnapshot) {
        for (const std::optional<QUrl>& url : {analysis->videoURL, analysis->media.videoPath}) {
            if (url && fileExistsAt(*url))
                return url;
        }
    }
    if (const SharedProductionSnapshot& production = reference.productionSnapshot;
        production && production->mediaIdToResolvedVideoPath) {
        const QString key = uuidText(mediaId);
        for (const QString& text : {key, key.toLower()}) {
            const auto path = production->mediaIdToResolvedVideoPath->constFind(text);
            if (path == production->mediaIdToResolvedVideoPath->constEnd() || path->isEmpty())
                continue;
            const QUrl url = QUrl::fromLocalFile(*path);
            if (fileExistsAt(url))
                return url;
        }
    }
    return std::nullopt;
}

QString PlayLinkedClipResolver::clipTitle(const std::optional<ProductionItem>& item,
                                          const std::optional<Mark>& mark,
                                          const QList<Category>& categories,
                                          const QList<Descriptor>& descriptors,
                                          const QString& fallback)
{
    QString base = fallback;
    if (item) {
        base = productionItemDisplayTitle(*item, mark, categories, fallback);
    } else if (mark) {
        const auto category = std::find_if(categories.begin(), categories.end(),
                                           [&](const Category& c) { return c.id == mark->categoryId; });
        if (category != categories.end())
            base = category->name;
    }
    if (!mark)
        return base;
    QStringList names;
    for (const QUuid& id : mark->descriptorIds) {
        const auto descriptor = std::find_if(descriptors.begin(), descriptors.end(),
                                             [&](const Descriptor& d) { return d.id == id; });
        if (descriptor != descriptors.end())
            names.append(descriptor->name);
    }
    if (names.isEmpty())
        return base;
    return base + QStringLiteral(" - ") + names.join(QStringLiteral(", "));
}

std::optional<QString> PlayLinkedClipResolver::clipNotes(const std::optional<ProductionItem>& item,
                                                         const std::optional<Mark>& mark,
                                                         const std::optional<QString>& linkNote)
{
    std::optional<QString> raw;
    if (item && item->clipDescription)
        raw = item->clipDescription;
    else if (mark)
        raw = mark->note;
    else
        raw = linkNote;
    return nonBlankTrimmed(raw);
}
