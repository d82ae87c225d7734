#include "export/FreezeFrameEditorModel.h"

#include "export/FreezeFrameCompositeRender.h"
#include "model/FreezeFrameNormalization.h"

#include <cmath>

namespace {

const QSizeF kFallbackPictureSize(1920, 1080);

bool isUsableSize(QSizeF size)
{
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() >= 1.0 &&
           size.height() >= 1.0;
}

// Objects of the existing event in unit coordinates come into the editor in pixels.
QList<FreezeFrameObject> objectsInPixels(const QList<FreezeFrameObject>& objects, QSizeF size)
{
    QList<FreezeFrameObject> result;
    result.reserve(objects.size());
    for (const FreezeFrameObject& object : objects) {
        const bool units = size.width() > 1.0 && size.height() > 1.0 &&
                           !freezeFrameObjectHoldsCanvasPixels(object, size.width());
        result.append(units ? freezeFrameObjectConvertedToPixels(object, size.width(),
                                                                 size.height())
                            : object);
    }
    return result;
}

} // namespace

FreezeFrameEditorModel::FreezeFrameEditorModel(const FreezeFrameEditorContext& context,
                                               FreezeFrameEditorPresentation presentation,
                                               QObject* parent)
    : QObject(parent), m_context(context), m_presentation(presentation),
      m_picture(decodeFreezeFramePicture(context.capturedImageData))
{
    if (isUsableSize(context.canvasSize))
        m_pictureSize = context.canvasSize;
    else if (!m_picture.isNull())
        m_pictureSize = QSizeF(m_picture.size());
    else
        m_pictureSize = kFallbackPictureSize;
    if (context.existingEvent) {
        m_objects = objectsInPixels(context.existingEvent->objects, m_pictureSize);
        m_durationSeconds = context.existingEvent->durationMs / 1000.0;
    }
}

void FreezeFrameEditorModel::bindEmbeddedFreeze(const DetailedFreezeFrame& freeze)
{
    m_embeddedFreeze = freeze;
}

void FreezeFrameEditorModel::bindDeleteKeySignal(int initialValue)
{
    m_deleteKeySignal = initialValue;
}

void FreezeFrameEditorModel::setDeleteKeySignal(int value)
{
    if (!m_deleteKeySignal || *m_deleteKeySignal == value)
        return;
    m_deleteKeySignal = value;
    if (value > 0)
        deleteSelectedObject();
}

void FreezeFrameEditorModel::setDurationSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    m_durationSeconds = seconds;
    syncEmbeddedFreeze();
    emit changed();
}

qint64 FreezeFrameEditorModel::durationMs() const
{
    const double ms = std::trunc(m_durationSeconds * 1000.0);
    return std::isfinite(ms) ? qint64(ms) : kDefaultDurationMs;
}

void FreezeFrameEditorModel::chooseTool(FreezeFrameTool tool)
{
    m_selectedTool = tool;
    m_selectedObjectId.reset();
    emit changed();
}

void FreezeFrameEditorModel::setSelectedObjectId(std::optional<QUuid> id)
{
    m_selectedObjectId = id;
    emit changed();
}

std::optional<FreezeFrameObject> FreezeFrameEditorModel::selectedObject() const
{
    if (!m_selectedObjectId)
        return std::nullopt;
    const qsizetype index = indexOf(*m_selectedObjectId);
    if (index < 0)
        return std::nullopt;
    return m_objects[index];
}

FreezeFrameObject FreezeFrameEditorModel::resolvedObject(const FreezeFrameObject& object) const
{
    FreezeFrameObject resolved = object;
    const auto live = m_objectSizes.constFind(object.id);
    if (live != m_objectSizes.cend())
        resolved.size = {live->width(), live->height()};
    return resolved;
}

QList<FreezeFrameObject> FreezeFrameEditorModel::resolvedObjects() const
{
    QList<FreezeFrameObject> resolved;
    resolved.reserve(m_objects.size());
    for (const FreezeFrameObject& object : m_objects)
        resolved.append(resolvedObject(object));
    return resolved;
}

QSizeF FreezeFrameEditorModel::fittedCanvasSize(QSizeF available) const
{
    const double w = available.width();
    const double h = available.height();
    if (!(w >= 1.0 && h >= 1.0) || !std::isfinite(w) || !std::isfinite(h))
        return {0, 0};
    const double a =
        std::max(m_pictureSize.width(), 1.0) / std::max(m_pictureSize.height(), 1.0);
    return a < w / h ? QSizeF(h * a, h) : QSizeF(w, w / a);
}

double FreezeFrameEditorModel::scale(QSizeF fitted) const
{
    return std::min(fitted.width() / m_pictureSize.width(),
                    fitted.height() / m_pictureSize.height());
}

QPointF FreezeFrameEditorModel::offset(QSizeF fitted) const
{
    const double s = scale(fitted);
    return {(fitted.width() - m_pictureSize.width() * s) / 2,
            (fitted.height() - m_pictureSize.height() * s) / 2};
}

QPointF FreezeFrameEditorModel::toPicture(QPointF viewPoint, QSizeF fitted) const
{
    const double s = scale(fitted);
    if (!(s > 0.0))
        return {0, 0};
    return (viewPoint - offset(fitted)) / s;
}

QPointF FreezeFrameEditorModel::toView(QPointF picturePoint, QSizeF fitted) const
{
    return offset(fitted) + scale(fitted) * picturePoint;
}

void FreezeFrameEditorModel::pickColor(const QString& hex)
{
    m_selectedColorHex = hex;
    if (m_selectedObjectId)
        applyColor(hex, *m_selectedObjectId);
    emit changed();
}

void FreezeFrameEditorModel::updateObject(const QUuid& id,
                                          const std::function<void(FreezeFrameObject&)>& change)
{
    const qsizetype index = indexOf(id);
    if (index < 0)
        return;
    change(m_objects[index]);
    syncEmbeddedFreeze();
    emit changed();
}

void FreezeFrameEditorModel::applyColor(const QString& hex, const QUuid& id)
{
    updateObject(id, [&](FreezeFrameObject& object) { object.colorHex = hex; });
}

void FreezeFrameEditorModel::updateFontName(const QUuid& id, const QString& name)
{
    updateObject(id, [&](FreezeFrameObject& object) {
        object.fontName = name == QStringLiteral("System") ? std::nullopt
                                                            : std::optional<QString>(name);
    });
}

void FreezeFrameEditorModel::updateOpacity(const QUuid& id, double opacity)
{
    updateObject(id, [&](FreezeFrameObject& object) { object.opacity = opacity; });
}

void FreezeFrameEditorModel::updateTextStyle(const QUuid& id, std::optional<double> fontSize,
                                             std::optional<bool> hasBackground)
{
    updateObject(id, [&](FreezeFrameObject& object) {
        if (fontSize)
            object.fontSize = *fontSize;
        if (hasBackground)
            object.textHasBackground = *hasBackground;
    });
}

void FreezeFrameEditorModel::updateTextBackgroundColor(const QUuid& id, const QString& hex)
{
    updateObject(id, [&](FreezeFrameObject& object) { object.textBackgroundColorHex = hex; });
}

void FreezeFrameEditorModel::updateTextBackgroundOpacity(const QUuid& id, double opacity)
{
    updateObject(id, [&](FreezeFrameObject& object) { object.textBackgroundOpacity = opacity; });
}

void FreezeFrameEditorModel::updateStrokeWidth(const QUuid& id, double width)
{
    updateObject(id, [&](FreezeFrameObject& object) { object.strokeWidth = width; });
}

void FreezeFrameEditorModel::updateFillColor(const QUuid& id, const std::optional<QString>& hex)
{
    updateObject(id, [&](FreezeFrameObject& object) { object.fillColorHex = hex; });
}

void FreezeFrameEditorModel::updateSize(const QUuid& id, QSizeF size)
{
    updateObject(id, [&](FreezeFrameObject& object) {
        object.size = {size.width(), size.height()};
    });
    m_objectSizes.remove(id);
    emit changed();
}

void FreezeFrameEditorModel::deleteSelectedObject()
{
    if (!m_selectedObjectId)
        return;
    const QUuid id = *m_selectedObjectId;
    m_objects.removeIf([&](const FreezeFrameObject& object) { return object.id == id; });
    m_objectPositions.remove(id);
    m_objectSizes.remove(id);
    m_selectedObjectId.reset();
    syncEmbeddedFreeze();
    emit changed();
}

FreezeFrameObject FreezeFrameEditorModel::withDefaultSizes(FreezeFrameObject object) const
{
    if (object.type == FreezeFrameObjectType::text) {
        if (!object.fontSize || !std::isfinite(*object.fontSize))
            object.fontSize = kDefaultFontSize;
    } else if (!object.strokeWidth || !std::isfinite(*object.strokeWidth)) {
        object.strokeWidth = kDefaultStrokeWidth;
    }
    return object;
}

double FreezeFrameEditorModel::storedFontPixels(const FreezeFrameObject& object) const
{
    const FreezeFrameObject stored = freezeFrameObjectConvertedToUnits(
        withDefaultSizes(object), m_pictureSize.width(), m_pictureSize.height());
    return stored.fontSize.value_or(0.0) * m_pictureSize.height();
}

double FreezeFrameEditorModel::storedStrokePixels(const FreezeFrameObject& object) const
{
    const FreezeFrameObject stored = freezeFrameObjectConvertedToUnits(
        withDefaultSizes(object), m_pictureSize.width(), m_pictureSize.height());
    return stored.strokeWidth.value_or(0.0) *
           std::min(m_pictureSize.width(), m_pictureSize.height());
}

void FreezeFrameEditorModel::syncEmbeddedFreeze()
{
    if (!m_embeddedFreeze)
        return;
    QList<FreezeFrameObject> units;
    for (const FreezeFrameObject& object : resolvedObjects())
        units.append(freezeFrameObjectConvertedToUnits(
            withDefaultSizes(object), m_pictureSize.width(), m_pictureSize.height()));
    m_embeddedFreeze->objects = units;
    m_embeddedFreeze->durationMs = durationMs();
    emit embeddedFreezeChanged(*m_embeddedFreeze);
}

FreezeFrameEvent FreezeFrameEditorModel::saveEvent() const
{
    FreezeFrameEvent event;
    event.id = m_context.existingEvent ? m_context.existingEvent->id : QUuid::createUuid();
    event.markId = m_context.markId;
    event.timestampMs = m_context.timestampMs;
    event.durationMs = durationMs();
    event.capturedImageData = m_context.capturedImageData;
    for (const FreezeFrameObject& object : resolvedObjects())
        event.objects.append(withDefaultSizes(object));
    event.canvasSize = {m_pictureSize.width(), m_pictureSize.height()};
    return event;
}

qsizetype FreezeFrameEditorModel::indexOf(const QUuid& id) const
{
    for (qsizetype i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].id == id)
            return i;
    }
    return -1;
}

DetailedFreezeFrame detailedFreezeFrameFromEditorEvent(const FreezeFrameEvent& event,
                                                       qint64 outputTimeMs)
{
    DetailedFreezeFrame freeze;
    freeze.id = event.id;
    freeze.outputTimeMs = outputTimeMs;
    freeze.durationMs = event.durationMs;
    freeze.capturedImageData = event.capturedImageData;
    freeze.canvasSize = event.canvasSize;
    freeze.drawingData = event.drawingData;
    for (const FreezeFrameObject& object : event.objects)
        freeze.objects.append(freezeFrameObjectConvertedToUnits(object, event.canvasSize.width,
                                                                event.canvasSize.height));
    return freeze;
}
