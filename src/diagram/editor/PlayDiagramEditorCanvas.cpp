#include "diagram/editor/PlayDiagramEditorCanvas.h"

#include "diagram/editor/PlayDiagramEditorKeyMonitor.h"
#include "diagram/editor/PlayDiagramEditorSheets.h"
#include "diagram/editor/PlayDiagramPlayerPickers.h"
#include "diagram/editor/PlayDiagramPointHandle.h"
#include "diagram/editor/PlayDiagramStrokeHandleOverlay.h"
#include "diagram/editor/PlayDiagramStrokePaletteView.h"
#include "model/PlayDiagramCourtCanvas.h"
#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {

// A transparent full-canvas holder whose only press-taking parts are its children.
class LayerHolder : public QWidget {
public:
    explicit LayerHolder(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->ignore(); }
};

void maskToChildren(QWidget* holder)
{
    QRegion region;
    for (QWidget* child : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(holder))
            region += child->geometry();
    }
    if (region.isEmpty())
        region = QRegion(-10, -10, 1, 1);
    holder->setMask(region);
}

} // namespace

PlayDiagramEditorCanvas::PlayDiagramEditorCanvas(PlayDiagramEditorState& state, QWidget* parent,
                                                 Services services)
    : QWidget(parent), m_state(state)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    // Playback draws the animation frame of every tick; its start and end lock the layers.
    connect(&m_state.playback, &PlayDiagramPlaybackController::transitionProgressChanged, this,
            [this] { update(); });
    connect(&m_state.playback, &PlayDiagramPlaybackController::isTransitioningChanged, this,
            [this] { refresh(); });
    connect(&m_state.playback, &PlayDiagramPlaybackController::isPlayingChanged, this,
            [this] { refresh(); });

    if (services == Services::own) {
        m_keys = new PlayDiagramEditorKeyMonitor(m_state, this);
        m_keys->onHandled = [this] { refresh(); };
        m_sheets = new PlayDiagramEditorSheetPresenter(m_state, this);
        m_sheets->onChanged = [this] { afterLayerAction(); };
    }

    m_handles = new PlayDiagramStrokeHandleOverlay(this);
    m_handles->onDragBegan = [this] { m_state.strokeHandleDragBegan(); };
    m_handles->onDragChanged = [this](PlayDiagramStrokeHandleKind kind, QPointF point) {
        m_state.strokeHandleDragChanged(kind, m_handles->selection(), point);
        refresh();
    };
    m_handles->onDragEnded = [this] {
        m_state.strokeHandleDragEnded();
        refresh();
        notifyHost();
    };

    m_zoneHandles = new LayerHolder(this);
    m_textHandles = new LayerHolder(this);
    for (int i = 0; i < 4; ++i) {
        auto* vertex = new PlayDiagramPointHandle(PlayDiagramPointHandle::Style::filled, 22, 0,
                                                  m_zoneHandles);
        vertex->setToolTip(
            formatLocalized(localizedAppString(QStringLiteral("Vértice %lld")), {i + 1}));
        vertex->onDragChanged = [this, i](QPointF location, QPointF) {
            m_state.zoneVertexDragChanged(location, m_handledZoneId, i);
            refresh();
        };
        vertex->onDragEnded = [this] {
            m_state.zoneVertexDragEnded();
            refresh();
            notifyHost();
        };
        m_vertexHandles[size_t(i)] = vertex;

        const auto corner = PlayTextResizeCorner(i);
        auto* handle = new PlayDiagramPointHandle(PlayDiagramPointHandle::Style::outlined, 24, 1,
                                                  m_textHandles);
        handle->setToolTip(localizedAppString(QStringLiteral("diagram.redimensionar.texto")));
        handle->onDragChanged = [this, corner](QPointF, QPointF translation) {
            const PlayStep step = m_state.currentStep();
            for (const PlayTextAnnotation& text : step.texts) {
                if (text.id == m_handledTextId) {
                    m_state.textResizeDragChanged(translation, text, corner);
                    break;
                }
            }
            refresh();
        };
        handle->onDragEnded = [this] {
            m_state.textResizeDragEnded();
            refresh();
            notifyHost();
        };
        m_cornerHandles[size_t(i)] = handle;
    }

    m_startPicker = new PlayDiagramStrokeStartPlayerPicker(this);
    m_startPicker->onSelect = [this](const QUuid& playerId) {
        if (const auto stroke = m_state.selectedStrokeForHandles())
            m_state.anchorSelectedStroke(*stroke, playerId);
        afterLayerAction();
    };
    m_startPicker->onDetach = [this] {
        if (const auto stroke = m_state.selectedStrokeForHandles())
            m_state.detachSelectedStrokeStart(*stroke);
        afterLayerAction();
    };
    m_passPicker = new PlayDiagramPassTargetPlayerPicker(this);
    m_passPicker->onSelect = [this](const QUuid& playerId) {
        if (const auto stroke = m_state.selectedStrokeForHandles())
            m_state.setSelectedPassTarget(stroke->id, playerId);
        afterLayerAction();
    };

    m_palette = new PlayDiagramStrokePaletteView(34, 22, this);
    m_palette->onSelect = [this](PlayDiagramStrokeKind kind) {
        m_state.applyStrokeKindChoice(kind);
        notifyHost();
    };
    m_palette->onDismiss = [this] {
        m_state.dismissStrokePalette();
        afterLayerAction();
    };

    m_chainOffer = new PlayDiagramStrokeExtendOverlay(this);
    connect(m_chainOffer, &QAbstractButton::clicked, this, [this] {
        m_state.acceptChainOffer();
        afterLayerAction();
    });

    for (QWidget* layer : {static_cast<QWidget*>(m_handles), m_zoneHandles, m_textHandles,
                           static_cast<QWidget*>(m_startPicker),
                           static_cast<QWidget*>(m_passPicker), static_cast<QWidget*>(m_palette),
                           static_cast<QWidget*>(m_chainOffer)})
        layer->hide();
}

PlayDiagramEditorCanvas::~PlayDiagramEditorCanvas()
{
    endOpenGesture();
}

void PlayDiagramEditorCanvas::endOpenGesture()
{
    if (!m_pressPoint)
        return;
    m_pressPoint.reset();
    m_state.endCanvasGesture(false);
}

QWidget* PlayDiagramEditorCanvas::layerWidget(PlayDiagramCanvasLayerKind kind) const
{
    switch (kind) {
    case PlayDiagramCanvasLayerKind::strokeHandles:
        return m_handles;
    case PlayDiagramCanvasLayerKind::zoneVertexHandles:
        return m_zoneHandles;
    case PlayDiagramCanvasLayerKind::textCornerHandles:
        return m_textHandles;
    case PlayDiagramCanvasLayerKind::chainOffer:
        return m_chainOffer;
    case PlayDiagramCanvasLayerKind::strokeStartPicker:
        return m_startPicker;
    case PlayDiagramCanvasLayerKind::passTargetPicker:
        return m_passPicker;
    case PlayDiagramCanvasLayerKind::strokePalette:
        return m_palette;
    case PlayDiagramCanvasLayerKind::courtCanvas:
    case PlayDiagramCanvasLayerKind::marquee:
        return nullptr;
    }
    return nullptr;
}

void PlayDiagramEditorCanvas::refresh()
{
    placeLayers();
    update();
    // Sheets open and close from a later turn: a sheet's own callback may be running.
    if (!m_sheets || m_sheetSyncPending)
        return;
    m_sheetSyncPending = true;
    QTimer::singleShot(0, this, [this] {
        m_sheetSyncPending = false;
        m_sheets->sync();
    });
}

void PlayDiagramEditorCanvas::afterLayerAction()
{
    QTimer::singleShot(0, this, [this] { refresh(); });
    notifyHost();
}

void PlayDiagramEditorCanvas::notifyHost()
{
    if (onEdited)
        onEdited();
}

void PlayDiagramEditorCanvas::placeLayers()
{
    m_stacked = stackedCanvasLayers(canvasLayers(m_state));
    const PlayStep step = m_state.currentStep();
    QList<QWidget*> shown;
    for (const PlayDiagramCanvasLayer& layer : m_stacked) {
        QWidget* widget = layerWidget(layer.kind);
        if (!widget)
            continue;
        switch (layer.kind) {
        case PlayDiagramCanvasLayerKind::strokeHandles: {
            const auto selection = m_state.selectedStrokeForHandles();
            m_handles->setGeometry(rect());
            m_handles->setSelection(*selection);
            m_handles->setAnchors(PlayDiagramStrokeHandleAnchors::forSelection(
                *selection, step, width(), height(), m_state.defaultTypography().size, 1.0));
            break;
        }
        case PlayDiagramCanvasLayerKind::zoneVertexHandles: {
            m_zoneHandles->setGeometry(rect());
            m_handledZoneId = layer.elementId;
            const double side = std::min(width(), height());
            const QPointF origin((width() - side) * 0.5, (height() - side) * 0.5);
            for (const PlayZone& zone : step.zones) {
                if (zone.id != layer.elementId)
                    continue;
                for (int i = 0; i < 4; ++i) {
                    const QPointF p = m_state.zoneVertexDisplayPoint(zone, i);
                    m_vertexHandles[size_t(i)]->setCentre(origin + p * side);
                    m_vertexHandles[size_t(i)]->show();
                }
                break;
            }
            maskToChildren(m_zoneHandles);
            break;
        }
        case PlayDiagramCanvasLayerKind::textCornerHandles: {
            m_textHandles->setGeometry(rect());
            m_handledTextId = layer.elementId;
            for (const PlayTextAnnotation& text : step.texts) {
                if (text.id != layer.elementId)
                    continue;
                for (const PlayTextResizeCorner corner : allPlayTextResizeCorners()) {
                    auto* handle = m_cornerHandles[size_t(corner)];
                    handle->setCentre(m_state.textResizeHandlePoint(text, corner));
                    handle->show();
                }
                break;
            }
            maskToChildren(m_textHandles);
            break;
        }
        case PlayDiagramCanvasLayerKind::chainOffer:
            m_chainOffer->setEndPoint(layer.point);
            break;
        case PlayDiagramCanvasLayerKind::strokeStartPicker: {
            const auto selection = m_state.selectedStrokeForHandles();
            m_startPicker->setPlayers(step.players, step.strokeStartPlayerId(*selection));
            m_startPicker->move(int(std::lround(layer.point.x() - m_startPicker->width() / 2.0)),
                                int(std::lround(layer.point.y() - m_startPicker->height() / 2.0)));
            break;
        }
        case PlayDiagramCanvasLayerKind::passTargetPicker: {
            std::optional<QUuid> receiver;
            std::optional<QUuid> passer;
            for (const PlayPass& pass : step.passes) {
                if (pass.id == layer.elementId) {
                    receiver = pass.toPlayerId;
                    passer = pass.fromPlayerId;
                    break;
                }
            }
            QList<PlayPlayer> candidates;
            for (const PlayPlayer& player : step.players) {
                if (!passer || player.id != *passer)
                    candidates.append(player);
            }
            m_passPicker->setPlayers(candidates, receiver);
            m_passPicker->move(int(std::lround(layer.point.x() - m_passPicker->width() / 2.0)),
                               int(std::lround(layer.point.y() - m_passPicker->height() / 2.0)));
            break;
        }
        case PlayDiagramCanvasLayerKind::strokePalette:
            m_palette->setCurrentKind(m_state.selectedStrokeKind());
            m_palette->move(int(std::lround(layer.point.x())), int(std::lround(layer.point.y())));
            break;
        default:
            break;
        }
        shown.append(widget);
    }
    for (QWidget* widget : {static_cast<QWidget*>(m_handles), m_zoneHandles, m_textHandles,
                            static_cast<QWidget*>(m_startPicker),
                            static_cast<QWidget*>(m_passPicker), static_cast<QWidget*>(m_palette),
                            static_cast<QWidget*>(m_chainOffer)}) {
        // A handle under the pointer keeps its place while it is dragged.
        if (!shown.contains(widget))
            widget->hide();
    }
    for (QWidget* widget : shown) {
        widget->show();
        widget->raise();
    }
}

void PlayDiagramEditorCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A plain fill: an antialiased rounded fill of the whole stage costs more than the court.
    const QColor background = uiColor(UiColor::controlBackground, palette());
    painter.fillRect(rect(), background);
    painter.save();

    const bool locked = m_state.isEditingLocked();
    PlayDiagramCourtCanvas canvas;
    canvas.step = m_state.currentStep();
    if (m_state.bindings.defaultPlayerColorHex)
        canvas.defaultPlayerColorHex = m_state.bindings.defaultPlayerColorHex.value();
    if (m_state.bindings.defaultLineColorHex)
        canvas.defaultLineColorHex = m_state.bindings.defaultLineColorHex.value();
    const PlayDiagramEditorTypography typography = m_state.defaultTypography();
    canvas.typography = {typography.size, typography.weight, typography.design};
    // The handle layer draws the handles.
    canvas.showHandles = false;
    if (!locked) {
        canvas.selectedElements = m_state.selectedElements;
        canvas.movementPreview = m_state.movementDraft;
        canvas.screenPreview = m_state.screenDraft;
        canvas.dribblePreview = m_state.dribbleDraft;
        canvas.passPreview = m_state.passDraft;
        canvas.handoffPreview = m_state.handoffHoverPreview;
        canvas.zonePreview = m_state.zoneDraft;
    }
    if (m_state.strokeChainAnchor
        && m_state.strokeChainAnchor->kind != PlayDiagramStrokeLinkKind::screen)
        canvas.pendingChainFrom = m_state.strokeChainAnchor;
    const Play play = m_state.play();
    canvas.animationFrame = m_state.playback.currentAnimationFrame(play.steps, m_state.stepIndex);
    if (m_state.showingTextEditor)
        canvas.hiddenTextId = m_state.editingTextId;
    canvas.localizedLabel = [](const QString& key) { return localizedAppString(key); };
    canvas.paint(painter, QSizeF(size()));

    if (m_state.marqueeRect && m_state.marqueeRect->width() > 1
        && m_state.marqueeRect->height() > 1) {
        const QColor accent = uiColor(UiColor::accent, palette());
        painter.setBrush(uiColorWithOpacity(accent, 0.12));
        QPen pen(uiColorWithOpacity(accent, 0.85), 1, Qt::CustomDashLine);
        pen.setDashPattern({5, 3});
        painter.setPen(pen);
        painter.drawRect(m_state.marqueeRect->adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    // The border blended by hand: a translucent stroke sends Qt down a slow path.
    const QColor primary = uiColor(UiColor::primary, palette());
    const auto mix = [](int over, int under) { return int(std::lround(0.12 * over + 0.88 * under)); };
    painter.setPen(QPen(QColor(mix(primary.red(), background.red()),
                               mix(primary.green(), background.green()),
                               mix(primary.blue(), background.blue())),
                        1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void PlayDiagramEditorCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_state.canvasSize = QSizeF(size());
    placeLayers();
}

void PlayDiagramEditorCanvas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_state.canvasSize = QSizeF(size());
    placeLayers();
}

void PlayDiagramEditorCanvas::hideEvent(QHideEvent* event)
{
    endOpenGesture();
    QWidget::hideEvent(event);
}

void PlayDiagramEditorCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_pressPoint = event->position();
    m_state.handleCanvasDragChanged(*m_pressPoint, *m_pressPoint, QPointF(), event->modifiers());
    refresh();
}

void PlayDiagramEditorCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPoint)
        return;
    m_state.handleCanvasDragChanged(event->position(), *m_pressPoint,
                                    event->position() - *m_pressPoint, event->modifiers());
    refresh();
}

void PlayDiagramEditorCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressPoint)
        return;
    const QPointF start = *m_pressPoint;
    m_pressPoint.reset();
    m_state.handleCanvasDragEnded(event->position(), start, event->position() - start,
                                  event->modifiers());
    refresh();
    notifyHost();
}
