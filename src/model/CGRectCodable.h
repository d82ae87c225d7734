#pragma once

#include "model/Json.h"

// Stored forms of a point, a size and a rectangle, in whatever unit their holder uses.

struct CGPointCodable {
    double x = 0.0;
    double y = 0.0;

    static CGPointCodable fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const CGPointCodable&) const = default;
};

// Deliberately without equality: documents never compare sizes.
struct CGSizeCodable {
    double width = 0.0;
    double height = 0.0;

    static CGSizeCodable fromJson(const Json& json);
    Json toJson() const;
};

// Flat: its JSON object holds the four numbers side by side.
struct CGRectCodable {
    double originX = 0.0;
    double originY = 0.0;
    double width = 0.0;
    double height = 0.0;

    static CGRectCodable fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const CGRectCodable&) const = default;
};
