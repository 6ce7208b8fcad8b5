/*
 * Keeps the averaging time and the number of frames in step, linked by time = frames * frame step.
 * Leaving Edit20 derives the frames from the time, leaving Edit21 derives the time from the
 * frames, and both values are stored only after wholeFrames has accepted the quotient.
 * certifAverFill then copies the fields to their twins on PageControl2, so the first set must be
 * filled before it is called. Handlers that call preprocessAgain also mark events already read for
 * a new preprocessing.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "main/options/option_pages.hpp"
#include "main/state/program_context.hpp"
#include "page_handlers.hpp"
#include "platform/checked.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::mainwin {
namespace {

constexpr std::string_view notKnown = "XXXXXX";
constexpr int inputPreprPage = 2; // of PageControl2

bool featureFileInput(const ProgramContext& ctx) {
  return ctx.input.extension == ".spc";
}

// A changed preprocessing is taken by the next reading of the events already read.
void preprocessAgain(ProgramContext& ctx) {
  // Without events in memory there is nothing to redo. Otherwise newPreprocess stays set until
  // Button1Click finds it, clears it and starts the reading.
  if (!ctx.input.dataread)
    return;
  ctx.mainWindow.newPreprocess = true;
  ctx.input.PreprocessChange = true;
}

// The whole number of frames in `time`: none when the frame step is no positive number or the quotient
// cannot be counted.
std::optional<std::int32_t> wholeFrames(long double time, double frameStep) {
  // Written as !(x > 0) so that a NaN step is refused too; x <= 0 would let it through.
  if (!(frameStep > 0) || !std::isfinite(frameStep))
    return std::nullopt;
  const long double frames = time / frameStep;
  constexpr long double largest = std::numeric_limits<std::int32_t>::max();
  // The range is tested before the cast, because converting a value outside the 32-bit range is
  // undefined in C++.
  if (!std::isfinite(frames) || std::fabs(frames) > largest)
    return std::nullopt;
  // With a step of 10, a time of 84 gives 8.4 and so 8 frames.
  return std::int32_t(roundHalfEven(frames));
}

// No whole number of frames: the fields the conversion would fill say so, the values stay.
void noWholeFrames(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.Edit21.setText(notKnown);
  if (featureFileInput(ctx))
    f.Edit20.setText(notKnown);
  certifAverFill(ctx);
}

std::string real(const ProgramContext& ctx, long double x) {
  return floatToStr(x, ctx.platform.locale());
}

} // namespace

// Fills the averaging fields from the stored values when averaging is on, and with the placeholder
// when it is off. For input other than a feature file only the number of frames is filled; the
// time, step and rate fields keep their text.
void checkOnOff(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const bool averaging = f.CheckBox30.Checked();
  if (averaging) {
    if (featureFileInput(ctx)) {
      f.Edit20.setText(real(ctx, ctx.prep.AveragingTime));
      f.Edit22.setText(real(ctx, ctx.prep.FrameStep));
      f.Edit23.setText(real(ctx, ctx.featureHeader.rate));
      // The twins copy the text of the fields just filled, so these lines must follow the three
      // above.
      f.Edit25.setText(f.Edit20.Text());
      f.Edit26.setText(f.Edit22.Text());
      f.Edit27.setText(f.Edit23.Text());
    }
    f.Edit21.setText(std::to_string(ctx.prep.NbrOfFrames));
    f.Edit24.setText(f.Edit21.Text());
  } else {
    for (Edit* e : {&f.Edit20, &f.Edit21, &f.Edit22, &f.Edit23, &f.Edit25, &f.Edit24, &f.Edit26, &f.Edit27})
      e->setText(notKnown);
  }
  f.ComboBox1.setEnabled(averaging);
  f.Edit21.setEnabled(averaging);
}

void certifAverFill(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  placePageControl2(f);
  // Besides copying, this brings the preprocessing page of PageControl2 to the front, so each
  // caller also changes the page shown there.
  f.PageControl2.setActivePageIndex(inputPreprPage);
  f.ComboBox2.setItemIndex(f.ComboBox1.ItemIndex());
  f.Edit25.setText(f.Edit20.Text());
  f.Edit24.setText(f.Edit21.Text());
  f.Edit26.setText(f.Edit22.Text());
  f.Edit27.setText(f.Edit23.Text());
  f.CheckBox47.setChecked(f.CheckBox45.Checked());
}

void RadioGroup2Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const int item = f.RadioGroup2.ItemIndex();
  // Only a cepstrum has a time constant to remove.
  if (item < 7 || item > 10) {
    // Reached for items 0 to 6, for those above 10 and for a negative index; items 7 to 10 leave
    // both boxes as they are and show GroupBox6.
    f.CheckBox30.setChecked(false);
    f.CheckBox31.setChecked(false);
    ctx.platform.pump();
  } else {
    f.GroupBox6.Show();
  }
  f.RadioGroup8.setItemIndex(item);
}

void CheckBox30Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  checkOnOff(ctx);
  f.CheckBox31.setChecked(f.CheckBox30.Checked());
  ctx.platform.pump();
  preprocessAgain(ctx);
}

void Edit20Exit(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  if (!f.CheckBox30.Checked())
    return;
  const bool spc = featureFileInput(ctx);
  // Only a feature file takes its time from the field. For other input the stored time is kept and
  // just the number of frames is worked out again.
  float time = ctx.prep.AveragingTime;
  // Text that is not a number counts as 0, which with a valid frame step gives 0 frames and not
  // the placeholder.
  if (spc)
    time = static_cast<float>(tryStrToFloat(trimBlanks(f.Edit20.Text()), ctx.platform.locale()).value_or(0));
  const std::optional<std::int32_t> frames = wholeFrames(time, ctx.prep.FrameStep);
  // Nothing has been stored up to here, so a refusal leaves both the old time and the old number
  // of frames.
  if (!frames) {
    noWholeFrames(ctx);
    return;
  }
  ctx.prep.AveragingTime = time;
  ctx.prep.NbrOfFrames = *frames;
  if (spc) {
    // The field shows the time of the whole frames, not the stored one: 84 typed with a step of 10
    // gives 8 frames, AveragingTime holds 84 and the field shows 80.
    f.Edit20.setText(real(ctx, *frames * static_cast<long double>(ctx.prep.FrameStep)));
    f.Edit25.setText(f.Edit20.Text());
  }
  f.Edit21.setText(std::to_string(*frames));
  f.Edit24.setText(f.Edit21.Text());
  certifAverFill(ctx);
}

void Edit21Exit(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  if (!f.CheckBox30.Checked())
    return;
  const std::int32_t typed = tryStrToInt(trimBlanks(f.Edit21.Text())).value_or(0);
  const double frameStep = ctx.prep.FrameStep;
  const float time = static_cast<float>(typed * static_cast<long double>(frameStep));
  // The count is derived back from the float time, so the field shows what the stored time yields,
  // and a product too large to count is refused before anything is stored.
  const std::optional<std::int32_t> shown = wholeFrames(time, frameStep);
  if (!shown) {
    noWholeFrames(ctx);
    return;
  }
  ctx.prep.NbrOfFrames = typed;
  ctx.prep.AveragingTime = time;
  f.Edit21.setText(std::to_string(*shown));
  f.Edit24.setText(f.Edit21.Text());
  if (featureFileInput(ctx))
    f.Edit20.setText(real(ctx, time));
  certifAverFill(ctx);
  preprocessAgain(ctx);
}

void CheckBox39Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.CheckBox40.setChecked(f.CheckBox39.Checked());
  // CheckBox45 can only be reached while CheckBox39 is checked; hiding it does not change its own
  // state.
  f.CheckBox45.setVisible(f.CheckBox39.Checked());
  preprocessAgain(ctx);
}

void CheckBox45Click(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.CheckBox47.setChecked(f.CheckBox45.Checked());
  preprocessAgain(ctx);
}

} // namespace tesmar::mainwin
