#pragma once

#include "model/ProductionSnapshot.h"

#include <QByteArray>

#include <optional>

// The production document a tablet receives, with the number of lists it holds, so that a
// sender need not read 16 MiB back to count them.
struct IPadProductionPackage {
    QByteArray document;
    qsizetype listCount = 0;
};

// Writes the document straight from the snapshot into one buffer, byte for byte as the JSON
// library's compact form of the same tree. Nothing when the production has no marks or no list
// keeps a clip whose mark is found.
std::optional<IPadProductionPackage> writeIPadProductionPackage(const ProductionSnapshot& production);

// How many lists that package holds, found without writing it (the send sheet counts on the main
// thread); nothing when there would be no package.
std::optional<qsizetype> iPadProductionPackageListCount(const ProductionSnapshot& production);
