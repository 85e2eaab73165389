#pragma once
// The system sound and the busy pointer as the header boxes use them.
//
// Local forms until the program-wide sound and pointer services are in
// place; the boxes call only these two functions, so the switch is one file.

#include <vector>

namespace shared::boxservices {

// Asks for a system sound of `kind` (2 = exclamation). Returns at once.
void playSystemSound(int kind);

// The busy pointer: one application-wide state, set or cleared (not a stack).
void setBusyPointer(bool busy);
bool busyPointer();

// The kinds asked of playSystemSound so far (tests read and clear it).
std::vector<int> &soundsAsked();

} // namespace shared::boxservices
