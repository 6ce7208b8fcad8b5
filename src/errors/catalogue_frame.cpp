/*
 * Raises a numbered message: the entry's text is filled from the caller's values, shown as a
 * dialog, copied into the report and followed by what the rule for the chosen button asks. Texts
 * are converted and cut into templates on first use and kept in ctx.catalogue, which also lends a
 * string buffer that is passed from message to message. raise keeps a fixed order: fill, show,
 * break the session, copy, change settings, halt. A value, rule, target or window hook that is
 * needed but absent ends in an exception.
 */
#include "catalogue_frame.hpp"

#include <algorithm>

#include "catalogue_table.hpp"
#include "platform/text1250.hpp"
#include "text_utils.hpp"

namespace tesmar::errors {
namespace {

// The first value of that name wins. The result refers into the caller's list, so it is good only
// while that list lives.
const std::string& valueOf(ValueList values, std::string_view name) {
  auto it = std::ranges::find(values, name, &Value::name);
  if (it == values.end())
    throw RangeError("message placeholder {" + std::string(name) + "} has no value");
  return it->text;
}

DialogRequest request(Dialog dialog, std::string text) {
  switch (dialog) {
  case Dialog::Plain:
    return {DlgType::Plain, std::move(text), Btn::OK};
  case Dialog::ConfirmOK:
    return {DlgType::Confirmation, std::move(text), Btn::OK};
  case Dialog::ConfirmYesNo:
    return {DlgType::Confirmation, std::move(text), {Btn::Yes, Btn::No}};
  case Dialog::WarnOkCancelAbort:
    return {DlgType::Warning, std::move(text), {Btn::OK, Btn::Cancel, Btn::Abort}};
  case Dialog::WarnCancelAbort:
    return {DlgType::Warning, std::move(text), {Btn::Cancel, Btn::Abort}};
  case Dialog::ContinueBox:
    return {DlgType::Box, std::move(text), {Btn::Yes, Btn::No}, "Error! Continue?"};
  }
  throw RangeError("unknown dialog kind");
}

MainWindowHooks& mainWindow(ErrorsContext& ctx) {
  if (!ctx.catalogue.mainWindow)
    throw RunError("the main window's hooks are not bound to the message catalogue");
  return *ctx.catalogue.mainWindow;
}

// The report, when this kind of copy goes into it now.
ReportCopy* reportFor(ErrorsContext& ctx, Copy copy) {
  ReportCopy* report = ctx.catalogue.report;
  if (copy == Copy::None || !report || !report->openForWriting())
    return nullptr;
  if ((copy == Copy::LineIfExists || copy == Copy::ChainFramedIfExists) && !report->fileExists())
    return nullptr;
  return report;
}

const std::string rule = "\r\n------------\r\n";

// Lines and the copies that need the report's file are flushed at once, framed blocks only when the program
// ends after them.
void copyToReport(ReportCopy& report, Copy copy, const std::string& record, ValueList values, bool halting) {
  bool flush = halting;
  switch (copy) {
  case Copy::Line:
  case Copy::LineIfExists:
    report.writeLine(record);
    flush = true;
    break;
  case Copy::Framed:
    report.writeLine(rule + record + rule);
    break;
  case Copy::ChainFramedIfExists:
    flush = true;
    [[fallthrough]];
  case Copy::ChainFramed:
    // Entries copied this way need a "chain" value even if their own text has no {chain}.
    report.writeLine(valueOf(values, "chain") + rule + record + rule);
    break;
  case Copy::None:
  case Copy::LineFirst:
    return;
  }
  if (flush)
    report.flush();
}

template <class T> T& need(T* target) {
  if (!target)
    throw RangeError("a message's answer has no target to change");
  return *target;
}

void apply(ErrorsContext& ctx, Setting setting, const Targets& targets) {
  switch (setting) {
  case Setting::None:
    return;
  case Setting::ControlSumOff:
    ctx.form1.CheckBox55.setChecked(false);
    return;
  case Setting::ExcludeSetToEmpty:
    ctx.form1.RadioGroup3.setItemIndex(0);
    return;
  case Setting::EmptyCallerSet:
    sets::emptyMegaSet(need(targets.excludeSet));
    return;
  case Setting::CallerValueToOne:
    // The caller has to pass both targets; the variable and the edit control then both hold 1.
    need(targets.value) = 1;
    need(targets.edit).setText("1");
    return;
  case Setting::LoadDefaults:
    mainWindow(ctx).initDefaults();
    return;
  }
}

} // namespace

// The text before each "{name}", the name, and the rest after the last one.
Template templateFrom(std::string text) {
  Template t{std::move(text), {}};
  const std::string_view s = t.text;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t open = s.find('{', i);
    if (open == std::string_view::npos)
      break;
    const std::size_t close = s.find('}', open);
    if (close == std::string_view::npos)
      break;
    // Pieces are offsets, not views, so they stay right when the Template and its string are
    // moved. "a{b}c" gives text at 0, name at 2 and text at 4, each of size 1.
    t.pieces.push_back({i, open - i, false});
    t.pieces.push_back({open + 1, close - open - 1, true});
    i = close + 1;
  }
  // Added even when empty, so a text without placeholders, or with an unclosed brace, still comes
  // out whole.
  t.pieces.push_back({i, s.size() - i, false});
  return t;
}

std::string fill(std::string_view tmpl, ValueList values) {
  return fill(templateFrom(std::string(tmpl)), values);
}

std::string fill(const Template& tmpl, ValueList values) {
  return fill(tmpl, values, std::string());
}

// Measured first, then made in one allocation at most: a reader's format message, over a kilobyte that
// quotes the file's path twice, is made for every bad row.
std::string fill(const Template& tmpl, ValueList values, std::string out) {
  const auto piece = [&](const Template::Piece& p) {
    const std::string_view text = std::string_view(tmpl.text).substr(p.at, p.size);
    return p.placeholder ? std::string_view(valueOf(values, text)) : text;
  };
  std::size_t size = 0;
  for (const Template::Piece& p : tmpl.pieces)
    size += piece(p).size();
  out.clear();
  out.reserve(size);
  for (const Template::Piece& p : tmpl.pieces)
    out.append(piece(p));
  return out;
}

const Template& templateOf(ErrorsContext& ctx, std::string_view utf8) {
  auto& converted = ctx.catalogue.converted;
  auto it = converted.find(utf8);
  // The key is the whole UTF-8 text. entryTemplate keeps the address of what is returned here, so
  // the map must not move its elements as it grows.
  if (it == converted.end())
    it = converted.emplace(std::string(utf8), templateFrom(fromUtf8(utf8))).first;
  return it->second;
}

const std::string& literal(ErrorsContext& ctx, std::string_view utf8) {
  return templateOf(ctx, utf8).text;
}

namespace {

const Template& entryTemplate(ErrorsContext& ctx, const EntryDef& def) {
  std::vector<const Template*>& kept = ctx.catalogue.entryTemplates;
  const std::size_t place = placeOf(def);
  // Slots start as null and are set at an entry's first raise; later raises skip the conversion
  // and the map lookup.
  if (kept.empty())
    kept.resize(catalogue().size());
  if (!kept[place])
    kept[place] = &templateOf(ctx, def.text);
  return *kept[place];
}

} // namespace

Btn raise(ErrorsContext& ctx, std::uint16_t nr, ValueList values, const Targets& targets) {
  const EntryDef& def = entry(nr);
  std::string text = fill(entryTemplate(ctx, def), values, std::move(ctx.catalogue.textStorage));
  // The handing entry is neither shown nor copied: its text becomes {s} of the other one, which
  // gets no targets. 0 means no handing on, so entry 0 cannot be a destination.
  if (def.handsTo)
    return raise(ctx, def.handsTo, {{"s", text}});
  if (def.delAmpers)
    text = delAmpers(text);
  if (def.cut)
    text = shortText(text);

  // The line is written before the dialog opens and flushed once it is answered, ahead of any
  // halt.
  ReportCopy* first = def.copy == Copy::LineFirst ? reportFor(ctx, def.copy) : nullptr;
  if (first)
    first->writeLine(text);
  // The text is shown from the request and then taken back for the report, not copied: a message shown for
  // every bad row of a file is over a kilobyte.
  DialogRequest shown = request(def.dialog, std::move(text));
  Btn answer = ctx.platform.dialogs().show(shown);
  if (first)
    first->flush();

  // This local hides the separator string of the same name above.
  auto rule = std::ranges::find(def.answers, answer, &AnswerRule::answer);
  if (rule == def.answers.end())
    throw RangeError("message " + std::string(def.name) + " has no rule for the answer " +
                     std::string(btnName(answer)));
  // Filled before the session is broken, so a missing value throws before the break request goes
  // out.
  std::string appended =
      rule->appended.empty() ? std::string() : fill(templateOf(ctx, rule->appended), values);
  if (rule->breakSession)
    mainWindow(ctx).button16_Click(valueOf(values, "chain"));
  // that of LineFirst is written before the question
  if (ReportCopy* report = reportFor(ctx, def.copy); report && def.copy != Copy::LineFirst) {
    std::string record = std::move(shown.text);
    record += appended;
    if (rule->endLine)
      record += def.endLine;
    copyToReport(*report, def.copy, record, values, rule->halt);
    shown.text = std::move(record);
  }
  // The buffer goes back for the next message. After a throw further up, the next fill simply
  // allocates afresh.
  ctx.catalogue.textStorage = std::move(shown.text);
  // Settings change after the report has its copy, so a missing target throws with the record
  // already handed over.
  apply(ctx, rule->setting, targets);
  if (rule->halt)
    throw ProgramHalt{};
  return answer;
}

} // namespace tesmar::errors
