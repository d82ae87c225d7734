#pragma once

#include "model/DynamicButtonPalette.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The play that a system name tagged as a category stands for.
struct MarkingSystemPlayReference {
    QUuid playbookId;
    QUuid playId;
    bool operator==(const MarkingSystemPlayReference&) const = default;
};

// Resolves a category name to its play, given a snapshot of the picker memory. The pickers'
// feature hands in the lookup that also searches the play library; until it does, the panels
// use resolveSystemInPalette.
using MarkingSystemPlayResolver = std::function<std::optional<MarkingSystemPlayReference>(
    const QString& name, const DynamicButtonPalette& palette)>;

// The name trimmed; empty or "—" gives none; else the first system of the palette whose
// display name equals it ignoring case.
std::optional<MarkingSystemPlayReference>
resolveSystemInPalette(const QString& name, const DynamicButtonPalette& palette);
