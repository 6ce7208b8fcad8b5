#include "window_hooks.hpp"

#include "break_request.hpp"
#include "category_options.hpp"
#include "init_file.hpp"
#include "option_bindings.hpp"
#include "program_context.hpp"

namespace tesmar::mainwin {

// The plots of the input records and of the steps are drawn by the plot module of the main window; until
// it is bound here they draw nothing: a frame only sets its plot's scale, and a curve segment only moves its
// start on.
void WindowHooksImpl::showTxtInputRecord(Panel&, const engine::TdataRecord&, std::int16_t, std::string&) {}

void WindowHooksImpl::showModifiedInput(Panel&, bool, std::string&) {}

void WindowHooksImpl::blindFrames(TColor) {}

void WindowHooksImpl::IRdrawings(Panel&, Canvas&, std::uint16_t, double, double, double& prevY, double currY,
                                 double, double, TColor) {
  prevY = currY;
}

void WindowHooksImpl::VertLine(Panel&, Canvas&, TColor, double, std::int32_t) {}

void WindowHooksImpl::IRframe(Panel& panel, Canvas&, std::uint16_t classNbr, double stretch,
                              const std::array<double, engine::cathVariables>&, engine::PlotScale& scale,
                              bool, std::string_view, std::string_view) {
  // Values of a plot whose range is 0 lie on its base line.
  constexpr double flat = 1.7e308;
  scale.topHeight = panel.Top() + panel.Height();
  scale.wspy = stretch == 0 ? flat : panel.Height() / stretch;
  scale.wspx = classNbr == 0 ? 0 : double(panel.Width()) / classNbr;
}

void WindowHooksImpl::YnameActualize() {
  mainwin::YnameActualize(ctx_);
}

void WindowHooksImpl::initWrite() {
  mainwin::initWrite(ctx_, "");
}

void WindowHooksImpl::ResponseCheckerSettings() {
  mainwin::ResponseCheckerSettings(ctx_);
}

void WindowHooksImpl::button16_Click(std::string_view callChain) {
  mainwin::button16_Click(ctx_, callChain);
}

void WindowHooksImpl::initDefaults() {
  mainwin::initDefaults(ctx_);
}

} // namespace tesmar::mainwin
