#pragma once
// The data-reading step of the reading button: the note on the settings the input imposes and the wait for
// the options' OK, the lists sized, the reading loop of the input's kind, the question whether the options
// are to be checked again, then "Start quantization" offered.
#include <string>
#include <string_view>

namespace tesmar {
struct ProgramContext;
class Control;
} // namespace tesmar

namespace tesmar::mainwin {

// The whole step (xDescr is not used). A reading that stores no event says so and offers no run.
void DataReading(ProgramContext& ctx, std::string& xDescr, std::string_view callChain);

// The option pages at `page` with its OK button `button` focused and the reading's options opened up.
void button22ClickInside(ProgramContext& ctx, int page, Control& button);

} // namespace tesmar::mainwin
