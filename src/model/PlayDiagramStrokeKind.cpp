#include "model/PlayDiagramStrokeKind.h"

#include <array>

namespace {

struct KindText {
    PlayDiagramStrokeKind kind;
    const char* raw;
    const char* titleKey;
};

constexpr std::array<KindText, 4> kKinds{{
    {PlayDiagramStrokeKind::screen, "screen", "diagram.bloqueo"},
    {PlayDiagramStrokeKind::movement, "movement", "diagram.movimiento"},
    {PlayDiagramStrokeKind::dribble, "dribble", "diagram.bote"},
    {PlayDiagramStrokeKind::pass, "pass", "diagram.pase"},
}};

const KindText& entry(PlayDiagramStrokeKind kind)
{
    return kKinds[size_t(kind)];
}

} // namespace

QList<PlayDiagramStrokeKind> allPlayDiagramStrokeKinds()
{
    QList<PlayDiagramStrokeKind> kinds;
    for (const KindText& text : kKinds)
        kinds.append(text.kind);
    return kinds;
}

QString rawValue(PlayDiagramStrokeKind kind)
{
    return QString::fromLatin1(entry(kind).raw);
}

std::optional<PlayDiagramStrokeKind> playDiagramStrokeKindFromRawValue(const QString& text)
{
    for (const KindText& candidate : kKinds) {
        if (text == QLatin1String(candidate.raw))
            return candidate.kind;
    }
    return std::nullopt;
}

QString titleKey(PlayDiagramStrokeKind kind)
{
    return QString::fromLatin1(entry(kind).titleKey);
}
