#pragma once

#include "model/Play.h"
#include "model/PlaybookDocument.h"

#include <QList>
#include <QSize>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// Writes an animated diagram slide: every transition of every play with at least two steps, at
// 30 frames per second, fitted on white into the output size, as a silent H.264 MP4. The
// diagram exports own the animation (export may not reach them): app plugs their writer in with
// setSlideDiagramAnimationWriter at start.
struct SlideDiagramAnimationRequest {
    QList<Play> plays;
    PlaybookDocument document;
    double transitionSeconds = 0.65 / 0.375;
    QSize outputSize{1080, 1080};
    int64_t bitRate = 5'000'000;
    QString outputPath;
    QString encoderPreset = QStringLiteral("medium");
};

struct SlideDiagramAnimationResult {
    enum class Status { written, noStepsToExport, failed, cancelled };
    Status status = Status::written;
    QString errorDescription; // failed only: what the user is told

    static SlideDiagramAnimationResult of(Status status, const QString& description = QString())
    {
        return {status, description};
    }
};

class SlideDiagramAnimationWriter {
public:
    virtual ~SlideDiagramAnimationWriter() = default;
    // Blocks until the file is complete (written under a temporary name, so a failed or
    // cancelled write leaves nothing). Worker thread; `cancel` is read between frames.
    virtual SlideDiagramAnimationResult write(const SlideDiagramAnimationRequest& request,
                                              const std::atomic<bool>* cancel,
                                              const std::function<void(double)>& progress) = 0;
};

// Frames of one transition: max(round(30 x seconds), 1), halves away from zero.
int slideDiagramFramesPerTransition(double transitionSeconds);
// Frames of a whole animation: the plays with at least two steps, at least 1.
int slideDiagramAnimationFrameCount(const QList<Play>& plays, double transitionSeconds);

// The writer slide exports use: the one plugged in (none before). Any thread.
std::shared_ptr<SlideDiagramAnimationWriter> slideDiagramAnimationWriter();
void setSlideDiagramAnimationWriter(std::shared_ptr<SlideDiagramAnimationWriter> writer);
