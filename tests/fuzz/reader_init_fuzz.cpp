// The Data Reader's init file read at the window's start.
//
// After any file: at most its one reading message; the path restored holds at most 255 characters and no line
// end; and values restored without a message are restored alike from the file the program writes of them.
#include <fstream>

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

Restored initRead(FuzzPlatform& platform) {
  RunContext ctx{platform};
  QuietReport report;
  ctx.catalogue.report = &report;
  reader::DataReader dr{ctx};
  ctx.input.inpFileDir = pathBefore;
  dr.table.checkedStreamNbr = streamBefore;
  const std::size_t before = platform.dialogs().messages().size();
  reader::InitRead(dr);
  return {ctx.input.inpFileDir, dr.table.checkedStreamNbr, platform.dialogs().messages().size() - before};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzPlatform& platform = FuzzPlatform::forRun({plainWith("DataReaderInit.txt")});
  platform.write(reader::readerInitFileName, bytesOf(data, size));

  const Restored r = initRead(platform);
  check(r.messages <= 1, "more than one message for the init file");
  check(r.path.size() <= 255, "a path of more than 255 characters restored");
  check(r.path.find('\n') == std::string::npos, "a path restored with a line end in it");
  if (r.messages > 0)
    return 0;

  // The file InitWrite writes of the values restored.
  std::ofstream(platform.programDir() / reader::readerInitFileName, std::ios::binary | std::ios::trunc)
      << r.path << "\r\n"
      << int(r.stream) << " checkedStreamNbr\r\n";
  const Restored again = initRead(platform);
  check(again.messages == 0 && again.path == r.path && again.stream == r.stream,
        "values restored from a file are not restored alike from the file written of them");
  return 0;
}
