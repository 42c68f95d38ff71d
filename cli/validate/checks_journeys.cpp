// The journeys group: what a producer does with a plug-in across a session,
// one file per kind of journey.
#include "cli/validate/check_groups.h"

namespace plugcore {

void run_journey_checks(const ValidateOptions& options, CheckRecorder& recorder) {
  run_state_journeys(options, recorder);
  run_editor_journeys(options, recorder);
}

}  // namespace plugcore
