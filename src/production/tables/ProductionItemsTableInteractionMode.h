#pragma once

// Whether a clips table belongs to the production screen or to the projection, where rows may be
// dragged only while the projection keeps the production's order.
struct ProductionItemsTableInteractionMode {
    enum class Kind { production, projection };

    Kind kind = Kind::production;
    bool allowsReorder = false; // projection only

    static ProductionItemsTableInteractionMode production() { return {}; }
    static ProductionItemsTableInteractionMode projection(bool allowsReorder)
    {
        return {Kind::projection, allowsReorder};
    }

    bool isProjection() const { return kind == Kind::projection; }
    // Rows can be dragged and dropped.
    bool allowsDragging() const { return kind == Kind::production || allowsReorder; }

    bool operator==(const ProductionItemsTableInteractionMode& other) const
    {
        return kind == other.kind &&
               (kind == Kind::production || allowsReorder == other.allowsReorder);
    }
};
