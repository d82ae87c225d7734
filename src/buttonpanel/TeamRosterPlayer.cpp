#include "buttonpanel/TeamRosterPlayer.h"

QList<BasketballPlayerPosition> allBasketballPlayerPositions()
{
    using P = BasketballPlayerPosition;
    return {P::pg, P::sg, P::g, P::f, P::pf, P::c};
}

QString rawValue(BasketballPlayerPosition position)
{
    switch (position) {
    case BasketballPlayerPosition::pg:
        return QStringLiteral("PG");
    case BasketballPlayerPosition::sg:
        return QStringLiteral("SG");
    case BasketballPlayerPosition::g:
        return QStringLiteral("G");
    case BasketballPlayerPosition::f:
        return QStringLiteral("F");
    case BasketballPlayerPosition::pf:
        return QStringLiteral("PF");
    case BasketballPlayerPosition::c:
        return QStringLiteral("C");
    }
    return {};
}

std::optional<BasketballPlayerPosition> basketballPlayerPositionFromRawValue(const QString& text)
{
    for (const BasketballPlayerPosition position : allBasketballPlayerPositions()) {
        if (rawValue(position) == text)
            return position;
    }
    return std::nullopt;
}
