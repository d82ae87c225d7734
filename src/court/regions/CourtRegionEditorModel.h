#pragma once

#include "model/CourtEnvironmentSessionV11.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class AppStatePlayer;

enum class ROIEditorTab { brush, hoops };

// What a host gives the court region editor: the two lists it edits (read when it is made,
// written at every change), the player shown under it and what leaving does.
struct CourtRegionEditorInputs {
    std::function<QList<CourtEnvironmentPaintStrokeV11>()> paintStrokes;
    std::function<void(const QList<CourtEnvironmentPaintStrokeV11>&)> setPaintStrokes;
    std::function<QList<CourtEnvironmentSafeRegionV11>()> safeRegions;
    std::function<void(const QList<CourtEnvironmentSafeRegionV11>&)> setSafeRegions;
    std::shared_ptr<AppStatePlayer> player;
    double aspectRatio = 16.0 / 9.0;
    bool embeddedInAssistant = false;
    std::function<void()> onClose;
    std::function<void()> onFinish;
};

struct VertexDragOrigin {
    QUuid strokeId;
    int index = 0;
    QPointF norm;
};

// The court region editor without its widgets: the transient state, the tracing and framing
// rules and the writes through the host's lists. The lists are read once, when the editor is
// made, and every change writes the whole list back. Main thread.
class CourtRegionEditorModel : public QObject {
    Q_OBJECT
public:
    static constexpr int maximumPoints = 24;
    static constexpr int warningPoints = 22;
    static constexpr double tapTravel = 8.0;
    static constexpr double hoopDragTravel = 14.0;
    static constexpr double handleSide = 40.0;

    explicit CourtRegionEditorModel(CourtRegionEditorInputs inputs, QObject* parent = nullptr);

    const CourtRegionEditorInputs& inputs() const { return m_inputs; }
    bool embedded() const { return m_inputs.embeddedInAssistant; }
    const QList<CourtEnvironmentPaintStrokeV11>& paintStrokes() const { return m_strokes; }
    const QList<CourtEnvironmentSafeRegionV11>& safeRegions() const { return m_regions; }
    QList<CourtEnvironmentSafeRegionV11> hoopRegions() const;
    QList<CourtEnvironmentPaintStrokeV11> visiblePaintStrokes() const;

    ROIEditorTab tab() const { return m_tab; }
    CourtPaintScreenHalf activeHalf() const { return m_activeHalf; }
    CourtSafeRegionRole activeHoop() const { return m_activeHoop; }
    const QList<QPointF>& livePolygonPoints() const { return m_livePoints; }
    const std::optional<QUuid>& editingStrokeId() const { return m_editingStrokeId; }
    const std::optional<VertexDragOrigin>& vertexDragOrigin() const { return m_vertexDragOrigin; }
    const std::optional<QPointF>& rectDragStart() const { return m_rectDragStart; }
    const std::optional<QPointF>& rectDragNow() const { return m_rectDragNow; }

    void setTab(ROIEditorTab tab);
    void setActiveHalf(CourtPaintScreenHalf half);
    void setActiveHoop(CourtSafeRegionRole hoop);

    // Tracing and clearing controls.
    void undoLastPoint();
    void closeZone();
    void cancelCurrentStroke();
    void clearCourtZones();
    void clearHoopRegions();
    void finishEditing();
    void cancelEditing();
    void resetTransientState();

    // Rows of the lists.
    void adjustStroke(const QUuid& strokeId);
    void endAdjusting();
    void removeStroke(const QUuid& strokeId);
    void removeRegion(const QUuid& regionId);

    // Gestures, in view points of the canvas whose size is `container`.
    void tapEnded(QPointF start, QPointF translation, bool shift, QSizeF container);
    void appendLivePoint(QPointF norm, bool shift);
    void vertexDragChanged(const QUuid& strokeId, int index, QPointF translation, QSizeF container);
    void vertexDragEnded();
    void hoopDragChanged(QPointF start, QPointF now);
    void hoopDragEnded(QPointF start, QPointF end, QSizeF container);
    bool commitHoopRect(QPointF start, QPointF end, QSizeF container);
    void moveStrokeVertex(QPointF norm, const QUuid& strokeId, int index);

    static QPointF projectOntoGuideLine(QPointF a, QPointF b, QPointF q);
    static QRectF videoFrameRect(QSizeF container, double aspectRatio);
    static QString screenHalfLabel(CourtPaintScreenHalf half);
    static QString hoopRoleLabel(CourtSafeRegionRole role);
    QRectF frameRect(QSizeF container) const;
    QPointF toNormalised(QPointF view, QSizeF container) const;

signals:
    void changed();

private:
    void writeStrokes(const QList<CourtEnvironmentPaintStrokeV11>& strokes);
    void writeRegions(const QList<CourtEnvironmentSafeRegionV11>& regions);

    CourtRegionEditorInputs m_inputs;
    QList<CourtEnvironmentPaintStrokeV11> m_strokes;
    QList<CourtEnvironmentSafeRegionV11> m_regions;
    QList<CourtEnvironmentPaintStrokeV11> m_shownStrokes; // as shown, for cancel
    QList<CourtEnvironmentSafeRegionV11> m_shownRegions;

    ROIEditorTab m_tab = ROIEditorTab::brush;
    CourtPaintScreenHalf m_activeHalf = CourtPaintScreenHalf::left;
    CourtSafeRegionRole m_activeHoop = CourtSafeRegionRole::leftHoop;
    QList<QPointF> m_livePoints;
    std::optional<QUuid> m_editingStrokeId;
    std::optional<VertexDragOrigin> m_vertexDragOrigin;
    std::optional<QPointF> m_rectDragStart;
    std::optional<QPointF> m_rectDragNow;
};
