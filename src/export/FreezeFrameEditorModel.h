#pragma once

#include "export/FreezeFrameEditorContext.h"
#include "model/DetailedEditConfig.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <functional>
#include <optional>

// One value of the editor's canvas drag, in view points of the fitted canvas.
struct FreezeEditorDragValue {
    QPointF startLocation;
    QPointF location;
};

// The state and operations of the freeze-frame editor, without widgets: its objects live in
// pixels of the picture (the context's canvas size), text sizes and stroke widths too, pointer
// values come in view points of the fitted canvas and are mapped with its scale and centring
// offset. The editor's views read it and
// call it; tests drive it with plain values.
//
// Opening converts objects of the existing event that are in unit coordinates (a frame made by
// the detailed editor) to pixels, and the embedded write-back converts the pixels to unit
// coordinates by the picture size, so every reader finds the unit it expects. Moves, drawn shapes
// and placed texts stay on the picture, and lines and arrows are made without a rotation (their
// vector already gives their direction).
class FreezeFrameEditorModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDefaultDurationMs = 3000;
    static constexpr double kMinDurationSec = 1.0;
    static constexpr double kMaxDurationSec = 5.0;
    static constexpr double kDurationStep = 0.5;
    static constexpr double kClickThreshold = 10.0;
    static constexpr double kHitMargin = 16.0;
    // Sizes in picture pixels.
    static constexpr double kDefaultStrokeWidth = 2.0;
    static constexpr double kDefaultFontSize = 24.0;

    FreezeFrameEditorModel(const FreezeFrameEditorContext& context,
                           FreezeFrameEditorPresentation presentation,
                           QObject* parent = nullptr);

    const FreezeFrameEditorContext& context() const { return m_context; }
    FreezeFrameEditorPresentation presentation() const { return m_presentation; }
    // The size of the drawing space: the context's canvas size, or, when that is not a usable
    // size, the decoded picture's size (1920 x 1080 without one).
    QSizeF pictureSize() const { return m_pictureSize; }
    // The captured picture, decoded once; null when absent or undecodable.
    const QImage& picture() const { return m_picture; }

    // The embedded presentation's freeze frame: the host sets it, the editor writes objects (in
    // unit coordinates) and duration into it after every change.
    void bindEmbeddedFreeze(const DetailedFreezeFrame& freeze);
    const std::optional<DetailedFreezeFrame>& embeddedFreeze() const { return m_embeddedFreeze; }
    // Each change to more than 0 while bound deletes the selected object.
    void bindDeleteKeySignal(int initialValue);
    void setDeleteKeySignal(int value);

    // State.
    const QList<FreezeFrameObject>& objects() const { return m_objects; }
    double durationSeconds() const { return m_durationSeconds; }
    void setDurationSeconds(double seconds);
    qint64 durationMs() const;
    FreezeFrameTool selectedTool() const { return m_selectedTool; }
    // The palette's choice: the tool, and no object selected.
    void chooseTool(FreezeFrameTool tool);
    const QString& selectedColorHex() const { return m_selectedColorHex; }
    std::optional<QUuid> selectedObjectId() const { return m_selectedObjectId; }
    void setSelectedObjectId(std::optional<QUuid> id);
    std::optional<FreezeFrameObject> selectedObject() const;
    std::optional<QPointF> dragStart() const { return m_dragStart; }
    std::optional<QPointF> dragCurrent() const { return m_dragCurrent; }
    std::optional<QUuid> dragIsMovingObjectId() const { return m_dragIsMovingObjectId; }
    const QHash<QUuid, QPointF>& objectPositions() const { return m_objectPositions; }
    const QHash<QUuid, QSizeF>& objectSizes() const { return m_objectSizes; }

    FreezeFrameObject resolvedObject(const FreezeFrameObject& object) const;
    QList<FreezeFrameObject> resolvedObjects() const;

    // The fitted canvas and its mapping.
    QSizeF fittedCanvasSize(QSizeF available) const;
    double scale(QSizeF fitted) const;
    QPointF offset(QSizeF fitted) const;
    QPointF toPicture(QPointF viewPoint, QSizeF fitted) const;
    QPointF toView(QPointF picturePoint, QSizeF fitted) const;
    // Where an object is drawn: its live or stored position in view points.
    QPointF viewPosition(const FreezeFrameObject& object, QSizeF fitted) const;
    QSizeF liveSize(const FreezeFrameObject& object) const;
    // The object as the editor hands it on: an absent stroke width or text size written out
    // with the editor's default, so that what is stored is what the editor drew.
    FreezeFrameObject withDefaultSizes(FreezeFrameObject object) const;
    // The text size and stroke width in picture pixels as they are stored (a share of the
    // picture's height and of its shorter side, within the stored ranges); the canvas draws
    // them times its scale, as the picture itself.
    double storedFontPixels(const FreezeFrameObject& object) const;
    double storedStrokePixels(const FreezeFrameObject& object) const;
    // The hit rectangle of an object in view points.
    QRectF hitRect(const FreezeFrameObject& object, QSizeF fitted) const;
    // The resize handle's centre of the selected object in view points; none for lines and
    // arrows and without a selection.
    std::optional<QPointF> resizeHandleCentre(QSizeF fitted) const;

    // The canvas gestures.
    std::optional<QUuid> hitTestObject(QPointF viewPoint, QSizeF fitted) const;
    void canvasDragChanged(const FreezeEditorDragValue& value, QSizeF fitted);
    void canvasDragEnded(const FreezeEditorDragValue& value, QSizeF fitted);
    void commitMove(const QUuid& id, QPointF picturePoint);
    // A shape drawn from a to b (picture points) with the selected tool.
    void addDrawnShape(QPointF a, QPointF b);

    // Resizing with the handle.
    void resizeHandleChanged(QPointF location, QPointF anchor, double scale, const QUuid& id);
    void resizeHandleEnded(const QUuid& id);
    void commitTextResize(const QUuid& id, QSizeF size, double fontSize);

    // The text sheet.
    std::optional<QPointF> textInputPosition() const { return m_textInputPosition; }
    QSizeF textInputViewSize() const { return m_textInputViewSize; }
    const QString& textInputString() const { return m_textInputString; }
    void setTextInputString(const QString& text) { m_textInputString = text; }
    std::optional<IdentifiablePoint> textInputItem() const;
    void setTextInputItem(const std::optional<IdentifiablePoint>& item);
    void commitTextInput();
    void clearTextInput();
    void addTextObject(const QString& text, QPointF viewPoint);

    // The side panel and the inspector.
    void pickColor(const QString& hex);
    void applyColor(const QString& hex, const QUuid& id);
    void updateFontName(const QUuid& id, const QString& name);
    void updateOpacity(const QUuid& id, double opacity);
    void updateTextStyle(const QUuid& id, std::optional<double> fontSize,
                         std::optional<bool> hasBackground);
    void updateTextBackgroundColor(const QUuid& id, const QString& hex);
    void updateTextBackgroundOpacity(const QUuid& id, double opacity);
    void updateStrokeWidth(const QUuid& id, double width);
    void updateFillColor(const QUuid& id, const std::optional<QString>& hex);
    void updateSize(const QUuid& id, QSizeF size);

    void deleteSelectedObject();
    void syncEmbeddedFreeze();
    // The event the editor's save hands to its caller.
    FreezeFrameEvent saveEvent() const;

signals:
    // Anything shown changed.
    void changed();
    void embeddedFreezeChanged(const DetailedFreezeFrame& freeze);
    // The text sheet should open for textInputPosition().
    void textInputRequested();

private:
    void updateObject(const QUuid& id, const std::function<void(FreezeFrameObject&)>& change);
    qsizetype indexOf(const QUuid& id) const;
    QPointF clampedPosition(const FreezeFrameObject& object, QPointF position) const;
    void resetDrag();

    FreezeFrameEditorContext m_context;
    FreezeFrameEditorPresentation m_presentation;
    QImage m_picture;
    QSizeF m_pictureSize;
    std::optional<DetailedFreezeFrame> m_embeddedFreeze;
    std::optional<int> m_deleteKeySignal;

    QList<FreezeFrameObject> m_objects;
    double m_durationSeconds = kDefaultDurationMs / 1000.0;
    FreezeFrameTool m_selectedTool = FreezeFrameTool::select;
    QString m_selectedColorHex = QStringLiteral("#FF0000");
    std::optional<QUuid> m_selectedObjectId;
    std::optional<QPointF> m_dragStart;
    std::optional<QPointF> m_dragCurrent;
    std::optional<QPointF> m_textInputPosition;
    QString m_textInputString;
    QSizeF m_textInputViewSize;
    QHash<QUuid, QPointF> m_objectPositions;
    QHash<QUuid, QSizeF> m_objectSizes;
    std::optional<QUuid> m_dragIsMovingObjectId;
    std::optional<QPointF> m_moveDragStartCanvas;
    std::optional<QPointF> m_moveObjectStartCanvas;
};

// The detailed freeze frame that a saved editor event becomes in a clip's detailed edit: the same
// id, duration, picture, drawing and canvas size, the objects converted from the picture's pixels
// to unit coordinates by the canvas size, at the given output time.
DetailedFreezeFrame detailedFreezeFrameFromEditorEvent(const FreezeFrameEvent& event,
                                                       qint64 outputTimeMs);
