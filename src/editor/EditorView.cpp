#include "editor/EditorView.h"

#include "export/ExportCancellation.h"
#include "platform/MainThreadHandOff.h"

#include <QDateTime>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cmath>

EditorView::EditorView(EditorViewInputs inputs, AppStatePlayerFactory* playerFactory,
                       QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)), m_playerFactory(playerFactory),
      m_currentProject(m_inputs.project),
      m_showingProductionSelector(m_inputs.productionLists.isEmpty()),
      m_importedMediaItems(m_inputs.project.outsideMedia)
{
    // The first clip previewed finds its player started.
    if (m_playerFactory && !::timelineVideoClips(m_currentProject).isEmpty())
        m_playerFactory->prepareToMakePlayer();
    readClipVideos();
}

EditorView::~EditorView()
{
    // A movie still being written stops when its screen goes (and at quit).
    if (m_exportCancellation)
        m_exportCancellation->cancel();
    teardownPreviewPlayer();
}

const QList<float>& EditorView::speedSteps()
{
    static const QList<float> steps{1, 2, 3, 4, 5, 10, 15};
    return steps;
}

void EditorView::setShowingProductionSelector(bool value)
{
    m_showingProductionSelector = value;
    emit sheetsChanged();
}

void EditorView::setShowingExportDialog(bool value)
{
    m_showingExportDialog = value;
    emit sheetsChanged();
}

// --- Project helpers -------------------------------------------------------------------------

QList<EditorTrack> EditorView::displayedVideoTracks() const
{
    return ::displayedVideoTracks(m_currentProject);
}

void EditorView::saveCurrentProject()
{
    EditorProjectSnapshot saved = m_currentProject;
    saved.updatedAt = Date::fromDateTime(QDateTime::currentDateTimeUtc());
    if (m_inputs.onSave)
        m_inputs.onSave(saved);
}

void EditorView::saveAndGoBack()
{
    saveCurrentProject();
    if (m_inputs.onBack)
        m_inputs.onBack();
}

qint64 EditorView::videoTimelineEndMs() const
{
    return ::videoTimelineEndMs(m_currentProject);
}

bool EditorView::canExport() const
{
    if (m_exportInProgress || m_exportCancellation)
        return false;
    const QList<EditorTrack> tracks = displayedVideoTracks();
    return std::any_of(tracks.begin(), tracks.end(),
                       [](const EditorTrack& track) { return !track.clips.isEmpty(); });
}

void EditorView::toggleListExpansion(const QUuid& listId)
{
    if (!m_expandedListIds.remove(listId))
        m_expandedListIds.insert(listId);
    emit libraryChanged();
}

std::optional<Media> EditorView::mediaFor(const EditorClip& clip) const
{
    std::optional<Media> media =
        editorMediaFor(clip.mediaId, m_inputs.mediaItems, m_importedMediaItems);
    if (!media)
        return media;
    if (const auto read = m_readVideos.constFind(media->id); read != m_readVideos.constEnd()) {
        if (!(media->fps > 0))
            media->fps = read->fps;
        if (media->durationMs <= 0)
            media->durationMs = read->durationMs;
    }
    return media;
}

// The file's header says whether it opens and where the picture ends, which no media records
// (the length of a file is its sound's when that runs on), and the rate and the length of the
// video that the media of an analysis the store listed without reading it whole records neither
// of (0). Read again once the file changed on disk.
void EditorView::readClipVideos()
{
    for (const EditorClip& clip : ::timelineVideoClips(m_currentProject)) {
        const std::optional<Media> media =
            editorMediaFor(clip.mediaId, m_inputs.mediaItems, m_importedMediaItems);
        const std::optional<EditorVideoFileState> state =
            media ? videoFileStateNow(*media) : std::nullopt;
        if (!state)
            continue;
        if (const auto read = m_readVideos.constFind(media->id);
            read != m_readVideos.constEnd() && read->readAt == *state)
            continue;
        const QString path = media->videoPath->toLocalFile();
        const QUrl url = *media->videoPath;
        const QUuid mediaId = media->id;
        m_readVideos[mediaId].readAt = *state; // what an earlier read said holds meanwhile
        const std::function<EditorVideoFileRead(const QString&)> read =
            m_inputs.readVideoFile ? m_inputs.readVideoFile : &editorReadVideoFile;
        QPointer<EditorView> self(this);
        handOffToThreadPool([self, read, path, url, mediaId, state = *state] {
            const EditorVideoFileRead contents = read(path);
            handOffToMainThread([self, url, mediaId, state, contents] {
                if (self)
                    self->takeVideoRead(url, mediaId, state, contents);
            });
        });
    }
}

void EditorView::takeVideoRead(const QUrl& url, const QUuid& mediaId,
                               const EditorVideoFileState& state,
                               const EditorVideoFileRead& contents)
{
    const auto read = m_readVideos.find(mediaId);
    if (read == m_readVideos.end() || read->readAt != state)
        return; // read again since
    if (const auto known = m_videoFileOpens.constFind(url);
        known == m_videoFileOpens.constEnd() || known->state != state)
        m_videoFileOpens.insert(url, {state, contents.opens()});
    if (!contents.picture)
        return;
    read->fps = contents.nominalFrameRate;
    const double seconds = contents.durationSeconds;
    read->durationMs = std::isfinite(seconds) && seconds > 0 ? qint64(seconds * 1000) : 0;
    const double videoEnd = contents.videoEndSeconds;
    read->videoEndMs = std::isfinite(videoEnd) && videoEnd > 0 ? videoEnd * 1000 : 0;
    if (m_selectedEditorClip && m_selectedEditorClip->mediaId == mediaId)
        keepPlayerToSelectedClip();
}

qint64 EditorView::mediaDurationMsFor(const QUuid& clipId) const
{
    const std::optional<EditorClipPlace> place = findVideoClip(m_currentProject, clipId);
    if (!place)
        return 0;
    const std::optional<double> length =
        videoLengthMs(m_currentProject.videoTracks[place->track].clips[place->index]);
    return length ? qint64(std::llround(*length)) : 0;
}

// --- State changes ---------------------------------------------------------------------------

void EditorView::setCurrentTime(double ms)
{
    if (!std::isfinite(ms))
        return;
    m_currentTime = ms;
    emit playbackChanged();
}

void EditorView::setPlaying(bool playing)
{
    m_isPlaying = playing;
    emit playbackChanged();
}

void EditorView::setSpeedMode(const EditorSpeedMode& mode)
{
    m_speedMode = mode;
    emit playbackChanged();
}

void EditorView::commit(const EditorProjectSnapshot& edited)
{
    m_currentProject = edited;
    // The selection follows the project, so the follower never plays a clip's old values.
    if (m_selectedEditorClip) {
        if (const auto place = findVideoClip(m_currentProject, m_selectedEditorClip->id)) {
            m_selectedEditorClip = m_currentProject.videoTracks[place->track].clips[place->index];
            keepPlayerToSelectedClip();
        }
    }
    readClipVideos();
    emit projectChanged();
    saveCurrentProject();
}
