#include "ui/UiTimings.h"

UiTimings& uiTimings()
{
    static UiTimings timings;
    return timings;
}
