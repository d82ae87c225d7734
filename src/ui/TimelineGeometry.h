#pragma once

// The arithmetic of the timeline widgets, kept apart from painting so it can be checked alone.
// Lengths are in pixels of the widget, times in milliseconds.

// The usable width of a track: its width, or 1 when it is 1 or less.
double timelineUsableWidth(double width);
double timelineClamp(double value, double low, double high);

// Scrub bar: where a fraction sits on a track of usable width w, and the fraction under x.
double timelineBarX(double fraction, double w);
double timelineBarFraction(double x, double w);

// Range editor: the geometry of one layout.
struct TimelineRangeGeometry {
    double w = 1;
    double lower = 0;
    double span = 1;
    double scale = 1;
    double startX = 0;
    double endX = 0;
    double gapPx = 0;
    bool close = false;

    static TimelineRangeGeometry compute(double width, double startMs, double endMs,
                                         double zoomedLower, double zoomedUpper,
                                         double minimumGapMs);

    // The in point the start handle proposes for a pointer at x; never before 0.
    double proposedStartMs(double x) const;
    // The out point the end handle proposes for a pointer at x.
    double proposedEndMs(double x) const;
    // The time under x for a scrub.
    double scrubMs(double x) const;
    // Width of the selection bar.
    double selectionWidth() const;
};
