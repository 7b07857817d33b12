// Every text of every scene and template, in every palette, against what is drawn under
// it: a table of the texts that do not reach their contrast, which must stay empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdSettings.h"
#include "platform/Layout.h"
#include "platform/Palette.h"
#include "scenes/AdNetworksBuilder.h"
#include "scenes/Scenes.h"
#include "scenes/UiKit.h"
#include "support/EngineHarness.h"

namespace wr::scenes {
namespace {

using platform::Color;
using platform::GameObject;
using platform::Palette;
using platform::PaletteName;
using platform::RectF;
using platform::Rgba;

struct Failure {
  std::string where;  // scene or template, then the object's path
  std::string text, under;
  double ratio, need;
};

bool Contains(const RectF& outer, const RectF& inner) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.right() <= outer.right() + kSlack &&
         inner.bottom() <= outer.bottom() + kSlack;
}

// Finds, for each text, the colours it may be drawn on: the canvas's background and every
// image drawn before it that overlaps it, in drawing order, each blended over what lies
// below. An image that covers the text replaces what is below; one that covers part of it
// (or fills only part of itself) adds its colour to the candidates. Hidden objects stay
// hidden, except the text's own hidden ancestors: every panel is checked as if opened.
class ContrastWalk {
public:
  ContrastWalk(const Palette& palette, std::string where) : palette_(palette), where_(std::move(where)) {}

  // Checks the texts of the roots from `textsFrom` on, over everything drawn before them.
  void Check(const std::vector<const GameObject*>& roots, std::size_t textsFrom = 0) {
    std::vector<std::pair<const GameObject*, RectF>> texts;
    for (std::size_t i = textsFrom; i < roots.size(); ++i) CollectTexts(*roots[i], Resolve(*roots[i], kCanvas), texts);
    for (auto& [text, rect] : texts) CheckText(*text, rect, roots);
    checked_ += static_cast<int>(texts.size());
  }

  const std::vector<Failure>& failures() const { return failures_; }
  int checked() const { return checked_; }

private:
  static constexpr RectF kCanvas{0, 0, platform::kCanvasWidth, platform::kCanvasHeight};

  static RectF Resolve(const GameObject& o, const RectF& parent) { return platform::ResolveRect(o.rect, parent); }

  // The rectangles of a scroll view's children follow its content's position.
  static RectF ChildRect(const GameObject& parent, const RectF& parentRect, std::size_t index) {
    RectF r = Resolve(*parent.children()[index], parentRect);
    if (parent.scroll && index == 0) r = platform::ScrolledContent(*parent.scroll, parentRect, r);
    return r;
  }

  void CollectTexts(const GameObject& o, const RectF& rect, std::vector<std::pair<const GameObject*, RectF>>& out) {
    if (o.text || o.input) out.emplace_back(&o, rect);
    for (std::size_t i = 0; i < o.children().size(); ++i) CollectTexts(*o.children()[i], ChildRect(o, rect, i), out);
  }

  static bool OnChainOf(const GameObject& o, const GameObject& target) {
    for (const GameObject* at = &target; at; at = at->parent())
      if (at == &o) return true;
    return false;
  }

  struct Under {
    std::vector<Rgba> colors;
    std::vector<Color> roles;  // the last role laid over the whole text, for the table
  };

  // Walks in drawing order up to the target's own text; false once it is reached.
  bool Layers(const GameObject& o, const RectF& rect, const GameObject& target, const RectF& targetRect, Under& under) {
    if (!o.activeSelf() && !OnChainOf(o, target)) return true;
    if (o.image) Lay(*o.image, rect, targetRect, under);
    if (&o == &target) return false;
    for (std::size_t i = 0; i < o.children().size(); ++i)
      if (!Layers(*o.children()[i], ChildRect(o, rect, i), target, targetRect, under)) return false;
    return true;
  }

  void Lay(const platform::ImageWidget& image, const RectF& rect, const RectF& targetRect, Under& under) {
    const Rgba color = palette_[image.color];
    const RectF overlap = platform::Intersect(rect, targetRect);
    if (color.a == 0 || overlap.w <= 0 || overlap.h <= 0) return;
    const bool whole =
        Contains(rect, targetRect) && (image.fill == platform::FillMethod::None || image.fillAmount >= 1);
    std::vector<Rgba> next;
    for (Rgba below : under.colors) next.push_back(platform::Over(color, below));
    if (whole) {
      under.colors = next;
      under.roles = {image.color};
    } else {
      for (Rgba c : next)
        if (std::find(under.colors.begin(), under.colors.end(), c) == under.colors.end()) under.colors.push_back(c);
      under.roles.push_back(image.color);
    }
  }

  void CheckText(const GameObject& text, const RectF& rect, const std::vector<const GameObject*>& roots) {
    Under under{{palette_[Color::Background]}, {Color::Background}};
    for (const GameObject* root : roots)
      if (!Layers(*root, Resolve(*root, kCanvas), text, rect, under)) break;
    const platform::TextWidget style = text.text ? *text.text : platform::TextWidget{};
    std::vector<Color> inks{style.color};
    if (text.input) inks.push_back(Color::TextMuted);  // the placeholder
    const double need = palette_.MinTextContrast(platform::IsLargeText(style.fontSize, style.bold));
    for (Color ink : inks) {
      double worst = 21;
      for (Rgba below : under.colors)
        worst = std::min(worst, platform::ContrastRatio(platform::Over(palette_[ink], below), below));
      if (worst + 1e-9 < need)
        failures_.push_back({where_ + ": " + PathOf(text), NameOf(ink), Names(under.roles), worst, need});
    }
  }

  static std::string PathOf(const GameObject& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
  }

  static std::string Names(const std::vector<Color>& roles) {
    std::string s;
    for (Color r : roles) s += (s.empty() ? "" : " + ") + std::string(platform::NameOf(r));
    return s;
  }

  const Palette& palette_;
  std::string where_;
  std::vector<Failure> failures_;
  int checked_ = 0;
};

std::string Table(const std::vector<Failure>& failures) {
  std::ostringstream out;
  for (const Failure& f : failures) {
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.2f < %.1f", f.ratio, f.need);
    out << "  " << f.where << " | " << f.text << " on " << f.under << " | " << ratio << "\n";
  }
  return out.str();
}

std::vector<const GameObject*> View(const std::vector<std::unique_ptr<GameObject>>& roots) {
  std::vector<const GameObject*> view;
  for (auto& r : roots) view.push_back(r.get());
  return view;
}

TEST(Contrast, EveryTextOfEverySceneReadsInEveryPalette) {
  testing::EngineHarness h;
  RegisterAll(h.engine(), SceneContext{});
  std::vector<Failure> failures;
  int checked = 0;
  for (PaletteName name : platform::kPaletteNames) {
    const Palette& palette = Palette::Of(name);
    auto check = [&](const std::string& where, const std::vector<const GameObject*>& roots) {
      ContrastWalk walk(palette, std::string(platform::NameOf(name)) + " " + where);
      walk.Check(roots);
      checked += walk.checked();
      failures.insert(failures.end(), walk.failures().begin(), walk.failures().end());
    };
    for (const std::string& scene : h.engine().SceneNames()) {
      auto roots = h.engine().BuildDetached(scene);
      check("scene " + scene, View(roots));
    }
    for (const std::string& name : h.engine().TemplateNames()) {
      auto object = h.engine().InstantiateDetached(name);
      check("template " + name, {object.get()});
    }
  }
  EXPECT_GT(checked, 0) << "no text was reached";
  EXPECT_TRUE(failures.empty()) << failures.size() << " texts below their contrast:\n" << Table(failures);
}

// The ad networks' video player and banner are drawn above every screen: their texts read
// over each scene, in every palette.
TEST(Contrast, TheVideoPlayerAndTheBannerReadOverEveryScreenInEveryPalette) {
  testing::EngineHarness h;
  RegisterAll(h.engine(), SceneContext{});
  const std::unique_ptr<GameObject> networks = BuildAdNetworks(h.engine(), ads::AdSettings{});
  std::vector<Failure> failures;
  int checked = 0;
  for (PaletteName name : platform::kPaletteNames) {
    const Palette& palette = Palette::Of(name);
    for (const std::string& scene : h.engine().SceneNames()) {
      auto roots = h.engine().BuildDetached(scene);
      std::vector<const GameObject*> view = View(roots);
      const std::size_t ads = view.size();
      view.push_back(networks.get());
      ContrastWalk walk(palette, std::string(platform::NameOf(name)) + " over scene " + scene);
      walk.Check(view, ads);
      checked += walk.checked();
      failures.insert(failures.end(), walk.failures().begin(), walk.failures().end());
    }
  }
  EXPECT_GT(checked, 0) << "no text of the player or the banner was reached";
  EXPECT_TRUE(failures.empty()) << failures.size() << " texts below their contrast:\n" << Table(failures);
}

// The walk finds what a careless screen would do: a light label on a light button, a text
// left on a dimmed screen, a label half over a dark strip; and it passes sound ones.
TEST(Contrast, TheWalkFindsUnreadableTexts) {
  std::vector<std::unique_ptr<GameObject>> roots;
  GameObject& root = ui::Canvas(roots, "Canvas");
  GameObject& silver = ui::Button(
      root, "Button_Silver", "نقره", [] {}, ui::colors::Silver);
  silver.Child("RtlText_Label")->text->color = ui::colors::LightText;
  ui::Place(silver, {0.5f, 1}, {0, -100}, {460, 110});
  GameObject& gold = ui::Button(
      root, "Button_Gold", "طلا", [] {}, ui::colors::GoldColor);
  ui::Place(gold, {0.5f, 1}, {0, -300}, {460, 110});
  GameObject& dimmed = ui::Overlay(root, "UI_Dim");
  GameObject& loose = ui::Text(dimmed, "Loose", "متن", 32, ui::colors::Text, true);
  ui::Place(loose, {0.5f, 0.5f}, {0, 0}, {400, 50});
  GameObject& strip = ui::Image(root, "Strip", "", ui::colors::Header);
  ui::Place(strip, {0.5f, 0}, {0, 200}, {720, 20});
  GameObject& straddling = ui::Text(root, "Straddling", "متن", 32, ui::colors::Text, true);
  ui::Place(straddling, {0.5f, 0}, {0, 190}, {400, 50});

  ContrastWalk walk(Palette::Of(PaletteName::Normal), "fixture");
  walk.Check(View(roots));
  std::vector<std::string> found;
  for (const Failure& f : walk.failures()) found.push_back(f.where + " " + f.text + " on " + f.under);
  EXPECT_EQ(found, (std::vector<std::string>{
                       "fixture: Canvas/Button_Silver/RtlText_Label LightText on Silver",
                       "fixture: Canvas/UI_Dim/Loose Text on Dim",
                       "fixture: Canvas/Straddling Text on Background + Header",
                   }))
      << Table(walk.failures());
}

}  // namespace
}  // namespace wr::scenes
