#pragma once
// The OK button of the option pages (one handler for all seven pages): parse the option fields, check the
// options, bind the algorithm choices, save them to the init file.
namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// Refused: an option stands that a reading or a run cannot go on with (the option pages show it); the
// options were not saved, and "Start quantization" must not start a run on them.
enum class OkResult { Accepted, Refused };

OkResult Button1Click(ProgramContext& ctx);

// Parses the option fields into their variables; a field that does not convert shows its message, keeps
// the option pages open at its page and leaves its variable as it was. True when every field converted.
bool TakeParameters(ProgramContext& ctx);

} // namespace tesmar::mainwin
