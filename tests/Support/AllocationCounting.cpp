// Every test program links this once: it replaces the global operator new with the counting
// one from AllocationCounter.h.
#define MERGECAMP_COUNT_ALLOCATIONS
#include "Support/AllocationCounter.h"
