#pragma once
// The text of a quantization tree file made from the program state: the settings of the current options as
// the 33 header lines, then the leaf list, the exclude set, the category names and codes, the feature file's
// check-box codes and identity lists, every node of the tree with its centroid and, when the option asks for
// them, the events of every leaf.
#include <cstdint>

#include "engine/tree/tree_file_text.hpp"
#include "platform/text_file.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {

// The header's settings as the program holds them now. centroidsNb: the number of groups the file gives
// (K at the end of a run, step + 1 in a save after a step); nc: the highest component written.
engine::TreeFileHeader currentTreeHeader(const RunContext& ctx, std::uint16_t centroidsNb, std::uint16_t nc);
// The captions the header lines carry as comments.
engine::TreeHeaderTexts currentHeaderTexts(const RunContext& ctx);

// Writes the whole file into out, line by line with CR LF.
void writeTreeFile(const RunContext& ctx, TextWriter& out, std::uint16_t centroidsNb, std::uint16_t nc);

} // namespace tesmar::run
