// The journeys group: what hosts and users do with a plug-in over time.
#include "cli/validate/check_groups.h"

namespace plugcore {

void run_journey_checks(const ValidateOptions& options, CheckRecorder& recorder) {
  run_editor_journeys(options, recorder);
}

}  // namespace plugcore
