/*
 * Compares a window's controls with hand-written lists and records each difference as a non-fatal
 * test failure, so one run can show several. The list checks split their names with words() and
 * resolve them through lookup(), which reports a missing control and returns null; the caller then
 * skips that name and goes on. The form is only read.
 */
#include "table_checks.hpp"

#include <gtest/gtest.h>

#include "platform/text1250.hpp"

namespace tesmar::testing {

// The views point into the text behind list, which must outlive them. Repeated, leading and
// trailing blanks give no empty words: " a  b " yields a and b.
std::vector<std::string_view> words(std::string_view list) {
  std::vector<std::string_view> out;
  while (!list.empty()) {
    auto start = list.find_first_not_of(' ');
    if (start == std::string_view::npos)
      break;
    list.remove_prefix(start);
    auto end = list.find(' ');
    out.push_back(list.substr(0, end));
    // After the last word end is npos, and remove_prefix() by more than the size would be
    // undefined.
    list.remove_prefix(end == std::string_view::npos ? list.size() : end);
  }
  return out;
}

namespace {

// The named control, or null after a failure that names the window and the missing control.
const Control* lookup(const Form& form, std::string_view name) {
  const Control* c = form.find(name);
  if (!c)
    ADD_FAILURE() << form.name() << " has no control " << name;
  return c;
}

const Control* containerOf(const Form& form, std::string_view name) {
  return name.empty() ? nullptr : lookup(form, name);
}

// The climb starts at the parent, so a control does not lie in itself. A null container stands for
// the window and accepts any depth, since the climb then ends without a match.
bool liesIn(const Control& c, const Control* container) {
  for (const Control* p = c.parent(); p; p = p->parent())
    if (p == container)
      return true;
  return container == nullptr;
}

} // namespace

void expectKinds(const Form& form, std::span<const NamesOfKind> expected) {
  for (const auto& group : expected)
    for (auto name : words(group.names)) {
      if (const Control* c = lookup(form, name)) {
        EXPECT_EQ(kindName(c->kind()), kindName(group.kind)) << form.name() << "." << name;
      }
    }
}

void expectInside(const Form& form, std::span<const Placed> expected) {
  for (const auto& group : expected) {
    const Control* container = containerOf(form, group.container);
    for (auto name : words(group.names)) {
      if (const Control* c = lookup(form, name)) {
        EXPECT_TRUE(liesIn(*c, container))
            << form.name() << "." << name << " is not inside " << group.container;
      }
    }
  }
}

void expectDirectlyIn(const Form& form, std::span<const Placed> expected) {
  for (const auto& group : expected) {
    const Control* container = containerOf(form, group.container);
    for (auto name : words(group.names)) {
      if (const Control* c = lookup(form, name)) {
        EXPECT_EQ(c->parent(), container) << form.name() << "." << name << " should stand directly in "
                                          << (group.container.empty() ? "the window" : group.container);
      }
    }
  }
}

void expectCaptions(const Form& form, std::span<const Text> expected) {
  for (const auto& t : expected) {
    const Control* c = lookup(form, t.name);
    if (!c)
      continue;
    // The static_cast relies on the kind Edit belonging only to Edit objects.
    const std::string& shown =
        c->kind() == ControlKind::Edit ? static_cast<const Edit*>(c)->Text() : c->Caption();
    EXPECT_EQ(shown, fromUtf8(t.text)) << form.name() << "." << t.name;
  }
}

void expectItems(const Form& form, std::span<const Text> expected) {
  for (const auto& t : expected) {
    const Control* c = lookup(form, t.name);
    if (!c)
      continue;
    std::vector<std::string> items;
    if (const auto* list = dynamic_cast<const ItemsControl*>(c))
      items = list->Items();
    else if (const auto* memo = dynamic_cast<const Memo*>(c))
      items = memo->Lines();
    else
      ADD_FAILURE() << form.name() << "." << t.name << " holds no items";
    std::string joined;
    // The break goes before every item but the first, so items a and b join to "a\nb" with none at
    // the end.
    for (size_t i = 0; i < items.size(); ++i)
      joined += (i ? "\n" : "") + items[i];
    EXPECT_EQ(joined, fromUtf8(t.text)) << form.name() << "." << t.name;
  }
}

// When captions repeat, the first in the order of controls() wins; finding none records no
// failure.
const Control* findByCaption(const Form& form, std::string_view utf8Caption) {
  const std::string caption = fromUtf8(utf8Caption);
  for (const auto& c : form.controls())
    if (c->Caption() == caption)
      return c.get();
  return nullptr;
}

} // namespace tesmar::testing
