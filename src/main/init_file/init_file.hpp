#pragma once
// The init file of last-used options, "TesmarInit.txt" in the program's folder: 22 lines of the stored
// options, written by every OK and after every reading and run, read once at start. The reader restores the
// option controls and runs the click handlers of those it restores, so that every dependent control and
// binding follows; the built-in defaults do the same with their own values.
#include <string_view>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

constexpr std::string_view TesmarinitFileLogo = "Tesmar Init File";

// Writes the whole file from the options. The text goes to a temporary file that replaces the old one only
// once it is complete: a failure (I/O, or a value the file cannot hold) reaches the caller and leaves the
// old file whole.
void initWrite(ProgramContext& ctx, std::string_view callChain);
// Restores the options from the file, or the defaults with error61 when it is missing, shorter than 128
// bytes or not an init file; error60 for a line 6 that cannot be used, error59 for other failures.
void initRead(ProgramContext& ctx, std::string_view callChain);
// Every stored option and its controls to their built-in values, then the run arrays sized once for them;
// the file is not written.
void initDefaults(ProgramContext& ctx);

} // namespace tesmar::mainwin
