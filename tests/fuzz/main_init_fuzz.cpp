// The main window's init file of last-used options, read at the program's start. The first byte says how
// the question on a corrupted file is answered (bit 0 set: No, the reading goes on; else Yes, the defaults);
// the rest is the file.
//
// After any file: only the reader's messages (those of the sets and of the option handlers among them), each
// failure's question at most once a part of the file; the options restored can be written; and the file
// written of them reads back without a fault to options that write the same file again (line 11, which is
// only shown, aside), so that nothing the reading let in is lost or changed by a later start. The next start
// depends on nothing but the file written: it starts from the built-in options, with every question answered
// as usual whatever the first byte chose, so a file it already read back without a finding is not read back
// again.
//
// A file whose sets (lines 18 to 21) name a member of 2^20 or more is not started: such a set takes up to
// 256 MiB, seconds a start under the sanitizers, and the set texts' own target reads those members.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/memory/ram_resources.hpp"
#include "engine/tree/tree_store.hpp"
#include "errors/option_paths.hpp"
#include "fuzz_support.hpp"
#include "main/init_file/init_file.hpp"
#include "main/state/program_context.hpp"
#include "read_backs_passed.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;

namespace {

// What the sizing of the run arrays for the built-in options leaves that a start's own sizings read: the
// sizes, and the tree's node heap, whose length is the heap top that a method without an item keeps, with its
// display in "Node heap top". The ledger of the arrays held (the budget's checks) starts empty, as a real
// start's does: counting the built-in options' arrays against the budget refused files a start would take.
struct SizedForDefaults {
  engine::RunArraySizes sizes;
  std::string heapTopShown;

  explicit SizedForDefaults(ProgramContext& ctx)
      : sizes(ctx.runSizes), heapTopShown(ctx.form1.Edit16.Text()) {}
  void restore(ProgramContext& ctx) const {
    ctx.memory = {};
    ctx.runSizes = sizes;
    engine::resizeNodeHeap(ctx.tree, sizes.nodeHeapTop, sizes.K);
    ctx.form1.Edit16.setText(heapTopShown);
    ctx.platform.pump();
  }
};

// The program state before a start. Making one costs more than a start, so the process keeps one and sets
// before each start what a start reads and changes: the main window's flags, as at its making (its design
// caption and bindings kept), and every stored option, to its built-in value (the handlers this runs may
// show the reading's dialogs), with the run arrays as sized for them.
//
// The arrays themselves are sized for the built-in options once: sizing them again before each start (some
// 8 MB of node vectors for 255 groups of 256 components, filled anew from what the last start left) took
// nearly a third of each input's time, and a start reads none of their contents. What its sizings decide
// (whether the arrays fit the budget, the node heap of a method without an item) follows the ledger and the
// node heap alone: the ledger starts empty and the node heap is set back as that sizing leaves it; the
// arrays keep what the last start sized, and the start's first sizing resizes them from there.
ProgramContext& beforeStart(FuzzPlatform& platform, const std::vector<DialogKind>& kinds) {
  static ProgramContext ctx{platform};
  platform.dialogs().startRun(kinds);
  mainwin::MainWindowState& w = ctx.mainWindow;
  w = {.radio23Caption = w.radio23Caption, .DataReading = w.DataReading};
  static const SizedForDefaults sized = [] {
    mainwin::initDefaults(ctx);
    return SizedForDefaults(ctx);
  }();
  {
    const engine::RunArraysHeld held(ctx);
    mainwin::initDefaults(ctx);
  }
  sized.restore(ctx);
  return ctx;
}

// A start of the program over the init file as it stands: read, then written back.
std::string readAndWrite(ProgramContext& ctx) {
  mainwin::initRead(ctx, ">fuzz");
  mainwin::initWrite(ctx, ">fuzz");
  return bytesOfFile(errors::TesmarinitDir(ctx.platform));
}

// The sets' lines, 18 to 21, as the reader splits the file (at LF, a CR before it dropped).
constexpr std::size_t firstSetLine = 18, lastSetLine = 21;
constexpr std::uint64_t memberBound = std::uint64_t(1) << 20;
constexpr std::uint64_t largestNumber = 2147483647; // a larger one is refused, cheaply

// The memory a start may give the run arrays (the tree's nodes, the distributions). The machine's whole
// budget let line 6 size them to gigabytes (thousands of groups of hundreds of components), seconds a start,
// and once such a start had taken the process past half its memory limit, libFuzzer gave the allocator's
// memory back every second, so that every later start took its pages anew. Beyond this budget line 6 is
// refused with the reader's message, as on a machine without the memory. libFuzzer counts the process's peak,
// which the allocator's size classes raise with every size of node the inputs ask for: with 256 MiB it
// passed 2 GB within two minutes, with 64 MiB it stayed near 1.3 GB.
constexpr std::uint64_t runArraysBudget = std::uint64_t(64) << 20;

// A set line names a member of memberBound or more that a set text takes: its digits as the set text reads
// them, every byte other than a digit, a comma or a dot dropped, so that digits around a blank join.
bool namesLargeMember(std::string_view file) {
  std::size_t line = 1;
  std::uint64_t run = 0;
  bool inRun = false;
  for (std::size_t i = 0; i < file.size() && line <= lastSetLine; ++i) {
    const char c = file[i];
    const bool setLine = line >= firstSetLine;
    if (c == '\n' || (setLine && (c == ',' || c == '.'))) {
      if (inRun && run >= memberBound && run <= largestNumber)
        return true;
      run = 0;
      inRun = false;
      line += c == '\n';
    } else if (setLine && c >= '0' && c <= '9') {
      run = std::min(run * 10 + std::uint64_t(c - '0'), largestNumber + 1);
      inRun = true;
    }
  }
  return inRun && run >= memberBound && run <= largestNumber;
}

// Line 11 only shows the resulting feature set, which a reading computes again from lines 20 and 21: it is
// written, never read.
constexpr std::size_t shownOnlyLine = 11;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find("\r\n", at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The first line read back that differs, as both files have it; empty when none does.
std::string firstDifference(const std::string& a, const std::string& b) {
  const std::vector<std::string> la = linesOf(a), lb = linesOf(b);
  for (std::size_t i = 0; i < std::max(la.size(), lb.size()); ++i) {
    const std::string x = i < la.size() ? la[i] : "(none)", y = i < lb.size() ? lb[i] : "(none)";
    if (x != y && i + 1 != shownOnlyLine)
      return "line " + std::to_string(i + 1) + ": \"" + x + "\", then \"" + y + "\"";
  }
  return {};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The defaults name folders in the user's home: one inside the platform's folder.
  FuzzPlatform& platform = FuzzPlatform::forRun({});
  setenv("HOME", (platform.programDir() / "home").c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || namesLargeMember(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)))
    return 0;
  static const std::vector<DialogKind> kinds = initFileKinds();
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  platform.memory().setLimit(runArraysBudget);
  GoingOnDialogs& dialogs = platform.dialogs();
  ProgramContext& ctx = beforeStart(platform, kinds);
  const ForgetAtEnd forget{dialogs};
  if (data[0] & 1)
    dialogs.preferNo();
  platform.write(errors::TesmarinitDir(platform).filename().string(), bytesOf(data + 1, size - 1));

  const std::string written = readAndWrite(ctx);
  check(dialogs.count(initFileFailure(59)) <= 2 && dialogs.count(initFileFailure(60)) <= 1 &&
            dialogs.count(initFileFailure(61)) <= 1,
        "a failure of the init file asked about more than once");

  static ReadBacksPassed passed;
  const std::string& key = passed.key(written);
  if (passed.contains(key))
    return 0;
  beforeStart(platform, kinds);
  static const std::vector<DialogKind> restoreKinds{degressiveOff()};
  dialogs.startRun(restoreKinds);
  const std::string again = readAndWrite(ctx);
  // Split into lines only when the texts differ: most inputs are written alike, and their lines cost more
  // than the comparison.
  const std::string difference = again == written ? std::string() : firstDifference(written, again);
  check(difference.empty(),
        "the init file written after a start is not written alike after the next start, " + difference);
  passed.add(key);
  return 0;
}
