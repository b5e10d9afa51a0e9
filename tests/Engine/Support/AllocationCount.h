#pragma once
// engine_tests replaces global operator new to count allocations (AllocationCount.cpp), so a
// test can check that a stretch of frames allocates nothing.

namespace EngineTests {

// Allocations made through operator new since the program started.
long AllocationCount();

}  // namespace EngineTests
