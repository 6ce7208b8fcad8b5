#pragma once
// The frame that every catalogue entry shares: it fills the entry's text, shows it, copies it into the
// report, acts on the answer and returns it, or ends the program.
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors_context.hpp"
#include "platform/controls.hpp"

namespace tesmar::errors {

struct Value {
  Value(std::string_view n, std::string_view t) : name(n), text(t) {}
  std::string_view name;
  std::string text;
};
using Values = std::vector<Value>;
// The values a text takes, as the caller holds them: a list built for one call is read where it stands, not
// copied into a vector with a second copy of every text (a reader's message for each bad row of a file).
using ValueList = std::span<const Value>;

// The caller's variables that an answer may change.
struct Targets {
  sets::TarrSet* excludeSet = nullptr;
  std::int32_t* value = nullptr;
  Edit* edit = nullptr;
};

// The text cut at its placeholders, "{name}" (an opening brace without a closing one is text): a text filled
// again and again is cut once.
Template templateFrom(std::string text);

// Replaces every {name} of tmpl by its value in one pass: an inserted value is never read for placeholders
// again. A placeholder without a value is a programming error (RangeError).
std::string fill(std::string_view tmpl, ValueList values);
std::string fill(const Template& tmpl, ValueList values);
// The same, made in the storage of `out` (its text replaced).
std::string fill(const Template& tmpl, ValueList values, std::string out);

// A template written in UTF-8 in the source, converted to the program's code page and cut at its
// placeholders once per program state; literal gives its text.
const Template& templateOf(ErrorsContext& ctx, std::string_view utf8);
const std::string& literal(ErrorsContext& ctx, std::string_view utf8);

// Raises entry nr: fills its text from values ("chain" is the call chain that the break request passes on),
// shows it and follows the rule of the answer. Returns the answer; an answer that ends the program throws
// ProgramHalt once the report has its copy, written and flushed.
Btn raise(ErrorsContext& ctx, std::uint16_t nr, ValueList values, const Targets& targets = {});
inline Btn raise(ErrorsContext& ctx, std::uint16_t nr, std::initializer_list<Value> values,
                 const Targets& targets = {}) {
  return raise(ctx, nr, ValueList(values.begin(), values.size()), targets);
}

} // namespace tesmar::errors
