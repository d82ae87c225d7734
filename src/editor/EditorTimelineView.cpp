#include "editor/EditorTimelineView.h"

#include "editor/EditorView.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Content beyond this many points is out of the scroll range (Qt's scroll values are ints).
constexpr double kMaxScrollPoints = 1 << 30;

} // namespace

EditorTimelineView::EditorTimelineView(EditorView& editor, QWidget* parent)
    : QAbstractScrollArea(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("editorTimeline"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setMouseTracking(false);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    m_shownProject = editor.currentProject();
    m_shownZoom = editor.timelineZoom();
    connect(&editor, &EditorView::projectChanged, this, &EditorTimelineView::followEdit);
    connect(&editor, &EditorView::zoomChanged, this, &EditorTimelineView::followEdit);
    updateScrollRanges();
}

void EditorTimelineView::followEdit()
{
    updateScrollRanges();
    const EditorProjectSnapshot before = std::exchange(m_shownProject, m_editor.currentProject());
    const double zoomBefore = std::exchange(m_shownZoom, m_editor.timelineZoom());
    const EditorProjectSnapshot& now = m_shownProject;
    // The ruler and the lanes' length follow the project's length; the rows follow the tracks.
    if (zoomBefore != m_shownZoom || before.videoTracks.size() != now.videoTracks.size() ||
        before.audioTracks.size() != now.audioTracks.size() ||
        ::projectDurationMs(before) != ::projectDurationMs(now)) {
        viewport()->update();
        return;
    }
    for (const Row& row : rows()) {
        const QList<EditorTrack>& tracks =
            row.kind == RowKind::video ? before.videoTracks : before.audioTracks;
        if (row.kind != RowKind::ruler && row.index < tracks.size())
            updateChangedBlocks(row, tracks[row.index]);
    }
}

void EditorTimelineView::updateChangedBlocks(const Row& row, const EditorTrack& before)
{
    if (row.track.clips.isSharedWith(before.clips))
        return;
    const auto repaint = [this, &row](const EditorClip& clip) {
        viewport()->update(blockRectInRow(row, clip).adjusted(-2, -2, 2, 2).toAlignedRect() &
                           viewport()->rect());
    };
    QHash<QUuid, EditorClip> earlier;
    for (const EditorClip& clip : before.clips)
        earlier.insert(clip.id, clip);
    if (earlier.size() != before.clips.size()) {
        // Clips sharing an id cannot be told apart: the whole row.
        viewport()->update(QRectF(0, row.top - verticalScrollBar()->value(),
                                  viewport()->width(), row.height)
                               .toAlignedRect());
        return;
    }
    for (const EditorClip& clip : row.track.clips) {
        const auto old = earlier.constFind(clip.id);
        if (old == earlier.cend()) {
            repaint(clip);
            continue;
        }
        if (old->positionMs != clip.positionMs || old->tInMs != clip.tInMs ||
            old->tOutMs != clip.tOutMs || old->speed != clip.speed) {
            repaint(*old);
            repaint(clip);
        }
        earlier.erase(old);
    }
    for (const EditorClip& gone : std::as_const(earlier))
        repaint(gone);
}

void EditorTimelineView::updateBlock(const QUuid& clipId)
{
    if (const std::optional<QRectF> rect = blockRect(clipId))
        viewport()->update(rect->adjusted(-2, -2, 2, 2).toAlignedRect() & viewport()->rect());
}

QList<EditorTimelineView::Row> EditorTimelineView::rows() const
{
    QList<Row> rows;
    double top = 0;
    rows.append({RowKind::ruler, 0, top, kEditorRulerHeight, {}});
    top += kEditorRulerHeight;
    const QList<EditorTrack> video = m_editor.displayedVideoTracks();
    for (int i = 0; i < video.size(); ++i) {
        rows.append({RowKind::video, i, top, kEditorVideoRowHeight, video[i]});
        top += kEditorVideoRowHeight;
    }
    const QList<EditorTrack>& audio = m_editor.currentProject().audioTracks;
    for (int i = 0; i < audio.size(); ++i) {
        rows.append({RowKind::audio, i, top, kEditorAudioRowHeight, audio[i]});
        top += kEditorAudioRowHeight;
    }
    return rows;
}

double EditorTimelineView::contentWidth() const
{
    return std::min(kEditorTrackLabelWidth + m_editor.timelineContentWidth(), kMaxScrollPoints);
}

double EditorTimelineView::contentHeight() const
{
    const QList<Row> all = rows();
    return all.last().top + all.last().height;
}

void EditorTimelineView::updateScrollRanges()
{
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentWidth())) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0,
                                  std::max(0, int(std::ceil(contentHeight())) - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void EditorTimelineView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRanges();
}

QPointF EditorTimelineView::toContent(QPointF viewportPos) const
{
    return viewportPos + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

std::optional<EditorTimelineView::Row> EditorTimelineView::rowAt(QPointF viewportPos) const
{
    const QPointF content = toContent(viewportPos);
    for (const Row& row : rows())
        if (content.y() >= row.top && content.y() < row.top + row.height)
            return row;
    return std::nullopt;
}

std::optional<EditorTimelineView::Hit> EditorTimelineView::hitAt(QPointF viewportPos) const
{
    const std::optional<Row> row = rowAt(viewportPos);
    if (!row || row->kind == RowKind::ruler)
        return std::nullopt;
    const QPointF content = toContent(viewportPos);
    const double x = content.x() - kEditorTrackLabelWidth;
    const double width = m_editor.timelineContentWidth();
    if (x < 0 || x > width || content.y() < row->top + 2 || content.y() > row->top + row->height - 2)
        return std::nullopt;
    const double pps = m_editor.pixelsPerSecond();
    const QList<EditorClip> clips = sortedByPosition(row->track.clips);
    // The block drawn last lies on top.
    for (auto it = clips.crbegin(); it != clips.crend(); ++it) {
        const double left = pps * double(it->positionMs) / 1000;
        const double blockWidth = clipBlockWidth(*it, pps);
        if (x < left || x > left + blockWidth)
            continue;
        BlockPart part = BlockPart::body;
        if (x >= left + blockWidth - kEditorHandleWidth)
            part = BlockPart::endHandle;
        else if (x < left + kEditorHandleWidth)
            part = BlockPart::startHandle;
        return Hit{*row, *it, part};
    }
    return std::nullopt;
}

QRectF EditorTimelineView::blockRectInRow(const Row& row, const EditorClip& clip) const
{
    const double pps = m_editor.pixelsPerSecond();
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return QRectF(kEditorTrackLabelWidth + pps * double(clip.positionMs) / 1000, row.top + 2,
                  clipBlockWidth(clip, pps), row.height - 4)
        .translated(-scroll);
}

std::optional<QRectF> EditorTimelineView::blockRect(const QUuid& clipId) const
{
    for (const Row& row : rows())
        for (const EditorClip& clip : row.track.clips)
            if (clip.id == clipId)
                return blockRectInRow(row, clip);
    return std::nullopt;
}

std::optional<QUuid> EditorTimelineView::trimmedClipId() const
{
    if (!m_trim)
        return std::nullopt;
    return m_trim->atPress.id;
}

// --- Pointer -------------------------------------------------------------------------------

void EditorTimelineView::mousePressEvent(QMouseEvent* event)
{
    m_press.reset();
    m_trim.reset();
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<Hit> hit = hitAt(event->position());
    if (!hit)
        return;
    if (hit->part == BlockPart::body) {
        m_press = Press{*hit, event->position().toPoint()};
        return;
    }
    // Every move computes from the clip as it was at the press, never from the values the last
    // move already changed.
    m_trim = Trim{hit->clip, sortedByPosition(hit->row.track.clips),
                  toContent(event->position()).x(), hit->part == BlockPart::endHandle};
    reportTrim(m_trim->pressX);
    updateBlock(m_trim->atPress.id); // its handle lights up
}

void EditorTimelineView::reportTrim(double contentX)
{
    const qint64 delta = trimDeltaMs(contentX - m_trim->pressX, m_editor.pixelsPerSecond());
    const Trim trim = *m_trim;
    if (trim.end)
        m_editor.trimClipEnd(trim.atPress.id, trimmedEndMs(trim.atPress, delta, trim.sortedTrackClips));
    else
        m_editor.trimClipStart(trim.atPress.id, trimmedStartMs(trim.atPress, delta));
}

void EditorTimelineView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_trim) {
        reportTrim(toContent(event->position()).x());
        return;
    }
    if (!m_press)
        return;
    if ((event->position().toPoint() - m_press->position).manhattanLength() <
        QApplication::startDragDistance())
        return;
    const EditorClip clip = m_press->hit.clip;
    m_press.reset();
    startDrag(clip);
}

void EditorTimelineView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_trim) {
        const QUuid trimmed = m_trim->atPress.id;
        m_trim.reset();
        updateBlock(trimmed);
        return;
    }
    if (event->button() == Qt::LeftButton && m_press) {
        const Hit hit = m_press->hit;
        m_press.reset();
        // Only video rows preview their clips.
        if (hit.row.kind == RowKind::video)
            m_editor.selectClipForPreview(hit.clip);
    }
}

void EditorTimelineView::startDrag(const EditorClip& clip)
{
    auto* mime = new QMimeData;
    mime->setText(clip.id.toString(QUuid::WithoutBraces).toUpper());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void EditorTimelineView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<Hit> hit = hitAt(event->pos());
    if (!hit)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("editorClipMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QUuid id = hit->clip.id;
    QAction* duplicate = menu->addAction(localizedAppString(QStringLiteral("editor.duplicar.d")));
    duplicate->setObjectName(QStringLiteral("editorDuplicateClip"));
    connect(duplicate, &QAction::triggered, this, [this, id] { m_editor.duplicateClip(id); });
    menu->popup(event->globalPos());
}

// --- Drops ---------------------------------------------------------------------------------

void EditorTimelineView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void EditorTimelineView::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<Row> row = rowAt(event->position());
    const double x = toContent(event->position()).x() - kEditorTrackLabelWidth;
    if (row && row->kind != RowKind::ruler && x >= 0 && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void EditorTimelineView::dropEvent(QDropEvent* event)
{
    const std::optional<Row> row = rowAt(event->position());
    const double x = toContent(event->position()).x() - kEditorTrackLabelWidth;
    if (!row || row->kind == RowKind::ruler || x < 0 || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Foreign text is accepted and moves nothing.
    event->acceptProposedAction();
    const std::optional<QUuid> id = droppedClipId(event->mimeData()->text());
    if (!id)
        return;
    const qint64 position = dropPositionMs(x, m_editor.timelineZoom());
    const int index = row->index;
    const QUuid clipId = *id;
    // After the drag's own event handling has returned.
    QMetaObject::invokeMethod(
        this, [this, clipId, position, index] { m_editor.moveClip(clipId, position, index); },
        Qt::QueuedConnection);
}
