// The messages on the input file, the tree, report and collection files, and memory.
#include "catalogue.hpp"
#include "catalogue_frame.hpp"
#include "option_paths.hpp"
#include "platform/text1250.hpp"

namespace tesmar::errors {
namespace {

using std::to_string;

// The option path of "Break data reading at", where the user limits the events read.
std::string breakReadingPath(const ErrorsContext& ctx) {
  // Shared by messages 47, 48 and 49, and worked out from the form at each call rather than
  // stored.
  return optionPath(ctx.form1, ctx.form1.CheckBox36);
}

} // namespace

// openDialog calls this for a chosen name with no file behind it and then asks again, so it relies
// on the call returning.
void error0(ErrorsContext& ctx, std::string_view callChain, std::string_view s) {
  raise(ctx, 0,
        {{"chain", callChain},
         {"s", s},
         {"path", optionPath(ctx.form1, ctx.form1.Label7)},
         {"init", textOf(TesmarinitDir(ctx.platform))}});
}

// The path is taken from the reader before the reader is closed. On return result is false and the
// caller's treeFile is closed, so the caller must not read on from it.
void error1(ErrorsContext& ctx, TextReader& treeFile, bool& result) {
  raise(ctx, 1, {{"tree", textOf(treeFile.path())}});
  result = false;
  treeFile.close();
}

// Closes the caller's reader as error1 does but hands back no flag, so the caller has to stop
// reading without one.
void error2(ErrorsContext& ctx, TextReader& treeFile) {
  raise(ctx, 2, {{"tree", textOf(treeFile.path())}});
  treeFile.close();
}

void error26(ErrorsContext& ctx, std::string_view s, std::uint8_t l, std::uint8_t m,
             std::string_view inputFile, bool stopPending) {
  // With a stop already pending nothing is shown or copied to the report.
  if (stopPending)
    return;
  // l and m are one-byte numbers; to_string widens them, so 7 appears as the digit 7 and not as a
  // character code.
  raise(ctx, 26, {{"s", s}, {"l", to_string(l)}, {"m", to_string(m)}, {"input", inputFile}});
}

void error36(ErrorsContext& ctx, std::string_view FileDir, std::int64_t FFTwindowsWidth) {
  raise(ctx, 36,
        {{"file", FileDir},
         {"dir", textOf(ctx.platform.programDir())},
         {"threshold", ctx.form1.Label1.Caption()},
         {"width", to_string(FFTwindowsWidth)}});
}

void error37(ErrorsContext& ctx, std::string_view collectionFile) {
  raise(ctx, 37, {{"collection", collectionFile}});
}

void error47(ErrorsContext& ctx, std::string_view s) {
  raise(ctx, 47,
        {{"s", s}, {"groups", optionPath(ctx.form1, ctx.form1.Label5)}, {"break", breakReadingPath(ctx)}});
}

void error48(ErrorsContext& ctx) {
  raise(ctx, 48, {{"break", breakReadingPath(ctx)}});
}

void error49(ErrorsContext& ctx, std::uint32_t runEventNbr) {
  raise(ctx, 49,
        {{"break", breakReadingPath(ctx)},
         {"include", ctx.form1.Label109.Caption()},
         {"exclude", ctx.form1.Label110.Caption()},
         {"threshold", ctx.form1.Label1.Caption()},
         {"groupsCaption", ctx.form1.Label5.Caption()},
         {"events", to_string(runEventNbr)}});
}

// The captions are read from the form at the time of the call, so the names in the message match
// what the window shows.
void error71(ErrorsContext& ctx, std::uint16_t nc, std::uint16_t vectorsSize, std::string_view callChain) {
  raise(ctx, 71,
        {{"chain", callChain},
         {"vectorsSize", to_string(vectorsSize)},
         {"nc", to_string(nc)},
         {"threshold", ctx.form1.Label1.Caption()},
         {"page", pageCaption(ctx.form1, 0)},
         {"menu", optionsMenuCaption(ctx.form1)}});
}

void error100(ErrorsContext& ctx, std::string_view inputFile) {
  raise(ctx, 100, {{"input", inputFile}});
}

void error260(ErrorsContext& ctx, std::string_view s) {
  raise(ctx, 260, {{"s", s}});
}

} // namespace tesmar::errors
