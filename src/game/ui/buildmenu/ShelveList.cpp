/*
 * Builds a row of cards from the shelved platforms and turns a tap on one into a purchase.
 * FillPage asks the callbacks for the entries and has CreateCard price, check and draw each; a
 * usable card gets its press handlers from MakeTappable, which lead to Buy. Confirming a removal
 * changes the shelf and runs FillPage again, so the row is rebuilt rather than patched. Setup has
 * to come before FillPage, since the page's data and effects all go through the callbacks. An
 * unset callback is skipped or replaced by a neutral answer.
 */
#include "game/ui/buildmenu/ShelveList.h"

#include "game/ui/buildmenu/CardRow.h"

#include <algorithm>
#include <cmath>

#include "game/common/Scrolling.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "game/ui/kit/UIManager.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/Unit.h"
#include "toolbox/Helpers.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/math/Color.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(ShelveList)

namespace {

constexpr const char* kContainer = "ScrollContainer->Container";
constexpr const char* kItemTemplate = "UI/BuildMenu/ShelveList/ItemTemplate";
constexpr const char* kRemoveIcon = "UI/BuildMenu/ShelveList/RemoveIcon";
constexpr double kCardWidth = 450;
constexpr double kHitWidth = kCardWidth * 1.16;
constexpr double kHitHeight = 525;
// 1.17 * 450 = 526.5 of scroll width per card, close to the step of 530 between cards.
constexpr double kScrollExtentPerCard = 1.17 * kCardWidth;
constexpr zun::Vector kPriceBlock{-90, 5};
constexpr zun::Color kUnusableTint = zun::Color::FromArgb(0xFF191919);
constexpr double kPopUpStep = 0.2;
constexpr double kPopUpTime = 2;

// Tolerates a null object and one without a text component, so a model that lacks a caption still
// gives a card.
void SetText(const zun::ObjectPtr& object, const std::string& text) {
    if (auto* component = object ? object->GetComponent<zun::Text>() : nullptr) component->SetText(text);
}

}  // namespace

void ShelveList::FillPage() {
    std::vector<ShelveEntry> entries = callbacks_.GetShelvePlatformsSchemeList
                                           ? callbacks_.GetShelvePlatformsSchemeList()
                                           : std::vector<ShelveEntry>{};
    zun::ObjectPtr container = object_->GetChild(kContainer);
    if (!container) {
        zun::LogError("The shelve page has no card container");
        return;
    }
    // The entries were copied out above, so the old cards can go; without this a refill would add
    // its cards on top of the last ones.
    ClearCardRow(*container);
    // Positions count from 1, so the first card sits one whole step (530) from the container's
    // origin. A card that cannot be made leaves its place empty, as the others keep the position
    // of their entry.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (zun::ObjectPtr card = CreateCard(entries[i], static_cast<int>(i) + 1)) card->AttachTo(*container);

    if (zun::ObjectPtr scroll = object_->GetChild("ScrollContainer"))
        scrolling_ = ScrollCardRow(*scroll, *container, kScrollExtentPerCard, entries.size());
}

// Returns null only when the card's own model cannot be made. The price and the resource check
// worked out here are copied into the tap handler, so a tap acts on the values from the time the
// row was filled.
zun::ObjectPtr ShelveList::CreateCard(const ShelveEntry& entry, int position) {
    const std::string name = entry.scheme.platform.value_or("");
    const BuildCostList price = callbacks_.GetResourceCostByUnitScheme
                                    ? callbacks_.GetResourceCostByUnitScheme(entry.scheme, 1)
                                    : BuildCostList{};
    const BuildResourceCheck check =
        callbacks_.CheckIfEnoughResources ? callbacks_.CheckIfEnoughResources(price) : BuildResourceCheck{};

    zun::ObjectPtr card = zun::CreateObject(kItemTemplate);
    if (!card) return nullptr;
    card->SetName(name);
    card->SetPosition({position * kCardStep, 0});
    card->AddComponent<zun::Rectangle>("", zun::Rect{0, 0, kHitWidth, kHitHeight});

    zun::ObjectPtr unit =
        callbacks_.CreatePlatformWithModules ? callbacks_.CreatePlatformWithModules(entry.scheme) : nullptr;
    if (zun::ObjectPtr holder = card->GetChild("PlatformHolder"); holder && unit) {
        unit->AttachTo(*holder);
        // The unit is here to be looked at: with its updates and input off it neither runs on the
        // card nor takes the presses meant for it.
        unit->UpdateSwitch().Set(false);
        unit->InputSwitch().Set(false);
    }
    SetText(card->GetChild("TextContainer->Name"), toolbox::L(name));
    SetText(card->GetChild("TextContainer->Level"), "Level " + std::to_string(entry.scheme.level));

    std::vector<UIRecord> records = callbacks_.PreparePlayerResourceFactoryContent
                                        ? callbacks_.PreparePlayerResourceFactoryContent(price)
                                        : std::vector<UIRecord>{};
    for (UIRecord& record : records) {
        // Marks the records in place before the composer draws them. With a price in BlueLiquid
        // and Gem and only BlueLiquid in the missing list, the BlueLiquid record alone is marked.
        if (!check.enough && check.missing && record.resource_name) {
            record.not_enough =
                std::any_of(check.missing->begin(), check.missing->end(),
                            [&](const BuildCost& short_one) { return short_one.resource == *record.resource_name; });
        }
    }
    UIManager manager;
    manager.Register(std::make_shared<PlayerResourceFactory>(), std::make_shared<PlayerResourceComposer>());
    const auto compositions = manager.CreateUI(records);
    zun::ObjectPtr cost = card->GetChild("TextContainer->Cost");
    if (auto found = compositions.find("PlayerResource"); cost && found != compositions.end()) {
        found->second->AttachTo(*cost);
        found->second->SetPosition(kPriceBlock);
    }

    // The power figures come from the platform of the unit made for the card. Without a unit, a
    // script or the callback both are 0, and the power test below passes.
    Unit* script = unit ? GetUnit(*unit) : nullptr;
    std::shared_ptr<IPlatform> platform = script ? script->GetPlatform() : nullptr;
    const auto [required, available] = platform && callbacks_.GetRequiredAndActualPower
                                           ? callbacks_.GetRequiredAndActualPower(*platform)
                                           : std::pair<double, double>{0, 0};
    // An exact match is enough: 20 required of 20 available leaves 0.
    const bool power_enough = available - required >= 0;
    const bool below_limit =
        !callbacks_.IsPlatformQuantityLimitReached || !callbacks_.IsPlatformQuantityLimitReached(name);
    const bool requirements_met =
        !callbacks_.CheckIfConstructionRequirementsMet || callbacks_.CheckIfConstructionRequirementsMet(name);
    // A shortage of resources does not bar the card: it stays tappable, and Buy turns the tap into
    // a gem offer.
    if (below_limit && requirements_met && power_enough) {
        if (zun::ObjectPtr face = card->GetChild("Card")) MakeTappable(*face, entry, price, check);
    } else {
        if (zun::ObjectPtr face = card->GetChild("Card")) face->SetColor(kUnusableTint);
        SetText(card->GetChild("TextContainer->Duration"), power_enough ? kLimitReachedReason : kNotEnoughPowerReason);
    }

    if (zun::ObjectPtr remove = zun::CreateObject(kRemoveIcon)) {
        remove->AttachTo(*card);
        // Held weakly, because the card owns the icon and the icon its handler: a strong pointer
        // would keep the card alive through itself.
        zun::WeakObject weak_card = card;
        // The id picks out the entry, as two shelved platforms of the same kind would share a
        // name.
        const std::string id = entry.id;
        remove->SetOnMouseUp([this, weak_card, id](const zun::PointerEvent&) {
            if (!callbacks_.ShowRemovePlatformConfirmWindow) return;
            // The entry leaves the shelf before FillPage reads the list again; in the other order
            // the removed platform would get a new card.
            callbacks_.ShowRemovePlatformConfirmWindow([this, weak_card, id] {
                if (callbacks_.RemovePlatformFromShelve) callbacks_.RemovePlatformFromShelve(id);
                if (zun::ObjectPtr held = weak_card.lock()) held->Detach();
                FillPage();
            });
        });
    }

    // The first card starts at once and each later one 0.2 after its neighbour, so the fourth
    // waits 0.2 * 3 = 0.6.
    AddCardPopUp(*card, kPopUpStep * (position - 1), kPopUpTime);
    return card;
}

// Tells a tap from a drag of the row. The press installs a release handler that remembers where
// the pointer went down, and the release compares the two points. The entry, price and check are
// copied into the handlers, since the caller's references end with CreateCard.
void ShelveList::MakeTappable(zun::Object& face, const ShelveEntry& entry, const BuildCostList& price,
                              const BuildResourceCheck& check) {
    zun::WeakObject weak_face = face.GetPtr();
    face.SetOnMouseDown([this, weak_face, entry, price, check](const zun::PointerEvent& down) {
        zun::ObjectPtr self = weak_face.lock();
        if (!self) return;
        const zun::Vector pressed = down.position;
        self->SetOnMouseUp([this, weak_face, entry, price, check, pressed](const zun::PointerEvent& up) {
            zun::ObjectPtr held = weak_face.lock();
            if (!held) return;
            held->SetOnMouseUp({});
            const zun::Vector travel = up.position - pressed;
            // The straight distance counts, in any direction: 30 across and 40 down make 50, which
            // is already a swipe, while 30 and 30 make about 42 and buy.
            if (std::hypot(travel.x, travel.y) >= kSwipeTraceHold) return;
            Buy(entry, price, check);
        });
    });
}

// Closes the menu first, then either pays and hands the platform over at once or leaves both to
// the offer's continuation. In both cases the entry comes off the shelf before PlatformWasSelected
// reports its scheme.
void ShelveList::Buy(const ShelveEntry& entry, const BuildCostList& price, const BuildResourceCheck& check) {
    // Copies: closing the host may end this page.
    const ShelveListCallbacks callbacks = callbacks_;
    if (callbacks.CloseMenu) callbacks.CloseMenu();
    if (check.enough) {
        if (callbacks.SpendResources) callbacks.SpendResources(price);
        if (callbacks.RemovePlatformFromShelve) callbacks.RemovePlatformFromShelve(entry.id);
        if (callbacks.PlatformWasSelected) callbacks.PlatformWasSelected(entry.scheme);
        return;
    }
    const BuildCostList missing = check.missing.value_or(BuildCostList{});
    // Without the callback the offer names 0 gems and an empty gem cost.
    const auto [gems, gem_cost] = callbacks.GetGemCostByMissingResources
                                      ? callbacks.GetGemCostByMissingResources(missing)
                                      : std::pair<int, BuildCostList>{0, {}};
    if (!callbacks.OnNotEnoughResources) return;
    const std::optional<BuildCostList> payable = check.available;
    const GemPurchase purchase{.item = entry.scheme.platform.value_or(""), .missing = missing};
    // May run after this page is gone, so it captures copies and not `this`. It spends just the
    // available part of the price; the gem cost is handed to the offer and is not spent here.
    callbacks.OnNotEnoughResources(gems, gem_cost, purchase, [callbacks, payable, entry] {
        if (payable && !payable->empty() && callbacks.SpendResources) callbacks.SpendResources(*payable);
        if (callbacks.RemovePlatformFromShelve) callbacks.RemovePlatformFromShelve(entry.id);
        if (callbacks.PlatformWasSelected) callbacks.PlatformWasSelected(entry.scheme);
    });
}

// Dragging starts only for a press below the row, so a press elsewhere on the page leaves the
// cards still.
void ShelveList::OnChildMouseDown(zun::Object& target, const zun::PointerEvent&) {
    zun::ObjectPtr container = object_->GetChild(kContainer);
    if (scrolling_ && container && IsInCardRow(target, *container)) scrolling_->SetDraggingMode(true);
}

// Ends the drag wherever the release lands, so that the row does not stay stuck to the pointer.
void ShelveList::OnChildMouseUp(zun::Object&, const zun::PointerEvent&) {
    if (scrolling_) scrolling_->SetDraggingMode(false);
}

}  // namespace game::ui
