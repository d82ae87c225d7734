#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QList>
#include <QUuid>

// Chosen marked actions as a list of clips with the marks they cut, for the clips export of the
// action panel. A snapshot: later changes of the actions or of the store do not reach it.
struct AnalysisExportPayload {
    QUuid id;
    ProductionList list;
    QList<Mark> marks; // one per clip, in clip order
};
