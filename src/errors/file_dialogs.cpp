/*
 * Asks the user for the name of a file to open or to save, and repeats the question until a usable
 * name is given or the user gives up. Both loops work on a copy of the caller's name, which is
 * overwritten only on acceptance, so a cancelled dialog leaves it as it was. Names that are too
 * long are refused before the file system is consulted. Opening then insists on an existing file
 * and reports a missing one through error0, while saving asks before an existing file is
 * overwritten.
 */
#include "file_dialogs.hpp"

#include <filesystem>
#include <optional>

#include "catalogue.hpp"
#include "platform/text1250.hpp"
#include "text_utils.hpp"

namespace tesmar::errors {
namespace {

// The error_code overload makes a failed lookup give false instead of throwing. A folder is not a
// regular file and so counts as missing.
bool fileExists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(pathOf(name), ec);
}

// The dialog starts in the folder of the current name, with that name proposed.
std::optional<std::string> ask(Platform& platform, bool save, const std::string& s, std::uint8_t fltIdx,
                               std::string_view tit) {
  platform.pump();
  return platform.dialogs().fileDialog({.save = save,
                                        .title = std::string(tit),
                                        .filter = std::string(fileDialogFilter),
                                        .filterIndex = fltIdx,
                                        .initialDir = textOf(pathOf(s).parent_path()),
                                        .fileName = s});
}

// Paths are short texts everywhere in the program: a longer name is refused rather than cut, since the cut
// name may be another file's.
bool refusedAsTooLong(Platform& platform, const std::string& name) {
  // The limit is inclusive, and size counts bytes of the name.
  if (name.size() <= shortTextLength)
    return false;
  platform.dialogs().message("The file name is longer than " + std::to_string(shortTextLength) +
                             " characters, choose a shorter one:\r\n" + name);
  return true;
}

} // namespace

bool openDialog(ErrorsContext& ctx, std::string& s, std::uint8_t fltIdx, std::string_view tit, Edit& edit,
                std::string_view callChain) {
  const std::string chain = callChainAdd(callChain, "openDialog");
  bool accepted = false;
  std::string name = s; // a missing name is offered again for correction
  for (;;) {
    std::optional<std::string> chosen = ask(ctx.platform, false, name, fltIdx, tit);
    if (!chosen)
      break;
    // Skips the assignment below, so the next dialog proposes the previous name and not the one
    // just refused.
    if (refusedAsTooLong(ctx.platform, *chosen))
      continue;
    name = *chosen;
    if (fileExists(name)) {
      s = name;
      accepted = true;
      break;
    }
    error0(ctx, chain, name);
  }
  // Runs after a cancel too: the edit field then shows the unchanged s, and it is disabled in both
  // cases.
  edit.setText(s);
  edit.setEnabled(false);
  return accepted;
}

bool saveDialog(Platform& platform, std::string& s, std::uint8_t fltIdx, std::string_view tit) {
  std::string name = s;
  for (;;) {
    std::optional<std::string> chosen = ask(platform, true, name, fltIdx, tit);
    if (!chosen)
      return false;
    if (refusedAsTooLong(platform, *chosen))
      continue;
    name = *chosen;
    // A name without a file needs no question and counts as Yes.
    Btn answer = fileExists(name)
                     ? platform.dialogs().messageDlg("File:\r\n\"" + name + "\"\r\nexists. Overwrite it?",
                                                     DlgType::Confirmation, {Btn::Yes, Btn::No, Btn::Cancel})
                     : Btn::Yes;
    if (answer == Btn::Yes) {
      s = name;
      return true;
    }
    // No ends neither way: the loop goes round and proposes the same name again for a change.
    if (answer == Btn::Cancel)
      return false;
  }
}

} // namespace tesmar::errors
