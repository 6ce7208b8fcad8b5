#include "session_control.hpp"

#include "errors/text_utils.hpp"
#include "run/state/run_context.hpp"

namespace tesmar::run {

void label66ColorCaption(RunContext& ctx) {
  Label& status = ctx.form1.Label66;
  status.setCaption("Normal processing");
  status.setFontColor(0x00FF0000);
  ctx.platform.pump();
}

namespace {

// stem without its trailing number when that number is the previous session's: the name then carries one
// counter, never a run of them.
std::string_view withoutPrevious(std::string_view stem, std::int32_t session) {
  const std::string previous = std::to_string(std::int64_t(session) - 1);
  const std::size_t digits = stem.size() - (stem.find_last_not_of("0123456789") + 1);
  if (digits > 0 && stem.substr(stem.size() - digits) == previous)
    stem.remove_suffix(digits);
  return stem;
}

} // namespace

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
  if (const std::size_t i = name.find(nick); !nick.empty() && i != std::string_view::npos) {
    result.append(name.substr(0, i + nick.size())).append(number).append(extension);
  } else if (const std::size_t j = name.rfind('.'); j != std::string_view::npos) {
    result.append(withoutPrevious(name.substr(0, j), session)).append(number).append(extension);
  } else {
    result.append(withoutPrevious(name, session)).append(number);
  }
  return errors::shortText(result);
}

} // namespace tesmar::run
