// The main window's table against the controls that the program uses by name: every name with its kind, the
// page or box it stands on, the captions and items that messages and option paths quote, and the design
// states the options start from.
#include <gtest/gtest.h>

#include "forms/form1.hpp"
#include "platform/text1250.hpp"
#include "table_checks.hpp"

namespace tesmar {
namespace {

using testing::NamesOfKind;
using testing::Placed;
using testing::Text;
using testing::words;

// Every control of the main window that the program uses by name.
const NamesOfKind form1Names[] = {
    {ControlKind::MenuItem, "MainMenu1 File1 Exit1 Run1 Parameters1 About1 Informations1 WWW1"},
    {ControlKind::PageControl, "PageControl1 PageControl2"},
    {ControlKind::TabSheet, "TabSheet1 TabSheet2 TabSheet3 TabSheet4 TabSheet5 TabSheet6 TabSheet7 TabSheet8 "
                            "TabSheet9 TabSheet10"},
    {ControlKind::Button, "Button1 Button2 Button3 Button4 Button5 Button6 Button7 Button8 Button9 Button10 "
                          "Button12 Button13 Button14 Button15 Button16 Button17 Button18 Button19 Button21 "
                          "Button22 Button23 Button24 Button25"},
    {ControlKind::CheckBox,
     "CheckBox1 CheckBox2 CheckBox3 CheckBox4 CheckBox5 CheckBox6 CheckBox7 CheckBox8 CheckBox9 CheckBox10 "
     "CheckBox11 CheckBox12 CheckBox13 CheckBox14 CheckBox15 CheckBox16 CheckBox17 CheckBox18 CheckBox19 "
     "CheckBox20 CheckBox21 CheckBox22 CheckBox23 CheckBox24 CheckBox25 CheckBox26 CheckBox27 CheckBox28 "
     "CheckBox29 CheckBox30 CheckBox31 CheckBox32 CheckBox33 CheckBox34 CheckBox35 CheckBox36 CheckBox37 "
     "CheckBox38 CheckBox39 CheckBox40 CheckBox41 CheckBox42 CheckBox43 CheckBox44 CheckBox45 CheckBox46 "
     "CheckBox47 CheckBox48 CheckBox49 CheckBox50 CheckBox51 CheckBox52 CheckBox53 CheckBox54 CheckBox55"},
    {ControlKind::ComboBox, "ComboBox1 ComboBox2"},
    {ControlKind::Edit,
     "Edit1 Edit2 Edit3 Edit4 Edit5 Edit6 Edit7 Edit8 Edit9 Edit10 Edit11 Edit12 Edit13 Edit14 "
     "Edit15 Edit16 Edit17 Edit18 Edit19 Edit20 Edit21 Edit22 Edit23 Edit24 Edit25 Edit26 "
     "Edit27 Edit28 Edit29 Edit30 Edit31 Edit32 Edit33 Edit34 Edit35 Edit36 Edit37 Edit38 "
     "Edit39"},
    {ControlKind::GroupBox,
     "GroupBox1 GroupBox2 GroupBox3 GroupBox6 GroupBox7 GroupBox8 GroupBox9 GroupBox10 "
     "GroupBox16"},
    {ControlKind::Label,
     "Label1 Label2 Label4 Label5 Label6 Label7 Label9 Label10 Label11 Label13 Label14 Label22 Label24 "
     "Label25 "
     "Label26 Label27 Label29 Label30 Label31 Label32 Label33 Label34 Label35 Label36 Label37 Label42 "
     "Label45 "
     "Label46 Label47 Label48 Label49 Label52 Label53 Label55 Label56 Label57 Label58 Label59 Label60 "
     "Label61 "
     "Label63 Label64 Label65 Label66 Label67 Label70 Label71 Label72 Label73 Label74 Label75 Label76 "
     "Label77 "
     "Label82 Label85 Label86 Label89 Label90 Label91 Label92 Label95 Label96 Label97 Label98 Label99 "
     "Label100 "
     "Label108 Label109 Label110 Label111 Label112 Label114 Label116 Label117 Label119 Label122 Label123 "
     "Label124 Label127 Label128 Label129 Label130 Label131 Label133 Label135 Label136 Label137 Label138 "
     "Label139 Label140 Label141 Label142 Label144 Label146 Label147 Label148 Label149 Label150 Label151 "
     "Label152 Label153 Label155 Label156 Label157 Label158 Label160 Label162 Label165 Label167 Label168 "
     "Label172"},
    {ControlKind::Memo, "Memo1 Memo2 Memo8 Memo9"},
    {ControlKind::Panel, "Panel1 Panel2 Panel3 Panel4 Panel7 Panel9"},
    {ControlKind::RadioGroup,
     "RadioGroup1 RadioGroup2 RadioGroup3 RadioGroup4 RadioGroup5 RadioGroup7 RadioGroup8 RadioGroup9 "
     "RadioGroup10 RadioGroup11 RadioGroup12 RadioGroup13 RadioGroup14 RadioGroup15 RadioGroup16 "
     "RadioGroup17 "
     "RadioGroup18 RadioGroup19 RadioGroup20 RadioGroup21 RadioGroup22 RadioGroup23 RadioGroup24 "
     "RadioGroup25 "
     "RadioGroup26 RadioGroup27 RadioGroup28 RadioGroup29 RadioGroup30 RadioGroup31 RadioGroup32 "
     "RadioGroup33 "
     "RadioGroup34"},
};

// The option page of each option: an option path names the page that holds the control.
const Placed form1Pages[] = {
    {"TabSheet1",
     "Edit35 Label25 Edit1 Label1 Edit2 Label5 Edit16 Label55 Edit8 CheckBox16 CheckBox22 CheckBox33 "
     "Button23 Edit4 Label109 Edit28 Label110 Label111 Label112 Label114 Label116 GroupBox8 GroupBox9 "
     "Edit15 Label9 Edit12 Label29 Edit14 Edit33 Label124 Edit9 Edit10 Edit11 Edit38 Label13 "
     "Label14 Label24 Label146 Label144 Button1"},
    {"TabSheet2", "Edit5 Label7 Button2 Edit17 Button17 Edit18 Button18 Edit39 Button10 Edit36 Label2 Edit6 "
                  "CheckBox17 Button19 RadioGroup32 Button4"},
    {"TabSheet3",
     "CheckBox1 CheckBox2 CheckBox3 CheckBox4 CheckBox28 Label122 Edit30 Edit31 Edit32 Edit37 Button6"},
    {"TabSheet4", "RadioGroup12 CheckBox42 RadioGroup22 RadioGroup23 RadioGroup24 RadioGroup25 RadioGroup26 "
                  "RadioGroup27 Edit3 Label27 RadioGroup4 CheckBox20 Button7"},
    {"TabSheet5",
     "GroupBox3 CheckBox6 CheckBox26 CheckBox7 CheckBox8 CheckBox54 CheckBox24 CheckBox18 CheckBox55 "
     "CheckBox9 CheckBox12 CheckBox14 RadioGroup17 RadioGroup18 RadioGroup5 CheckBox5 Edit34 Label136 "
     "CheckBox29 Edit19 Label130 Label131 Button8"},
    {"TabSheet6",
     "RadioGroup2 Button5 RadioGroup11 RadioGroup33 GroupBox6 CheckBox30 ComboBox1 Label95 Edit20 "
     "Label96 Edit21 Label97 Edit22 Label99 Edit23 Label98 CheckBox39 CheckBox45 CheckBox36 Edit29 "
     "Button9"},
    {"TabSheet7", "RadioGroup3 CheckBox19 Label11 Label127 Label36 Edit7 Label37 Edit13 Memo8 Memo9 Button14 "
                  "GroupBox7 Label6 Label49 Label167 Label65 Button13"},
    {"TabSheet10", "CheckBox31 ComboBox2 Edit25 Edit24 Edit26 Edit27 CheckBox40 CheckBox47"},
    {"PageControl2",
     "RadioGroup13 RadioGroup7 RadioGroup21 RadioGroup1 RadioGroup28 RadioGroup10 RadioGroup19 "
     "RadioGroup20 RadioGroup15 RadioGroup9 RadioGroup8 CheckBox34 CheckBox35 CheckBox41 "
     "CheckBox43"},
    {"GroupBox10", "RadioGroup14 RadioGroup16 RadioGroup30 RadioGroup29 RadioGroup31 RadioGroup34 CheckBox44 "
                   "CheckBox49 GroupBox16 CheckBox48 CheckBox50 CheckBox51 CheckBox52 CheckBox53 Label119"},
    {"GroupBox2",
     "Memo1 Memo2 GroupBox10 Button16 CheckBox37 CheckBox11 Label71 Label72 Label73 Label149 Label75 "
     "Label76 Label77 Label150 Label45 Label46 Label108 Label151 Label138 Label139 Label140 Label152 "
     "Label42 Label70 Label74 Label90 Label137 Label47 Label48 Label52 Label82 Label91 Label92 "
     "Label128 Label129 Label135"},
    {"GroupBox1",
     "Button21 Button22 Button25 Label10 Label22 Label53 Label89 Label30 Label35 Label34 Label147 "
     "Label31 Label32 Label33 Label148 Label123 Label141 Label142 Label155"},
};

// Placements whose parent matters: the option path of a printout box runs through "Report contents", the
// preprocessing box is switched as a whole, and the controls that the layout formulas move in window
// coordinates stand on the window itself.
const Placed form1Parents[] = {
    {"GroupBox3", "CheckBox6 CheckBox26 CheckBox7 CheckBox8"},
    {"GroupBox6", "CheckBox30 ComboBox1 Edit20 Edit21 Edit22 Edit23 CheckBox39 CheckBox45"},
    {"GroupBox2", "Memo1 Memo2 GroupBox10 Button16 CheckBox37"},
    {"GroupBox10", "GroupBox16"},
    {"Panel1", "CheckBox13 CheckBox15 CheckBox23 CheckBox32 CheckBox46 Button15 Button3"},
    {"",
     "PageControl1 PageControl2 GroupBox1 GroupBox2 Panel1 Panel2 Panel3 Panel4 Panel7 Panel9 Button12 "
     "Label26 "
     "Label158 Label56 Label57 Label58 Label59 Label153 Label60 Label64 Label100 Label157 Label168 Label66 "
     "Label67 CheckBox10 CheckBox21 CheckBox25 CheckBox27 CheckBox38 Button24 MainMenu1"},
};

// Captions that messages, option paths, report lines and the init file quote.
const Text form1Captions[] = {
    {"File1", "&File"},
    {"Exit1", "E&xit"},
    {"Run1", "&Run"},
    {"Parameters1", "&Options"},
    {"About1", "A&bout"},
    {"Informations1", "Informations"},
    {"WWW1", "WWW"},
    {"Label1", "Included features index treshold"},
    {"Label2", "Exclude Set Source"},
    {"Label5", "Number of groups"},
    {"Label7", "File of events  and their classifications according to given cathegories"},
    {"Label9", "Whole sample"},
    {"Label11", "Critical set cardinals"},
    {"Label14", "Cath 2 count"},
    {"Label22", "event nbr"},
    {"Label25", "Vectors size"},
    {"Label26", "Previous session settings"},
    {"Label27", " Initial centroids - stand. dev. multipier"},
    {"Label29", "Read"},
    {"Label36", "Sets  isolation tresh. CLICK for more info"},
    {"Label37", " Events elimination  tresh. CLICK for more info"},
    {"Label42", "Classification\r\nError [%]"},
    {"Label55", "&Node heap top"},
    {"Label66", "Normal proceeding"},
    {"Label70", "Class"},
    {"Label74", "IR"},
    {"Label90", "current"},
    {"Label95", "Averaging manner"},
    {"Label96", "Averaging time [ms]"},
    {"Label97", "Number of averaged  points"},
    {"Label98", "Wave signal sampling rate [Hz]"},
    {"Label99", "Frame step [ms]"},
    {"Label109", "Include set"},
    {"Label110", "Exclude set"},
    {"Label111", "Resulting features set"},
    {"Label112", "Resulting set construct."},
    {"Label122", "Names of cathegorical variables; enter other, if you like:"},
    {"Label124", "Used"},
    {"Label127", "Tresholds for the first and the second pass"},
    {"Label137", "Representa-\r\ntive step"},
    {"CheckBox1", "&No"},
    {"CheckBox2", "Cath. 1"},
    {"CheckBox3", "Cath. 2"},
    {"CheckBox4", "Cath. 3"},
    {"CheckBox28", "Cath. 4"},
    {"CheckBox5", "Show following nodes fissions:"},
    {"CheckBox6", "&Leaf  table"},
    {"CheckBox7", "Lea&f sets"},
    {"CheckBox8", "Ce&ntroids"},
    {"CheckBox9", "Show iteration &progress"},
    {"CheckBox10", "Overlay graphs"},
    {"CheckBox11", "Show history"},
    {"CheckBox12", "Show iteration &history"},
    {"CheckBox13", "Show input  graphics"},
    {"CheckBox14", "Show input data &graphics"},
    {"CheckBox15", "Stepwise reading"},
    {"CheckBox16", "Read first centroids"},
    {"CheckBox17", "Overrite existing tree files without warning?"},
    {"CheckBox18", "Sa&ve tree after every dividing step"},
    {"CheckBox19", "Degressive isolation  treshold of set cardinals"},
    {"CheckBox21", "100% reference for error"},
    {"CheckBox23", "Show iteration progress"},
    {"CheckBox24", "S&ave tree leaf sets to tree file"},
    {"CheckBox25", "averages"},
    {"CheckBox26", "&tree:"},
    {"CheckBox27", "Nodes"},
    {"CheckBox29", "&Insertings in  printouts.  Save leaves parameters after these steps:"},
    {"CheckBox30", "Remove Time Constant Contribution (deconvolution)"},
    {"CheckBox31", "Remove time constant contribution"},
    {"CheckBox32", "Full plot"},
    {"CheckBox33", "Hibernate when finished?"},
    {"CheckBox36", "Break data reading at"},
    {"CheckBox37", "Collect histories of consecutive sesions"},
    {"CheckBox38", "clipping"},
    {"CheckBox39", "Standardise events"},
    {"CheckBox40", "standardise events"},
    {"CheckBox42", "Cart-like"},
    {"CheckBox43", "CART-like"},
    {"CheckBox44", "CART-like"},
    {"CheckBox45", "y[0]:=0"},
    {"CheckBox46", "Wide plots"},
    {"CheckBox54", "&Exclude Set To Report"},
    {"CheckBox55", "The Last Distributions Error Control"},
    {"Button3", "Repaint last plots"},
    {"Button5", "Original stream names"},
    {"Button12", "Start quantization"},
    {"Button14", "No limits"},
    {"Button15", "Show next features vector"},
    {"Button16", "Break at the current step"},
    {"Button21", "Check input"},
    {"Button22", "Options"},
    {"Button23", "No limits"},
    {"Button24", "Repeat the  last \"cardinals\" graph"},
    {"Button25", "Back to Data Reader"},
    {"RadioGroup2", "X, Choosen stream"},
    {"RadioGroup3", "Events exclude set treating"},
    {"RadioGroup4", "Distortion measure"},
    {"RadioGroup5", "Show st. dev. multipiers"},
    {"RadioGroup8", "Coded feature vectors"},
    {"RadioGroup11", "Spectra widows shape"},
    {"RadioGroup12", "Sets dividing method"},
    {"RadioGroup17", "Table caption form"},
    {"RadioGroup18", "Parameters distributions"},
    {"RadioGroup22", "Kind of set choice criteria"},
    {"RadioGroup23", "Kind of features choice criterion"},
    {"RadioGroup24", "Classifier for set choice"},
    {"RadioGroup25", "Classifier for features choice"},
    {"RadioGroup26", "Training"},
    {"RadioGroup27", "Training"},
    {"RadioGroup32", "Report format"},
    {"RadioGroup33", "F0 W. Sh."},
    {"GroupBox1", "Data reading && preprocessing && inspection"},
    {"GroupBox2", "Iterations"},
    {"GroupBox3", "Report contents"},
    {"GroupBox6", "Input preprocessing"},
    {"GroupBox10", "The most important settings"},
    {"GroupBox16", "Classifiers switches"},
};

// Three items, one per line. Six groups share this text: the set and feature criteria RadioGroup22
// and RadioGroup23 and the copies 7, 16, 21 and 30, so an item changed here changes the
// expectation for all of them. The design index 0 of RadioGroup22 stands for Distortion.
constexpr const char* criteria = "Distortion\nRecognition Error\nInformation Radius";
// Also shared by six groups. The four items run parallel to CheckBox2, CheckBox3, CheckBox4 and
// CheckBox28, whose captions are Cath. 1 to Cath. 4, so item index 0 means the first category and
// 3 the fourth.
constexpr const char* classifiers = "cath. 1\ncath. 2\ncath. 3\ncath. 4";
// The eight window shapes of RadioGroup11 and RadioGroup33. Ampersands and underscores belong to
// the expected item text. Valid indexes are 0 to 7; both groups start at -1, as the design state
// test below requires.
constexpr const char* shapes =
    "&Hamming\n&Gauss\n&Hann\n&Flat_Top\n&Keiser_Bessel\n&Blackman_Harris\nBlackman_&Nutall\n&Rectangle";

// Items of the radio groups, the copies with the items of the group they mirror.
const Text form1Items[] = {
    {"RadioGroup3", "Empty\nRead from an earlier obtained quantization tree"},
    {"RadioGroup10", "Empty\nRead from an earlier obtained quantization tree"},
    {"RadioGroup12", "CART\nCentroids"},
    {"RadioGroup13", "CART\nCentroids"},
    {"RadioGroup14", "CART\nCentroids"},
    {"RadioGroup22", criteria},
    {"RadioGroup23", criteria},
    {"RadioGroup7", criteria},
    {"RadioGroup16", criteria},
    {"RadioGroup21", criteria},
    {"RadioGroup30", criteria},
    {"RadioGroup24", classifiers},
    {"RadioGroup25", classifiers},
    {"RadioGroup1", classifiers},
    {"RadioGroup28", classifiers},
    {"RadioGroup29", classifiers},
    {"RadioGroup31", classifiers},
    {"RadioGroup26", "unsupervised\nsupervised"},
    {"RadioGroup27", "unsupervised\nsupervised"},
    {"RadioGroup15", "unsupervised\nsupervised"},
    {"RadioGroup9", "unsupervised\nsupervised"},
    {"RadioGroup4", "mean distance\nsum of distances"},
    {"RadioGroup17", "text\nExcel"},
    {"RadioGroup32", "text\nExcel"},
    {"RadioGroup20", "text\nExcel"},
    {"RadioGroup18", "No\nFor all cathegories"},
    {"RadioGroup19", "No\nFor all cathegories"},
    {"RadioGroup34", "No\nFor all cathegories"},
    {"RadioGroup5", "nothing\nmeans only\nmeans and vectors"},
    {"RadioGroup11", shapes},
    {"RadioGroup33", shapes},
};

// Establishes the names and kinds that the other tests build on: they fetch controls as a given
// type, such as get<RadioGroup>(name), so a renamed control or one of another kind shows up here.
// The window is default-constructed, without a platform or a UiContext, and each test makes its
// own, so nothing one test does to a control reaches the next.
TEST(MainWindowTable, NamesTheDescriptionUsesExistWithTheirKind) {
  Tform1 form1;
  testing::expectKinds(form1, form1Names);
}

TEST(MainWindowTable, OptionsStandOnTheirPagesAndBoxes) {
  Tform1 form1;
  // CheckBox6 is listed under TabSheet5 here and under GroupBox3 in the second table, and
  // GroupBox3 itself stands on TabSheet5. Both can hold together only if this check accepts a
  // container at any depth above the control.
  testing::expectInside(form1, form1Pages);
  // Here the named container must be the parent itself. Putting a further panel between GroupBox3
  // and CheckBox6 would still satisfy the check above but fail this one, as would moving Panel2
  // off the window into a box, where its coordinates would count from another origin.
  testing::expectDirectlyIn(form1, form1Parents);
}

// Texts are expected as stored, with their marks, doubled blanks and line breaks. GroupBox1 holds
// "Data reading && preprocessing && inspection" because a pair of ampersands shows as one, while
// the single mark in "&Options" picks the access key. A change of spelling in the window therefore
// needs the same change in the table, and reaches whatever quotes the caption.
TEST(MainWindowTable, CaptionsAndItemsAreThoseTheProgramQuotes) {
  Tform1 form1;
  testing::expectCaptions(form1, form1Captions);
  // Groups that mirror each other must hold the same items in the same order, because an item
  // index carries no text with it: index 1 of RadioGroup12, RadioGroup13 and RadioGroup14 is
  // Centroids in each. If one copy were ordered differently, the same index would mean another
  // option there.
  testing::expectItems(form1, form1Items);
}

TEST(MainWindowTable, MenuBarHasItsFourItemsInOrder) {
  Tform1 form1;
  // MainMenu1 isn't placed on any control, so its parent is null; the parents table lists it in
  // the row of controls that stand on the window itself.
  EXPECT_EQ(form1.MainMenu1.parent(), nullptr);
  // Collects the names of direct children in the order the control keeps them. Grandchildren are
  // left out, so Exit1 turns up for File1 but not for MainMenu1. Comparing the whole vector checks
  // names, number and order in a single step.
  auto names = [](const Control& c) {
    std::vector<std::string> out;
    for (const Control* child : c.children())
      out.push_back(child->name());
    return out;
  };
  EXPECT_EQ(names(form1.MainMenu1), (std::vector<std::string>{"File1", "Run1", "Parameters1", "About1"}));
  EXPECT_EQ(names(form1.File1), (std::vector<std::string>{"Exit1"}));
  EXPECT_EQ(names(form1.About1), (std::vector<std::string>{"Informations1", "WWW1"}));
  EXPECT_TRUE(names(form1.Run1).empty());
  EXPECT_TRUE(names(form1.Parameters1).empty());
}

TEST(MainWindowTable, OptionPagesInOrderEachWithItsOkButton) {
  Tform1 form1;
  struct Page {
    TabSheet* sheet;
    const char* caption;
    Button* ok;
  };
  // The order of the rows is the expected page order, and the row number is the page index counted
  // from 0. Row 3 is the page that pageCaption returns for index 3 in the option path tests, so
  // inserting or moving a page shifts the numbers that callers of pageCaption pass in.
  const Page pages[] = {
      {&form1.TabSheet1, "&Parameters", &form1.Button1},
      {&form1.TabSheet2, "&Directories", &form1.Button4},
      {&form1.TabSheet3, "&Classifications", &form1.Button6},
      {&form1.TabSheet4, "&Set-picking && processing methods", &form1.Button7},
      {&form1.TabSheet5, "Print&outs", &form1.Button8},
      {&form1.TabSheet6, "&Events features", &form1.Button9},
      {&form1.TabSheet7, "&Rare events", &form1.Button13},
  };
  // This has to be an ASSERT: the loop indexes pages() with the row number, so with fewer pages
  // than the seven rows it would read beyond the end.
  ASSERT_EQ(form1.PageControl1.pages().size(), std::size(pages));
  for (size_t i = 0; i < std::size(pages); ++i) {
    // Compares addresses, so the entry must be this very sheet of form1 and not just one with an
    // equal caption.
    EXPECT_EQ(form1.PageControl1.pages()[i], pages[i].sheet) << "page " << i;
    EXPECT_EQ(pages[i].sheet->Caption(), pages[i].caption);
    // The button's number doesn't follow the page's: the second page has Button4 and the last has
    // Button13. Checking the parent makes sure that the button sits straight on its sheet, not in
    // a box on it.
    EXPECT_EQ(pages[i].ok->parent(), pages[i].sheet) << pages[i].ok->name();
    EXPECT_EQ(pages[i].ok->Caption(), "OK");
  }
  EXPECT_EQ(form1.PageControl1.ActivePageIndex(), 0);

  const std::vector<TabSheet*> companions{&form1.TabSheet8, &form1.TabSheet9, &form1.TabSheet10};
  EXPECT_EQ(form1.PageControl2.pages(), companions);
  EXPECT_EQ(form1.TabSheet8.Caption(), "Tesmar");
  EXPECT_EQ(form1.TabSheet9.Caption(), "Train");
  EXPECT_EQ(form1.TabSheet10.Caption(), "Input Prepr.");
}

// A stream of number N is shown at a fixed item of the stream groups, so that the four cepstra take
// items 7..10.
TEST(MainWindowTable, StreamGroupsHoldEachStreamAtItsItem) {
  Tform1 form1;
  // Index is the stream number, value is the item that shows it. Stream 2 stands at item 11,
  // stream 11 at item 6, and the cepstra 7, 8, 9 and 10 at items 7, 10, 9 and 8. The values are a
  // permutation of 0 to 11, so the loop below visits each item once. Code that turns a chosen item
  // into a stream number needs the inverse of this table.
  const int itemOfStream[12] = {0, 1, 11, 2, 5, 4, 3, 7, 10, 9, 8, 6};
  for (RadioGroup* group : {&form1.RadioGroup2, &form1.RadioGroup8}) {
    // Leaves the test before Items() is indexed with numbers up to 11 in a group that may be
    // shorter.
    ASSERT_EQ(group->ItemCount(), 12) << group->name();
    // rfind with start position 0 can match only at the beginning, so 0 means the item starts with
    // the number. The dot and blank in the prefix matter: "1. " doesn't match an item that begins
    // with "10. " or "11. ", while a bare 1 would.
    for (int n = 0; n < 12; ++n)
      EXPECT_EQ(group->Items()[itemOfStream[n]].rfind(std::to_string(n) + ". ", 0), 0u)
          << group->name() << " item " << itemOfStream[n] << ": " << group->Items()[itemOfStream[n]];
  }
  EXPECT_EQ(form1.RadioGroup8.Columns(), 2);
}

// The states the options have before the init file is read, and the controls the window keeps out of sight.
TEST(MainWindowTable, DesignStatesOfTheOptions) {
  Tform1 form1;
  // An index of -1 means that no item is selected, as in the two window shape groups. The others
  // read through the item lists: RadioGroup12 at 0 starts with CART, RadioGroup4 at 1 with sum of
  // distances and RadioGroup17 at 1 with Excel. RadioGroup2 at 4 starts with stream 5, since the
  // stream table above puts stream 5 at item 4.
  const std::pair<const char*, int> itemIndexes[] = {
      {"RadioGroup2", 4},   {"RadioGroup3", 0},  {"RadioGroup4", 1},  {"RadioGroup5", 1},
      {"RadioGroup12", 0},  {"RadioGroup17", 1}, {"RadioGroup18", 1}, {"RadioGroup22", 0},
      {"RadioGroup23", 0},  {"RadioGroup24", 0}, {"RadioGroup25", 0}, {"RadioGroup11", -1},
      {"RadioGroup33", -1},
  };
  for (auto [name, index] : itemIndexes)
    EXPECT_EQ(form1.get<RadioGroup>(name).ItemIndex(), index) << name;
  EXPECT_EQ(form1.ComboBox1.ItemIndex(), 0);

  // The four category boxes CheckBox2, CheckBox3, CheckBox4 and CheckBox28 start checked, and
  // CheckBox1, captioned &No, starts clear in the next list. A box in neither list, such as
  // CheckBox6, has no expectation here and may change its design state without failing this test.
  for (auto name :
       words("CheckBox2 CheckBox3 CheckBox4 CheckBox28 CheckBox19 CheckBox20 CheckBox22 CheckBox34 "
             "CheckBox49 CheckBox55 CheckBox13 CheckBox21 CheckBox38 CheckBox25"))
    EXPECT_TRUE(form1.get<CheckBox>(name).Checked()) << name;
  // These must start clear. By their captions, CheckBox17 overwrites tree files without warning
  // and CheckBox33 hibernates when finished, so the user has to ask for either.
  for (auto name :
       words("CheckBox1 CheckBox5 CheckBox10 CheckBox16 CheckBox17 CheckBox18 CheckBox24 CheckBox29 "
             "CheckBox30 CheckBox33 CheckBox35 CheckBox36 CheckBox39 CheckBox42 CheckBox45 CheckBox54"))
    EXPECT_FALSE(form1.get<CheckBox>(name).Checked()) << name;

  // Lists of mixed kinds go through control(name), which gives the common Control, where Visible
  // and Enabled can be read for panels, buttons, boxes and memos alike.
  for (auto name :
       words("Panel2 Panel3 Panel4 Panel7 Panel9 PageControl2 GroupBox1 GroupBox2 Panel1 Button12 "
             "Button24 CheckBox10 CheckBox21 CheckBox38 RadioGroup32 Memo8 Memo9"))
    EXPECT_FALSE(form1.control(name).Visible()) << name;
  // Being disabled is a state apart from being hidden: Button16 is disabled in itself and also
  // stands in GroupBox2, which is in the hidden list. Showing that box leaves the button disabled
  // until it's enabled as well.
  for (auto name : words("Button16 RadioGroup26 RadioGroup27 Edit36 GroupBox7"))
    EXPECT_FALSE(form1.control(name).Enabled()) << name;
  EXPECT_EQ(form1.PageControl1.Hint(),
            "You can state final options after data readig. Now you can just click  the OK button.");
  // The elimination threshold's hint quotes the option by name, in double quotes, inside its Polish text.
  EXPECT_EQ(
      form1.Edit13.Hint(),
      fromUtf8(
          "Maksymalna liczebność klasyfikująca zbiór do zbiorów zdarzeń rzadkich wyłączanych z obliczeń\r\n"
          "Właściwość aktywna w pierwszym przebiegu.\r\nElementy tych zbiorów nie biorą udziału w obliczaniu "
          "wariancji i centroidów  w pierwszym przebiegu, jeśli włączona jest opcja \"current elimination\", "
          "w drugim wogóle.\r\nUwaga. W drugim przebiegu, podobnie jak w pierwszym,\r\nrównież nie są "
          "dopuszczane do podziału zbiory zdarzeń o liczebnościach nie przekraczających progu "
          "(izolowanych)"));
}

// The plot frames are fixed rectangles in window coordinates that the plotting code computes with.
TEST(MainWindowTable, PlotFramesHaveTheirRectangles) {
  Tform1 form1;
  // Read as left, top, right and bottom, each frame is 300 wide and 115 high: Panel2 gives 330 -
  // 30 and 259 - 144. The gaps between them differ, 59, 44 and 57, so the tops can't be worked out
  // from a fixed step and each frame has its own row. Resizing one breaks the equal size that the
  // four share.
  const std::pair<Panel*, Rect> frames[] = {
      {&form1.Panel2, {30, 144, 330, 259}},
      {&form1.Panel3, {30, 318, 330, 433}},
      {&form1.Panel4, {30, 477, 330, 592}},
      {&form1.Panel7, {30, 649, 330, 764}},
  };
  for (auto [panel, rect] : frames)
    EXPECT_EQ(panel->windowRect(), rect) << panel->name();
}

} // namespace
} // namespace tesmar
