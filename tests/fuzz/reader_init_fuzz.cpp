// The Data Reader's init file read at the window's start.
//
// After any file: at most its one reading message; the path restored holds at most 255 characters and no line
// end; and values restored without a message survive the program's own writing: InitWrite's file reads back
// to the same values, and written again is the same text.

#include "fuzz_support.hpp"
#include "reader/reader_init_file.hpp"

using namespace tesmar;
using namespace tesmar::fuzz;

namespace {

constexpr std::string_view pathBefore = "/home/user/speech.spc";
constexpr std::uint8_t streamBefore = 7;

struct Restored {
  std::string path;
  std::uint8_t stream;
  std::size_t messages;
};

Restored initRead(FuzzPlatform& platform, reader::DataReader& dr) {
  dr.ctx.input.inpFileDir = pathBefore;
  dr.table.checkedStreamNbr = streamBefore;
  const std::size_t before = platform.dialogs().shown();
  reader::InitRead(dr);
  return {dr.ctx.input.inpFileDir, dr.table.checkedStreamNbr, platform.dialogs().shown() - before};
}

// The file InitWrite writes of the values the reader holds.
std::string written(FuzzPlatform& platform, reader::DataReader& dr) {
  reader::InitWrite(dr);
  return bytesOfFile(platform.programDir() / reader::readerInitFileName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<DialogKind> kinds{plainWith("DataReaderInit.txt")};
  FuzzPlatform& platform = FuzzPlatform::forRun(kinds);
  platform.write(reader::readerInitFileName, bytesOf(data, size));
  static RunContext ctx{platform};
  static QuietLayers quiet(ctx);
  const ForgetAtEnd forget{platform.dialogs(), &quiet};
  static reader::DataReader dr{ctx};

  const Restored r = initRead(platform, dr);
  check(r.messages <= 1, "more than one message for the init file");
  check(r.path.size() <= 255, "a path of more than 255 characters restored");
  check(r.path.find('\n') == std::string::npos, "a path restored with a line end in it");
  if (r.messages > 0)
    return 0;

  const std::string first = written(platform, dr);
  const Restored again = initRead(platform, dr);
  check(again.messages == 0 && again.path == r.path && again.stream == r.stream,
        "values restored from a file are not restored alike from the file written of them");
  check(written(platform, dr) == first, "the file written of values read back is not written alike");
  return 0;
}
