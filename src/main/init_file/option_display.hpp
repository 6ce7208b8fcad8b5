#pragma once
// The option controls that show stored values, as the init file's reader and the built-in defaults fill
// them: the counts and thresholds, the preprocessing fields, the sets of steps and nodes, and the radio
// groups that follow the restored criteria.
#include <string>

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// nc, the number of groups, both thresholds and the four value counts in their fields and echoes.
void showStoredCounts(ProgramContext& ctx);
// The isolation threshold ("XXXXXX" while degressive) and the elimination threshold, with their echoes.
void showThresholds(ProgramContext& ctx);
// The preprocessing fields and their copies, for an input whose path (spcPath) or recorded extension is
// that of a feature file; the initial-centroids multiplier for Centroids.
void showAveraging(ProgramContext& ctx, bool spcPath);
// The steps after which leaf parameters are reported, from their set-constructor text (step 0 is never
// one), and the nodes whose fissions are reported.
void restoreInsertSet(ProgramContext& ctx, std::string text);
void restoreFissionSet(ProgramContext& ctx, std::string text);
// The include or exclude set of feature components from its text, into its field and echo.
void restoreIncludeSet(ProgramContext& ctx, std::string text);
void restoreExcludeSet(ProgramContext& ctx, std::string text);
// The classifier groups enabled by their criteria, and the radio-group copies, after a restore.
void radioGroupsAfterRestore(ProgramContext& ctx);

} // namespace tesmar::mainwin
