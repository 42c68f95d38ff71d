// Band-split sliders in the editor: counting the bands, a dragged split
// pushing the others along, band pages hidden behind a split at its maximum,
// and changes from outside that recount without reordering.
#include <array>

#include "editor/band_splt_listener.h"
#include "gui_test_support.h"

using gui_test::EditorInstance;

namespace {

class EditorSplits : public EditorInstance {
 protected:
  void SetUp() override {
    EditorInstance::SetUp();
    ASSERT_TRUE(open_editor());
  }
  guikit::Fader& fader(int k) { return gui->use_master().split(k); }
  // A change by the user, then the button going up gives the parameter back.
  void drag(int k, double v) {
    ASSERT_TRUE(fader(k).set_value_by_user(v, guikit::kOriginMouse));
    auto* listener = dynamic_cast<plugcore::NumParamListener*>(fader(k).get_first_listener());
    ASSERT_NE(listener, nullptr);
    listener->end_change(guikit::kOriginMouse);
  }
  std::array<double, 3> values() { return {{fader(0).get_value(), fader(1).get_value(), fader(2).get_value()}}; }
  std::array<bool, 4> shown() {
    std::array<bool, 4> bands{};
    for (int b = 0; b < 4; ++b) bands[static_cast<size_t>(b)] = gui->use_master().is_band_shown(b);
    return bands;
  }
};

using Shown = std::array<bool, 4>;
using Values = std::array<double, 3>;

}  // namespace

TEST(BandSplit, CountingStopsAtTheFirstSplitAtItsMaximum) {
  const struct {
    std::array<double, 3> splits;
    int bands;
  } cases[] = {{{{1.0, 1.0, 1.0}}, 1},         {{{0.2, 0.5, 0.8}}, 4},        {{{0.2, 1.0, 0.3}}, 2},
               {{{1.0 - 1e-10, 0.5, 0.5}}, 1}, {{{1.0 - 1e-8, 1.0, 1.0}}, 2}, {{{0.0, 0.0, 1.0}}, 3}};
  for (const auto& c : cases) EXPECT_EQ(BandSpltListener::count_bands(c.splits), c.bands) << c.splits[0];
}

TEST_F(EditorSplits, DraggedSplitsPushTheOthersAlongAndWriteTheirParameters) {
  EXPECT_EQ(values(), (Values{{1.0, 1.0, 1.0}})) << "the defaults are at the maximum";
  EXPECT_EQ(shown(), (Shown{{true, false, false, false}}));
  drag(0, 0.2);
  drag(1, 0.5);
  drag(2, 0.8);
  EXPECT_EQ(shown(), (Shown{{true, true, true, true}}));

  // Split 1 below split 0 drags split 0 down; split 2, higher already, stays.
  host.automations.clear();
  drag(1, 0.1);
  EXPECT_EQ(values(), (Values{{0.1, 0.1, 0.8}}));
  EXPECT_EQ((std::array<float, 3>{norm(9), norm(10), norm(11)}), (std::array<float, 3>{0.1f, 0.1f, 0.8f}));
  float reported = -1.0f;
  for (const MockHost::Automation& a : host.automations) reported = a.index == 9 ? a.value : reported;
  EXPECT_EQ(reported, 0.1f) << "the pushed split is reported like a drag";

  // Split 0 past both others pushes them up.
  drag(0, 0.9);
  EXPECT_EQ(values(), (Values{{0.9, 0.9, 0.9}}));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(norm(9 + k), 0.9f);

  // Split 1 at its maximum: bands 3 and 4 (2 and 3) go; the first band never does.
  drag(1, 1.0);
  EXPECT_EQ(values(), (Values{{0.9, 1.0, 1.0}}));
  EXPECT_EQ(shown(), (Shown{{true, true, false, false}}));
  drag(0, 1.0);
  EXPECT_EQ(shown(), (Shown{{true, false, false, false}}));
  drag(0, 0.4);
  EXPECT_EQ(shown(), (Shown{{true, true, false, false}}));
}

TEST_F(EditorSplits, ChangesFromOutsideRecountButDoNotReorder) {
  drag(0, 0.3);
  drag(1, 0.6);
  EXPECT_EQ(shown(), (Shown{{true, true, true, false}}));
  window->advance_ms(600);  // the user's hold on the parameters ends
  host.automations.clear();
  // The host moves split 1 below split 0; the editor follows it as a change from outside.
  effect->setParameter(effect, 10, 0.1f);
  EXPECT_EQ(fader(1).get_value(), static_cast<double>(0.1f));
  EXPECT_EQ(fader(0).get_value(), 0.3) << "no push from outside";
  EXPECT_TRUE(host.automations.empty());
  effect->setParameter(effect, 9, 1.0f);
  EXPECT_EQ(shown(), (Shown{{true, false, false, false}}));
}
