#pragma once
// The File and About menus of the main window.
#include <string_view>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// The author's home page that About > WWW opens.
constexpr std::string_view homePageAddress = "https://www.example.org/tesmar";

// File > Exit: asks, and ends the program (ProgramHalt) unless the user keeps it running. With the report
// open and the run's tree not saved it asks again, and marks the report as interrupted before it closes it.
void Exit1Click(ProgramContext& ctx);
// About and About > Informations close the option pages and the iterations box.
void About1Click(ProgramContext& ctx);
void Informations1Click(ProgramContext& ctx);
// About > WWW opens the home page in the browser.
void WWW1Click(ProgramContext& ctx);

} // namespace tesmar::mainwin
