#include "marking/MarkingWorkspaceFrames.h"

#include "marking/MarkingWorkspaceGeometry.h"
#include "model/CGRectCodable.h"
#include "model/JsonCoding.h"
#include "platform/UserDefaults.h"
#include "ui/StoredWindowFrame.h"

const QString MarkingWorkspaceFrames::auxiliaryFramesKey =
    QStringLiteral("quillmere.marking.multiwindow.auxiliaryFrames.v1");
const QString MarkingWorkspaceFrames::mainViewerFrameKey =
    QStringLiteral("quillmere.marking.multiwindow.mainViewerFrame.v1");
const QString MarkingWorkspaceFrames::layoutPresetKey =
    QStringLiteral("quillmere.marking.workspaceLayoutPreset.v1");

MarkingWorkspaceFrames::MarkingWorkspaceFrames(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults)
{
    m_writeTimer.setSingleShot(true);
    connect(&m_writeTimer, &QTimer::timeout, this, &MarkingWorkspaceFrames::flush);
}

MarkingWorkspaceFrames::~MarkingWorkspaceFrames()
{
    flush();
}

QHash<MarkingAuxiliaryWindowKind, QRectF> MarkingWorkspaceFrames::readStoredAuxiliaryFrames() const
{
    QHash<MarkingAuxiliaryWindowKind, QRectF> frames;
    const std::optional<QByteArray> data = m_defaults.data(auxiliaryFramesKey);
    if (!data)
        return frames;
    try {
        const Json document = parseJsonDocument(*data);
        if (!document.is_object())
            return frames;
        QHash<QString, CGRectCodable> decoded;
        for (auto it = document.begin(); it != document.end(); ++it)
            decoded.insert(QString::fromStdString(it.key()), CGRectCodable::fromJson(it.value()));
        for (auto it = decoded.cbegin(); it != decoded.cend(); ++it) {
            const std::optional<MarkingAuxiliaryWindowKind> kind =
                auxiliaryWindowKindFromRaw(it.key());
            const QRectF frame(it->originX, it->originY, it->width, it->height);
            if (kind && StoredWindowFrame::isUsable(frame))
                frames.insert(*kind, frame);
        }
    } catch (const std::exception&) {
        return {};
    }
    return frames;
}

QHash<MarkingAuxiliaryWindowKind, QRectF> MarkingWorkspaceFrames::loadAuxiliaryFrames() const
{
    QHash<MarkingAuxiliaryWindowKind, QRectF> frames = readStoredAuxiliaryFrames();
    for (auto it = m_pendingAuxiliary.cbegin(); it != m_pendingAuxiliary.cend(); ++it)
        frames.insert(it.key(), it.value());
    return frames;
}

void MarkingWorkspaceFrames::saveAuxiliaryFrame(MarkingAuxiliaryWindowKind kind,
                                                const QRectF& frame)
{
    if (StoredWindowFrame::encode(frame).isEmpty())
        return;
    m_pendingAuxiliary.insert(kind, frame);
    scheduleWrite();
}

std::optional<QRectF> MarkingWorkspaceFrames::readStoredMainViewerFrame() const
{
    const std::optional<QByteArray> data = m_defaults.data(mainViewerFrameKey);
    if (!data)
        return std::nullopt;
    return StoredWindowFrame::decode(*data);
}

std::optional<QRectF> MarkingWorkspaceFrames::loadMainViewerFrame() const
{
    const std::optional<QRectF> frame = m_pendingMain ? m_pendingMain : readStoredMainViewerFrame();
    if (!frame || !MarkingWorkspaceGeometry::isMainViewerFrameSizeAllowed(*frame))
        return std::nullopt;
    return frame;
}

void MarkingWorkspaceFrames::saveMainViewerFrame(const QRectF& frame)
{
    if (!MarkingWorkspaceGeometry::isMainViewerFrameSizeAllowed(frame) ||
        StoredWindowFrame::encode(frame).isEmpty())
        return;
    m_pendingMain = frame;
    scheduleWrite();
}

MarkingWorkspaceLayoutPreset MarkingWorkspaceFrames::loadStoredLayoutPreset() const
{
    const std::optional<QString> raw = m_defaults.string(layoutPresetKey);
    if (!raw)
        return MarkingWorkspaceLayoutPreset::studio;
    return layoutPresetFromRaw(*raw).value_or(MarkingWorkspaceLayoutPreset::studio);
}

void MarkingWorkspaceFrames::storeLayoutPreset(MarkingWorkspaceLayoutPreset preset)
{
    m_defaults.setString(layoutPresetKey, rawValue(preset));
}

void MarkingWorkspaceFrames::scheduleWrite()
{
    if (m_writeTimer.isActive())
        return;
    const qint64 since = m_sinceLastWrite.isValid() ? m_sinceLastWrite.elapsed() : writeIntervalMs;
    if (since >= writeIntervalMs) {
        flush();
        return;
    }
    m_writeTimer.start(int(writeIntervalMs - since));
}

void MarkingWorkspaceFrames::flush()
{
    m_writeTimer.stop();
    if (!hasPendingWrites())
        return;
    if (!m_pendingAuxiliary.isEmpty()) {
        // Read-modify-write of the whole dictionary; keys of no kind drop out here.
        QHash<MarkingAuxiliaryWindowKind, QRectF> frames = readStoredAuxiliaryFrames();
        for (auto it = m_pendingAuxiliary.cbegin(); it != m_pendingAuxiliary.cend(); ++it)
            frames.insert(it.key(), it.value());
        Json document = Json::object();
        for (MarkingAuxiliaryWindowKind kind : allMarkingAuxiliaryWindowKinds()) {
            if (!frames.contains(kind))
                continue;
            const QRectF& frame = frames[kind];
            document[rawValue(kind).toStdString()] =
                CGRectCodable{frame.x(), frame.y(), frame.width(), frame.height()}.toJson();
        }
        try {
            m_defaults.setData(auxiliaryFramesKey, dumpJsonDocument(document));
        } catch (const std::exception&) {
            // A frame that cannot be written keeps the stored value.
        }
        m_pendingAuxiliary.clear();
    }
    if (m_pendingMain) {
        const QByteArray data = StoredWindowFrame::encode(*m_pendingMain);
        if (!data.isEmpty())
            m_defaults.setData(mainViewerFrameKey, data);
        m_pendingMain.reset();
    }
    ++m_writeCount;
    m_sinceLastWrite.start();
}
