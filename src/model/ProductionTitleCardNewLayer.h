#pragma once

#include "model/ProductionTitleCardConfig.h"

#include <QUuid>

// A new layer of a title card: a fresh id, the kind and the frame given.
inline ProductionTitleCardLayer newTitleCardLayer(ProductionTitleCardLayerKind kind,
                                                  const ProductionTitleCardElementFrame& frame)
{
    ProductionTitleCardLayer layer;
    layer.id = QUuid::createUuid();
    layer.kind = kind;
    layer.frame = frame;
    return layer;
}
