#pragma once

#include <QUuid>
#include <QtGlobal>

#include <optional>

class AppState;

// A digest of what the court chart and the graphic timeline draw of one video's marks: their
// ids, categories, descriptors, times and court positions, in the store's order. Notes, authors
// and play links are left out, so typing a note changes the marks' revision but not this.
quint64 markingMarksDrawingSignature(const AppState& store, const std::optional<QUuid>& mediaId);
