#pragma once
// The clock behind start and end times and score dates.

#include "engine/EngineTypes.h"

namespace plk {

// Local date and time as a date-time value.
TDateTime NowLocal();

} // namespace plk
