#include "export/DetailedEditFreezeAnnotationLayer.h"

#include "export/AnnotationTextInputSheet.h"
#include "export/FreezeFrameCompositeRender.h"
#include "export/FreezeFrameObjectShape.h"
#include "model/HexColor.h"
#include "model/PlayDiagramStrokeShapes.h"
#include "ui/UiStyle.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

bool extendModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::ShiftModifier);
}

// At most this many images of the widget are kept (a 1080p one takes 8 MB).
constexpr qsizetype kMaxStillRuns = 3;

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

DetailedEditFreezeAnnotationLayer::DetailedEditFreezeAnnotationLayer(QWidget* parent)
    : QWidget(parent), m_controller(this)
{
    setObjectName(QStringLiteral("freezeAnnotationLayer"));
    setMouseTracking(false);
    connect(&m_controller, &FreezeAnnotationLayerController::displayChanged, this,
            qOverload<>(&QWidget::update));
    connect(&m_controller, &FreezeAnnotationLayerController::textInputRequested, this,
            &DetailedEditFreezeAnnotationLayer::presentTextSheet);
}

QRectF DetailedEditFreezeAnnotationLayer::canvasRect() const
{
    const QSizeF fitted = m_controller.fittedCanvasSize(size());
    if (!(fitted.width() >= 1.0 && fitted.height() >= 1.0))
        return {};
    return QRectF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2,
                  fitted.width(), fitted.height());
}

QPointF DetailedEditFreezeAnnotationLayer::toCanvas(QPointF widgetPoint) const
{
    return widgetPoint - canvasRect().topLeft();
}

QPointF DetailedEditFreezeAnnotationLayer::toWidget(QPointF canvasPoint) const
{
    return canvasPoint + canvasRect().topLeft();
}

const QImage& DetailedEditFreezeAnnotationLayer::scaledPicture(QSizeF canvas)
{
    const QByteArray data = m_controller.freeze().capturedImageData.value_or(QByteArray());
    if (!sameBytes(data, m_pictureData)) {
        m_pictureData = data;
        m_picture = decodeFreezeFramePicture(m_controller.freeze().capturedImageData);
        m_scaledPicture = QImage();
    }
    if (m_picture.isNull())
        return m_scaledPicture;
    const QSize fit = m_picture.size().scaled(canvas.toSize(), Qt::KeepAspectRatio);
    if (m_scaledPicture.size() != fit && !fit.isEmpty())
        m_scaledPicture = m_picture.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_scaledPicture;
}

void DetailedEditFreezeAnnotationLayer::paintPicture(QPainter& painter, QSizeF canvas)
{
    const QImage& picture = scaledPicture(canvas);
    if (!picture.isNull())
        painter.drawImage(QPointF((canvas.width() - picture.width()) / 2,
                                  (canvas.height() - picture.height()) / 2),
                          picture);
}

void DetailedEditFreezeAnnotationLayer::paintObjectRange(QPainter& painter, QSizeF canvas,
                                                         qsizetype begin, qsizetype end) const
{
    const QList<FreezeFrameObject>& objects = m_controller.freeze().objects;
    for (qsizetype i = begin; i < end; ++i)
        FreezeFrameObjectShapeView{m_controller.displayedObject(objects[i], canvas), canvas}.paint(
            painter);
}

void DetailedEditFreezeAnnotationLayer::paintObjects(QPainter& painter, QSizeF canvas)
{
    const QList<FreezeFrameObject>& objects = m_controller.freeze().objects;
    QList<qsizetype> live;
    StillRunsKey key;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        if (m_controller.isLiveObject(objects[i].id)) {
            live.append(i);
            key.liveIds.append(objects[i].id);
        }
    }
    // Still runs: before the first live object (with the picture), between live objects, after
    // the last one; the empty ones take no image.
    live.append(objects.size());
    qsizetype filledRuns = 0;
    for (qsizetype run = 0, begin = 0; run < live.size(); begin = live[run] + 1, ++run)
        filledRuns += (run == 0 || live[run] > begin) ? 1 : 0;
    // Nothing is changing, the live objects are scattered through the list, or the painter is
    // turned or scaled: everything is drawn as it is.
    QPaintDevice* device = painter.device();
    const QTransform world = painter.worldTransform();
    if (live.size() == 1 || filledRuns > kMaxStillRuns || !device ||
        world.type() > QTransform::TxTranslate) {
        m_stillRuns.clear();
        m_stillRunsKey = {};
        paintPicture(painter, canvas);
        paintObjectRange(painter, canvas, 0, objects.size());
        return;
    }
    key.revision = m_controller.freezeRevision();
    key.ratio = device->devicePixelRatioF();
    key.deviceSize = size();
    key.canvas = QRectF(world.map(QPointF(0, 0)), canvas);
    if (key != m_stillRunsKey || m_stillRuns.size() != live.size()) {
        m_stillRuns.clear();
        m_stillRunsKey = key;
        qsizetype begin = 0;
        for (const qsizetype end : live) {
            QImage run;
            if (begin == 0 || end > begin)
                run = QImage(key.deviceSize * key.ratio, QImage::Format_ARGB32_Premultiplied);
            if (!run.isNull()) {
                run.setDevicePixelRatio(key.ratio);
                run.fill(Qt::transparent);
                QPainter runPainter(&run);
                runPainter.setWorldTransform(world);
                if (begin == 0)
                    paintPicture(runPainter, canvas);
                paintObjectRange(runPainter, canvas, begin, end);
            }
            m_stillRuns.append(run);
            begin = end + 1;
        }
    }
    painter.save();
    for (qsizetype run = 0; run < m_stillRuns.size(); ++run) {
        painter.setWorldTransform(QTransform());
        if (!m_stillRuns[run].isNull())
            painter.drawImage(QPointF(0, 0), m_stillRuns[run]);
        painter.setWorldTransform(world);
        if (run + 1 < m_stillRuns.size())
            paintObjectRange(painter, canvas, live[run], live[run] + 1);
    }
    painter.restore();
}

void DetailedEditFreezeAnnotationLayer::paintLayer(QPainter& painter)
{
    const QRectF canvas = canvasRect();
    if (canvas.isEmpty())
        return;
    const QSizeF size = canvas.size();
    painter.save();
    painter.translate(canvas.topLeft());
    paintObjects(painter, size);

    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto marquee = m_controller.marqueeRect()) {
        const QColor accent = uiColor(UiColor::accent, palette());
        painter.fillRect(*marquee, uiColorWithOpacity(accent, 0.12));
        QPen dashed(uiColorWithOpacity(accent, 0.85), 1, Qt::CustomDashLine, Qt::FlatCap,
                    Qt::MiterJoin);
        dashed.setDashPattern({5, 3});
        dashed.setMiterLimit(10);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(marquee->adjusted(0.5, 0.5, -0.5, -0.5));
    }
    for (const FreezeFrameSelectionHandlesView& handles : m_controller.selectionHandles(size))
        handles.paint(painter, palette());
    if (m_controller.showsDragPreview())
        paintDragPreview(painter, size);
    painter.restore();
}

void DetailedEditFreezeAnnotationLayer::paintDragPreview(QPainter& painter, QSizeF canvas) const
{
    const QPointF s = *m_controller.dragStart();
    const QPointF c = *m_controller.dragCurrent();
    const double lw = std::min(canvas.width(), canvas.height()) * m_controller.strokeFraction();
    const QColor color = colorFromHex(m_controller.colorHex());
    const double w = std::max(std::abs(c.x() - s.x()), 10.0);
    const double h = std::max(std::abs(c.y() - s.y()), 10.0);
    const QRectF box(std::min(s.x(), c.x()), std::min(s.y(), c.y()), w, h);
    QPen outline(color, lw, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    outline.setMiterLimit(10);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    switch (m_controller.selectedTool()) {
    case FreezeFrameAnnotationTool::arrow:
        PlayDiagramDirectedArrowView{s, c, color, std::nullopt, lw}.paint(painter);
        break;
    case FreezeFrameAnnotationTool::dribble:
        PlayDiagramDribbleArrowView{s, c, color, std::nullopt, lw}.paint(painter);
        break;
    case FreezeFrameAnnotationTool::screen:
        PlayDiagramScreenStrokeView{s, c, color, lw}.paint(painter);
        break;
    case FreezeFrameAnnotationTool::line:
        painter.setPen(outline);
        painter.drawLine(s, c);
        break;
    case FreezeFrameAnnotationTool::circle: {
        const double d = std::min(w, h);
        painter.setPen(outline);
        painter.drawEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
        break;
    }
    case FreezeFrameAnnotationTool::rectangle:
        painter.setPen(outline);
        painter.drawRect(box);
        break;
    case FreezeFrameAnnotationTool::move:
    case FreezeFrameAnnotationTool::text:
        break;
    }
    painter.restore();
}

void DetailedEditFreezeAnnotationLayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintLayer(painter);
}

void DetailedEditFreezeAnnotationLayer::mousePressEvent(QMouseEvent* event)
{
    const QRectF canvas = canvasRect();
    if (event->button() != Qt::LeftButton || canvas.isEmpty() || m_handleDrag || m_canvasPress) {
        event->ignore();
        return;
    }
    const QPointF p = toCanvas(event->position());
    const QList<QUuid> owners = m_controller.selectionHandleOwners();
    const QList<FreezeFrameSelectionHandlesView> handles =
        m_controller.selectionHandles(canvas.size());
    // The handles of later objects lie in front.
    for (qsizetype i = handles.size() - 1; i >= 0; --i) {
        if (const auto role = handles[i].handleAt(p)) {
            m_handleDrag = HandleDrag{owners[i], *role};
            handles[i].report(*role, p);
            return;
        }
    }
    m_canvasPress = p;
    m_controller.handleCanvasDragChanged({p, p}, canvas.size(),
                                         extendModifier(event->modifiers()));
}

void DetailedEditFreezeAnnotationLayer::mouseMoveEvent(QMouseEvent* event)
{
    const QRectF canvas = canvasRect();
    const QPointF p = toCanvas(event->position());
    if (m_handleDrag) {
        if (const auto* target = std::get_if<FreezeFrameResizeTarget>(&m_handleDrag->role))
            m_controller.handleResize(m_handleDrag->objectId, *target, p, canvas.size());
        else
            m_controller.handleRotate(m_handleDrag->objectId, p, canvas.size());
        return;
    }
    if (m_canvasPress)
        m_controller.handleCanvasDragChanged({*m_canvasPress, p}, canvas.size(),
                                             extendModifier(event->modifiers()));
}

void DetailedEditFreezeAnnotationLayer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QRectF canvas = canvasRect();
    const QPointF p = toCanvas(event->position());
    if (m_handleDrag) {
        m_handleDrag.reset();
        m_controller.handleTransformGestureEnd(canvas.size());
        return;
    }
    if (const auto press = std::exchange(m_canvasPress, std::nullopt))
        m_controller.handleCanvasDragEnded({*press, p}, canvas.size(),
                                           extendModifier(event->modifiers()));
}

void DetailedEditFreezeAnnotationLayer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_controller.normalizeStoredObjects();
}

void DetailedEditFreezeAnnotationLayer::presentTextSheet()
{
    if (m_textSheet || !m_controller.textInputPosition())
        return;
    const QPointF point = *m_controller.textInputPosition();
    const QSizeF viewSize = m_controller.textInputViewSize();
    m_textSheet = AnnotationTextInputSheet::annotationSheet(
        this, QStringLiteral("editor.nuevo.texto"), QString(),
        [this, point, viewSize](const QString& text) {
            m_controller.createTextObject(text, point, viewSize);
        });
    AnnotationTextInputSheet* sheet = m_textSheet;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // The next text may be placed before the closed sheet is deleted.
        if (m_textSheet == sheet)
            m_textSheet = nullptr;
        m_controller.clearTextInput();
        sheet->deleteLater();
    });
    m_textSheet->present();
}
