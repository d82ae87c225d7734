#include "export/FreezeFrameEditorCanvas.h"

#include "export/AnnotationTextInputSheet.h"
#include "export/FreezeFrameObjectShape.h"
#include "model/HexColor.h"
#include "model/PlayDiagramStrokeShapes.h"
#include "model/PointGeometry.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr double kHandleDiameter = 12.0;
// The handle is small; a press a little beside it still takes it.
constexpr double kHandleGrabRadius = 9.0;
constexpr double kHandleDragMinimum = 10.0;
constexpr double kPreviewLineWidth = 2.0;
constexpr double kTextInset = 6.0;
constexpr double kSelectionMargin = 4.0;

QPen buttOutline(const QColor& color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

QRectF centred(QPointF centre, QSizeF size)
{
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                  size.height());
}

struct EditorTextBox {
    QFont font;
    QRectF label;
    QRectF background;
};

// The text at the picture's scale: its size and inset are picture pixels, as the export draws them.
EditorTextBox editorTextBox(const FreezeFrameObject& object, QPointF anchor, double maxWidth,
                            double fontPixels, double scale, const QPaintDevice* device)
{
    EditorTextBox box;
    box.font = freezeFrameTextFont(object.fontName, fontPixels * scale, device);
    const bool background = object.textHasBackground.value_or(false);
    const double inset = background ? kTextInset * scale : 0.0;
    const QSizeF label = freezeFrameTextLabelSize(object.text.value_or(QString()), box.font,
                                                  std::max(maxWidth - 2 * inset, 1.0));
    box.label = centred(anchor, label);
    box.background = box.label.adjusted(-inset, -inset, inset, inset);
    return box;
}

} // namespace

FreezeFrameEditorCanvas::FreezeFrameEditorCanvas(FreezeFrameEditorModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("freezeFrameEditorCanvas"));
    setMinimumSize(200, 150);
    // A click on the picture gives the editor the keys (Delete).
    setFocusPolicy(Qt::ClickFocus);
    connect(&m_model, &FreezeFrameEditorModel::changed, this, qOverload<>(&QWidget::update));
    connect(&m_model, &FreezeFrameEditorModel::textInputRequested, this,
            &FreezeFrameEditorCanvas::presentTextSheet);
}

QRectF FreezeFrameEditorCanvas::canvasRect() const
{
    const QSizeF fitted = m_model.fittedCanvasSize(size());
    if (!(fitted.width() >= 1.0 && fitted.height() >= 1.0))
        return {};
    return QRectF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2,
                  fitted.width(), fitted.height());
}

const QImage& FreezeFrameEditorCanvas::scaledPicture(QSizeF fitted)
{
    const QImage& picture = m_model.picture();
    if (picture.isNull())
        return m_scaledPicture;
    const QSize fit = picture.size().scaled(fitted.toSize(), Qt::KeepAspectRatio);
    if (m_scaledPicture.size() != fit && !fit.isEmpty())
        m_scaledPicture = picture.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return m_scaledPicture;
}

void FreezeFrameEditorCanvas::paintObject(QPainter& painter, const FreezeFrameObject& object,
                                          QSizeF fitted) const
{
    const double s = m_model.scale(fitted);
    const QPointF p = m_model.viewPosition(object, fitted);
    const QSizeF z = m_model.liveSize(object);
    const QPointF e = p + s * QPointF(z.width(), z.height());
    // Strokes follow the picture's scale, as the picture and the export do.
    const double w = m_model.storedStrokePixels(object) * s;
    const QColor color = colorFromHex(object.colorHex);
    const std::optional<QColor> fill =
        object.fillColorHex ? std::optional<QColor>(colorFromHex(*object.fillColorHex))
                            : std::nullopt;
    const QSizeF box(std::max(std::abs(z.width()) * s, 2.0), std::max(std::abs(z.height()) * s, 2.0));

    auto content = [&](QPainter& target) {
        switch (object.type) {
        case FreezeFrameObjectType::line:
            target.setPen(buttOutline(color, w));
            target.drawLine(p, e);
            break;
        case FreezeFrameObjectType::arrow:
            PlayDiagramDirectedArrowView{p, e, color, fill, w}.paint(target);
            break;
        case FreezeFrameObjectType::screen:
            PlayDiagramScreenStrokeView{p, e, color, w}.paint(target);
            break;
        case FreezeFrameObjectType::dribble:
            PlayDiagramDribbleArrowView{p, e, color, fill, w}.paint(target);
            break;
        case FreezeFrameObjectType::circle:
        case FreezeFrameObjectType::rectangle: {
            const QRectF rect = centred(p, box);
            const bool circle = object.type == FreezeFrameObjectType::circle;
            target.save();
            if (!circle) {
                // Turned about the rectangle's own centre.
                target.translate(p);
                target.rotate(object.rotation.value_or(0.0));
                target.translate(-p);
            }
            target.setPen(Qt::NoPen);
            if (fill) {
                target.setBrush(*fill);
                circle ? target.drawEllipse(rect) : target.drawRect(rect);
            }
            target.setBrush(Qt::NoBrush);
            target.setPen(buttOutline(color, w));
            circle ? target.drawEllipse(rect) : target.drawRect(rect);
            target.restore();
            break;
        }
        case FreezeFrameObjectType::text: {
            const EditorTextBox text = editorTextBox(object, p, fitted.width(),
                                                     m_model.storedFontPixels(object), s,
                                                     target.device());
            if (object.textHasBackground.value_or(false)) {
                const double opacity = object.textBackgroundOpacity.value_or(1.0);
                QColor background = object.textBackgroundColorHex
                                        ? colorFromHex(*object.textBackgroundColorHex)
                                        : QColor(Qt::black);
                const double base = object.textBackgroundColorHex ? background.alphaF() : 0.6;
                background.setAlphaF(std::clamp(base * opacity, 0.0, 1.0));
                target.setPen(Qt::NoPen);
                target.setBrush(background);
                target.drawRoundedRect(text.background, 4, 4);
            }
            paintFreezeFrameTextLabel(target, object.text.value_or(QString()), text.font,
                                      text.label, color);
            break;
        }
        }
    };
    const double opacity = std::clamp(object.opacity.value_or(1.0), 0.0, 1.0);
    QRectF bounds = QRectF(p, e).normalized().united(centred(p, box));
    bounds = bounds.adjusted(-8 * w - 20, -8 * w - 20, 8 * w + 20, 8 * w + 20);
    if (object.type == FreezeFrameObjectType::text)
        bounds = QRectF(QPointF(0, 0), fitted).adjusted(-1000, -1000, 1000, 1000);
    paintWithGroupOpacity(painter, opacity, bounds, content);
}

void FreezeFrameEditorCanvas::paintPreview(QPainter& painter) const
{
    if (!m_model.dragStart() || !m_model.dragCurrent() || m_model.dragIsMovingObjectId() ||
        m_model.selectedTool() == FreezeFrameTool::select)
        return;
    const QPointF a = *m_model.dragStart();
    const QPointF b = *m_model.dragCurrent();
    const QColor color = colorFromHex(m_model.selectedColorHex());
    const double w = std::max(std::abs(b.x() - a.x()), 2.0);
    const double h = std::max(std::abs(b.y() - a.y()), 2.0);
    const QPointF centre(std::min(a.x(), b.x()) + w / 2, std::min(a.y(), b.y()) + h / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(buttOutline(color, kPreviewLineWidth));
    switch (m_model.selectedTool()) {
    case FreezeFrameTool::line:
        painter.drawLine(a, b);
        break;
    case FreezeFrameTool::arrow:
        PlayDiagramDirectedArrowView{a, b, color, std::nullopt, kPreviewLineWidth}.paint(painter);
        break;
    case FreezeFrameTool::circle: {
        const double d = std::min(w, h);
        painter.drawEllipse(centred(centre, QSizeF(d, d)));
        break;
    }
    case FreezeFrameTool::rectangle:
        painter.drawRect(centred(centre, QSizeF(w, h)));
        break;
    case FreezeFrameTool::select:
    case FreezeFrameTool::text:
        break;
    }
    painter.restore();
}

void FreezeFrameEditorCanvas::paintSelection(QPainter& painter, QSizeF fitted) const
{
    const auto object = m_model.selectedObject();
    if (!object)
        return;
    const double s = m_model.scale(fitted);
    const QPointF p = m_model.viewPosition(*object, fitted);
    const QSizeF z = m_model.liveSize(*object);
    QRectF box;
    if (usesLineGeometry(object->type))
        box = QRectF(p, p + s * QPointF(z.width(), z.height())).normalized();
    else if (object->type == FreezeFrameObjectType::text)
        box = editorTextBox(*object, p, fitted.width(), m_model.storedFontPixels(*object), s,
                            painter.device())
                  .background;
    else
        box = centred(p, QSizeF(std::max(std::abs(z.width()) * s, 2.0),
                                std::max(std::abs(z.height()) * s, 2.0)));
    box = box.adjusted(-kSelectionMargin, -kSelectionMargin, kSelectionMargin, kSelectionMargin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 4));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRoundedRect(box, 4, 4);
    if (const auto handle = m_model.resizeHandleCentre(fitted)) {
        painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(*handle, kHandleDiameter / 2, kHandleDiameter / 2);
    }
    painter.restore();
}

void FreezeFrameEditorCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, qRound(0.9 * 255)));
    const QRectF canvas = canvasRect();
    if (canvas.isEmpty())
        return;
    painter.translate(canvas.topLeft());
    const QImage& picture = scaledPicture(canvas.size());
    if (!picture.isNull())
        painter.drawImage(QPointF((canvas.width() - picture.width()) / 2,
                                  (canvas.height() - picture.height()) / 2),
                          picture);
    paintPreview(painter);
    for (const FreezeFrameObject& object : m_model.objects())
        paintObject(painter, object, canvas.size());
    paintSelection(painter, canvas.size());
}

void FreezeFrameEditorCanvas::mousePressEvent(QMouseEvent* event)
{
    const QRectF canvas = canvasRect();
    if (event->button() != Qt::LeftButton || canvas.isEmpty() || m_handleDrag || m_canvasPress ||
        !canvas.contains(event->position())) {
        event->ignore();
        return;
    }
    const QPointF p = toCanvas(event->position());
    const auto handle = m_model.resizeHandleCentre(canvas.size());
    const auto selected = m_model.selectedObject();
    if (handle && selected && pointDistance(p, *handle) <= kHandleGrabRadius) {
        m_handleDrag =
            HandleDrag{selected->id, p, m_model.viewPosition(*selected, canvas.size()), false};
        return;
    }
    m_canvasPress = p;
    m_model.canvasDragChanged({p, p}, canvas.size());
}

void FreezeFrameEditorCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QRectF canvas = canvasRect();
    const QPointF p = toCanvas(event->position());
    if (m_handleDrag) {
        if (!m_handleDrag->started && pointDistance(p, m_handleDrag->press) >= kHandleDragMinimum)
            m_handleDrag->started = true;
        if (m_handleDrag->started)
            m_model.resizeHandleChanged(p, m_handleDrag->anchor, m_model.scale(canvas.size()),
                                        m_handleDrag->objectId);
        return;
    }
    if (m_canvasPress)
        m_model.canvasDragChanged({*m_canvasPress, p}, canvas.size());
}

void FreezeFrameEditorCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QRectF canvas = canvasRect();
    const QPointF p = toCanvas(event->position());
    if (const auto drag = std::exchange(m_handleDrag, std::nullopt)) {
        if (drag->started)
            m_model.resizeHandleEnded(drag->objectId);
        return;
    }
    if (const auto press = std::exchange(m_canvasPress, std::nullopt))
        m_model.canvasDragEnded({*press, p}, canvas.size());
}

void FreezeFrameEditorCanvas::presentTextSheet()
{
    if (m_textSheet || !m_model.textInputPosition())
        return;
    FreezeFrameEditorModel* model = &m_model;
    m_textSheet = AnnotationTextInputSheet::editorSheet(
        this, m_model.textInputString(),
        [model](const QString& text) { model->setTextInputString(text); },
        [model] { model->commitTextInput(); }, [model] { model->clearTextInput(); });
    AnnotationTextInputSheet* sheet = m_textSheet;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // The next text may be placed before the closed sheet is deleted.
        if (m_textSheet == sheet)
            m_textSheet = nullptr;
        m_model.setTextInputItem(std::nullopt);
        sheet->deleteLater();
    });
    m_textSheet->present();
}
