// The Data Reader's table against the window the program works with: the named controls with their kinds,
// the stream table row by row, and the controls known by their captions.
#include <gtest/gtest.h>

#include "forms/form2.hpp"
#include "table_checks.hpp"

namespace tesmar {
namespace {

using testing::findByCaption;
using testing::NamesOfKind;
using testing::Text;

// Edit0 to Edit11 are numbered by stream, which the row test uses to build their names; the check
// boxes and panels have gaps in their numbers.
const NamesOfKind form2Names[] = {
    {ControlKind::Button, "Button1 Button3"},
    {ControlKind::CheckBox,
     "CheckBox1 CheckBox3 CheckBox4 CheckBox5 CheckBox30 CheckBox31 CheckBox32 CheckBox33 "
     "CheckBox34 CheckBox35 CheckBox36 CheckBox40 CheckBox41 CheckBox42 CheckBox43 CheckBox44"},
    {ControlKind::Edit, "Edit0 Edit1 Edit2 Edit3 Edit4 Edit5 Edit6 Edit7 Edit8 Edit9 Edit10 Edit11"},
    {ControlKind::Panel, "Panel1 Panel2 Panel3 Panel4 Panel5 Panel7 Panel9"},
    {ControlKind::StringGrid, "StringGrid1"},
    {ControlKind::ListBox, "ListBox2"},
    {ControlKind::RadioGroup, "RadioGroup3"},
    {ControlKind::Label, "Label24"},
};

// Per stream number: its design caption and its Output box.
struct StreamRow {
  const char* caption;
  // Written out because the number can't be derived from the stream: streams 2, 3 and 4 have
  // CheckBox36, CheckBox32 and CheckBox35.
  const char* output;
};
// The row index is the stream number that opens each caption, and it also forms the name of the
// edit, so rows must stay in this order. Captions are search keys as well: row 11 keeps the two
// blanks after its dot.
const StreamRow streamRows[12] = {
    {"0. Original signal", "CheckBox30"},
    {"1. Power spectrum (PS)", "CheckBox31"},
    {"2. Signal spectrum phase", "CheckBox36"},
    {"3. Smoothed PS (sPS)", "CheckBox32"},
    {"4. Spectrum of time constant response (cPS)", "CheckBox35"},
    {"5. Time centralized PS (vPS)", "CheckBox34"},
    {"6. Mels from smoothed PS (msPS)", "CheckBox33"},
    {"7. Power Cepstrum (PC)", "CheckBox40"},
    {"8. PC of a time constant response (cPC)", "CheckBox43"},
    {"9. Time centralized PC (vPC)", "CheckBox42"},
    {"10. Mel PC (mPC)", "CheckBox41"},
    {"11.  Spectrum of time constant response multimean (mmcPS)", "CheckBox44"},
};

TEST(DataReaderTable, NamesTheDescriptionUsesExistWithTheirKind) {
  TForm2 form2;
  testing::expectKinds(form2, form2Names);
}

// Each row holds the plot box at x 602, the magnification edit at x 783 and the Output box at x 819; the plot
// box, its edit and its Output box stay disabled until a file names its streams.
TEST(DataReaderTable, StreamTableHasOneRowPerStreamNumber) {
  TForm2 form2;
  // Each pass gathers a row from three sources: the plot box by its caption, the edit by the name
  // made from n, such as Edit7 for stream 7, and the Output box by the name in the table.
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(streamRows[n].caption);
    const Control* plot = findByCaption(form2, streamRows[n].caption);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->kind(), ControlKind::CheckBox);
    const Control& edit = form2.control("Edit" + std::to_string(n));
    const Control& output = form2.control(streamRows[n].output);
    EXPECT_EQ(plot->Left(), 602);
    EXPECT_EQ(edit.Left(), 783);
    EXPECT_EQ(output.Left(), 819);
    // The edit may sit up to two pixels above or below its plot box, while the Output box has to
    // share the plot box's top exactly.
    EXPECT_LE(std::abs(edit.Top() - plot->Top()), 2);
    EXPECT_EQ(output.Top(), plot->Top());
    EXPECT_FALSE(plot->Enabled());
    EXPECT_FALSE(edit.Enabled());
    EXPECT_FALSE(output.Enabled());
  }
  // These four plots have no stream number and so no row in the table; only their kind and
  // disabled state are checked.
  for (auto caption : {"Weighted signal", "Time centralized spectrum phase", "Time mean spectrum phase",
                       "Signal power cepstrum phase"}) {
    const Control* box = findByCaption(form2, caption);
    ASSERT_NE(box, nullptr) << caption;
    EXPECT_EQ(box->kind(), ControlKind::CheckBox);
    EXPECT_FALSE(box->Enabled()) << caption;
  }
  // the main window's plots take the colours of streams 4 and 5 for the mean and the preprocessed event
  EXPECT_NE(findByCaption(form2, streamRows[4].caption)->Color(),
            findByCaption(form2, streamRows[5].caption)->Color());
}

// Controls known by their captions, with their design state and place.
TEST(DataReaderTable, ControlsNamedByTheirCaptions) {
  TForm2 form2;
  struct Expect {
    const char* caption;
    ControlKind kind;
    int checked; // -1: not a check box
    bool enabled;
  };
  // Enabled and checked are independent: the one-sided spectra box starts checked but disabled.
  const Expect expected[] = {
      {"Start", ControlKind::Button, -1, true},
      {"&Back", ControlKind::Button, -1, false},
      {"Go to", ControlKind::Button, -1, false},
      {"&Next", ControlKind::Button, -1, true},
      {"Sa&ve record", ControlKind::Button, -1, false},
      {"&Go On|Stop", ControlKind::Button, -1, true},
      {"Repeat", ControlKind::Button, -1, true},
      {"&Repaint frames", ControlKind::Button, -1, true},
      {"&Finish data reading?", ControlKind::Button, -1, true},
      {"Check choice", ControlKind::Button, -1, true},
      {"&Step performance", ControlKind::CheckBox, 1, true},
      {"Sho&w graphics", ControlKind::CheckBox, 1, true},
      {"Show T0 plot", ControlKind::CheckBox, 1, true},
      {"Big Scale", ControlKind::CheckBox, 1, true},
      {"One-sided spectra and cepstra graphs", ControlKind::CheckBox, 1, false},
      {"Lock output", ControlKind::CheckBox, 0, true},
      {"Windows shape for recognition", ControlKind::RadioGroup, -1, false},
      {"F0 win", ControlKind::RadioGroup, -1, false},
      {"CCR bundle", ControlKind::RadioGroup, -1, true},
      {"Spectr data sources:", ControlKind::GroupBox, -1, true},
  };
  for (const auto& e : expected) {
    const Control* c = findByCaption(form2, e.caption);
    ASSERT_NE(c, nullptr) << e.caption;
    EXPECT_EQ(kindName(c->kind()), kindName(e.kind)) << e.caption;
    EXPECT_EQ(c->Enabled(), e.enabled) << e.caption;
    // The cast relies on the row: 0 or 1 may be given only to entries of kind CheckBox, and -1 to
    // the rest, which keeps buttons and groups from being read as check boxes.
    if (e.checked >= 0) {
      EXPECT_EQ(static_cast<const CheckBox*>(c)->Checked(), e.checked == 1) << e.caption;
    }
  }
  // For these only presence counts. The text must match what the window holds, including the run
  // of blanks before and inside the recognition width caption.
  for (auto caption :
       {"Magnification", "Processed stream", "Nbr of output streams", "wave File Dir:", "cath File Dir:",
        "Jump nbr sample", "cPC[0]=0, vPC[0]=0", "      widows width recognition         F0", "event nbr",
        "slice nbr", "Nbr:", "Value:", "of", "stream num ber from the bundle",
        "Sets of cathegory values retrieved from the data header (h.) and from the data reading (d.)"})
    EXPECT_NE(findByCaption(form2, caption), nullptr) << caption;
  for (auto caption : {"phon", "person", "gender", "age"}) {
    const Control* c = findByCaption(form2, caption);
    ASSERT_NE(c, nullptr) << caption;
    EXPECT_EQ(c->Hint(), "Cathegory name");
  }

  // From here the controls are reached by member name, tying the names the program uses to their
  // captions. CheckBox4 and CheckBox5 need this most, since both are captioned Clip and a search
  // by caption couldn't tell them apart.
  EXPECT_EQ(form2.CheckBox1.Caption(), "Sho&w graphics");
  EXPECT_EQ(form2.CheckBox3.Caption(), "Show T0 plot");
  EXPECT_EQ(form2.CheckBox4.Caption(), "Clip");
  EXPECT_EQ(form2.CheckBox5.Caption(), "Clip");
  EXPECT_TRUE(form2.CheckBox4.Checked() && form2.CheckBox5.Checked());
  EXPECT_EQ(form2.Button3.Caption(), "Start");
  // These lookups go without a null check because the loop over the expected rows has already
  // stopped the test if one of the captions wasn't found.
  EXPECT_EQ(findByCaption(form2, "&Back")->Hint(), "Show previous portion");
  EXPECT_EQ(findByCaption(form2, "&Next")->Hint(), "Show next portion");
  EXPECT_EQ(findByCaption(form2, "&Go On|Stop")->Hint(), "Break the analysis");
  EXPECT_FALSE(form2.RadioGroup3.Visible());
  EXPECT_FALSE(findByCaption(form2, "CCR bundle")->Visible());
}

TEST(DataReaderTable, ItemsOfTheRadioGroups) {
  TForm2 form2;
  const char* shapes =
      "&Hamming\n&Gauss\n&Hann\n&Flat_Top\n&Keiser_Bessel\n&Blackman_Harris\nBlackman_&Nutall\n&Rectangle";
  const Text items[] = {{"RadioGroup3", shapes}};
  testing::expectItems(form2, items);
  // dynamic_cast gives null both when no control has the caption and when the one found isn't a
  // radio group, so the single ASSERT below covers both. The found group's own name then feeds the
  // item check, which spares the test a fixed name.
  const auto* shape = dynamic_cast<const RadioGroup*>(findByCaption(form2, "Windows shape for recognition"));
  ASSERT_NE(shape, nullptr);
  const Text sameItems[] = {{shape->name(), shapes}};
  testing::expectItems(form2, sameItems);
  const auto* bundle = dynamic_cast<const RadioGroup*>(findByCaption(form2, "CCR bundle"));
  ASSERT_NE(bundle, nullptr);
  const Text bundleItems[] = {{bundle->name(), "vPS\ncPS\nvPC\ncPC"}};
  testing::expectItems(form2, bundleItems);
}

// The positions the window's design fixes, in window coordinates.
TEST(DataReaderTable, FixedPositions) {
  TForm2 form2;
  // Read as left, top, right and bottom, the four data panels are 530 by 158 and share their left
  // edge at 60. From top to bottom they come as Panel2, Panel3, Panel5, Panel4, not in the order
  // of their numbers.
  const std::pair<const Control*, Rect> rects[] = {
      {&form2.Panel1, {61, 8, 1542, 63}},        {&form2.Panel2, {60, 96, 590, 254}},
      {&form2.Panel3, {60, 285, 590, 443}},      {&form2.Panel5, {60, 472, 590, 630}},
      {&form2.Panel4, {60, 660, 590, 818}},      {&form2.StringGrid1, {865, 456, 1546, 632}},
      {&form2.ListBox2, {1551, 116, 1831, 632}},
  };
  for (auto [c, rect] : rects)
    EXPECT_EQ(c->windowRect(), rect) << c->name();
  // Only the top left corner is fixed for these, so their size may change.
  const std::pair<const char*, Point> places[] = {
      {"Start", {865, 162}}, {"&Finish data reading?", {1360, 774}}, {"Check choice", {616, 200}}};
  for (auto [caption, at] : places) {
    Rect r = findByCaption(form2, caption)->windowRect();
    EXPECT_EQ((Point{r.left, r.top}), at) << caption;
  }
  EXPECT_EQ((Point{form2.Panel7.Left(), form2.Panel7.Top()}), (Point{865, 639}));
  EXPECT_EQ(form2.Button1.parent(), &form2.Panel7);
  EXPECT_EQ(form2.CheckBox1.parent(), &form2.Panel7);
  // the marker starts 10 pixels into the T0 strip, one below its top, as high as the strip
  EXPECT_EQ(form2.Panel9.Left(), form2.Panel1.Left() + 10);
  // Position and height are taken from the strip instead of fixed numbers, so when Panel1 moves or
  // grows, Panel9 has to follow.
  EXPECT_EQ(form2.Panel9.Top(), form2.Panel1.Top() + 1);
  EXPECT_EQ(form2.Panel9.Height(), form2.Panel1.Height());

  EXPECT_EQ(form2.Panel2.Caption(), "Wave signal. No data in this area");
  EXPECT_EQ(form2.Panel3.Caption(), "Spectra. No data in this area.");
  EXPECT_EQ(form2.Panel5.Caption(), "Angles. No data in this area.");
  EXPECT_EQ(form2.Panel4.Caption(), "Cepstra. No data in this area");
  EXPECT_EQ(form2.StringGrid1.ColCount(), 256);
  EXPECT_EQ(form2.StringGrid1.RowCount(), 9);
  EXPECT_EQ(form2.ListBox2.Color(), colors::clMoneyGreen);
}

} // namespace
} // namespace tesmar
