/*
 * Brings the main window from its designed state to the one the user first sees. FormCreate sets
 * the order: initRead runs first, because the helpers after it read check boxes, item indexes and
 * context values and copy them into other controls. frameControls centres the pages before
 * positions hangs titles on them, and twinCopies and radioGroups make the secondary controls
 * repeat their primaries. Moving a step ahead of the one it reads from would copy a stale value
 * without any error.
 */
#include "form_create.hpp"

#include <string>

#include "main/init_file/init_file.hpp"
#include "main/options/category_options.hpp"
#include "main/options/option_checks.hpp"
#include "main/options/twin_controls.hpp"
#include "main/state/program_context.hpp"
#include "sets/set_text.hpp"
#include "window_hints.hpp"
#include "window_layout.hpp"

namespace tesmar::mainwin {
namespace {

// Stands in result fields at start, and in the two set fields while their check box is off.
constexpr std::string_view placeholder = "XXXXXX";

// True when the second item of RadioGroup12 is chosen. It enables CheckBox16 and makes FormCreate
// clear the choice in RadioGroup27.
bool centroids(const Tform1& f) {
  return f.RadioGroup12.ItemIndex() == 1;
}

// Hides both group boxes and opens the first option page. The centre given to GroupBox1 is
// replaced later by positions, while GroupBox2 and PageControl1 keep theirs.
void frameControls(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  f.GroupBox1.Hide();
  f.Button3.setVisible(!f.GroupBox1.Visible());
  f.PageControl2.Hide();
  controlCenter(f.GroupBox1, f, 0, 0);
  f.GroupBox2.Hide();
  controlCenter(f.GroupBox2, f, 25, 0);
  f.PageControl1.setActivePageIndex(0);
  f.Button3.setEnabled(false);
  f.Button5.setEnabled(false);
  controlCenter(f.PageControl1, f, 0, 0);
}

// Copies run from primary to twin, so a twin that serves as a source must be filled before it is
// read. The enabled and visible states at the end follow check boxes in the same way.
void twinCopies(Tform1& f) {
  f.CheckBox20.setCaption(f.CheckBox19.Caption());
  f.CheckBox22.setCaption(f.CheckBox19.Caption());
  f.CheckBox40.setCaption(f.CheckBox39.Caption());
  f.CheckBox41.setCaption(f.CheckBox18.Caption());
  f.CheckBox41.setHint(f.CheckBox18.Hint());
  f.CheckBox48.setCaption(f.CheckBox1.Caption());
  f.CheckBox48.setChecked(f.CheckBox1.Checked());
  // CheckBox22 received this caption from CheckBox19 above, so this line has to stay below that
  // one.
  f.CheckBox49.setCaption(f.CheckBox22.Caption());
  f.CheckBox49.setFontHeight(13);
  for (int k = 1; k <= engine::cathVariables; ++k) {
    CathControls c = cathControls(f, k);
    c.summary.setCaption(c.box.Caption());
    c.summary.setChecked(c.box.Checked());
  }
  f.CheckBox22.setChecked(f.CheckBox19.Checked());
  // CheckBox47 keeps the state of CheckBox45, which is cleared two lines below; with the order
  // reversed, that state would be lost.
  f.CheckBox47.setChecked(f.CheckBox45.Checked());
  f.CheckBox47.setEnabled(false);
  f.CheckBox45.setChecked(false);
  f.CheckBox45.setVisible(f.CheckBox39.Checked());
  f.CheckBox10.setChecked(false);
  f.CheckBox21.setChecked(false);
  for (CheckBox* box : {&f.CheckBox11, &f.CheckBox12, &f.CheckBox13, &f.CheckBox14, &f.CheckBox55})
    box->setChecked(true);
  f.CheckBox16.setEnabled(centroids(f));
  f.CheckBox7.setEnabled(f.CheckBox26.Checked());
  f.CheckBox8.setEnabled(f.CheckBox26.Checked());
  f.CheckBox23.setEnabled(true);
  f.CheckBox44.setEnabled(false);
  f.CheckBox38.Hide();
  f.Button15.setVisible(f.CheckBox15.Checked());
  f.Button15.setEnabled(false);
  f.ComboBox1.setEnabled(f.CheckBox30.Checked());
  f.ComboBox1.setItemIndex(0);
  // Follows ComboBox1, which was just set to its first item, so both start at index 0.
  f.ComboBox2.setItemIndex(f.ComboBox1.ItemIndex());
  f.Edit21.setEnabled(f.CheckBox30.Checked());
  f.Edit29.setEnabled(f.CheckBox36.Checked());
  f.Edit36.setEnabled(false);
  f.GroupBox7.setEnabled(false);
}

// Fills the edits and labels from the context and from controls that are already set. Fields with
// a known value get it; the others get the placeholder or an empty text.
void texts(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const std::string nc = std::to_string(ctx.store.nc);
  f.Edit1.setText(nc);
  if (!ctx.mainWindow.initFileRead)
    f.Edit4.setText("0..255");
  f.Edit5.setText(ctx.input.inpFileDir);
  f.Edit17.setText(ctx.report.reportFileDir);
  f.Edit18.setText(ctx.initial.treeFileDir);
  f.Edit39.setText(ctx.collection.Table2CollectionFileDir);
  f.Edit29.setText(std::to_string(ctx.input.BreakReadingPoint));
  // The set is written out as text only while its check box is on. Label130 and Label133 repeat
  // this text further down, so it must be set before them.
  f.Edit19.setText(f.CheckBox29.Checked() ? sets::MegaSetConstructorReconstruction(ctx.sets.InsertMegaSet)
                                          : std::string(placeholder));
  f.Edit34.setText(f.CheckBox5.Checked() ? sets::MegaSetConstructorReconstruction(ctx.sets.fissionMegaSet)
                                         : std::string(placeholder));
  for (Edit* e : {&f.Edit8, &f.Edit9, &f.Edit10, &f.Edit11, &f.Edit12, &f.Edit14, &f.Edit15, &f.Edit16,
                  &f.Edit33, &f.Edit38})
    e->setText(placeholder);
  for (Label* l : {&f.Label45, &f.Label46, &f.Label47, &f.Label48, &f.Label75, &f.Label76, &f.Label77,
                   &f.Label91, &f.Label92, &f.Label108, &f.Label150, &f.Label151})
    l->setCaption(placeholder);
  // The list type is spelled out because labels and a panel are mixed, and a plain braced list
  // could not deduce one common pointer type.
  for (Control* c : std::initializer_list<Control*>{&f.Label4, &f.Label10, &f.Label31, &f.Label32, &f.Label33,
                                                    &f.Label53, &f.Label128, &f.Label129, &f.Label135,
                                                    &f.Label136, &f.Label148, &f.Label156, &f.Panel9})
    c->setCaption("");
  f.Memo1.clear();
  for (int k = 1; k <= engine::cathVariables; ++k) {
    CathControls c = cathControls(f, k);
    for (Label* l : {&c.countLabel, &c.readingLabel, &c.classLabel})
      l->setCaption(ctx.registry.YName(k));
    // A ticked category starts with an empty step label, an unticked one shows the placeholder.
    c.stepLabel.setCaption(c.box.Checked() ? std::string() : std::string(placeholder));
  }
  f.Label144.setCaption(nc);
  f.Label86.setCaption(nc);
  f.Label85.setCaption(f.Label1.Caption());
  f.Label2.setCaption("Exclude Set Source");
  f.Label42.setCaption("Classification\r\nError [%]");
  f.Label70.setCaption("Class");
  f.Label74.setCaption("IR");
  f.Label90.setCaption("current");
  f.Label137.setCaption("Representa-\r\ntive step");
  f.Label130.setCaption(f.Edit19.Text());
  f.Label133.setCaption(f.Label130.Caption());
  f.Label66.setCaption("Normal proceeding");
  f.Label66.setFontColor(colors::clBlue);
  for (Label* l : {&f.Label67, &f.Label64, &f.Label157, &f.Label168})
    l->Hide();
}

// Needs PageControl1 already centred, since placeTitles measures from it. GroupBox1 goes 100
// pixels further right than its own width: a width of 300 gives a left edge of 400.
void positions(Tform1& f) {
  f.GroupBox1.setTop(15);
  f.GroupBox1.setLeft(f.GroupBox1.Width() + 100);
  placeTitles(f);
  f.Label157.setTop(f.Label60.Top());
  f.Label168.setTop(f.Panel7.Top() + f.Panel7.Height() - 20);
  f.Label168.setLeft(f.Panel7.Left() + f.Panel7.Width() - 60);
}

// Training follows its criterion: unsupervised for Distortion, supervised for the other two.
int trainingItem(int criterion) {
  return criterion == 0 ? 0 : 1;
}

// Makes the training groups and the read-only copies agree with the groups they depend on. An
// index of -1 means that nothing is chosen.
void radioGroups(Tform1& f) {
  f.RadioGroup8.setColumns(2);
  const int setCriterion = f.RadioGroup22.ItemIndex();
  // With nothing chosen the index is -1, and RadioGroup26 keeps its item.
  if (setCriterion >= 0 && setCriterion <= 2)
    f.RadioGroup26.setItemIndex(trainingItem(setCriterion));
  const int featureCriterion = f.RadioGroup23.ItemIndex();
  // Item 0 counts only while RadioGroup23 is enabled; items 1 and 2 count in either state.
  // Disabled with item 0, RadioGroup27 stays as it is; disabled with item 2, it gets item 1.
  if ((f.RadioGroup23.Enabled() && featureCriterion == 0) || featureCriterion == 1 || featureCriterion == 2)
    f.RadioGroup27.setItemIndex(trainingItem(featureCriterion));
  f.RadioGroup24.setEnabled(f.RadioGroup24.ItemIndex() >= 0);
  f.RadioGroup25.setEnabled(f.RadioGroup25.ItemIndex() >= 0);
  f.RadioGroup7.setItemIndex(f.RadioGroup23.ItemIndex());
  f.RadioGroup8.setItemIndex(f.RadioGroup2.ItemIndex());
  f.RadioGroup13.setItemIndex(f.RadioGroup12.ItemIndex());
  f.RadioGroup14.setItemIndex(f.RadioGroup12.ItemIndex());
  f.RadioGroup16.setItemIndex(f.RadioGroup23.ItemIndex());
  for (RadioGroup* copy : {&f.RadioGroup19, &f.RadioGroup34}) {
    copy->setCaption(f.RadioGroup18.Caption());
    // The items go in before the index, because the index refers to them.
    copy->setItems(f.RadioGroup18.Items());
    copy->setItemIndex(f.RadioGroup18.ItemIndex());
  }
  f.RadioGroup34.setColor(f.RadioGroup18.Color());
  f.RadioGroup11.setItemIndex(-1);
  f.RadioGroup33.setItemIndex(-1);
  for (RadioGroup* r : {&f.RadioGroup2, &f.RadioGroup9, &f.RadioGroup10, &f.RadioGroup13, &f.RadioGroup14,
                        &f.RadioGroup15, &f.RadioGroup16})
    r->setEnabled(false);
  f.RadioGroup3.setEnabled(true);
  f.Panel1.setColor(f.Panel1.Enabled() ? colors::clWhite : colors::clGray);
  f.Panel1.Hide();
  f.Panel9.Hide();
}

} // namespace

void FormCreate(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const std::string chain = ">FormCreate";
  // Taken before initRead and the later steps, so it holds the caption the window had on entry.
  ctx.mainWindow.radio23Caption = f.RadioGroup23.Caption();
  f.setWindowState(WindowState::Maximized);
  initRead(ctx, chain);
  frameControls(ctx);
  setRunTimeHints(ctx);
  twinCopies(f);
  texts(ctx);
  positions(f);
  f.Run1.setEnabled(true);
  memo2Header(ctx);
  radioGroups(f);
  for (TabSheet* sheet : {&f.TabSheet1, &f.TabSheet2, &f.TabSheet3, &f.TabSheet4, &f.TabSheet5, &f.TabSheet6,
                          &f.TabSheet7, &f.TabSheet8, &f.TabSheet9, &f.TabSheet10})
    sheet->Show();
  ctx.platform.pump();
  radioSynchro(ctx);
  f.setCaption("Tesmar will process " + ctx.input.inpFileDir);
  // Must follow radioGroups, which may have given RadioGroup27 an item. Here the choice is
  // cleared, and RadioGroup9 copies the resulting -1.
  if (centroids(f)) {
    f.RadioGroup27.setItemIndex(-1);
    f.RadioGroup9.setItemIndex(f.RadioGroup27.ItemIndex());
  }
  const std::string features = featureSetTextUpToNc(ctx);
  for (Label* l : {&f.Label112, &f.Label172, &f.Label117, &f.Label165})
    l->setCaption(features);
}

} // namespace tesmar::mainwin
