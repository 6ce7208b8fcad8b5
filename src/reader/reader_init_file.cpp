#include "reader_init_file.hpp"

#include <string>

#include "errors/text_utils.hpp"
#include "platform/number_forms.hpp"
#include "platform/text1250.hpp"
#include "platform/text_file.hpp"
#include "reader_messages.hpp"

namespace tesmar::reader {
namespace {

std::filesystem::path initPath(DataReader& dr) {
  const std::filesystem::path path = dr.ctx.platform.programDir() / readerInitFileName;
  dr.InitDir = textOf(path);
  return path;
}

} // namespace

void InitRead(DataReader& dr) {
  const std::filesystem::path path = initPath(dr);
  if (!std::filesystem::exists(path))
    return;
  TextReader f;
  f.open(path);
  try {
    // A path line longer than a short text keeps its first 255 characters.
    dr.ctx.input.inpFileDir = errors::shortText(f.readLine());
    const std::optional<std::int32_t> n = tryStrToInt(f.readToken());
    if (!n)
      throw ConvertError("the stream number of the Data Reader's init file is not an integer");
    dr.table.checkedStreamNbr = std::uint8_t(std::uint32_t(*n) & 0xFFu);
    f.skipLine();
  } catch (const std::exception&) {
    showMessage(dr.ctx, Msg::InitReadFailed, {{"InitDir", dr.InitDir}});
  }
  f.close();
}

void InitWrite(DataReader& dr) {
  const std::filesystem::path path = initPath(dr);
  // The stream number follows on the next line: the path may not end its line early.
  std::string text = errors::keptOnItsLine(dr.ctx.input.inpFileDir);
  text += lineEnd;
  text += std::to_string(dr.table.checkedStreamNbr) + " checkedStreamNbr";
  text += lineEnd;
  // A reading's start writes the file at each of its steps, mostly with the lines it already holds.
  try {
    writeUnlessHeld(path, text);
  } catch (const std::exception&) {
    showMessage(dr.ctx, Msg::InitWriteFailed, {{"InitDir", dr.InitDir}});
  }
}

} // namespace tesmar::reader
