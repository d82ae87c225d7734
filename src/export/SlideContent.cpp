#include "export/SlideContent.h"

#include "storage/PersistenceManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTransitionBaseSeconds = 0.65;
constexpr double kSlowestSpeed = 0.1875;
constexpr double kFastestSpeed = 0.75;
constexpr int kShortPlayDurationMs = 3000;

} // namespace

std::optional<DiagramSlideContent> loadDiagramSlideContent(const ProductionItem& item,
                                                           PersistenceManager& store)
{
    if (item.kind != ProductionItemKind::diagram || !item.diagramPlaybookId || !item.diagramPlayId)
        return std::nullopt;
    return store.loadPlay(*item.diagramPlaybookId, *item.diagramPlayId);
}

double diagramSlideTransitionSeconds(double speed)
{
    if (!(speed >= kSlowestSpeed))
        return kTransitionBaseSeconds / kSlowestSpeed;
    return kTransitionBaseSeconds / std::min(speed, kFastestSpeed);
}

int animatedDiagramSlideDurationMs(const Play& play, double speed)
{
    const qsizetype steps = play.steps.size();
    if (steps < 2)
        return kShortPlayDurationMs;
    return int(std::lround(diagramSlideTransitionSeconds(speed) * double(steps - 1) * 1000.0));
}

PlayStep diagramSlideStillStep(const Play& play, std::optional<qint64> stepIndex)
{
    if (play.steps.isEmpty())
        return PlayStep::makeEmpty();
    const qint64 last = play.steps.size() - 1;
    return play.steps.at(std::clamp<qint64>(stepIndex.value_or(0), 0, last));
}
