#include "court/CourtChartTimings.h"

CourtChartTimings& courtChartTimings()
{
    static CourtChartTimings timings;
    return timings;
}
