#pragma once

#include "model/Play.h"

#include <QString>
#include <QUuid>

#include <optional>

// A play's link to a mark, with an optional note, and to a production item.
inline PlayLink markLink(const QUuid& id, std::optional<QString> note = std::nullopt)
{
    return PlayLink{PlayLinkKind::mark, id, std::move(note)};
}

inline PlayLink itemLink(const QUuid& id)
{
    return PlayLink{PlayLinkKind::productionItem, id, std::nullopt};
}
