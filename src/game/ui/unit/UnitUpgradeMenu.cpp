/*
 * Offers a platform's next level, either at once for gems or after a wait for resources, and turns
 * a press into a decision for the opener. Opening records the platform's name and level; once the
 * zoom's callback runs, the next level is priced into one offer that both option buttons copy. A
 * press closes the screen, checks the power, settles any gem question and ends in ConfirmUpgrade,
 * which hands the decision to on_confirm_. Ordinary resources are spent only when the opener calls
 * the decision's on_upgrade_approved. Setup has to come before an opening.
 */
#include "game/ui/unit/UnitUpgradeMenu.h"

#include "game/common/InputGate.h"
#include "game/ui/kit/ComponentHeader.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "game/ui/kit/UIManager.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "toolbox/TextFunctions.h"

namespace game::ui {

ZUN_SCRIPT(UnitUpgradeMenu)

namespace {

constexpr const char* kDetailsModel = "UI/UnitUpgradeMenu/PlatformDetailsContainer";
constexpr const char* kUpgradeDataModel = "UI/UnitUpgradeMenu/PlatformDetailsContainer/PlatformUpgradeData";
constexpr const char* kMaximumLevelModel = "UI/UnitUpgradeMenu/PlatformDetailsContainer/Header";
constexpr const char* kUnlockHeaderModel = "UI/UnitUpgradeMenu/UnlockHeader";
constexpr const char* kInstantOptionModel = "UI/UnitUpgradeMenu/UpgradeOptions/InstantUpgradeContainer";
constexpr const char* kTimedOptionModel = "UI/UnitUpgradeMenu/UpgradeOptions/TimedUpgradeContainer";
constexpr const char* kUpgradeCost = "UpgradeUICost";
constexpr const char* kMaximumLevelText = "You've reached maximum level for ";

// Deferred callbacks reach the screen through this: it gives null once the object is gone or
// carries another script, and the callers then do nothing.
UnitUpgradeMenu* Find(const zun::WeakObject& weak) {
    zun::ObjectPtr object = weak.lock();
    return object ? object->GetScript<UnitUpgradeMenu>() : nullptr;
}

// The level record's "ConsumedPower"; a level without it consumes nothing.
double ConsumedPower(const zun::DataPtr& record) {
    return record ? record->GetFloat("ConsumedPower", 0) : 0;
}

}  // namespace

void UnitUpgradeMenu::Init(zun::Object& object) {
    InitWorldSpace(object);
}

void UnitUpgradeMenu::Setup(UnitUpgradeCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    SetupWorldSpace(callbacks_.world);
    SetUnitCenterOffset(kUnitCenterOffset);
}

void UnitUpgradeMenu::DisplayMenu(const zun::ObjectPtr& unit, OnConfirm on_confirm, std::function<void()> on_close,
                                  std::function<void()> on_appearance_animation_finish) {
    unit_ = unit;
    std::shared_ptr<IPlatform> platform = unit ? PlatformOfUnit(*unit) : nullptr;
    // Name and level are copied at opening, so the power check that follows a press does not need
    // the unit any more. A unit without a platform leaves an empty name and level 1.
    platform_name_ = platform ? platform->GetName() : std::string();
    platform_level_ = platform ? platform->GetLevel() : 1;
    on_confirm_ = std::move(on_confirm);
    on_close_ = std::move(on_close);
    zun::Object* screen = object_;
    PlayZoomInAnimation(unit, [screen, finish = std::move(on_appearance_animation_finish)] {
        auto* self = dynamic_cast<UnitUpgradeMenu*>(screen->GetScript());
        if (!self) return;
        self->SetScreenShown(true);
        self->AttachContent(self->BuildContent());
        self->SetBackground(zun::CreateObject(kWorldSpaceFadeModel));
        AddAlphaFade(*screen, "AppearAnimation", 0, 1, kFadeTime);
        if (finish) finish();
    });
}

UnitUpgradeMenu::PowerNeed UnitUpgradeMenu::GetPowerNeed() const {
    PowerNeed need;
    need.available = callbacks_.GetAvailablePower ? callbacks_.GetAvailablePower() : 0;
    if (!callbacks_.GetPlatformLevelData) return need;
    zun::DataPtr current = callbacks_.GetPlatformLevelData(platform_name_, platform_level_);
    zun::DataPtr next = callbacks_.GetPlatformLevelData(platform_name_, platform_level_ + 1);
    // Only the increase counts against the available power: going from 40 to 55 requires 15, so 15
    // available is just enough and 10 is not.
    need.required = ConsumedPower(next) - ConsumedPower(current);
    // A next level that names no ConsumedPower is not tested: enough keeps the value PowerNeed
    // starts with, while required may come out negative, such as -40 after a level that used 40.
    if (next && next->HasValue("ConsumedPower")) need.enough = need.available - need.required >= 0;
    return need;
}

zun::ObjectPtr UnitUpgradeMenu::BuildContent() {
    zun::ObjectPtr details = zun::CreateObject(kDetailsModel);
    zun::ObjectPtr unit = unit_.lock();
    if (!details || !unit || !callbacks_.GetPlatformLevelData) return details;
    zun::DataPtr current = callbacks_.GetPlatformLevelData(platform_name_, platform_level_);
    zun::DataPtr next = callbacks_.GetPlatformLevelData(platform_name_, platform_level_ + 1);
    // The lack of a record for the next level is what marks the maximum level; the panel then
    // holds the message alone, with no copy, rows or options.
    if (!next) {
        if (zun::ObjectPtr message = zun::CreateObject(kMaximumLevelModel)) {
            SetObjectText(message, kMaximumLevelText + Localized(platform_name_));
            message->AttachTo(*details);
            message->SetPosition(kMaximumLevelPosition);
        }
        return details;
    }
    Unit* held = GetUnit(*unit);
    // The copy previews the result: the platform at its next level with the modules that are
    // mounted now.
    const UnitScheme scheme{.platform = platform_name_,
                            .level = platform_level_ + 1,
                            .modules = held ? GetUnitMountedModulesNames(*held) : MountedNames{}};
    zun::ObjectPtr container = object_->GetChild("UnitContainer");
    zun::ObjectPtr copy =
        World().CreatePlatformWithModules ? World().CreatePlatformWithModules(scheme) : zun::ObjectPtr{};
    if (copy && container) {
        copy->InputSwitch().Set(false);
        copy->SetScale(GetWorldCameraTargetScale());
        copy->AttachTo(*container);
        // The offset is relative to the screen and the copy to its container, hence the
        // subtraction.
        copy->SetPosition(GetUnitCenterOffset() - container->GetPosition());
    }
    if (zun::ObjectPtr header = zun::CreateObject(kComponentHeaderModel)) {
        header->AttachTo(*details);
        if (auto* script = header->GetScript<ComponentHeader>()) {
            script->SetComponentName(platform_name_);
            script->SetComponentLevel(platform_level_ + 1);
        }
        header->SetPosition(header->GetPosition() + kHeaderShift);
    }
    if (zun::ObjectPtr data = zun::CreateObject(kUpgradeDataModel)) {
        data->AttachTo(*details);
        // Without a record for the current level an empty one takes its place, so each numeric
        // gain equals the next level's full value. That temporary lives only until the call
        // returns, so AddAttributeRows must not keep a reference to it.
        AddAttributeRows(*data, *next, current ? *current : *zun::DataStorage::Create());
    }
    // Plain values: the option's press closes the screen before it pays.
    Offer offer{.platform = platform_name_,
                .next_level = platform_level_ + 1,
                .duration = next->GetFloat("UpgradingDuration", 0),
                .cost = ReadBuildCost(next->GetData("UpgradeCost"))};
    // The instant price depends on the duration alone; UpgradeCost plays no part in it.
    if (callbacks_.GetGemCostByDuration)
        std::tie(offer.gems, offer.gem_cost) = callbacks_.GetGemCostByDuration(offer.duration);
    // The result travels in the offer, so the rows marked short and the path a timed press takes
    // rest on the same test.
    if (callbacks_.CheckIfEnoughResources) offer.test = callbacks_.CheckIfEnoughResources(offer.cost);
    if (zun::ObjectPtr instant = AddInstantOption(offer)) instant->AttachTo(*details);
    if (zun::ObjectPtr timed = AddTimedOption(offer)) timed->AttachTo(*details);
    return details;
}

void UnitUpgradeMenu::AddAttributeRows(zun::Object& data, const zun::DataStorage& next,
                                       const zun::DataStorage& current) {
    UIManager manager;
    manager.Register(std::make_shared<AttributeFactory>(), std::make_shared<AttributeComposer>());
    manager.Register(std::make_shared<UnlockIconFactory>(), std::make_shared<UnlockIconComposer>());
    auto compositions = manager.CreateUI(MakeAttributeRecords(next, &current));
    // Starting at minus the gap makes the two cancel out: with no attribute rows a heading would
    // land at y 0, and under a list 200 high at 200 plus the gap.
    double height = -kUnlockHeadingGap;
    if (auto found = compositions.find("Attribute"); found != compositions.end()) {
        found->second->AttachTo(data);
        height = found->second->GetSizeWithChildren().y;
    }
    if (auto found = compositions.find("UnlockIcon"); found != compositions.end()) {
        if (zun::ObjectPtr heading = zun::CreateObject(kUnlockHeaderModel)) {
            heading->AttachTo(data);
            heading->SetPosition({kUnlockColumn, height + kUnlockHeadingGap});
            found->second->AttachTo(data);
            found->second->SetPosition({kUnlockColumn, heading->GetPosition().y + kUnlockRowGap});
        }
    }
}

zun::ObjectPtr UnitUpgradeMenu::AddInstantOption(const Offer& offer) {
    ResourceTest gems_test;
    if (callbacks_.CheckIfEnoughResources) gems_test = callbacks_.CheckIfEnoughResources(offer.gem_cost);
    // This row is only what the player reads, for example "Gem" 30 under the "Instant" time row;
    // the payment works with offer.gem_cost.
    const CostRows gem_row{BuildCost{.resource = "Gem", .value = static_cast<double>(offer.gems)}};
    return AddOption({.model = kInstantOptionModel,
                      .button = "InstantUpgradeButton",
                      .time = "Instant",
                      .cost = gem_row,
                      .missing = gems_test.enough ? std::nullopt : gems_test.missing,
                      .pressed = &UnitUpgradeMenu::OnInstantPressed},
                     offer);
}

zun::ObjectPtr UnitUpgradeMenu::AddTimedOption(const Offer& offer) {
    return AddOption({.model = kTimedOptionModel,
                      .button = "UpgradeButton",
                      .time = toolbox::GetTimeString(offer.duration),
                      .cost = offer.cost,
                      .missing = offer.test.missing,
                      .pressed = &UnitUpgradeMenu::OnTimedPressed},
                     offer);
}

// Builds either option from its look: the model, the button's name, the price rows and the member
// function that a press runs. A model without a CostContainer or without the named button still
// gives an option, only without that part.
zun::ObjectPtr UnitUpgradeMenu::AddOption(const OptionLook& look, const Offer& offer) {
    zun::ObjectPtr option = zun::CreateObject(look.model);
    if (!option) return nullptr;
    UIManager manager;
    manager.Register(std::make_shared<UpgradeUICostFactory>(), std::make_shared<UpgradeUICostComposer>());
    auto compositions = manager.CreateUI(MakeCostRecords(kUpgradeCost, look.time, look.cost, look.missing));
    zun::ObjectPtr costs = option->GetChild("CostContainer");
    if (auto found = compositions.find(kUpgradeCost); found != compositions.end() && costs) {
        found->second->AttachTo(*costs);
        found->second->SetPosition(kCostBlockPosition);
    }
    if (zun::ObjectPtr button = option->GetChild(look.button)) {
        // The handler holds the screen weakly and the button as a raw pointer, since a shared
        // pointer to the button inside its own handler would keep the button alive for good. The
        // offer is copied in, so a press does not depend on BuildContent's local.
        zun::WeakObject screen = object_->GetPtr();
        zun::Object* raw = button.get();
        button->SetOnMouseUp([screen, raw, offer, pressed = look.pressed](const zun::PointerEvent&) {
            if (!AllowsInput(raw)) return;
            if (UnitUpgradeMenu* self = Find(screen)) (self->*pressed)(offer);
        });
    }
    return option;
}

// Closes first and asks afterwards, so the power window does not open over this screen.
// GetPowerNeed works after closing because it reads the stored name and level, which Reset here
// leaves alone. Callers must pass their own copy of the offer, as closing can release the button
// that holds the original.
bool UnitUpgradeMenu::CloseAndCheckPower(const Offer& held) {
    CloseWorldSpaceUI();
    const PowerNeed need = GetPowerNeed();
    if (need.enough) return true;
    if (callbacks_.ShowNotEnoughPowerModalWindow)
        callbacks_.ShowNotEnoughPowerModalWindow(held.platform, held.next_level, need.required, need.available);
    return false;
}

void UnitUpgradeMenu::OnInstantPressed(const Offer& offer) {
    // The reference points into the pressed button's handler, which closing the screen can
    // destroy, so everything below uses this copy.
    const Offer held = offer;
    if (!CloseAndCheckPower(held)) return;
    zun::WeakObject screen = object_->GetPtr();
    // The gem window may answer much later, so the screen is looked up again then. This decision
    // has no on_upgrade_approved, because no ordinary resources are spent for an instant upgrade.
    auto confirm = [screen] {
        if (UnitUpgradeMenu* self = Find(screen)) self->ConfirmUpgrade(UpgradeDecision{.is_instant = true});
    };
    // An upgrade of no time costs nothing: it goes ahead at once, with no window to pay 0 gems in.
    if (held.gems <= 0 || !callbacks_.ConfirmGemSpend) {
        confirm();
        return;
    }
    callbacks_.ConfirmGemSpend(held.gems, held.gem_cost, confirm);
}

void UnitUpgradeMenu::OnTimedPressed(const Offer& offer) {
    // Copied for the same reason as in OnInstantPressed: the handler that owns the offer may not
    // outlive the closing.
    const Offer held = offer;
    if (!CloseAndCheckPower(held)) return;
    zun::WeakObject screen = object_->GetPtr();
    if (held.test.enough) {
        // Spending waits for the opener's approval, so an upgrade that the opener turns down takes
        // nothing from the player. The cost is captured by value, since held is gone by the time
        // the approval comes.
        ConfirmUpgrade(UpgradeDecision{.is_instant = false, .on_upgrade_approved = [screen, cost = held.cost] {
                                           if (UnitUpgradeMenu* self = Find(screen);
                                               self && self->callbacks_.SpendResources)
                                               self->callbacks_.SpendResources(cost);
                                       }});
        return;
    }
    CostRows missing = held.test.missing.value_or(CostRows{});
    auto [gems, gem_cost] = callbacks_.GetGemCostByMissingResources ? callbacks_.GetGemCostByMissingResources(missing)
                                                                    : std::pair<int, CostRows>{0, CostRows{}};
    // Approval spends what the test reported as available and not the full cost, because the gems
    // cover the rest: if a price of 100 is split into 60 available and 40 missing, the gems pay
    // for the 40 and the approval takes the 60.
    auto confirm = [screen, payable = held.test.available, gem_cost = gem_cost] {
        UnitUpgradeMenu* self = Find(screen);
        if (!self) return;
        UpgradeDecision decision{.is_instant = false};
        decision.on_upgrade_approved = [screen, payable] {
            UnitUpgradeMenu* found = Find(screen);
            // An absent or empty list means the player held none of the price, so there is nothing
            // left to spend.
            if (found && payable && !payable->empty() && found->callbacks_.SpendResources)
                found->callbacks_.SpendResources(*payable);
        };
        // The gems bought the shortage of an upgrade that does not start: they go back.
        decision.declined = [screen, gem_cost] {
            UnitUpgradeMenu* found = Find(screen);
            if (found && found->callbacks_.RefundResources) found->callbacks_.RefundResources(gem_cost);
        };
        self->ConfirmUpgrade(std::move(decision));
    };
    // With no gems to pay, or no window to offer them in, the confirm runs directly; otherwise it
    // is handed to the offer as its continuation.
    if (gems <= 0 || !callbacks_.OnNotEnoughResources) {
        confirm();
        return;
    }
    callbacks_.OnNotEnoughResources(
        gems, gem_cost, GemPurchase{.item = held.platform, .level = held.next_level, .missing = missing}, confirm);
}

// Every accepted upgrade ends here, after the press has already closed the screen. That works
// because neither Close nor Reset of this class clears on_confirm_; clearing it there would lose a
// confirm that arrives late.
void UnitUpgradeMenu::ConfirmUpgrade(UpgradeDecision decision) {
    SetScreenShown(false);
    Reset();
    PlayScreenSound(kConstructionSound);
    if (on_confirm_) {
        // The copy keeps the running function alive if the opener displays this menu again from
        // inside it and so replaces on_confirm_.
        OnConfirm confirm = on_confirm_;
        confirm(decision);
    }
}

void UnitUpgradeMenu::Close() {
    // The screen is hidden and emptied before the opener hears of it, so an opener that displays
    // something new from on_close_ does not have it wiped by this Reset.
    SetScreenShown(false);
    Reset();
    if (on_close_) {
        std::function<void()> close = on_close_;
        close();
    }
}

void UnitUpgradeMenu::Reset() {
    WorldSpaceUI::Reset();
    // The preview copy is attached to UnitContainer and not to the details, so it is removed
    // separately, or the next opening would add another on top.
    if (zun::ObjectPtr container = object_->GetChild("UnitContainer")) container->DetachChildren();
}

}  // namespace game::ui
