/*
 * Dresses a pooled object as a progress bar by replacing its line sprite, sizing the parts round
 * it and laying divider marks, then shows a fraction by resizing that sprite. Setup stores the
 * size, axis and colour function that SetProgress reads, so it has to come first. The three
 * builders at the end take a bar from the pool, call Setup and leave the first fill to their
 * caller. Dividers come from a pool of their own: CreateDividers takes them and the next Setup
 * gives them back.
 */
#include "game/common/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "game/common/ReusablesMap.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Sprite.h"

namespace game {

ZUN_SCRIPT(ProgressBar)

namespace {

constexpr zun::Vector kInitialSize{100, 10};
constexpr double kBackgroundMargin = 4;
constexpr double kDividerWidth = 2;
constexpr zun::Color kDividerColor{1, 0, 0, 0};
constexpr zun::Vector kHealthBarSize{200, 10};
constexpr zun::Vector kMachineHealthBarSize{100, 8};
constexpr zun::Vector kMachineHealthBarPosition{0, -80};
// Bars float above the sprite by a third of its height over its centre.
constexpr double kAboveSpriteDivisor = 1.5;
// The rim round a health bar's trough, in the bar's units: some 2 pixels at the farthest zoom of a 1024 x 768 window,
// where the trough's own edge is under one.
constexpr double kHealthBarOutline = 6;
constexpr double kGreenFrom = 70;
constexpr double kYellowFrom = 30;
constexpr zun::Color kGreen = zun::Color::FromArgb(0xFF85B948);
constexpr zun::Color kYellow = zun::Color::FromArgb(0xFFC4CC49);
constexpr zun::Color kRed = zun::Color::FromArgb(0xFFE23E3E);
constexpr zun::Color kShieldBlue = zun::Color::FromArgb(0xFF569AFF);
constexpr const char* kFirstState = "Visual->States->0";

zun::Sprite* SpriteOf(zun::Object* object) {
    return object ? object->GetComponent<zun::Sprite>() : nullptr;
}

}  // namespace

zun::ObjectPtr TakeFromPool(const char* name) {
    if (ReusablesPool* pool = FindReusablesPool(name)) return pool->Get();
    return zun::CreateObject(name);
}

// With no pool of that name, the reference passed in is simply dropped.
void GiveBackToPool(const char* name, zun::ObjectPtr object) {
    if (ReusablesPool* pool = FindReusablesPool(name)) pool->Reuse(std::move(object));
}

void ProgressBar::Init(zun::Object& object) {
    Script::Init(object);
    // Has to hold the model's own line before Setup, which detaches whatever line_ points to;
    // otherwise the authored line would stay in the container beside the new one.
    line_ = object.GetChild("LineContainer->Line");
    Setup({.size = kInitialSize, .color = zun::Color{1, 1, 0, 0}});
}

void ProgressBar::Setup(Options options) {
    zun::ObjectPtr container = object_->GetChild("LineContainer");
    if (!container) {
        zun::LogError("A progress bar without LineContainer");
        return;
    }
    // A pooled bar starts from the model's line, whatever its last owner did to it.
    if (line_) line_->Detach();
    line_ = zun::CreateObject(kProgressBarLineModel);
    // Setup ends here when no line can be made, before the new size and colours are stored.
    // SetProgress and SetColor both skip a null line_.
    if (!line_) return;
    line_->AttachTo(*container);

    if (zun::ObjectPtr dividers = object_->GetChild("DividerContainer")) {
        // Given back before the detach, because afterwards the container no longer lists them.
        for (const zun::ObjectPtr& divider : dividers->GetChildren()) GiveBackToPool(kProgressBarDividerModel, divider);
        dividers->DetachChildren();
    }

    size_ = options.size;
    if (options.color) color_ = *options.color;
    axis_ = options.axis;
    get_custom_color_ = std::move(options.get_custom_color);

    // The scale carries the line's thickness and the sprite size set by SetProgress its length, so
    // the scale along the fill axis is 1, or -1 when mirrored. A 200 by 10 bar on X gets scale (1,
    // 10) and starts at x = -100; a progress of 0.25 then sets the sprite size to (50, 1).
    if (axis_ == Axis::X) {
        line_->SetScale(zun::Scale{1, size_.y});
        line_->SetPosition({-size_.x / 2, 0});
    } else {
        line_->SetScale(zun::Scale{size_.x, -1});
        line_->SetPosition({0, size_.y / 2});
        // Mirrored, a line that hangs from its top edge grows up from the bar's lower edge.
        if (zun::Sprite* sprite = SpriteOf(line_.get())) sprite->SetHotSpot(zun::Vector{0, 0});
    }
    if (zun::ObjectPtr background = object_->GetChild("Background"))
        background->SetScale(zun::Scale{size_.x + kBackgroundMargin, size_.y + kBackgroundMargin});
    if (zun::ObjectPtr outline = object_->GetChild("Outline")) {
        outline->RenderSwitch().Set(options.outline.has_value());
        // Both margins are totals over two sides. For a 200 by 10 bar with an outline of 6 the
        // background is 204 by 14 and the rim 4 + 12 = 16, so the outline is 216 by 26 and shows 6
        // units past the background on each side.
        double rim = kBackgroundMargin + 2 * options.outline.value_or(0);
        outline->SetScale(zun::Scale{size_.x + rim, size_.y + rim});
    }
    line_->SetColor(color_);
    object_->RenderSwitch().Set(false);
    // Comes after size_ is stored, since the marks are spaced and scaled from it.
    if (options.max_value) CreateDividers(*options.max_value);
}

// NaN is turned into 0 separately because comparisons with NaN are false, so a clamp could not be
// relied on to bring it into range.
void ProgressBar::SetProgress(double progress) {
    zun::Assert(progress >= 0 && progress <= 1, "a progress outside 0..1");
    // With assertions off the fill stays drawable.
    double fill = std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
    if (!object_->RenderSwitch().GetSetValue()) object_->RenderSwitch().Set(true);
    if (zun::Sprite* sprite = SpriteOf(line_.get())) {
        if (axis_ == Axis::X)
            sprite->SetSize(zun::Vector{size_.x * fill, 1});
        else
            sprite->SetSize(zun::Vector{1, size_.y * fill});
    }
    if (get_custom_color_ && line_) line_->SetColor(get_custom_color_(fill));
}

// Since color_ is not updated, passing the returned value back restores the stored colour. On a
// bar with a colour function the next SetProgress paints over either one.
zun::Color ProgressBar::SetColor(zun::Color color) {
    if (line_) line_->SetColor(color);
    return color_;
}

void ProgressBar::CreateDividers(double max_value) {
    zun::ModelPtr model = object_->GetModel();
    zun::DataPtr settings = model ? model->GetData()->GetData("Settings") : nullptr;
    double threshold = settings ? static_cast<double>(settings->GetInt("Threshold", 0)) : 0;
    if (threshold <= 0) {
        zun::LogError("A progress bar without a positive Settings Threshold");
        return;
    }
    // A maximum below one threshold has no marks. This also keeps a zero maximum away from the
    // division below.
    if (max_value < threshold) return;
    // With a threshold of 50 on a bar 200 wide, a maximum of 120 gives whole = 2, two marks and a
    // spacing of 83.3, at x = -16.7 and 66.7. A maximum of 100 also gives whole = 2, but the
    // second mark would fall on the end, so one is left, at x = 0.
    double whole = std::floor(max_value / threshold);
    // Only the marks strictly inside the bar: an exact multiple has its last one on the end.
    auto count = static_cast<int>(whole) - (whole * threshold == max_value ? 1 : 0);
    double spacing = threshold / max_value * size_.x;
    zun::ObjectPtr container = object_->GetChild("DividerContainer");
    if (!container) return;
    for (int i = 1; i <= count; ++i) {
        zun::ObjectPtr divider = TakeFromPool(kProgressBarDividerModel);
        if (!divider) return;
        divider->AttachTo(*container);
        divider->SetScale(zun::Scale{kDividerWidth, size_.y});
        divider->SetColor(kDividerColor);
        divider->SetPosition({-size_.x / 2 + spacing * i, 0});
    }
}

// The limits are hit points turned into fractions of max_hp: for 200 they are 0.35 and 0.15. For
// 50 the green limit is 1.4, beyond a full bar, so such a unit starts out yellow.
zun::Color GetHealthColor(double progress, double max_hp) {
    if (progress >= kGreenFrom / max_hp) return kGreen;
    if (progress >= kYellowFrom / max_hp) return kYellow;
    return kRed;
}

zun::ObjectPtr AddHealthBar(zun::Object& component, bool machine, double max_hp) {
    zun::ObjectPtr bar = TakeFromPool(kProgressBarModel);
    auto* script = bar ? bar->GetScript<ProgressBar>() : nullptr;
    if (!script) return nullptr;
    zun::Vector size = kHealthBarSize;
    if (machine) {
        size = kMachineHealthBarSize;
        bar->SetPosition(kMachineHealthBarPosition);
    } else {
        // A state 90 units tall puts the bar at y = -60. Without a state the height counts as 0
        // and the bar sits on the component's origin.
        zun::ObjectPtr state = component.GetChild(kFirstState);
        double height = state ? state->GetSizeWithChildren().y : 0;
        bar->SetPosition({0, -height / kAboveSpriteDivisor});
    }
    // Setup hides the bar before it is attached, so it stays unseen on the unit until the caller's
    // first SetProgress.
    script->Setup({.size = size,
                   .get_custom_color = [max_hp](double progress) { return GetHealthColor(progress, max_hp); },
                   .max_value = max_hp,
                   .outline = kHealthBarOutline});
    bar->AttachTo(component);
    return bar;
}

zun::ObjectPtr AddPowerShieldHealthBar(zun::Object& platform) {
    zun::ObjectPtr bar = TakeFromPool(kProgressBarModel);
    auto* script = bar ? bar->GetScript<ProgressBar>() : nullptr;
    if (!script) return nullptr;
    // The blue comes from the colour function, so it reaches the line at the first SetProgress;
    // color_ keeps its earlier value.
    script->Setup({.size = kHealthBarSize, .get_custom_color = [](double) { return kShieldBlue; }});
    bar->SetName("PowerShieldHealthBar");
    zun::ObjectPtr state = platform.GetChild(kFirstState);
    // Measures the state without its children, unlike AddHealthBar, so the two bars can sit at
    // different heights over the same object.
    double height = state ? state->GetSize().y : 0;
    bar->SetPosition({0, -height / kAboveSpriteDivisor});
    bar->AttachTo(platform);
    return bar;
}

// The bar is returned unattached and unplaced. The script can be null even when the bar is not, so
// check it before filling.
std::pair<zun::ObjectPtr, ProgressBar*> CreateConstructionTimeProgressBar(zun::Vector size) {
    zun::ObjectPtr bar = TakeFromPool(kProgressBarModel);
    auto* script = bar ? bar->GetScript<ProgressBar>() : nullptr;
    if (script) script->Setup({.size = size, .color = kShieldBlue});
    return {bar, script};
}

}  // namespace game
