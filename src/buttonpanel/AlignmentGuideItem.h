#pragma once

#include <QString>
#include <QtGlobal>

// One dashed guide line of a snapped move, in canvas points (origin top-left, y downwards).
struct AlignmentGuideItem {
    enum class Kind { vertical, horizontal };

    Kind kind = Kind::vertical;
    double coordinate = 0.0; // x of a vertical guide, y of a horizontal one

    static AlignmentGuideItem vertical(double x) { return {Kind::vertical, x}; }
    static AlignmentGuideItem horizontal(double y) { return {Kind::horizontal, y}; }

    bool isVertical() const { return kind == Kind::vertical; }

    // "v-" or "h-" and the coordinate in hundredths, halves away from zero: "v-1235".
    QString id() const;

    bool operator==(const AlignmentGuideItem& other) const
    {
        return kind == other.kind && coordinate == other.coordinate;
    }
};

// -0 hashes as 0, so equal guides hash alike.
size_t qHash(const AlignmentGuideItem& guide, size_t seed = 0);
