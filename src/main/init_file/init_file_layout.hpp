#pragma once
// The layout of the init file that its writer and reader share: the controls whose states lines 7 to 10
// store, in their order, with what restoring each one runs.
#include <cstdint>
#include <span>

#include "forms/form1.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// A radio group's item or a check box's state, as the file stores it.
struct StoredControl {
  const char* name;
  bool handler = false;       // its click handler runs after the value is set
  const char* twin = nullptr; // a copy that takes the value before that
  void (*after)(ProgramContext& ctx) = nullptr;
};

// The controls of line 7, 8, 9 or 10.
std::span<const StoredControl> storedLine(int line);

// The stored value of a radio group (its item) or a check box (0 or 1).
int storedValue(const Control& control);
// The value a number read from the file gives a control: a radio group's item keeps the low 16 bits of it,
// a check box is checked when its low byte is not zero.
int storedFromFile(const Control& control, std::int32_t number);
// Sets the control to value (a radio group clamps it to its items; a check box is checked for a non-zero
// value), its twin too, then runs its click handler and its after-step.
void restore(ProgramContext& ctx, const StoredControl& row, int value);

// What restoring some controls also does.
void radio2Visited(ProgramContext& ctx);      // the stream was restored
void streamTwin(ProgramContext& ctx);         // RadioGroup8 follows the stream
void summaryCathTwins(ProgramContext& ctx);   // CheckBox50..53 follow the category boxes
void enabledWhenChecked(ProgramContext& ctx); // "Read first centroids" is enabled exactly when checked
void degressiveTwins(ProgramContext& ctx);    // the copies of CheckBox22, with their handlers

} // namespace tesmar::mainwin
