#pragma once

// Delays of the court views, in one place so tests can shorten them.
struct CourtChartTimings {
    // From a click on a shot to its play, unless a double click follows.
    int markPlayDelayMs = 280;
};

CourtChartTimings& courtChartTimings();
