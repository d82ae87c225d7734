#pragma once

#include "model/Mark.h"

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

// Whether a shot went in is not stored: it is read from the names of the mark's descriptors
// ("metido", "fallado", "+2", "-1" ...). A missed name wins over a made one.
enum class CourtShotOutcome { made, missed, unknown };

// The names are tested as given; callers trim them.
bool isMissedShotName(const QString& name);
bool isMadeShotName(const QString& name);

// Names are trimmed and blank ones skipped; the order of the names does not matter.
CourtShotOutcome courtShotOutcome(const QStringList& names);

// The names of the mark's descriptors in stored order; ids without a descriptor add nothing.
QStringList descriptorNamesOfMark(const Mark& mark, const QList<Descriptor>& descriptors);
// The outcome of a mark from its descriptors; its category plays no part.
CourtShotOutcome courtShotOutcome(const Mark& mark, const QList<Descriptor>& descriptors);

// The X of a missed shot: two separate strokes between the corners of `rect` inset by 1.8.
QPainterPath missedXMarkPath(const QRectF& rect);
