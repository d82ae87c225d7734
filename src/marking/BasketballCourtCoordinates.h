#pragma once

// The court point conversions live with the data model, where the court charts reach them too.
#include "model/BasketballCourtCoordinates.h"
