/*
 * Fills a demo scene with fixed sample values and makes its buttons open windows or play a collect
 * animation. Init runs four set-up steps, and each finds its part of the scene by child name and
 * leaves out what is absent, so a partial scene still starts. The one value that changes is
 * blue_liquid_: SetUpHUD shows it first, and Collect raises it when the flying liquid lands.
 * Callbacks kept by the scene's buttons and the HUD hold the demo weakly and find its script again
 * each time they run.
 */
#include "game/ui/UiKitDemo.h"

#include <fmt/core.h>

#include <map>
#include <string>

#include "game/ui/hud/HUD.h"
#include "game/ui/kit/ComponentHeader.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/ui/kit/ObjectContainer.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Log.h"
#include "zun/scene/Button.h"
#include "zun/scene/Object.h"
#include "zun/scene/Sprite.h"

namespace game::ui {

ZUN_SCRIPT(UiKitDemo)

namespace {

// Only these three resources have a limit. Gem and BattleScore have no entry, so their captions
// are given no capacity.
const std::map<std::string, double> kCapacities = {{"RedLiquid", 1000}, {"GreenLiquid", 500}, {"BlueLiquid", 2000}};
constexpr double kCollected = 30;
constexpr zun::Vector kCollectFrom{1024, 1180};

HUD* FindHUD(const zun::Object& demo) {
    zun::ObjectPtr hud = demo.GetChild("HUD");
    return hud ? hud->GetScript<HUD>() : nullptr;
}

// Serves both as the lookup handed to the HUD and as a direct call here. "RedLiquid" gives 1000,
// while an unknown name such as "Gem" gives nullopt, which stands for no capacity, not for a
// capacity of 0.
std::optional<double> GetCapacity(const std::string& resource_name) {
    auto found = kCapacities.find(resource_name);
    return found == kCapacities.end() ? std::nullopt : std::optional<double>(found->second);
}

// One name fills both the factory and the composer field, and the finished list is later taken
// from the CreateUI result under that same name. It must therefore match a registered pair.
UIRecord Row(const char* factory, const char* name, RecordValue value, std::optional<double> upgrade) {
    return {.factory = factory, .composer = factory, .name = name, .value = std::move(value), .upgrade = upgrade};
}

// Cost records are identified by resource_name and leave name and upgrade unset, the reverse of
// what Row fills in.
UIRecord Cost(const char* factory, const char* resource, RecordValue value, bool not_enough = false) {
    return {.factory = factory,
            .composer = factory,
            .value = std::move(value),
            .resource_name = resource,
            .not_enough = not_enough};
}

// Does nothing when either side is null, so a list that was not built leaves the rest of the page
// as it is.
void AttachAt(const zun::ObjectPtr& composition, const zun::ObjectPtr& parent, zun::Vector position) {
    if (!composition || !parent) return;
    composition->AttachTo(*parent);
    composition->SetPosition(position);
}

}  // namespace

void UiKitDemo::Init(zun::Object& object) {
    // The base comes first because every step below works through object_.
    Script::Init(object);
    SetUpHUD();
    SetUpUnitPage();
    SetUpSquad();
    SetUpButtons();
    zun::Log("Interface kit demo started");
}

void UiKitDemo::SetUpHUD() {
    HUD* hud = FindHUD(*object_);
    if (!hud) return;
    hud->SetupHUDResources(GetCapacity);
    hud->UpdateResourceCaption("Gem", 120, std::nullopt);
    hud->UpdateResourceCaption("RedLiquid", 250, GetCapacity("RedLiquid"));
    hud->UpdateResourceCaption("GreenLiquid", 480, GetCapacity("GreenLiquid"));
    // The amount comes from the field and not from a literal, so that the caption and the count
    // that Collect adds to start out equal, at 1350 of 2000.
    hud->UpdateResourceCaption("BlueLiquid", blue_liquid_, GetCapacity("BlueLiquid"));
    hud->UpdateResourceCaption("BattleScore", 740, std::nullopt);
    hud->UpdatePowerIndicators(40, 25, 30);
}

void UiKitDemo::SetUpUnitPage() {
    zun::ObjectPtr page = object_->GetChild("UnitPage");
    if (!page) return;
    // A header that cannot be created, or that lacks its script, does not stop the lists below
    // from being built.
    if (zun::ObjectPtr header_object = zun::CreateObject(kComponentHeaderModel)) {
        header_object->AttachTo(*page);
        header_object->SetPosition({-470, -298});
        if (auto* header = header_object->GetScript<ComponentHeader>()) {
            header->SetComponentName("ExtractorBlue");
            header->SetComponentLevel(2);
        }
    }
    UIManager attributes;
    attributes.Register(std::make_shared<AttributeFactory>(), std::make_shared<AttributeComposer>());
    // The samples differ on purpose in kind: whole and fractional numbers, a value given as text,
    // an upgrade of 0 (Capacity) and no upgrade at all (Damage), which is nullopt and not 0.
    auto attribute_lists = attributes.CreateUI({
        Row("Attribute", "HP", 650, 150),
        Row("Attribute", "MaxHP", 650, 150),  // hidden: never listed
        Row("Attribute", "Capacity", 400, 0),
        Row("Attribute", "MiningSpeed", 0.5, 0.25),
        Row("Attribute", "Damage", "12.5", std::nullopt),
    });
    AttachAt(attribute_lists["Attribute"], page, {-470, -190});

    UIManager costs;
    costs.Register(std::make_shared<PlayerResourceFactory>(), std::make_shared<PlayerResourceComposer>());
    costs.Register(std::make_shared<UpgradeUICostFactory>(), std::make_shared<UpgradeUICostComposer>());
    // Records of both kinds go into one call, and each kind comes back as a list of its own under
    // its factory's name. Time is passed as ready text, the other amounts as numbers, and a final
    // true marks a cost the player cannot meet.
    auto cost_lists = costs.CreateUI({
        Cost("PlayerResource", "Time", toolbox::GetTimeString(5400)),
        Cost("PlayerResource", "BlueLiquid", 900),
        Cost("PlayerResource", "GreenLiquid", 600, true),
        Cost("UpgradeUICost", "Time", "Instant"),
        Cost("UpgradeUICost", "Gem", 35),
        Cost("UpgradeUICost", "RedLiquid", 1200, true),
    });
    AttachAt(cost_lists["PlayerResource"], page, {-390, 240});
    AttachAt(cost_lists["UpgradeUICost"], page, {380, -60});
}

void UiKitDemo::SetUpSquad() {
    zun::ObjectPtr container = object_->GetChild("Squad->Container");
    auto* layout = container ? container->GetScript<ObjectContainer>() : nullptr;
    if (!layout) return;
    const char* icons[] = {"UI/HUD/RedLiquid/Icon", "UI/HUD/GreenLiquid/Icon", "UI/HUD/BlueLiquid/Icon",
                           "UI/HUD/Gem/Icon",       "UI/HUD/Power/Icon",       "UI/HUD/BattleScore/Icon",
                           "UI/HUD/Level/Icon"};
    for (const char* icon : icons) {
        zun::ObjectPtr card = zun::CreateObject("Test/UiKit/Card");
        // All the cards share one model, so if it fails once the remaining ones would fail too.
        if (!card) return;
        if (zun::ObjectPtr picture = card->GetChild("Icon"))
            if (auto* sprite = picture->GetComponent<zun::Sprite>()) sprite->SetPath(icon);
        // The card is given no position here, because the container lays it out. A card without an
        // "Icon" sprite is still added.
        layout->Add(card);
    }
}

void UiKitDemo::SetUpButtons() {
    // Pairs each button's path with the method that its click runs. A new demo button needs only a
    // new entry here and its method.
    const std::pair<const char*, void (UiKitDemo::*)()> buttons[] = {
        {"Buttons->Confirm", &UiKitDemo::OpenConfirmWindow},
        {"Buttons->YesNo", &UiKitDemo::OpenYesNoWindow},
        {"Buttons->GemSpend", &UiKitDemo::OpenGemSpendWindow},
        {"Buttons->NoGems", &UiKitDemo::OpenNotEnoughGemsWindow},
        {"Buttons->Collect", &UiKitDemo::Collect}};
    // The buttons are descendants of the demo's object, so a strong pointer in their handlers
    // would make the object keep itself alive.
    zun::WeakObject demo = object_->GetPtr();
    for (const auto& [path, open] : buttons) {
        zun::ObjectPtr button_object = object_->GetChild(path);
        auto* button = button_object ? button_object->GetComponent<zun::Button>() : nullptr;
        if (!button) continue;
        button->SetOnClick([demo, open] {
            zun::ObjectPtr object = demo.lock();
            if (auto* script = object ? object->GetScript<UiKitDemo>() : nullptr) (script->*open)();
        });
    }
}

void UiKitDemo::OpenConfirmWindow() {
    ModalWindowHandle handle = CreateModalWindow(kConfirmWindowModel, *object_->GetChild("ModalRoot"));
    auto* window = handle.As<ConfirmWindow>();
    // As gives null when the window does not carry the expected script, and then no callback is
    // set.
    if (!window) return;
    // The opener closes the window: held weakly, as the window's own button keeps this callback.
    zun::WeakObject weak = handle.object;
    window->Setup(toolbox::L("UiKit_ConfirmTitle"), toolbox::L("UiKit_ConfirmMessage"), [weak] {
        zun::Log("Interface kit demo: notice accepted");
        zun::ObjectPtr object = weak.lock();
        if (auto* script = object ? object->GetScript<ConfirmWindow>() : nullptr) script->HideAndDetachWindow();
    });
}

void UiKitDemo::OpenYesNoWindow() {
    ModalWindowHandle handle = CreateModalWindow(kYesNoWindowModel, *object_->GetChild("ModalRoot"));
    auto* window = handle.As<YesNoWindow>();
    if (!window) return;
    zun::WeakObject weak = handle.object;
    // Accepting closes the window through the weak pointer, as in the confirm window. Refusing
    // only writes to the log.
    window->Setup(
        toolbox::L("UiKit_YesNoTitle"), toolbox::L("UiKit_YesNoMessage"),
        [weak] {
            zun::Log("Interface kit demo: question accepted");
            zun::ObjectPtr object = weak.lock();
            if (auto* script = object ? object->GetScript<YesNoWindow>() : nullptr) script->HideAndDetachWindow();
        },
        [] { zun::Log("Interface kit demo: question refused"); });
}

void UiKitDemo::OpenGemSpendWindow() {
    ModalWindowHandle handle = CreateModalWindow(kConfirmGemSpendWindowModel, *object_->GetChild("ModalRoot"));
    // The callback does not touch the window, so no weak handle is needed. Nothing is really
    // spent: the Gem caption keeps its 120.
    if (auto* window = handle.As<ConfirmGemSpendWindow>())
        window->Setup("GemSpend", 35, [] { zun::Log("Interface kit demo: gems spent"); });
}

void UiKitDemo::OpenNotEnoughGemsWindow() {
    ModalWindowHandle handle = CreateModalWindow(kNotEnoughGemsWindowModel, *object_->GetChild("ModalRoot"));
    if (auto* window = handle.As<NotEnoughGemsWindow>()) window->Setup();
}

void UiKitDemo::Collect() {
    HUD* hud = FindHUD(*object_);
    if (!hud) return;
    zun::WeakObject demo = object_->GetPtr();
    // The amount is added on landing, not on the press. Each landing reads the current count, so
    // two overlapping collections give 1350, then 1380, then 1410. The HUD is looked up again
    // because it may have gone during the flight.
    hud->AddResourceFlyingAnimation("BlueLiquid", kCollected, kCollectFrom, [demo] {
        zun::ObjectPtr object = demo.lock();
        auto* script = object ? object->GetScript<UiKitDemo>() : nullptr;
        HUD* landed = object ? FindHUD(*object) : nullptr;
        // Both are checked before the count changes, so that the count and its caption move
        // together.
        if (!script || !landed) return;
        script->blue_liquid_ += kCollected;
        landed->UpdateResourceCaption("BlueLiquid", script->blue_liquid_, GetCapacity("BlueLiquid"));
        zun::Log("Interface kit demo: liquid collected");
    });
}

}  // namespace game::ui
