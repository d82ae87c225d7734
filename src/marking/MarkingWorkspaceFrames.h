#pragma once

#include "marking/MarkingWorkspaceKinds.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QRectF>
#include <QTimer>

#include <optional>

class UserDefaults;

// The remembered geometry of the marking workspace in the user defaults: one frame per
// auxiliary kind (one JSON object keyed by the kinds' raw values), the main viewer's frame and
// the layout preset chosen last. Frames are in bottom-left screen coordinates.
//
// Windows report every step of a drag; the defaults are written at most every 0.5 s (the last
// frame at the end of the interval) and at once by flush(). Reads see the frames not yet
// written. Main thread only.
class MarkingWorkspaceFrames : public QObject {
    Q_OBJECT
public:
    static const QString auxiliaryFramesKey; // "quillmere.marking.multiwindow.auxiliaryFrames.v1"
    static const QString mainViewerFrameKey; // "quillmere.marking.multiwindow.mainViewerFrame.v1"
    static const QString layoutPresetKey;    // "quillmere.marking.workspaceLayoutPreset.v1"
    static constexpr int writeIntervalMs = 500;

    explicit MarkingWorkspaceFrames(UserDefaults& defaults, QObject* parent = nullptr);
    ~MarkingWorkspaceFrames() override;

    UserDefaults& defaults() const { return m_defaults; }

    // Empty when nothing is stored or the data does not decode; keys that are no kind and
    // frames too small to use are skipped.
    QHash<MarkingAuxiliaryWindowKind, QRectF> loadAuxiliaryFrames() const;
    void saveAuxiliaryFrame(MarkingAuxiliaryWindowKind kind, const QRectF& frame);
    // None when nothing is stored, the data does not decode or the frame is below 320 × 240.
    std::optional<QRectF> loadMainViewerFrame() const;
    // A frame below 320 × 240 is not saved.
    void saveMainViewerFrame(const QRectF& frame);
    // "studio" when nothing valid is stored.
    MarkingWorkspaceLayoutPreset loadStoredLayoutPreset() const;
    void storeLayoutPreset(MarkingWorkspaceLayoutPreset preset);

    // Writes what waits now.
    void flush();
    bool hasPendingWrites() const { return !m_pendingAuxiliary.isEmpty() || m_pendingMain; }
    // Writes of the defaults so far (benchmarks and tests count them).
    int writeCount() const { return m_writeCount; }

private:
    QHash<MarkingAuxiliaryWindowKind, QRectF> readStoredAuxiliaryFrames() const;
    std::optional<QRectF> readStoredMainViewerFrame() const;
    void scheduleWrite();

    UserDefaults& m_defaults;
    QHash<MarkingAuxiliaryWindowKind, QRectF> m_pendingAuxiliary;
    std::optional<QRectF> m_pendingMain;
    QElapsedTimer m_sinceLastWrite;
    QTimer m_writeTimer;
    int m_writeCount = 0;
};
