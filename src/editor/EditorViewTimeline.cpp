#include "editor/EditorView.h"

// The timeline's scale and edits: every edit replaces the working copy and saves at once.

qint64 EditorView::projectDurationMs() const
{
    return ::projectDurationMs(m_currentProject);
}

double EditorView::timelineContentWidth() const
{
    return ::timelineContentWidth(m_currentProject, m_timelineZoom);
}

double EditorView::pixelsPerSecond() const
{
    return ::pixelsPerSecond(m_timelineZoom);
}

void EditorView::zoomIn()
{
    m_timelineZoom = zoomedIn(m_timelineZoom);
    emit zoomChanged();
}

void EditorView::zoomOut()
{
    m_timelineZoom = zoomedOut(m_timelineZoom);
    emit zoomChanged();
}

void EditorView::moveClip(const QUuid& clipId, qint64 positionMs, int trackIndex)
{
    EditorProjectSnapshot edited = m_currentProject;
    moveClipInProject(edited, clipId, positionMs, trackIndex);
    commit(edited);
}

void EditorView::followTrim(const std::optional<EditorClip>& trimmed)
{
    if (!trimmed || !m_selectedEditorClip || m_selectedEditorClip->id != trimmed->id)
        return;
    m_selectedEditorClip = trimmed;
    if (!m_previewPlayer)
        return;
    keepPlayerToSelectedClip(); // the new in point may lie before the old one
    seekExactly(double(trimmed->tInMs) / 1000);
    setCurrentTime(double(trimmed->positionMs));
}

void EditorView::trimClipStart(const QUuid& clipId, qint64 inMs)
{
    EditorProjectSnapshot edited = m_currentProject;
    const std::optional<EditorClip> trimmed = trimClipStartInProject(edited, clipId, inMs);
    followTrim(trimmed);
    commit(edited);
}

void EditorView::trimClipEnd(const QUuid& clipId, qint64 outMs)
{
    EditorProjectSnapshot edited = m_currentProject;
    const std::optional<EditorClip> trimmed =
        trimClipEndInProject(edited, clipId, outMs, mediaDurationMsFor(clipId));
    followTrim(trimmed);
    commit(edited);
}

void EditorView::duplicateClip(const QUuid& clipId)
{
    EditorProjectSnapshot edited = m_currentProject;
    const std::optional<EditorClip> copy = duplicateClipInProject(edited, clipId);
    if (!copy)
        return;
    commit(edited);
    m_selectedEditorClip = copy;
    emit selectionChanged();
    selectClipForPreview(*copy);
}
