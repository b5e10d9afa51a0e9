#define MERGECAMP_COUNT_ALLOCATIONS
#include "Support/AllocationCounter.h"
