#pragma once

#include "model/EditorProjectSnapshot.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>

#include <optional>

class EditorView;

// The timeline: the ruler row over one row per video track and per audio track, painted as one
// surface inside a scroll area. Blocks are painted and hit-tested (no widget per clip); the
// lane's width exists only as the scroll range, so no widget grows past Qt's size limit and no
// coordinate handed to the painter leaves the visible area.
//
// A block's body is a drag source (its clip id as text/plain) and every track lane a drop
// target; a handle at each end trims the clip from its values at the press; the context menu
// duplicates it; a click on a video row's block previews it.
class EditorTimelineView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class RowKind { ruler, video, audio };
    enum class BlockPart { body, startHandle, endHandle };
    struct Row {
        RowKind kind = RowKind::ruler;
        int index = 0; // among the rows of its kind
        double top = 0;
        double height = 0;
        EditorTrack track;
    };
    struct Hit {
        Row row;
        EditorClip clip;
        BlockPart part = BlockPart::body;
    };

    explicit EditorTimelineView(EditorView& editor, QWidget* parent = nullptr);

    QList<Row> rows() const;
    // The timeline point under a viewport position: rows count from the top of the content.
    std::optional<Row> rowAt(QPointF viewportPos) const;
    std::optional<Hit> hitAt(QPointF viewportPos) const;
    // The viewport position of a clip's block, for tests and the screenshot tool.
    std::optional<QRectF> blockRect(const QUuid& clipId) const;
    double contentWidth() const;
    double contentHeight() const;
    std::optional<QUuid> trimmedClipId() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Trim {
        EditorClip atPress;
        QList<EditorClip> sortedTrackClips;
        double pressX = 0;
        bool end = false;
    };
    struct Press {
        Hit hit;
        QPoint position;
    };

    void updateScrollRanges();
    // After an edit: repaints the blocks that changed, or everything when the rows, the length
    // of the project or the zoom did.
    void followEdit();
    void updateChangedBlocks(const Row& row, const EditorTrack& before);
    void updateBlock(const QUuid& clipId);
    QRectF blockRectInRow(const Row& row, const EditorClip& clip) const;
    QPointF toContent(QPointF viewportPos) const;
    void reportTrim(double contentX);
    void startDrag(const EditorClip& clip);
    void paintRuler(QPainter& painter, const Row& row, double scrollX) const;
    void paintTrackRow(QPainter& painter, const Row& row, double scrollX) const;
    struct BlockFonts {
        QFont bold;
        QFont plain;
        double lineHeight = 0;
        double ascent = 0;
    };
    void paintBlock(QPainter& painter, const EditorClip& clip, const QRectF& rect,
                    const BlockFonts& fonts) const;
    void drawBlock(QPainter& painter, const EditorClip& clip, const QRectF& rect,
                   const BlockFonts& fonts, double viewWidth) const;
    // A block of ordinary width comes painted from here: blocks alike (width, labels, colour,
    // handle state) share one picture, so a repaint blends pictures instead of filling shapes.
    const QImage& blockPicture(const EditorClip& clip, const QSizeF& size,
                               const BlockFonts& fonts) const;

    EditorView& m_editor;
    std::optional<Trim> m_trim;
    std::optional<Press> m_press;
    // What the view shows: the edit after it repaints only what differs.
    EditorProjectSnapshot m_shownProject;
    double m_shownZoom = 0;
    mutable QHash<QString, QImage> m_blockPictures;
    mutable qsizetype m_blockPictureBytes = 0;
    QRect m_paintRect; // the part of the viewport being painted
};
