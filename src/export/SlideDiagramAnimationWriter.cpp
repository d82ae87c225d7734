#include "export/SlideDiagramAnimationWriter.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kFramesPerSecond = 30;

struct WriterSlot {
    QMutex lock;
    std::shared_ptr<SlideDiagramAnimationWriter> writer;
};

WriterSlot& writerSlot()
{
    static WriterSlot slot;
    return slot;
}

} // namespace

int slideDiagramFramesPerTransition(double transitionSeconds)
{
    const double frames = std::round(transitionSeconds * kFramesPerSecond);
    if (!std::isfinite(frames))
        return 1;
    return std::max(int(std::min(frames, 1e6)), 1);
}

int slideDiagramAnimationFrameCount(const QList<Play>& plays, double transitionSeconds)
{
    const int perTransition = slideDiagramFramesPerTransition(transitionSeconds);
    qint64 total = 0;
    for (const Play& play : plays) {
        if (play.steps.size() >= 2)
            total += qint64(play.steps.size() - 1) * perTransition;
    }
    return int(std::clamp<qint64>(total, 1, std::numeric_limits<int>::max()));
}

std::shared_ptr<SlideDiagramAnimationWriter> slideDiagramAnimationWriter()
{
    WriterSlot& slot = writerSlot();
    QMutexLocker locker(&slot.lock);
    return slot.writer;
}

void setSlideDiagramAnimationWriter(std::shared_ptr<SlideDiagramAnimationWriter> writer)
{
    WriterSlot& slot = writerSlot();
    QMutexLocker locker(&slot.lock);
    slot.writer = std::move(writer);
}
