#include "export/DetailedEditModalModel.h"

#include "export/DetailedEditTimeMapping.h"
#include "export/FreezeFrameCapture.h"
#include "model/FreezeFrameNormalization.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/media/FrameTiming.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kNewFreezeDurationMs = 3000;
const QSize kDefaultCanvas(1920, 1080);

void normalizeObjects(DetailedFreezeFrame& freeze)
{
    const double w = freeze.canvasSize.width;
    const double h = freeze.canvasSize.height;
    if (w > 1 && h > 1 && freezeFrameObjectsNeedNormalization(freeze.objects, w, h))
        freeze.objects = normalizedFreezeFrameObjects(freeze.objects, w, h);
}

void sortByOutputTime(QList<DetailedFreezeFrame>& freezes)
{
    std::stable_sort(freezes.begin(), freezes.end(), [](const auto& a, const auto& b) {
        return a.outputTimeMs < b.outputTimeMs;
    });
}

qint64 roundedOr(double value, qint64 fallback)
{
    return std::isfinite(value) ? roundedMs(value) : fallback;
}

std::optional<std::pair<QByteArray, QSize>> captureFromFile(const QString& path, double seconds)
{
    const auto frame = captureVideoFrameImageData(path, seconds);
    if (!frame)
        return std::nullopt;
    return std::make_pair(frame->imageData, frame->size);
}

} // namespace

double freezeTextSizeFraction(double displayValue)
{
    if (!(displayValue >= 2))
        return 0.02;
    return 0.02 + (std::min(displayValue, 12.0) - 2) / 10 * (0.12 - 0.02);
}

double freezeStrokeFractionForStep(double step)
{
    if (!(step >= 1))
        return 0.001;
    return 0.001 + (std::min(step, 12.0) - 1) / 11 * 0.019;
}

double freezeStrokeStep(std::optional<double> strokeWidth)
{
    const double w = strokeWidth.value_or(0.0035);
    if (!std::isfinite(w))
        return 1;
    if (w > 1)
        return std::clamp(w, 1.0, 12.0);
    return (w - 0.001) / 0.019 * 11 + 1;
}

float DetailedEditModalModel::speedStep(int index)
{
    static constexpr float steps[speedStepCount] = {1, 2, 3, 4, 5, 10, 15};
    return steps[std::clamp(index, 0, speedStepCount - 1)];
}

DetailedEditModalModel::DetailedEditModalModel(DetailedEditModalInputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
    if (!m_inputs.scheduler)
        m_inputs.scheduler = makeDetailedEditTimerScheduler();
    if (!m_inputs.captureFrame)
        m_inputs.captureFrame = captureFromFile;
}

DetailedEditModalModel::~DetailedEditModalModel()
{
    m_finished = true;
    tearDownPreview();
}

qint64 DetailedEditModalModel::clipLengthMs() const
{
    return std::max<qint64>(context().clipOut - context().clipIn, 0);
}

// --- Loading --------------------------------------------------------------------------------

void DetailedEditModalModel::loadInitialEditState()
{
    std::optional<DetailedEditConfig> config = context().item.detailedEdit;
    if (!config && m_inputs.loadLegacyEdit)
        config = m_inputs.loadLegacyEdit();
    m_freezeFrames = config ? config->freezeFrames : QList<DetailedFreezeFrame>{};
    for (DetailedFreezeFrame& freeze : m_freezeFrames)
        normalizeObjects(freeze);
    if (config && config->slowMotion) {
        const SlowMotionConfig& slow = *config->slowMotion;
        m_hasSlowMotion = true;
        m_slowStartMs = double(slow.slowStartMs);
        m_slowEndMs = double(slow.slowEndMs);
        m_rampMs = double(slow.rampMs);
        m_slowFactor = slow.factor;
        m_repeatBefore = slow.repeatNormalBefore;
        m_repeatAfter = slow.repeatNormalAfter;
        // The stored choice holds: a badge switched off stays off.
        m_showReplayBadge = slow.showReplayBadge;
    } else {
        m_hasSlowMotion = false;
        seedDefaultSlowRange();
    }
    m_phase = (m_hasSlowMotion && m_repeatBefore) ? DetailedEditClipPhase::repeatBefore
                                                  : DetailedEditClipPhase::main;
    notifyEdit();
}

void DetailedEditModalModel::seedDefaultSlowRange()
{
    if (m_slowStartMs != 0 || m_slowEndMs != 1000)
        return;
    const qint64 span = clipLengthMs();
    m_slowStartMs = double(context().clipIn + span / 4);
    m_slowEndMs = m_slowStartMs + double(span / 2);
}

// --- The edit -------------------------------------------------------------------------------

DetailedEditConfig DetailedEditModalModel::currentEditConfig() const
{
    DetailedEditConfig config;
    if (m_hasSlowMotion) {
        SlowMotionConfig slow;
        slow.slowStartMs = roundedOr(m_slowStartMs, context().clipIn);
        slow.slowEndMs = roundedOr(m_slowEndMs, context().clipOut);
        slow.factor = m_slowFactor;
        slow.rampMs = roundedOr(m_rampMs, 0);
        slow.repeatNormalBefore = m_repeatBefore;
        slow.repeatNormalAfter = m_repeatAfter;
        slow.showReplayBadge = (m_repeatBefore || m_repeatAfter) && m_showReplayBadge;
        config.slowMotion = slow;
    }
    config.freezeFrames = m_freezeFrames;
    sortByOutputTime(config.freezeFrames);
    for (DetailedFreezeFrame& freeze : config.freezeFrames)
        normalizeObjects(freeze);
    return config;
}

QString DetailedEditModalModel::exportDurationLabel() const
{
    const double sourceSeconds = double(clipLengthMs()) / 1000.0;
    const double outputSeconds =
        double(detailedEditOutputDurationMs(context().clipIn, context().clipOut,
                                            currentEditConfig())) /
        1000.0;
    return localizedAppFormat(QStringLiteral("editor.clip.export.duration.fmt"),
                              {sourceSeconds, outputSeconds});
}

std::optional<DetailedFreezeFrame> DetailedEditModalModel::freezeFrame(const QUuid& id) const
{
    for (const DetailedFreezeFrame& freeze : m_freezeFrames)
        if (freeze.id == id)
            return freeze;
    return std::nullopt;
}

qint64 DetailedEditModalModel::freezeSourceMs(const DetailedFreezeFrame& freeze) const
{
    const DetailedEditConfig config = currentEditConfig();
    // Read from the hold itself: mapping the output time back through a ramp cut by the hold
    // can land a few ms short of it.
    for (const OutputSegment& piece :
         planDetailedEditSegments(context().clipIn, context().clipOut, config))
        if (piece.kind == OutputSegment::Kind::freezeHold && piece.freeze.id == freeze.id)
            return piece.sourceMs();
    return detailedEditSourceMs(context().clipIn, context().clipOut, config,
                                double(freeze.outputTimeMs));
}

double DetailedEditModalModel::replayOffsetMs() const
{
    return (m_hasSlowMotion && m_repeatBefore) ? double(clipLengthMs()) : 0.0;
}

// Stored freeze times count from the start of the whole output: when the replay before comes or
// goes, the main pass moves and its freezes with it, or the planner would drop them.
void DetailedEditModalModel::shiftFreezesForOffset(double previousOffsetMs)
{
    const qint64 delta = roundedMs(replayOffsetMs() - previousOffsetMs);
    if (delta == 0)
        return;
    for (DetailedFreezeFrame& freeze : m_freezeFrames)
        freeze.outputTimeMs = std::max<qint64>(freeze.outputTimeMs + delta, 0);
    if (std::isfinite(m_previewOutputMs))
        m_previewOutputMs = std::max(m_previewOutputMs + double(delta), 0.0);
    m_lastModalOutputMs = -1;
}

void DetailedEditModalModel::setHasSlowMotion(bool on)
{
    if (on == m_hasSlowMotion)
        return;
    const double offset = replayOffsetMs();
    m_hasSlowMotion = on;
    shiftFreezesForOffset(offset);
    if (!on && m_selectedEffect == DetailedEditSelectedEffect::slowMotion())
        m_selectedEffect.reset();
    notifyEdit();
}

void DetailedEditModalModel::setSlowRange(double startMs, double endMs)
{
    m_slowStartMs = startMs;
    m_slowEndMs = endMs;
    notifyEdit();
}

void DetailedEditModalModel::setRampMs(double rampMs)
{
    if (rampMs == m_rampMs)
        return;
    m_rampMs = rampMs;
    stopPreviewPlayback();
    notifyEdit();
}

void DetailedEditModalModel::setSlowFactor(SlowMotionFactor factor)
{
    if (factor == m_slowFactor)
        return;
    m_slowFactor = factor;
    stopPreviewPlayback();
    notifyEdit();
}

void DetailedEditModalModel::setRepeatBefore(bool on)
{
    if (on == m_repeatBefore)
        return;
    const double offset = replayOffsetMs();
    m_repeatBefore = on;
    shiftFreezesForOffset(offset);
    stopPreviewPlayback();
    notifyEdit();
}

void DetailedEditModalModel::setRepeatAfter(bool on)
{
    if (on == m_repeatAfter)
        return;
    m_repeatAfter = on;
    stopPreviewPlayback();
    notifyEdit();
}

void DetailedEditModalModel::setShowReplayBadge(bool on)
{
    m_showReplayBadge = on;
    notifyEdit();
}

void DetailedEditModalModel::editFreeze(const QUuid& freezeId,
                                        const std::function<bool(DetailedFreezeFrame&)>& edit)
{
    for (DetailedFreezeFrame& freeze : m_freezeFrames) {
        if (freeze.id != freezeId)
            continue;
        if (edit(freeze)) {
            if (m_displayingFreeze && m_displayingFreeze->id == freezeId)
                m_displayingFreeze = freeze;
            notifyEdit();
        }
        return;
    }
}

void DetailedEditModalModel::replaceFreezeFrame(const DetailedFreezeFrame& replacement)
{
    editFreeze(replacement.id, [&](DetailedFreezeFrame& freeze) {
        freeze = replacement;
        return true;
    });
}

void DetailedEditModalModel::setFreezeOutputTime(const QUuid& freezeId, qint64 outputTimeMs)
{
    editFreeze(freezeId, [&](DetailedFreezeFrame& freeze) {
        freeze.outputTimeMs = std::max<qint64>(outputTimeMs, 0);
        return true;
    });
}

void DetailedEditModalModel::setFreezeDuration(const QUuid& freezeId, qint64 durationMs)
{
    editFreeze(freezeId, [&](DetailedFreezeFrame& freeze) {
        freeze.durationMs = std::max<qint64>(durationMs, 0);
        return true;
    });
}

void DetailedEditModalModel::removeFreezeFrame(const QUuid& freezeId)
{
    const qsizetype removed = m_freezeFrames.removeIf(
        [&](const DetailedFreezeFrame& freeze) { return freeze.id == freezeId; });
    if (m_selectedEffect == DetailedEditSelectedEffect::freeze(freezeId)) {
        m_selectedEffect.reset();
        m_selectedObjectIds.clear();
    }
    if (m_displayingFreeze && m_displayingFreeze->id == freezeId) {
        m_displayingFreeze.reset();
        m_freezeResumeTask.reset();
    }
    if (removed > 0)
        notifyEdit();
}

void DetailedEditModalModel::sortFreezeFrames()
{
    sortByOutputTime(m_freezeFrames);
}

void DetailedEditModalModel::addFreezeFrameAtPlayhead()
{
    stopPreviewPlayback();
    if (!std::isfinite(m_previewOutputMs))
        return;
    const qint64 outputTimeMs = roundedMs(m_previewOutputMs);
    seekModalPlayerToOutput(m_previewOutputMs);

    // The frame is decoded at the playhead's source time from the file: the player's seek may
    // not have landed yet.
    DetailedFreezeFrame freeze;
    freeze.id = QUuid::createUuid();
    freeze.outputTimeMs = outputTimeMs;
    freeze.durationMs = kNewFreezeDurationMs;
    freeze.canvasSize = {double(kDefaultCanvas.width()), double(kDefaultCanvas.height())};
    const qint64 sourceMs = detailedEditSourceMs(context().clipIn, context().clipOut,
                                                 currentEditConfig(), m_previewOutputMs);
    const QString path = context().videoUrl.toLocalFile();
    // At the out point the hold shows the clip's last frame, not the first one after it.
    const double seconds =
        heldFrameTimeSeconds(double(sourceMs) / 1000.0, double(context().clipOut) / 1000.0);
    const auto captured = path.isEmpty() ? std::nullopt : m_inputs.captureFrame(path, seconds);
    if (captured) {
        freeze.capturedImageData = captured->first;
        const QImage image = QImage::fromData(captured->first);
        if (!image.isNull())
            freeze.canvasSize = {double(image.width()), double(image.height())};
    }
    m_freezeFrames.append(freeze);
    sortFreezeFrames();
    m_triggeredFreezeIds.clear();
    selectFreezeEffect(freeze.id);
    refreshDisplayedFreeze();
    notifyEdit();
}

void DetailedEditModalModel::addSlowMotionAtPlayhead()
{
    stopPreviewPlayback();
    // The playhead's source time with only the holds shifting the output: the main pass of a
    // clip without slow motion starts at 0.
    const double offset = replayOffsetMs();
    DetailedEditConfig withoutSlowMotion;
    withoutSlowMotion.freezeFrames = m_freezeFrames;
    for (DetailedFreezeFrame& freeze : withoutSlowMotion.freezeFrames)
        freeze.outputTimeMs -= roundedMs(offset);
    sortByOutputTime(withoutSlowMotion.freezeFrames);
    const qint64 start = detailedEditSourceMs(context().clipIn, context().clipOut,
                                              withoutSlowMotion, m_previewOutputMs - offset);
    const qint64 clipOut = context().clipOut;
    const qint64 room = std::max<qint64>(std::min<qint64>(clipOut - start - 200, 3000), 500);
    setHasSlowMotion(true);
    m_slowStartMs = double(start);
    m_slowEndMs = double(std::min(start + room, clipOut));
    m_rampMs = std::max(m_rampMs, 400.0);
    m_selectedEffect = DetailedEditSelectedEffect::slowMotion();
    m_selectedObjectIds.clear();
    notifyEdit();
}

void DetailedEditModalModel::deleteSelection()
{
    if (!m_selectedObjectIds.isEmpty()) {
        ++m_annotationDeleteSignal;
        notify();
        return;
    }
    if (!m_selectedEffect)
        return;
    if (m_selectedEffect->kind == DetailedEditSelectedEffect::Kind::freeze) {
        const QUuid id = m_selectedEffect->freezeId;
        m_selectedEffect.reset();
        removeFreezeFrame(id);
        notifyEdit();
        return;
    }
    m_selectedEffect.reset();
    setHasSlowMotion(false);
    notifyEdit();
}

// --- Selection and annotation ---------------------------------------------------------------

std::optional<qsizetype> DetailedEditModalModel::selectedFreezeIndex() const
{
    if (!m_selectedEffect || m_selectedEffect->kind != DetailedEditSelectedEffect::Kind::freeze)
        return std::nullopt;
    for (qsizetype i = 0; i < m_freezeFrames.size(); ++i)
        if (m_freezeFrames[i].id == m_selectedEffect->freezeId)
            return i;
    return std::nullopt;
}

void DetailedEditModalModel::selectFreezeEffect(const QUuid& freezeId)
{
    const auto freeze = freezeFrame(freezeId);
    if (!freeze)
        return;
    stopPreviewPlayback();
    m_selectedEffect = DetailedEditSelectedEffect::freeze(freezeId);
    m_selectedObjectIds.clear();
    m_previewOutputMs = double(freeze->outputTimeMs);
    seekModalPlayerToOutput(m_previewOutputMs);
    refreshDisplayedFreeze();
    notify();
}

void DetailedEditModalModel::selectSlowMotion()
{
    if (!m_hasSlowMotion)
        return;
    stopPreviewPlayback();
    m_selectedEffect = DetailedEditSelectedEffect::slowMotion();
    m_selectedObjectIds.clear();
    notify();
}

void DetailedEditModalModel::clearSelectedEffect()
{
    if (!m_selectedEffect && m_selectedObjectIds.isEmpty())
        return;
    m_selectedEffect.reset();
    m_selectedObjectIds.clear();
    refreshDisplayedFreeze();
    notify();
}

void DetailedEditModalModel::setSelectedAnnotationObjectIds(const QSet<QUuid>& ids)
{
    if (ids == m_selectedObjectIds)
        return;
    m_selectedObjectIds = ids;
    // A single selected drawing lends its colour (and, unless text, its stroke) to new ones.
    const auto index = selectedFreezeIndex();
    if (ids.size() == 1 && index) {
        for (const FreezeFrameObject& object : m_freezeFrames[*index].objects) {
            if (object.id != *ids.begin())
                continue;
            m_annotationColorHex = object.colorHex;
            if (object.type != FreezeFrameObjectType::text && object.strokeWidth)
                m_annotationStrokeFraction = *object.strokeWidth;
            break;
        }
    }
    notify();
}

void DetailedEditModalModel::setAnnotationTool(FreezeFrameAnnotationTool tool)
{
    m_annotationTool = tool;
    notify();
}

void DetailedEditModalModel::setAnnotationColorHex(const QString& hex)
{
    m_annotationColorHex = hex;
    notify();
}

void DetailedEditModalModel::setAnnotationStrokeFraction(double fraction)
{
    m_annotationStrokeFraction = fraction;
    notify();
}

void DetailedEditModalModel::setAnnotationTextEditId(const std::optional<QUuid>& id)
{
    m_annotationTextEditId = id;
    notify();
}

void DetailedEditModalModel::applyAnnotationText(const QUuid& freezeId, const QUuid& objectId,
                                                 const QString& text)
{
    editFreeze(freezeId, [&](DetailedFreezeFrame& freeze) {
        for (FreezeFrameObject& object : freeze.objects) {
            if (object.id == objectId) {
                object.text = text;
                return true;
            }
        }
        return false;
    });
}

void DetailedEditModalModel::setAnnotationObjectColor(const QUuid& freezeId,
                                                      const QUuid& objectId, const QString& hex)
{
    editFreeze(freezeId, [&](DetailedFreezeFrame& freeze) {
        for (FreezeFrameObject& object : freeze.objects) {
            if (object.id == objectId) {
                object.colorHex = hex;
                return true;
            }
        }
        return false;
    });
}

double DetailedEditModalModel::textSizeSliderValue(const QUuid& freezeId,
                                                   const QUuid& objectId) const
{
    const auto freeze = freezeFrame(freezeId);
    if (!freeze)
        return 4;
    for (const FreezeFrameObject& object : freeze->objects) {
        if (object.id != objectId)
            continue;
        const double f = object.fontSize.value_or(0.04);
        if (!std::isfinite(f))
            return 4;
        if (f > 1)
            return std::clamp(f * 0.25, 2.0, 12.0);
        return (f - 0.02) / (0.12 - 0.02) * 10 + 2;
    }
    return 4;
}

void DetailedEditModalModel::setFreezeObjectFontSize(const QUuid& freezeId,
                                                     const QUuid& objectId, double fontSize)
{
    editFreeze(freezeId, [&](DetailedFreezeFrame& freeze) {
        for (FreezeFrameObject& object : freeze.objects) {
            if (object.id == objectId) {
                object.fontSize = fontSize;
                return true;
            }
        }
        return false;
    });
}

void DetailedEditModalModel::handleAnnotationObjectRowTap(const QUuid& freezeId,
                                                          const QUuid& objectId, bool extend)
{
    selectAnnotationObject(objectId, extend);
    if (m_selectedObjectIds == QSet<QUuid>{objectId})
        if (const auto freeze = freezeFrame(freezeId))
            for (const FreezeFrameObject& object : freeze->objects)
                if (object.id == objectId)
                    m_annotationColorHex = object.colorHex;
    notify();
}

void DetailedEditModalModel::selectAnnotationObject(const QUuid& objectId, bool extend)
{
    m_annotationTool = FreezeFrameAnnotationTool::move;
    QSet<QUuid> ids = m_selectedObjectIds;
    if (!extend)
        ids = {objectId};
    else if (!ids.remove(objectId))
        ids.insert(objectId);
    m_selectedObjectIds = ids;
    notify();
}

void DetailedEditModalModel::editAnnotationObjectFromRow(const QUuid& freezeId,
                                                         const QUuid& objectId)
{
    const auto freeze = freezeFrame(freezeId);
    if (!freeze)
        return;
    for (const FreezeFrameObject& object : freeze->objects) {
        if (object.id != objectId)
            continue;
        m_selectedObjectIds = {objectId};
        m_annotationTool = FreezeFrameAnnotationTool::move;
        m_annotationColorHex = object.colorHex;
        if (object.type == FreezeFrameObjectType::text)
            m_annotationTextEditId = objectId;
        notify();
        return;
    }
}

void DetailedEditModalModel::deleteAnnotationObject(const QUuid& freezeId, const QUuid& objectId)
{
    editFreeze(freezeId, [&](DetailedFreezeFrame& freeze) {
        return freeze.objects.removeIf(
                   [&](const FreezeFrameObject& object) { return object.id == objectId; }) > 0;
    });
    if (m_selectedObjectIds.remove(objectId))
        notify();
}

void DetailedEditModalModel::editAnnotationObject(
    const QUuid& freezeId, const QUuid& objectId,
    const std::function<void(FreezeFrameObject&)>& edit)
{
    editFreeze(freezeId, [&](DetailedFreezeFrame& freeze) {
        for (FreezeFrameObject& object : freeze.objects) {
            if (object.id == objectId) {
                edit(object);
                return true;
            }
        }
        return false;
    });
}

void DetailedEditModalModel::applyAnnotationColor(const QUuid& freezeId, const QString& hex)
{
    m_annotationColorHex = hex;
    for (const QUuid& id : m_selectedObjectIds)
        setAnnotationObjectColor(freezeId, id, hex);
    notify();
}

void DetailedEditModalModel::applyStrokeToSelection(const QUuid& freezeId, double step)
{
    const double fraction = freezeStrokeFractionForStep(step);
    m_annotationStrokeFraction = fraction;
    for (const QUuid& id : m_selectedObjectIds)
        editAnnotationObject(freezeId, id, [&](FreezeFrameObject& object) {
            if (object.type != FreezeFrameObjectType::text)
                object.strokeWidth = fraction;
        });
    notify();
}

// --- Closing --------------------------------------------------------------------------------

void DetailedEditModalModel::finish(const std::function<void()>& callback)
{
    if (m_finished)
        return;
    m_finished = true;
    if (callback)
        callback();
    emit finished();
}

void DetailedEditModalModel::saveEditing()
{
    const DetailedEditConfig config = currentEditConfig();
    finish([&] {
        if (m_inputs.onSave)
            m_inputs.onSave(config);
        if (m_inputs.removeLegacyEdit)
            m_inputs.removeLegacyEdit();
    });
}

void DetailedEditModalModel::cancelEditing()
{
    finish(m_inputs.onCancel);
}

void DetailedEditModalModel::confirmClearEffects()
{
    finish([&] {
        if (m_inputs.onClearAll)
            m_inputs.onClearAll();
        if (m_inputs.removeLegacyEdit)
            m_inputs.removeLegacyEdit();
    });
}

void DetailedEditModalModel::notifyEdit()
{
    emit editChanged();
    emit changed();
}
