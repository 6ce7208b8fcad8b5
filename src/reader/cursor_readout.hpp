#pragma once
// The cursor readout over the Data Reader's plots: which plot area the cursor is over, and what its position
// there means (an event's time and pitch period, a sample's time and value, a frequency, a cepstral time).
// The position is the window's own client coordinates, as the mouse handler gets it.
#include <string>

#include "data_reader.hpp"

namespace tesmar::reader {

struct Readout {
  bool shown = false; // over none of the areas, the readout is hidden
  int area = 0;       // 1..5
  Point at;           // where the readout label stands
  std::string text;
};

// The readout at window point p. Areas are tried in the order 1 (T0 strip), 2, 3, 4, 5; an area counts from
// its left edge to its right, from its top (below it, for the T0 strip) to its bottom. An area whose frame
// has not set its scales shows nothing. Texts use the locale's decimal separator; a value without a finite
// form (the cepstral frequency at point 0) shows as the formatting routines write it.
Readout cursorReadout(const TForm2& Form2, const PlotState& plots, const FeatureHeader& h, Point p,
                      const NumLocale& loc);

} // namespace tesmar::reader
