#pragma once
// Restoring the settings of an earlier run from a tree file's header: what the program can take of a header
// is checked before anything changes, then the settings and their controls are set in the order of the
// header's lines, each control's own handler running as the window library runs it.
#include <string_view>

#include "engine/tree/tree_file_text.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {

// The components of the events read now and the items of the groups the header restores.
engine::TreeHeaderLimits treeHeaderLimits(const RunContext& ctx);

// Sets the settings of a read and checked header, line by line. Setting a check box or a radio group runs its
// click handler when the state changes; the boxes of lines 17, 18 and 33 and the groups of lines 26-30 then
// have their click handler called once more. "&No" has its Tag set to 1 before it changes and before that
// call, so that its handler keeps its explanatory message back. A header made from another input file
// (error67) or from fewer events than were read now (error68) is reported on the way; line 4 (the report of
// the earlier run) is not taken, so the open report keeps its name. The run arrays are held while the settings
// are set; when a handler asked for them on the way, they are sized once, for the header's settings.
void applyTreeHeader(RunContext& ctx, const engine::TreeFileHeader& h, std::string_view callChain);

} // namespace tesmar::run
