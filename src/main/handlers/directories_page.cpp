/*
 * Handles the path fields, their browse buttons and the format choice. The three output paths
 * share one route: a small function bundles the path variable, field, button and filter into a
 * PathField, and browse or pathFieldExit works on that bundle. The variable in the context holds
 * the path: a dialog changes it and the field is then refilled from it, while leaving a field
 * copies the text the other way and writes the options. The input path has its own handlers,
 * because its file must exist.
 */
#include <filesystem>

#include "errors/file_dialogs.hpp"
#include "errors/text_utils.hpp"
#include "main/init_file/init_file.hpp"
#include "main/options/option_pages.hpp"
#include "main/state/program_context.hpp"
#include "page_handlers.hpp"
#include "platform/text1250.hpp"

namespace tesmar::mainwin {
namespace {

using errors::Q;

// Positions in errors::fileDialogFilter, counted from 1; a change to the order of that list must
// be followed here.
constexpr std::uint8_t textFiles = 2;
constexpr std::uint8_t treeFiles = 4;
constexpr std::uint8_t featureFiles = 5;

// An output path: its variable, its field, its "..." button, the text in its button's dialog title and the
// filter of its dialogs. The handlers' names in the titles and call chains are the controls' names.
struct PathField {
  // The members refer to the context and the window, so assigning to path changes the option
  // itself. A PathField is made anew for each event and must not outlive the context.
  std::string& path;
  Edit& edit;
  Button& button;
  std::string_view title;
  std::uint8_t filter;
};

PathField reportField(ProgramContext& ctx) {
  return {ctx.report.reportFileDir, ctx.form1.Edit17, ctx.form1.Button17, "Report file saving path",
          textFiles};
}
PathField treeField(ProgramContext& ctx) {
  return {ctx.initial.treeFileDir, ctx.form1.Edit18, ctx.form1.Button18, "Quantization tree file saving path",
          treeFiles};
}
PathField collectionField(ProgramContext& ctx) {
  return {ctx.collection.Table2CollectionFileDir, ctx.form1.Edit39, ctx.form1.Button10,
          "Table2Collection file saving path", textFiles};
}

void browse(ProgramContext& ctx, const PathField& p) {
  // For Button17 with the caption "..." this gives >Button17Click="...">"Report file saving path".
  const std::string title = ">" + p.button.name() + "Click=" + Q(p.button.Caption()) + ">" + Q(p.title);
  // The result is not needed: on Cancel the path keeps its name, and the field shows that name
  // again.
  errors::saveDialog(ctx.platform, p.path, p.filter, title);
  p.edit.setText(p.path);
}

// The path is taken as typed; a folder that does not exist is offered a save dialog. The options are saved
// whatever the answer.
void pathFieldExit(ProgramContext& ctx, const PathField& p) {
  // Stored before the folder is checked, so answering No keeps the typed path although its folder
  // is missing. Only the first 255 characters are kept.
  p.path = errors::shortText(p.edit.Text());
  const std::filesystem::path dir = pathOf(p.path).parent_path();
  std::error_code ec;
  const std::string handler = p.edit.name() + "Exit";
  // A bare name such as "report.txt" has an empty parent and is not checked. With the error code
  // passed in, a folder that cannot be queried counts as missing instead of throwing.
  if (!dir.empty() && !std::filesystem::is_directory(dir, ec)) {
    const Btn answer = ctx.platform.dialogs().messageDlg("The " + Q(textOf(dir)) + "; directory in\r\n" +
                                                             Q(p.path) + "\r\n does not exist, change it!",
                                                         DlgType::Error, {Btn::Yes, Btn::No});
    if (answer == Btn::Yes) {
      focusIfPossible(p.edit);
      errors::saveDialog(ctx.platform, p.path, p.filter, handler);
      p.edit.setText(p.path);
    }
  }
  // Comes last so that a path chosen in the save dialog above is already in place when the options
  // are written.
  initWrite(ctx, "Tform1." + handler);
}

} // namespace

void Button2Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  errors::openDialog(ctx, ctx.input.inpFileDir, featureFiles, "Open event data file", f.Edit5,
                     ">Button2Click=" + Q(f.Button2.Caption()));
}

void Button17Click(ProgramContext& ctx) {
  browse(ctx, reportField(ctx));
}
void Button18Click(ProgramContext& ctx) {
  browse(ctx, treeField(ctx));
}
void Button10Click(ProgramContext& ctx) {
  browse(ctx, collectionField(ctx));
}

void Edit5Exit(ProgramContext& ctx) {
  // The typed name is taken without a check that the file or its folder exists.
  ctx.input.inpFileDir = errors::shortText(ctx.form1.Edit5.Text());
  initWrite(ctx, "Tform1.Edit5Exit");
}

void Edit17Exit(ProgramContext& ctx) {
  pathFieldExit(ctx, reportField(ctx));
}
void Edit18Exit(ProgramContext& ctx) {
  pathFieldExit(ctx, treeField(ctx));
}
void Edit39Exit(ProgramContext& ctx) {
  pathFieldExit(ctx, collectionField(ctx));
}

void Button19Click(ProgramContext& ctx) {
  RadioGroup& format = ctx.form1.RadioGroup32;
  format.setVisible(!format.Visible());
}

void RadioGroup32Click(ProgramContext& ctx) {
  // RadioGroup17 takes over the choice made in RadioGroup32; nothing is copied back here.
  ctx.form1.RadioGroup17.setItemIndex(ctx.form1.RadioGroup32.ItemIndex());
}

} // namespace tesmar::mainwin
