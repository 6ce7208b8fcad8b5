/*
 * Passes each upward call on to the main window code that does the work, adding the stored context
 * where that code needs it. Calls take one of two routes: free functions for most hooks, and the
 * PlotState object in the context for showModifiedInput and IRdrawings. The hooks hold only a
 * reference to the context, so the context must outlive them.
 */
#include "main/state/window_hooks.hpp"

#include "main/init_file/init_file.hpp"
#include "main/options/category_options.hpp"
#include "main/options/option_bindings.hpp"
#include "main/plots/plot_axes.hpp"
#include "main/plots/plot_frame.hpp"
#include "main/plots/plot_input.hpp"
#include "main/session/break_request.hpp"
#include "main/state/program_context.hpp"

namespace tesmar::mainwin {

void WindowHooksImpl::showTxtInputRecord(Panel& panel, const engine::TdataRecord& record,
                                         std::int16_t txtStretch, std::string& xDescr) {
  plots::showTxtInputRecord(ctx_, panel, record, txtStretch, xDescr);
}

// Goes through the mainPlots member of the context, so every call works on the same plot state.
void WindowHooksImpl::showModifiedInput(Panel& panel, bool stndrd, std::string& xDescr) {
  ctx_.mainPlots.showModifiedInput(ctx_, panel, stndrd, xDescr);
}

void WindowHooksImpl::blindFrames(TColor rColor) {
  plots::blindFrames(ctx_, rColor);
}

// prevY is handed on by reference, so a change made by the plot code reaches the caller.
void WindowHooksImpl::IRdrawings(Panel& panel, Canvas& canvas, std::uint16_t classNbr, double prevX,
                                 double currX, double& prevY, double currY, double wspy, double topHeight,
                                 TColor lineColor) {
  ctx_.mainPlots.IRdrawings(ctx_, panel, canvas, classNbr, prevX, currX, prevY, currY, wspy, topHeight,
                            lineColor);
}

void WindowHooksImpl::VertLine(Panel& panel, Canvas& canvas, TColor cl, double currX, std::int32_t currY) {
  plots::VertLine(panel, canvas, cl, currX, currY);
}

// The last parameter, the call chain, is left unnamed because the plot function takes none. scale
// goes on by reference, so the caller sees what is written to it.
void WindowHooksImpl::IRframe(Panel& panel, Canvas& canvas, std::uint16_t classNbr, double stretch,
                              const std::array<double, engine::cathVariables>& ceilings,
                              engine::PlotScale& scale, bool ceils, std::string_view Xdescr,
                              std::string_view) {
  plots::IRframe(ctx_, panel, canvas, classNbr, stretch, ceilings, scale, ceils, Xdescr);
}

// The namespace is needed in this call: the bare name would find this method itself, which takes
// no argument. The same holds for the hooks below.
void WindowHooksImpl::YnameActualize() {
  mainwin::YnameActualize(ctx_);
}

// The hook receives no text to hand on, so the second argument is empty.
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
