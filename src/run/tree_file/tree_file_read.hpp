#pragma once
// Reading an earlier run's tree file at the start of a run that excludes that run's rare events: the tree
// file is chosen, its settings are restored and its exclude set is read.
#include <string>
#include <string_view>

#include "run/state/run_context.hpp"

namespace tesmar::run {

// Lets the user choose the tree file whose exclude set is to be read (path is the proposal and, when one is
// chosen, the file). Cancelled: the exclude-set mode goes back to "Empty", with a notice on screen and in the
// report, and the result is false.
bool openTreeFile(RunContext& ctx, std::string& path, std::string_view callChain);

enum class ExcludeSetRead {
  Read,    // the settings are restored; the exclude set is read, or its fault was reported
  Refused, // the header cannot be read or taken: nothing was changed and no run may take place
};

// Reads the settings of the earlier run (the 33 header lines) and its exclude set from the tree file at
// treeFileDir. Every header line is read and checked first; a line that cannot be read or taken is reported
// with the file and the line (on screen and in the report) and nothing changes. Otherwise the settings are
// restored (applyTreeHeader) and the exclude set is read: a missing "Exclude set:" line (error2), an empty
// set (error44, the mode goes back to "Empty"), an unreadable set (error45), a count that is not the recorded
// one (error53) and a set above 5 % of the events read (Error66) are reported. The set keeps only the events
// read now: its length is that of the events read, whatever the file's own event count says. Whichever way
// the set ends, the response checker is bound for the restored criteria and the options file is written.
ExcludeSetRead readExcludeSet(RunContext& ctx, const std::string& treeFileDir, std::string_view callChain);

} // namespace tesmar::run
