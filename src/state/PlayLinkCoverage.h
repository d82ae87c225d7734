#pragma once

#include "model/Play.h"

#include <QList>

class AppState;

// A play linked to a production item and to that item's mark would show the clip twice: the
// mark links that a manual item of the store covers are left out, the others keep their order.
QList<PlayLink> playLinksSkippingCoveredMarks(const QList<PlayLink>& links, const AppState& store);
