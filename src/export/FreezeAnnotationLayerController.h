#pragma once

#include "export/FreezeFrameAnnotationTool.h"
#include "export/FreezeFrameGeometry.h"
#include "export/FreezeFrameSelectionHandles.h"
#include "model/DetailedEditConfig.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QUuid>

#include <optional>

// One value of the canvas drag: where it was pressed and where the pointer is now, in canvas
// points of the "freezeCanvas" space (origin at the fitted canvas's top-left corner).
struct FreezeCanvasDragValue {
    QPointF startLocation;
    QPointF location;
};

// The state and pointer logic of the annotation layer of the detailed clip editor: it edits the
// objects (unit coordinates) of one detailed freeze frame. Everything takes plain pointer values
// and the fitted canvas size, so it runs without a window; DetailedEditFreezeAnnotationLayer is
// its widget. The host's values (frame, tool, colour, selection, stroke) are set here and every
// change the layer makes is announced: freezeChanged for the frame, selectionChanged for the
// selection. The extend modifier (Ctrl or Shift) is passed in where it is read.
//
// Unlike a plain move, moves, creations and resizes keep positions and stroke ends on the canvas
// (0...1): a stored object outside it would be taken for one in pixels by the next normalisation
// and jump.
class FreezeAnnotationLayerController : public QObject {
    Q_OBJECT
public:
    struct ResizeSession {
        QUuid objectId;
        FreezeFrameResizeTarget target;
        QRectF startBounds;
        FreezeFrameObject startObject;
    };
    struct RotationSession {
        QUuid objectId;
        double startRotation = 0.0;
        double startPointerAngle = 0.0;
        QPointF center;
    };

    static constexpr double kDragThreshold = 5.0;
    static constexpr double kObjectHitTolerance = 14.0;
    static constexpr double kMinimumResizeSide = 24.0;

    explicit FreezeAnnotationLayerController(QObject* parent = nullptr);

    // The host's values.
    const DetailedFreezeFrame& freeze() const { return m_freeze; }
    void setFreeze(const DetailedFreezeFrame& freeze);
    FreezeFrameAnnotationTool selectedTool() const { return m_tool; }
    void setSelectedTool(FreezeFrameAnnotationTool tool);
    const QString& colorHex() const { return m_colorHex; }
    void setColorHex(const QString& colorHex) { m_colorHex = colorHex; }
    const QSet<QUuid>& selectedObjectIds() const { return m_selection; }
    void setSelectedObjectIds(const QSet<QUuid>& ids);
    double strokeFraction() const { return m_strokeFraction; }
    void setStrokeFraction(double fraction) { m_strokeFraction = fraction; }
    // Each change to 1 or more deletes the selection; the first value given is no change.
    int deleteKeySignal() const { return m_deleteKeySignal; }
    void setDeleteKeySignal(int signal);

    // The canvas for the space offered: the frame's proportions, full height or full width.
    QSizeF fittedCanvasSize(QSizeF available) const;
    // Counts the changes of the stored frame (set or edited), so that a drawing of its objects
    // can be kept until it changes.
    quint64 freezeRevision() const { return m_freezeRevision; }
    // Whether the object is drawn with a live rotation, resize or move.
    bool isLiveObject(const QUuid& id) const;
    // The object as drawn: a live rotation, resize or move applied (the first that applies).
    FreezeFrameObject displayedObject(const FreezeFrameObject& stored, QSizeF canvas) const;
    std::optional<QRectF> liveResizeBoundsForObject(const QUuid& id) const;
    // One handles view per selected object (frame order) while the move tool is chosen, bound to
    // this layer's resize, rotation and end steps.
    QList<FreezeFrameSelectionHandlesView> selectionHandles(QSizeF canvas);
    QList<QUuid> selectionHandleOwners() const;
    // The marquee while it is wider and taller than 1 point.
    std::optional<QRectF> marqueeRect() const;
    // Whether the drag preview shows, and its ends.
    bool showsDragPreview() const;
    std::optional<QPointF> dragStart() const { return m_dragStart; }
    std::optional<QPointF> dragCurrent() const { return m_dragCurrent; }

    // The canvas drag.
    void handleCanvasDragChanged(const FreezeCanvasDragValue& value, QSizeF canvas, bool extend);
    void handleCanvasDragEnded(const FreezeCanvasDragValue& value, QSizeF canvas, bool extend);
    bool dragInProgress() const { return m_dragStart.has_value(); }

    // The handles' steps.
    void handleResize(const QUuid& id, const FreezeFrameResizeTarget& target, QPointF point,
                      QSizeF canvas);
    void handleRotate(const QUuid& id, QPointF point, QSizeF canvas);
    void handleTransformGestureEnd(QSizeF canvas);
    const std::optional<ResizeSession>& resizeSession() const { return m_resizeSession; }
    const std::optional<RotationSession>& rotationSession() const { return m_rotationSession; }
    std::optional<double> liveRotationDegrees() const { return m_liveRotationDegrees; }

    // Hit testing and selection.
    std::optional<ResizeSession> resizeSessionAt(QPointF point, QSizeF canvas) const;
    std::optional<QUuid> hitTestObject(QPointF point, QSizeF canvas) const;
    void selectOnPress(const QUuid& id, bool extend);
    void selectOnClick(const QUuid& id, bool extend);
    void handleCanvasClick(QPointF point, QSizeF canvas, bool extend);
    void updateMarqueeSelection(QPointF origin, QPointF current, QSizeF canvas);

    // Moving, creating and committing.
    void commitMove(const QUuid& id, QPointF unitPosition);
    void createShapeObject(QPointF start, QPointF end, QSizeF canvas);
    void createTextObject(const QString& text, QPointF point, QSizeF viewSize);
    void commitRotation();
    void commitResize(QSizeF canvas);
    const QHash<QUuid, QPointF>& objectViewPositions() const { return m_objectViewPositions; }

    // The text being placed: while set, the layer shows the text sheet.
    std::optional<QPointF> textInputPosition() const { return m_textInputPosition; }
    QSizeF textInputViewSize() const { return m_textInputViewSize; }
    void clearTextInput();

    void deleteSelectedObjects();
    void normalizeStoredObjects();

signals:
    void freezeChanged(const DetailedFreezeFrame& freeze);
    void selectionChanged(const QSet<QUuid>& ids);
    // The text sheet should open for textInputPosition().
    void textInputRequested();
    // Something drawn changed (live values included).
    void displayChanged();

private:
    struct ObjectHandles {
        FreezeFrameObject displayed;
        QRectF bounds;
        double rotation = 0.0;
    };
    ObjectHandles handleGeometry(const FreezeFrameObject& stored, QSizeF canvas) const;
    bool onRotationHandle(QPointF point, const ObjectHandles& handles) const;
    std::optional<FreezeFrameResizeTarget> resizeHandleAt(QPointF point,
                                                          const ObjectHandles& handles) const;
    qsizetype indexOf(const QUuid& id) const;
    void writeBack();
    void setSelection(const QSet<QUuid>& ids);
    void prepareMove(const QUuid& hit);
    QPointF clampedMoveDelta(QPointF delta, QSizeF canvas) const;
    void followMove(const FreezeCanvasDragValue& value, QSizeF canvas);
    void commitMoves(const FreezeCanvasDragValue& value, QSizeF canvas);
    void resetDrag();

    DetailedFreezeFrame m_freeze;
    quint64 m_freezeRevision = 0;
    FreezeFrameAnnotationTool m_tool = FreezeFrameAnnotationTool::move;
    QString m_colorHex = QStringLiteral("#FF0000");
    QSet<QUuid> m_selection;
    double m_strokeFraction = kFreezeFrameDefaultStrokeWidth;
    int m_deleteKeySignal = 0;
    bool m_deleteKeySignalSet = false;

    std::optional<QPointF> m_dragStart;
    std::optional<QPointF> m_dragCurrent;
    std::optional<QUuid> m_dragHitAtStart;
    QHash<QUuid, QPointF> m_objectViewPositions;
    QList<QUuid> m_dragMovingIds;
    QHash<QUuid, QPointF> m_moveObjectStartNorm;
    std::optional<QPointF> m_textInputPosition;
    QSizeF m_textInputViewSize;
    std::optional<ResizeSession> m_resizeSession;
    std::optional<QRectF> m_liveResizeBounds;
    std::optional<RotationSession> m_rotationSession;
    std::optional<double> m_liveRotationDegrees;
    std::optional<QPointF> m_marqueeOrigin;
    std::optional<QPointF> m_marqueeCurrent;
    QSet<QUuid> m_marqueeBaseSelection;
    bool m_marqueeExtendSelection = false;
};
