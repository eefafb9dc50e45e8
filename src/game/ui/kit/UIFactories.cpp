/*
 * Turns one record into one detached widget: CreateElement loads models, writes the record's
 * fields into their text children and leaves attaching the result to the caller. A widget whose
 * main model cannot be made comes back null, while a missing text, amount or caption costs only
 * that part. The methods change no state of their factory, so one instance serves a whole list.
 */
#include "game/ui/kit/UIFactories.h"

#include <fmt/core.h>

#include <cmath>

#include "toolbox/Assertions.h"
#include "toolbox/Helpers.h"
#include "zun/core/Log.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

namespace {

constexpr const char* kFactoriesFolder = "UI/UIManager/UIFactories/";
constexpr double kSecondsPerMinute = 60;
// Per-minute figures of speeds such as 0.35 a second land a hair below the whole number they stand for.
constexpr double kFloorTolerance = 1e-9;
constexpr double kModuleIconScale = 3;

// Takes a path such as "Key->KeyName", a child of a child. Null comes back after an error is
// logged, so SetText and ShowGain skip that one text and the rest of the row still builds. The
// pointer is not owned: the component belongs to the object in the widget's tree.
zun::Text* FindText(const zun::Object& widget, std::string_view child) {
    zun::ObjectPtr found = widget.GetChild(child);
    zun::Text* text = found ? found->GetComponent<zun::Text>() : nullptr;
    if (!text) zun::LogError(fmt::format("{}: no text {}", widget.GetModelPath(), child));
    return text;
}

void SetText(const zun::Object& widget, std::string_view child, const std::string& value) {
    if (zun::Text* text = FindText(widget, child)) text->SetText(value);
}

void ShowGain(const zun::Object& widget, std::string_view child, double gain) {
    if (zun::Text* text = FindText(widget, child)) {
        text->SetText("+" + FormatShownNumber(gain));
        text->SetColor(kUpgradeGreen);
    }
}

std::string Folder(std::string_view factory) {
    return fmt::format("{}{}/", kFactoriesFolder, factory);
}

}  // namespace

// Both levels are rounded down before the subtraction, so the gain is the difference of two whole
// figures. With a speed of 0.39 and an upgrade of 0.03, 23.4 gives 23 and 21.6 gives 21, so the
// gain is 2, where rounding 1.8 down would give 1.
MiningSpeedFigures GetMiningSpeedFigures(double next_level_speed, double upgrade) {
    const auto per_minute = [](double speed) { return std::floor(kSecondsPerMinute * speed + kFloorTolerance); };
    const double current = per_minute(next_level_speed);
    return {.current = current, .gain = current - per_minute(next_level_speed - upgrade)};
}

zun::ObjectPtr AttributeFactory::CreateElement(const UIRecord& record) const {
    const std::string folder = Folder(GetName());
    zun::ObjectPtr field = zun::CreateObject(folder + "KeyValueField");
    if (!field) return nullptr;
    const std::string name = record.name.value_or("");
    SetText(*field, "Key->KeyName", toolbox::L(name));
    const std::string icon_path = folder + "Icons/" + name;
    // ModelExists is asked first so that an attribute with no icon of its own gets Default.
    zun::ObjectPtr icon = zun::CreateObject(zun::ModelExists(icon_path) ? icon_path : folder + "Icons/Default");
    zun::ObjectPtr holder = field->GetChild("Key->IconHolder");
    if (icon && holder) icon->AttachTo(*holder);
    const RecordValue value = record.value.value_or(RecordValue());
    SetText(*field, "CurrentValue", value.ToText());
    // Without an upgrade the row ends here with its value alone; an upgrade of 0 goes on.
    if (!record.upgrade) return field;
    const double current = value.ToNumber().value_or(0);
    const double upgrade = *record.upgrade;
    if (name == "MiningSpeed") {
        // The speed is in units a second and the row is that of the next level; the gain is over the level before.
        const MiningSpeedFigures figures = GetMiningSpeedFigures(current, upgrade);
        // Overwrites the per-second value written above with the whole per-minute figure.
        SetText(*field, "CurrentValue", FormatShownNumber(figures.current));
        ShowGain(*field, "UpgradedValue", figures.gain);
    } else if (upgrade > 0) {
        ShowGain(*field, "UpgradedValue", upgrade);
    }
    return field;
}

// UpgradeUICostFactory inherits this method: GetName() leads it to its own folder, and otherwise
// only the position of the amount differs.
zun::ObjectPtr PlayerResourceFactory::CreateElement(const UIRecord& record) const {
    const std::string folder = Folder(GetName());
    zun::ObjectPtr icon = zun::CreateObject(folder + "Icons/" + record.resource_name.value_or(""));
    zun::ObjectPtr amount = zun::CreateObject(folder + "Ammount");
    // Covers two cases: no icon returns null, and an icon without its amount model is returned
    // bare.
    if (!icon || !amount) return icon;
    if (auto* text = amount->GetComponent<zun::Text>()) {
        text->SetText(record.value.value_or(RecordValue()).ToText());
        if (record.not_enough) text->SetColor(kNotEnoughRed);
    }
    amount->AttachTo(*icon);
    amount->SetPosition(amount_position_);
    return icon;
}

zun::ObjectPtr UnlockIconFactory::CreateElement(const UIRecord& record) const {
    const std::string folder = Folder(GetName());
    // The record's path is relative to this factory's folder, not a full model path.
    zun::ObjectPtr icon = zun::CreateObject(folder + record.icon_path.value_or(""));
    zun::ObjectPtr title = zun::CreateObject(folder + "Title");
    if (!icon || !title) return icon;
    if (auto* text = title->GetComponent<zun::Text>()) text->SetText(record.title.value_or(""));
    title->AttachTo(*icon);
    return icon;
}

zun::ObjectPtr UnlockModulesFactory::CreateElement(const UIRecord& record) const {
    // The picture is the units' own module model, so nothing is read from the factory's folder.
    zun::ObjectPtr module = zun::CreateObject("Units/_Components/Modules/" + record.module_name.value_or(""));
    if (!module) return nullptr;
    if (zun::ObjectPtr state = module->GetChild("States->0")) {
        // The state's own placement on its platform is dropped: the list shows the bare picture, three times larger.
        state->SetPosition({});
        state->SetAngle(0);
        state->SetAnchor({});
        // The scale goes on the state, so the module object itself keeps the scale it was made
        // with.
        state->SetScale(kModuleIconScale);
        if (auto* sprite = state->GetComponent<zun::Sprite>()) sprite->SetHotSpot(zun::Vector{0, 0});
    }
    return module;
}

zun::ObjectPtr factories::ResourceIcon::CreateElement(const UIRecord& record) const {
    toolbox::Assert(record.upgrade.has_value(), "a level value row needs its upgrade");
    // The folder is UpgradeValue although the factory registers as LevelValue, so GetName() would
    // lead elsewhere.
    const std::string folder = Folder("UpgradeValue");
    zun::ObjectPtr field = zun::CreateObject(folder + "KeyValueField");
    if (!field) return nullptr;
    const std::string name = record.name.value_or("");
    SetText(*field, "Key->KeyName", toolbox::L(name));
    zun::ObjectPtr key = field->GetChild("Key");
    if (zun::ObjectPtr icon = zun::CreateObject(folder + "Icons/" + name); icon && key) icon->AttachTo(*key);
    SetText(*field, "CurrentValue", record.value.value_or(RecordValue()).ToText());
    // value_or(0) keeps a record without an upgrade away from the dereference, should execution go
    // on past the assertion.
    if (record.upgrade.value_or(0) > 0) ShowGain(*field, "UpgradedValue", *record.upgrade);
    return field;
}

}  // namespace game::ui
