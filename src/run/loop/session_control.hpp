#pragma once
// The pieces of the session control that a run uses itself: the status line of a running operation and the
// session counter in the names of the next report and tree file.
#include <cstdint>
#include <string>
#include <string_view>

namespace tesmar {
struct RunContext;
} // namespace tesmar

namespace tesmar::run {

// "Normal processing" in blue in the status line, then the window messages run.
void label66ColorCaption(RunContext& ctx);

// The name of the next session's file: in the file's name (the folders stay as they are), the text up to and
// with nick, or else up to the last ".", followed by the session number and ext (a "." is put in front of an
// ext without one); a name with neither gets the session number at its end. A trailing number that is the
// previous session's is replaced, so report.txt becomes report1.txt, then report2.txt. At most 255
// characters.
std::string AddSessionCounter(std::string_view fileDir, std::string_view nick, std::string_view ext,
                              std::int32_t session);

} // namespace tesmar::run
