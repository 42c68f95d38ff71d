// The counter lives with the host's validate command, which ships it.
#pragma once
#include "cli/validate/linux/interposer/call_counter.h"
