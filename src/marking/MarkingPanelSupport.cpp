#include "marking/MarkingPanelSupport.h"

#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "state/AppState.h"

#include <cmath>

QString MarkingPanelSupport::clockText(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("00:00");
    const double rounded = std::round(seconds); // halves away from zero
    const qint64 whole = rounded < 0 ? 0 : qint64(std::min(rounded, 9.0e15));
    return QString::asprintf("%02lld:%02lld", whole / 60, whole % 60);
}

QString MarkingPanelSupport::currentPlaybackTimeText(AppState& store)
{
    const auto& player = store.player();
    if (!player)
        return QStringLiteral("00:00");
    const double now = player->currentTimeSeconds();
    return std::isfinite(now) ? clockText(now) : QStringLiteral("00:00");
}

QString MarkingPanelSupport::currentItemDurationText(AppState& store)
{
    const auto& player = store.player();
    if (!player || !player->hasCurrentItem())
        return QStringLiteral("00:00");
    const std::optional<double> duration = player->currentItemDurationSeconds();
    if (!duration || !std::isfinite(*duration))
        return QStringLiteral("00:00");
    return clockText(*duration);
}

QString MarkingPanelSupport::viewerCurrentTimeText(MarkingWorkspaceSession& session,
                                                   AppState& store)
{
    if (session.isScrubbingTimeline()) {
        if (const std::optional<double> duration = session.videoDurationSeconds(store))
            return clockText(session.timelineProgressValue() * *duration);
    }
    return currentPlaybackTimeText(store);
}

std::optional<qint64> MarkingPanelSupport::playerDurationMs(AppState& store)
{
    const auto& player = store.player();
    if (!player || !player->hasCurrentItem())
        return std::nullopt;
    const std::optional<double> duration = player->currentItemDurationSeconds();
    if (!duration || !std::isfinite(*duration) || *duration <= 0)
        return std::nullopt;
    return qint64(*duration * 1000.0);
}

qint64 MarkingPanelSupport::currentVideoDurationMs(AppState& store)
{
    if (store.currentMedia() && store.currentMedia()->durationMs >= 1)
        return store.currentMedia()->durationMs;
    return playerDurationMs(store).value_or(0);
}

qint64 MarkingPanelSupport::viewerDurationMs(MarkingWorkspaceSession& session, AppState& store)
{
    if (session.resolvedVideoDurationMs() >= 1)
        return session.resolvedVideoDurationMs();
    if (const std::optional<qint64> player = playerDurationMs(store))
        return *player;
    if (store.currentMedia() && store.currentMedia()->durationMs > 0)
        return store.currentMedia()->durationMs;
    return 0;
}

QString MarkingPanelSupport::actionCategoryDisplayText(const MarkingViewModel& viewModel)
{
    const std::optional<QString> category = viewModel.selectedActionCategory();
    const QString trimmed = category ? category->trimmed() : QString();
    return trimmed.isEmpty() ? QStringLiteral("—") : trimmed;
}

MarkingPanelSupport::DescriptorsDisplayText
MarkingPanelSupport::actionDescriptorsDisplayText(const MarkingViewModel& viewModel)
{
    DescriptorsDisplayText text;
    const QList<QString> descriptors = viewModel.selectedActionDescriptors();
    text.descriptors = descriptors.isEmpty() ? QStringLiteral("—") : descriptors.join(u", ");
    const QString note = viewModel.selectedActionNote().value_or(QString()).trimmed();
    if (!note.isEmpty())
        text.note = note;
    return text;
}

namespace {

QString speedLabel(const MarkingWorkspaceSession& session, bool reverse)
{
    const MarkingSpeedMode mode = session.speedMode();
    const bool active = reverse ? mode.isReverse() : mode.isForward();
    const QList<float>& steps = session.speedSteps();
    if (!active || mode.index < 0 || mode.index >= steps.size())
        return QStringLiteral("×1");
    return QStringLiteral("×") + QString::number(qint64(steps[mode.index]));
}

} // namespace

QString MarkingPanelSupport::reverseSpeedLabel(const MarkingWorkspaceSession& session)
{
    return speedLabel(session, true);
}

QString MarkingPanelSupport::forwardSpeedLabel(const MarkingWorkspaceSession& session)
{
    return speedLabel(session, false);
}

QSet<qsizetype> MarkingPanelSupport::exportableActionIndices(const QSet<qsizetype>& indices,
                                                             MarkingViewModel& viewModel)
{
    QSet<qsizetype> kept;
    const qsizetype count = viewModel.actions().size();
    for (qsizetype index : indices) {
        if (index < 0 || index >= count)
            continue;
        const MarkingViewModel::ActionMetadata record = viewModel.metadataForAction(index);
        if (record.category && record.startMs)
            kept.insert(index);
    }
    return kept;
}

std::optional<qsizetype> MarkingPanelSupport::clipsTableActionRow(const QList<qsizetype>& selection)
{
    if (selection.isEmpty())
        return std::nullopt;
    return selection.first();
}
