#include "fuzz_support.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "errors/catalogue_table.hpp"
#include "errors/text_utils.hpp"
#include "platform/text1250.hpp"

namespace tesmar::fuzz {
namespace {

constexpr char anyRun = '\x01';
constexpr char mayEndHere = '\x02'; // a pattern's last byte: the text may stop anywhere before it

DlgType typeOf(errors::Dialog d) {
  switch (d) {
  case errors::Dialog::Plain:
    return DlgType::Plain;
  case errors::Dialog::ConfirmOK:
  case errors::Dialog::ConfirmYesNo:
    return DlgType::Confirmation;
  case errors::Dialog::WarnOkCancelAbort:
  case errors::Dialog::WarnCancelAbort:
    return DlgType::Warning;
  case errors::Dialog::ContinueBox:
    return DlgType::Box;
  }
  violated("a catalogue entry of an unknown dialog");
}

// The template with its placeholders as any run of bytes, {s} as `s` when given.
std::string placeholders(std::string_view tmpl, const std::string* s) {
  std::string out;
  for (std::size_t i = 0; i < tmpl.size();) {
    const std::size_t close = tmpl[i] == '{' ? tmpl.find('}', i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      out += tmpl[i++];
      continue;
    }
    out += s && tmpl.substr(i, close - i + 1) == "{s}" ? *s : std::string(1, anyRun);
    i = close + 1;
  }
  return out;
}

std::string entryPattern(const errors::EntryDef& def) {
  std::string p = placeholders(fromUtf8(def.text), nullptr);
  if (def.handsTo) {
    const errors::EntryDef& outer = errors::entry(def.handsTo);
    return placeholders(fromUtf8(outer.text), &p);
  }
  if (def.delAmpers)
    p = errors::delAmpers(p);
  if (def.cut)
    p += mayEndHere;
  return p;
}

// The glob match with one kind of star, backtracking only to the last star (linear for these patterns).
bool matchFrom(std::string_view text, std::string_view pattern) {
  const bool cut = !pattern.empty() && pattern.back() == mayEndHere;
  if (cut)
    pattern.remove_suffix(1);
  std::size_t t = 0, p = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == anyRun) {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  if (cut)
    return true;
  while (p < pattern.size() && pattern[p] == anyRun)
    ++p;
  return p == pattern.size();
}

} // namespace

DialogKind catalogueKind(std::uint16_t nr) {
  const errors::EntryDef& def = errors::entry(nr);
  const DlgType type = typeOf(def.handsTo ? errors::entry(def.handsTo).dialog : def.dialog);
  return {type, entryPattern(def)};
}

DialogKind plainWith(std::string_view fragment) {
  return {DlgType::Plain, std::string(1, anyRun) + std::string(fragment) + anyRun};
}

std::vector<DialogKind> setTextKinds() {
  return {
      plainWith("Procedure \"MegaSetConstructor\" error: Here \""),
      plainWith("MegaSetConstructor error: Only digit or comma  is allowed here or too much dots"),
      plainWith("MegaSetConstructor error: Only digit is allowed here"),
  };
}

DialogKind degressiveOff() {
  return plainWith("is not checked, check it if you want this function should to work");
}

const DialogKind& initFileFailure(std::uint16_t nr) {
  static const std::array<DialogKind, 3> failures{catalogueKind(59), catalogueKind(60), catalogueKind(61)};
  return failures.at(std::size_t(nr) - 59);
}

std::vector<DialogKind> initFileKinds() {
  std::vector<DialogKind> kinds = setTextKinds();
  kinds.insert(kinds.end(),
               {initFileFailure(59), initFileFailure(60), initFileFailure(61), degressiveOff(),
                plainWith(" was turned on due to your choices in the "),
                plainWith(" were turned on due to your choices in\r\n"),
                plainWith("\r\nare not available, when\r\n"),
                plainWith("\r\nwere turned on because all classifications were turned off."),
                plainWith(" was turned off to check the drawings scaling."),
                plainWith(" unless you need it for control purposes.\r\nUncheck the "),
                plainWith("The features set can not be empty!! Correct the definition of the ")});
  return kinds;
}

bool matches(std::string_view text, std::string_view pattern) {
  return matchFrom(text, pattern);
}

void violated(std::string_view what) {
  std::fprintf(stderr, "\n*** what must hold does not: %.*s\n", int(what.size()), what.data());
  std::abort();
}

void GoingOnDialogs::startRun(const std::vector<DialogKind>& kinds) {
  if (!allowed_ || *allowed_ != kinds) {
    // A list added at the end of the deque leaves the others where they are.
    const auto known = std::ranges::find(knownKinds_, kinds);
    allowed_ = known != knownKinds_.end() ? &*known : &knownKinds_.emplace_back(kinds);
  }
  forget();
  preferNo_ = false;
  inputBoxes_ = false;
  inputBoxesShown_ = 0;
  firstAnswer_.reset();
  file_.reset();
}

Btn GoingOnDialogs::show(const DialogRequest& request) {
  ++shown_;
  const auto same = [&](const DialogRequest& r) {
    return r.type == request.type && r.buttons == request.buttons && r.text == request.text &&
           r.caption == request.caption;
  };
  if (!messages_.empty() && same(messages_.back().request)) {
    ++messages_.back().times;
  } else {
    bool known = false;
    static const std::vector<DialogKind> none;
    for (const DialogKind& k : allowed_ ? *allowed_ : none)
      known = known || (k.type == request.type && matches(request.text, k.pattern));
    if (!known)
      violated("a dialog this parser never shows: " + std::string(dlgTypeName(request.type)) + " \"" +
               request.text + "\"");
    messages_.push_back({request});
  }
  if (preferNo_ && request.buttons.has(Btn::No))
    return Btn::No;
  for (Btn b : {Btn::OK, Btn::Yes, Btn::Ignore, Btn::No, Btn::Cancel})
    if (request.buttons.has(b))
      return b;
  violated("a dialog without a button that lets the program go on");
}

std::string GoingOnDialogs::inputBox(std::string_view, std::string_view prompt,
                                     std::string_view defaultText) {
  if (!inputBoxes_)
    violated("an input box: " + std::string(prompt));
  ++inputBoxesShown_;
  if (firstAnswer_)
    return std::exchange(firstAnswer_, std::nullopt).value();
  return std::string(defaultText);
}

std::optional<std::string> GoingOnDialogs::fileDialog(const FileDialogRequest& request) {
  if (!file_)
    violated("a file dialog: " + request.title);
  return file_;
}

const DialogRequest& GoingOnDialogs::last() const {
  if (messages_.empty())
    violated("the last message asked for, and none was shown");
  return messages_.back().request;
}

std::size_t GoingOnDialogs::count(const DialogKind& kind) const {
  std::size_t n = 0;
  for (const Shown& s : messages_)
    n += s.request.type == kind.type && matches(s.request.text, kind.pattern) ? s.times : 0;
  return n;
}

FuzzPlatform& FuzzPlatform::forRun(const std::vector<DialogKind>& kinds) {
  static FuzzPlatform platform;
  platform.dialogs().startRun(kinds);
  return platform;
}

std::filesystem::path FuzzPlatform::write(std::string_view name, std::span<const std::uint8_t> bytes) const {
  const std::filesystem::path path = programDir() / name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  // Written with the system's calls: a stream's buffer, taken and filled by the sanitizer at every input,
  // cost more than the writing.
  bool written = fd >= 0;
  for (std::size_t at = 0; written && at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    written = n > 0;
    if (written)
      at += std::size_t(n);
  }
  written = fd >= 0 && ::close(fd) == 0 && written;
  check(written, "the input could not be written to " + path.string());
  return path;
}

namespace {

template <class T>
void renew(T& state) {
  state = T{};
}

// The tree of a new store, with no nodes; the blocks of the nodes' vectors and the list of nodes keep their
// storage, which the next sizing takes: an input reads the nodes a new store would give it without
// allocating them again.
void renewTree(engine::TreeStore& tree) {
  std::vector<engine::TnodeProps> props = std::move(tree.nodeProps);
  engine::NodeBlock centroids = std::move(tree.centroids);
  engine::NodeBlock deviations = std::move(tree.deviations);
  props.clear();
  tree = engine::TreeStore{};
  tree.nodeProps = std::move(props);
  tree.centroids = std::move(centroids);
  tree.deviations = std::move(deviations);
}

// The store of a new reading, with no events; its lists of vectors keep their blocks, which the next sizing
// takes, zeroing only the rows the last input wrote, instead of taking and zeroing fresh pages.
void renewStore(engine::EventStore& store) {
  engine::FloatMatrix lists[] = {std::move(store.vectList0), std::move(store.vectList)};
  store = engine::EventStore{};
  for (engine::FloatMatrix& list : lists)
    list.resize(0, 0);
  store.vectList0 = std::move(lists[0]);
  store.vectList = std::move(lists[1]);
}

} // namespace

void renewEngineState(EngineContext& ctx) {
  renew(ctx.sets);
  renewStore(ctx.store);
  renew(ctx.registry);
  renew(ctx.input);
  engine::TxtInputState& txt = ctx.txt;
  txt.txtEventFile.close();
  txt.headerValid = txt.rowCompleted = txt.rowsExhausted = false;
  txt.txtStretch = 0;
  txt.xDescr_Glob.clear();
  renew(ctx.featureHeader);
  renew(ctx.prep);
  renew(ctx.measures);
  renewTree(ctx.tree);
  renew(ctx.stats);
  renew(ctx.totals);
  renew(ctx.plots);
  renew(ctx.criteria);
  renew(ctx.division);
  renew(ctx.cart);
  renew(ctx.twoMeans);
  renew(ctx.initial);
  renew(ctx.search);
  renew(ctx.memory);
  renew(ctx.runSizes);
  renew(ctx.runArraysHold);
}

void renewRunState(RunContext& ctx) {
  renewEngineState(ctx);
  renew(ctx.session);
  // The report and the collection keep their files' objects and the bindings of the report's writers.
  ctx.report.reportFile.close();
  ctx.report.reportFileDir.clear();
  ctx.report.reportDate.clear();
  ctx.collection.Table2CollectionFile.close();
  ctx.collection.Table2CollectionFileDir.clear();
  ctx.collection.perfCounter = 1;
  renew(ctx.curves);
  renew(ctx.frames);
  renew(ctx.distributions);
  renew(ctx.leafSummary);
  renew(ctx.space);
  renew(ctx.treeFile);
  renew(ctx.loop);
  renew(ctx.exclude);
}

ChoicesKept::ChoicesKept(std::vector<RadioGroup*> groups, std::vector<CheckBox*> boxes,
                         std::vector<ComboBox*> combos) {
  for (RadioGroup* g : groups)
    groups_.emplace_back(g, g->ItemIndex());
  for (CheckBox* b : boxes)
    boxes_.emplace_back(b, b->Checked());
  for (ComboBox* c : combos)
    combos_.emplace_back(c, c->ItemIndex());
}

void ChoicesKept::restore() const {
  for (auto [g, index] : groups_)
    g->setItemIndex(index);
  for (auto [b, checked] : boxes_)
    b->setChecked(checked);
  for (auto [c, index] : combos_)
    c->setItemIndex(index);
}

std::vector<RadioGroup*> treeRestoredGroups(Tform1& f) {
  return {&f.RadioGroup3,  &f.RadioGroup4,  &f.RadioGroup12, &f.RadioGroup22, &f.RadioGroup23,
          &f.RadioGroup24, &f.RadioGroup25, &f.RadioGroup26, &f.RadioGroup27};
}

std::vector<CheckBox*> treeRestoredBoxes(Tform1& f) {
  return {&f.CheckBox1,  &f.CheckBox2,  &f.CheckBox3,  &f.CheckBox4, &f.CheckBox28,
          &f.CheckBox19, &f.CheckBox30, &f.CheckBox39, &f.CheckBox42};
}

std::string_view bytesOfFile(const std::filesystem::path& path, std::string& into) {
  // Read whole at its size with the system's calls: taken a byte at a time, a tree file's hundreds of
  // kilobytes grew the text a step at a time, and a stream's buffer, taken and filled by the sanitizer at
  // every read, cost more than the reading of most files. A file that cannot be read gives no bytes.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0)
    return {};
  struct stat about {};
  const std::size_t size = ::fstat(fd, &about) == 0 && about.st_size > 0 ? std::size_t(about.st_size) : 0;
  if (into.size() < size)
    into.resize(size);
  std::size_t at = 0;
  while (at < size) {
    const ssize_t n = ::read(fd, into.data() + at, size - at);
    if (n <= 0)
      break;
    at += std::size_t(n);
  }
  ::close(fd);
  return std::string_view(into).substr(0, at);
}

std::string bytesOfFile(const std::filesystem::path& path) {
  std::string bytes;
  bytes.resize(bytesOfFile(path, bytes).size());
  return bytes;
}

void setQuietly(CheckBox& box, bool checked) {
  Handler click = std::exchange(box.OnClick, nullptr);
  box.setChecked(checked);
  box.OnClick = std::move(click);
}

void QuietReport::writeLine(std::string_view text) {
  ++lines;
  if (last.size() < 8) {
    last.emplace_back(text);
    return;
  }
  // The oldest line's text takes the newest, in its own storage: a reader reports each bad row, and a new
  // text for each line cost an allocation a row.
  std::rotate(last.begin(), last.begin() + 1, last.end());
  last.back().assign(text);
}

} // namespace tesmar::fuzz
