/*
 * Resets the status label to its normal text and derives a session's file name from an earlier one
 * by putting the session number into it.
 */
#include "session_control.hpp"

#include "errors/text_utils.hpp"
#include "run_context.hpp"

namespace tesmar::run {

void label66ColorCaption(RunContext& ctx) {
  Label& status = ctx.form1.Label66;
  status.setCaption("Normal processing");
  status.setFontColor(0x00FF0000);
  ctx.platform.pump();
}

std::string AddSessionCounter(std::string_view fileDir, std::string_view nick, std::string_view ext,
                              std::int32_t session) {
  std::string extension(ext);
  if (!extension.empty() && extension.find('.') == std::string::npos)
    extension = "." + extension;
  // Only the file's name is looked at: a folder named like the nick or holding a "." keeps its place.
  const std::size_t slash = fileDir.find_last_of('/');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view folder = fileDir.substr(0, start);
  const std::string_view name = fileDir.substr(start);
  const std::string number = std::to_string(session);
  std::string result(folder);
  // Everything after the nick is dropped, so an old number goes too: "run2.txt" with nick "run",
  // extension "txt" and session 3 gives "run3.txt". An empty nick would match at position 0 and is
  // ruled out.
  if (const std::size_t i = name.find(nick); !nick.empty() && i != std::string_view::npos) {
    result.append(name.substr(0, i + nick.size())).append(number).append(extension);
  } else if (const std::size_t j = name.find('.'); j != std::string_view::npos) {
    result.append(name.substr(0, j)).append(number).append(extension);
  } else {
    std::string rest(name);
    // With neither nick nor dot, the first occurrence of the previous number is removed and no
    // extension is added: "data2" becomes "data3" in session 3.
    const std::string previous = std::to_string(std::int64_t(session) - 1);
    if (const std::size_t p = rest.find(previous); p != std::string::npos)
      rest.erase(p, previous.size());
    result.append(rest).append(number);
  }
  return errors::shortText(result);
}

} // namespace tesmar::run
