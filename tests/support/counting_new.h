// A replacement of the global operator new that counts the allocations made
// between a start and a stop. Linked only into the program that checks the
// command path, so that no other test runs with it.
#pragma once

namespace quendle::test {

void StartCountingAllocations();
// The allocations since the start; counting stops.
long StopCountingAllocations();

}  // namespace quendle::test
