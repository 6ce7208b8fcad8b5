#pragma once
// Saving the quantization tree at the end of a run and, with "Sa&ve tree after every dividing step", after
// every step: the file name is settled with the user where the options ask for it, then the file is written
// to a temporary file and renamed over the name, so that a failure never leaves half a file behind.
#include <cstdint>
#include <string>
#include <string_view>

#include "run/state/run_context.hpp"

namespace tesmar::run {

// Writes the tree file under treeFileDir, which the dialogs may change (the options file and "Edit18" then
// record the new name). treeSaved is True only after a complete write. When the user declines saving, or the
// write fails (a message names the path), nothing is written over an existing file, the report says the tree
// was not saved, and the caller goes on. centroidsNb: the number of groups the file gives (K at the end of a
// run, step + 1 after a step); nc: the highest component written.
void saveTree(RunContext& ctx, std::uint16_t centroidsNb, std::uint16_t nc, std::string& treeFileDir,
              std::string_view callChain);

// What openTreeFileToSave settled.
struct TreeFileName {
  bool save = false;     // the user did not decline saving
  bool announce = false; // the name was taken without a dialog: the saved message follows the write
};

// Settles the name of the tree file: with the per-step save or "Overrite existing tree files without
// warning?" the name stays; otherwise, before the first finished run, the name is derived from the input
// file's, and a missing folder, a folder other than the report's and an existing file each lead to the save
// dialog. A cancelled dialog or overwrite question, or "No" to the missing folder, ends in "not saved" once
// the user confirms it; after that nothing more is asked.
TreeFileName openTreeFileToSave(RunContext& ctx, std::string& treeFileDir, std::string_view callChain);

// The save-dialog loop: true with a name the dialog accepted; false when the user confirms "No result
// savings?" after a cancelled dialog or overwrite question (the message and the report line are written).
bool saving(RunContext& ctx, std::string& treeFileDir, std::string_view callChain);

// The tree file of a first run: in the folder of treeFileDir, the input file's name without its last
// extension followed by "_Tree.vqt".
std::string derivedTreeFileName(std::string_view treeFileDir, std::string_view inpFileDir);

} // namespace tesmar::run
