#pragma once
// The world ambience loops; every modulation completes whole cycles in the loop, so none has a seam.
#include "tools/soundgen/Signal.h"

namespace soundgen {

Signal airportAmbience();
Signal forestAmbience();
Signal waterAmbience();

}  // namespace soundgen
