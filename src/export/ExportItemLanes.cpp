#include "export/ExportItemLanes.h"

#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

int exportItemLanes()
{
    // A lane for every four cores (at most four): an encoder of four threads keeps them busy
    // where one with more threads waits on its serial steps, and on a machine shared with other
    // work more lanes hold more of it.
    const int cores = int(std::max(std::thread::hardware_concurrency(), 1u));
    return std::clamp((cores + 3) / 4, 1, 4);
}

int exportEncoderThreads(int lanes)
{
    if (lanes <= 1)
        return 0;
    const int cores = int(std::max(std::thread::hardware_concurrency(), 1u));
    return std::max(1, (cores + lanes - 1) / lanes);
}

void runExportItemLanes(int count, int lanes, const ExportItemLaneSteps& steps)
{
    std::mutex lock;
    int next = 0;
    bool stopped = false;
    const auto lane = [&] {
        for (;;) {
            int index = 0;
            {
                const std::lock_guard guard(lock);
                if (stopped || next >= count)
                    return;
                if (steps.mayTake && !steps.mayTake(next)) {
                    stopped = true;
                    return;
                }
                index = next++;
            }
            if (steps.work)
                steps.work(index);
            const std::lock_guard guard(lock);
            if (steps.finished)
                steps.finished(index);
        }
    };
    std::vector<std::unique_ptr<QThread>> others;
    for (int extra = 1; extra < std::min(lanes, count); ++extra) {
        others.emplace_back(QThread::create(lane));
        others.back()->start();
    }
    lane();
    for (const std::unique_ptr<QThread>& other : others)
        other->wait();
}
