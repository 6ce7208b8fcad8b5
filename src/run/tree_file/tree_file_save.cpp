/*
 * Settles the name of the tree file with the user and writes the tree to it. saveTree asks
 * openTreeFileToSave for the name, which goes through the questions of askedName unless one of two
 * check boxes rules them out; the save dialog itself runs in saving. The path is passed by
 * reference all the way, so each step sees what the one before chose. A decline is reported where
 * it happens and comes back as false, so callers just return.
 */
#include "tree_file_save.hpp"

#include <exception>
#include <filesystem>

#include "engine/events/report_lines.hpp"
#include "errors/file_dialogs.hpp"
#include "errors/text_utils.hpp"
#include "platform/text1250.hpp"
#include "tree_file_writer.hpp"

namespace tesmar::run {
namespace {

using errors::Q;

constexpr std::uint8_t treeFilesFilter = 4;

// The folder of a path, without a trailing separator; "" for a bare name.
std::string directoryOf(std::string_view path) {
  return textOf(pathOf(path).parent_path());
}

// An empty folder passes because a bare name has none to check. With the error code a failed query
// counts as missing instead of throwing.
bool directoryExists(const std::string& dir) {
  std::error_code ec;
  return dir.empty() || std::filesystem::is_directory(pathOf(dir), ec);
}

bool fileExists(std::string_view path) {
  std::error_code ec;
  return std::filesystem::exists(pathOf(path), ec);
}

// Screen and report get separate texts because the wording for a decline differs between them.
void notSaved(RunContext& ctx, std::string_view message, std::string_view line) {
  ctx.platform.dialogs().message(message);
  engine::reportLine(ctx, line);
  engine::reportFlush(ctx);
}

// The road every decline takes.
void declined(RunContext& ctx) {
  notSaved(ctx, "Resulted quantisation tree was not saved!",
           "Resulted quantisation tree (on user request) was not saved!");
}

// The questions of a name chosen without the per-step save or the overwrite option, each looking at the
// name as the one before left it. False once the user has declined.
bool askedName(RunContext& ctx, std::string& treeFileDir, const std::string& chain, bool& announce) {
  Dialogs& dialogs = ctx.platform.dialogs();
  // The folder is looked up before anything else, since the later questions may replace the path.
  const std::string dir = directoryOf(treeFileDir);
  if (!directoryExists(dir)) {
    const Btn change = dialogs.messageDlg(chain + "\r\nThe " + Q(dir) + " directory\r\n(in the path " +
                                              Q(treeFileDir) + ")\r\ndoes not exist, change it!",
                                          DlgType::Error, {Btn::Yes, Btn::No});
    if (change != Btn::Yes) {
      declined(ctx);
      return false;
    }
    if (!saving(ctx, treeFileDir, chain))
      return false;
  }
  // Taken again from the path, because the dialog above may have changed it.
  const std::string treeDir = directoryOf(treeFileDir);
  const std::string reportDir = directoryOf(ctx.report.reportFileDir);
  // The folders are compared as text, so two spellings of one folder count as different. The user
  // is asked once and may keep the difference.
  if (treeDir != reportDir) {
    dialogs.message(chain + "\r\nWarning\r\nPath to report file and to tree file are different, i.e. " +
                    Q(treeDir) + " <>" + Q(reportDir) + "\r\nTry to change it.");
    if (!saving(ctx, treeFileDir, chain))
      return false;
  }
  // An existing file goes through the save dialog once more, and announce stays false; only a name
  // not yet in use gets the closing message.
  if (fileExists(treeFileDir))
    return saving(ctx, treeFileDir, chain);
  announce = true;
  return true;
}

} // namespace

// Keeps the folder of the tree file and takes the name from the input file: out/old.vqt with
// in/song.wav gives out/song_Tree.vqt. Only the last extension is dropped, so a.b.wav gives
// a.b_Tree.vqt.
std::string derivedTreeFileName(std::string_view treeFileDir, std::string_view inpFileDir) {
  const std::filesystem::path name = pathOf(inpFileDir).filename().stem();
  return textOf(pathOf(treeFileDir).parent_path() / (name.string() + "_Tree.vqt"));
}

// Loops until a name is accepted or giving up is confirmed; answering No to the question brings
// the dialog back. False means the decline has already been reported.
bool saving(RunContext& ctx, std::string& treeFileDir, std::string_view callChain) {
  const std::string title = errors::saveDialogTitle(callChain, "Quantisation tree saving");
  for (;;) {
    if (errors::saveDialog(ctx.platform, treeFileDir, treeFilesFilter, title))
      return true;
    if (ctx.platform.dialogs().messageDlg("No result savings?", DlgType::Confirmation, {Btn::Yes, Btn::No}) ==
        Btn::Yes) {
      declined(ctx);
      return false;
    }
  }
}

TreeFileName openTreeFileToSave(RunContext& ctx, std::string& treeFileDir, std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "openTreeFileToSave");
  // Kept to detect at the end whether the name was changed, by derivation or by the user.
  const std::string remembered = treeFileDir;
  Tform1& f = ctx.form1;
  TreeFileName name{.save = true};
  // When CheckBox17 alone is checked neither branch runs, and the name stands without a question.
  if (f.CheckBox18.Checked()) {
    // Saves after every step overwrite the same file without a question.
    f.CheckBox17.setChecked(false);
  } else if (!f.CheckBox17.Checked()) {
    // The name is derived from the input file only while oncePerformed is unset; after that the
    // current name is the proposal.
    if (!ctx.session.oncePerformed)
      treeFileDir = derivedTreeFileName(treeFileDir, ctx.input.inpFileDir);
    name.save = askedName(ctx, treeFileDir, chain, name.announce);
  }
  // Runs whatever the answer was, so a changed name reaches the box even when the save was
  // declined.
  if (treeFileDir != remembered) {
    engine::window(ctx.hooks).initWrite();
    f.Edit18.setText(treeFileDir);
  }
  return name;
}

void saveTree(RunContext& ctx, std::uint16_t centroidsNb, std::uint16_t nc, std::string& treeFileDir,
              std::string_view callChain) {
  const std::string chain = errors::callChainAdd(callChain, "saveTree");
  Tform1& f = ctx.form1;
  f.Label66.setCaption("Output tree saving");
  // Cleared first, so that a decline or a failed write leaves it false; it is set only after the
  // commit.
  ctx.treeFile.treeSaved = false;
  const TreeFileName name = openTreeFileToSave(ctx, treeFileDir, chain);
  if (!name.save)
    return;
  try {
    AtomicTextFile file(pathOf(treeFileDir));
    writeTreeFile(ctx, file.out(), centroidsNb, nc);
    // Reached only when the whole tree was written without an exception.
    file.commit();
  } catch (const std::exception& e) {
    const std::string text = "The quantisation tree could not be written to\r\n" + Q(treeFileDir) + "\r\n(" +
                             e.what() + ").\r\nResulted quantisation tree was not saved!";
    notSaved(ctx, text, text);
    return;
  }
  ctx.treeFile.treeSaved = true;
  f.Label66.setCaption("Output tree saving finished!");
  if (name.announce)
    ctx.platform.dialogs().message("Results quantisation tree was saved in " + Q(treeFileDir));
}

} // namespace tesmar::run
