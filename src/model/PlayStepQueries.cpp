#include "model/PlayStep.h"

#include <QRegularExpression>

namespace {

template <class Stroke>
const PlayDiagramDirectedStroke* findStroke(const QList<Stroke>& strokes, const QUuid& id)
{
    for (const auto& stroke : strokes) {
        if (stroke.id == id)
            return &stroke;
    }
    return nullptr;
}

} // namespace

const PlayPlayer* PlayStep::player(const QUuid& playerId) const
{
    for (const auto& candidate : players) {
        if (candidate.id == playerId)
            return &candidate;
    }
    return nullptr;
}

const PlayDiagramDirectedStroke* PlayStep::linkedStroke(const PlayDiagramStrokeLink& link) const
{
    switch (link.kind) {
    case PlayDiagramStrokeLinkKind::movement:
        return findStroke(movements, link.id);
    case PlayDiagramStrokeLinkKind::screen:
        return findStroke(screens, link.id);
    case PlayDiagramStrokeLinkKind::dribble:
        return findStroke(dribbles, link.id);
    }
    return nullptr;
}

std::optional<QPointF> PlayStep::linkedStrokeEndPoint(const PlayDiagramStrokeLink& link) const
{
    if (const auto* stroke = linkedStroke(link))
        return stroke->storedEnd();
    return std::nullopt;
}

std::optional<QUuid> PlayStep::playerIdOfStroke(const PlayDiagramStrokeLink& link) const
{
    if (const auto* stroke = linkedStroke(link))
        return stroke->playerId;
    return std::nullopt;
}

QPointF PlayStep::resolvedStrokeStart(const PlayDiagramDirectedStroke& stroke) const
{
    if (stroke.continuesFrom) {
        if (const auto end = linkedStrokeEndPoint(*stroke.continuesFrom))
            return *end;
    }
    if (stroke.playerId) {
        if (const auto* anchor = player(*stroke.playerId))
            return anchor->position();
    }
    return stroke.storedStart();
}

QPointF PlayStep::resolvedMovementStart(const PlayMovement& movement) const
{
    return resolvedStrokeStart(movement);
}

QPointF PlayStep::resolvedDribbleStart(const PlayDribble& dribble) const
{
    return resolvedStrokeStart(dribble);
}

QPointF PlayStep::resolvedScreenStart(const PlayScreen& screen) const
{
    return resolvedStrokeStart(screen);
}

std::optional<QString> PlayStep::ownTitle() const
{
    if (!title)
        return std::nullopt;
    const QString trimmed = title->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString PlayStep::displayTitle(qsizetype index,
                               const std::function<QString(const QString&)>& lookUp) const
{
    if (const auto own = ownTitle())
        return *own;
    const QString format = lookUp ? lookUp(numberedTitleKey()) : numberedTitleKey();
    const QString number = QString::number(index + 1);
    static const QRegularExpression placeholder(QStringLiteral("%(?:lld|ld|d|1|@)"));
    const auto match = placeholder.match(format);
    if (!match.hasMatch())
        return format;
    QString result = format;
    return result.replace(match.capturedStart(), match.capturedLength(), number);
}
