#pragma once
// The twin controls that the options and the category names need kept in step: the copies of the radio
// groups and the classifiers' item names (radioSynchro), "&No" with the four category boxes, and "Show
// iteration &progress" with its copy on the reading panel.
#include <array>
#include <cstdint>
#include <string_view>

#include "forms/form1.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// Every radio-group copy takes its group's item (RadioGroup21 and RadioGroup30 also its caption); the
// classifier groups' items take the category names.
void radioSynchro(ProgramContext& ctx);
// Item radioIt of each of the six groups := yName.
void classNameRadioSet(const std::array<RadioGroup*, 6>& radios, std::uint8_t radioIt,
                       std::string_view yName);
// "&No" (CheckBox1): no classification; the category boxes follow it.
void CheckBox1Click(ProgramContext& ctx);
// "Show iteration &progress" (CheckBox9) and its copy on the reading panel (CheckBox23).
void CheckBox9Click(ProgramContext& ctx);
void CheckBox23Click(ProgramContext& ctx);
// "Overlay graphs" switched off, with its message, when it is on: a change of the categories changes the
// plots' scales.
void overlayOffForScaling(ProgramContext& ctx);

} // namespace tesmar::mainwin
