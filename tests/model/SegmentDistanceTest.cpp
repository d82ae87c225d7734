#include "model/SegmentDistance.h"

#include <gtest/gtest.h>

TEST(SegmentDistance, MeasuresToTheNearestPointOfTheSegment)
{
    struct Row {
        QPointF point, start, end;
        double distance;
    };
    const Row rows[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3},        // beside the middle
        {{-3, 4}, {0, 0}, {10, 0}, 5},       // before the start
        {{13, -4}, {0, 0}, {10, 0}, 5},      // past the end
        {{3, 4}, {0, 0}, {0, 0}, 5},         // a segment of no length
        {{0, 0}, {-1, -1}, {1, 1}, 0},       // on it
        {{2, 0}, {0, 0}, {2, 2}, std::sqrt(2.0)},
    };
    for (const Row& row : rows)
        EXPECT_NEAR(distanceFromPointToSegment(row.point, row.start, row.end), row.distance, 1e-12);
}
