// The messages on option values, the binding of the algorithm choices and the init file of last-used
// options.
#include "catalogue.hpp"
#include "catalogue_frame.hpp"
#include "option_paths.hpp"
#include "platform/text1250.hpp"

namespace tesmar::errors {

// Hands over the addresses of i and edit as targets for the setting CallerValueToOne, so an answer
// can leave i at 1 and edit showing "1", with its change handler run. Callers should read i again
// afterwards.
void error42(ErrorsContext& ctx, std::int32_t& i, Edit& edit, const Label& labelx, std::string_view s) {
  raise(ctx, 42,
        {{"s", s},
         {"label", labelx.Caption()},
         {"parameters", joinPath({optionsMenuCaption(ctx.form1), pageCaption(ctx.form1, 0)})}},
        {.value = &i, .edit = &edit});
}

void error46(ErrorsContext& ctx, std::string_view s, const RadioGroup& radio) {
  raise(ctx, 46, {{"s", s}, {"radio", radio.Caption()}});
}

void error51(ErrorsContext& ctx) {
  raise(ctx, 51, {{"classifier", ctx.form1.RadioGroup24.Caption()}});
}

// Only Yes gives true; any other answer counts as a refusal.
bool error59(ErrorsContext& ctx, std::string_view programDir) {
  return raise(ctx, 59, {{"file", programDir}}) == Btn::Yes;
}

void error60(ErrorsContext& ctx, std::string_view programDir, std::string_view proc) {
  raise(ctx, 60, {{"proc", proc}, {"file", programDir}});
}

void error61(ErrorsContext& ctx, std::string_view s) {
  // Page index for pageCaption; error42 uses index 0 in the same way, so the captions quoted
  // depend on the order of the pages.
  constexpr int methodsPage = 3;
  raise(ctx, 61,
        {{"init", textOf(TesmarinitDir(ctx.platform))},
         {"s", s},
         {"methods", joinPath({optionsMenuCaption(ctx.form1), pageCaption(ctx.form1, methodsPage)})}});
}

void Error70(ErrorsContext& ctx, std::string_view callChain) {
  raise(ctx, 70, {{"chain", callChain}, {"init", textOf(TesmarinitDir(ctx.platform))}});
}

} // namespace tesmar::errors
