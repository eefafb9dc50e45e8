// The unit design screen ("UI/UnitDesign", named "UnitDesign"): the player picks a platform, mounts modules on its
// mount points and confirms the design, which the base then produces, rebuilds or stores. Opening it zooms onto the
// unit that was clicked (a hovercraft, a factory or a building with mount points) and lays the design interface over
// the zoomed world. Its three children do the work: "Platforms" (the carousel and the mounting), "ModulesGrid" (the
// module cards) and "ConfirmOptions" (the priced ways to confirm). The screen wires them together, keeps the
// configuration of the current opening and turns a confirm into its opener's `OnConfirm`.
//
// Two looks: "Garage" (a full background, the platform turned to 135° at a fixed scale) and "WorldSpace" (the world
// under a fade, the unit at the camera's zoom).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/unit/ConfirmOptions.h"
#include "game/ui/unit/ModulesGrid.h"
#include "game/ui/unit/Platforms.h"
#include "game/ui/unit/UnitScreenRecords.h"
#include "game/ui/unit/WorldSpaceUI.h"
#include "zun/data/DataStorage.h"

namespace game::ui {

inline constexpr const char* kUnitDesignModel = "UI/UnitDesign";
inline constexpr const char* kGarageBackgroundModel = "UI/UnitDesign/GarageBackground";

struct UnitDesignCallbacks {
    WorldSpaceCallbacks world;
    std::function<zun::DataPtr(const std::string& platform, int level)> GetPlatformLevelData;
    std::function<int(const std::string& module)> GetModuleLevel;
    std::function<bool(const std::string& module)> IsModuleUnlocked;
    std::function<std::pair<int, CostRows>(const UnitScheme& scheme, int quantity)> GetGemsCostDataByUnitScheme;
    std::function<CostRows(const UnitScheme& scheme, int quantity)> GetResourceCostByUnitScheme;
    std::function<std::pair<int, CostRows>(const CostRows& missing)> GetGemCostDataByMissingResources;
    std::function<double(const UnitScheme& scheme, int quantity)> GetSchemeConstructionDuration;
    std::function<CostRows(const std::string& module)> GetModuleCostData;
    std::function<double(const std::string& module)> GetModuleConstructionDuration;
    std::function<ResourceTest(const CostRows& cost)> CheckIfEnoughResources;
    std::function<void(const CostRows& cost)> SpendResources;
    std::function<void(int gems, const CostRows& gem_cost, std::function<void()> on_paid)> ConfirmGemSpend;
    NotEnoughResourcesOffer OnNotEnoughResources;
};

class UnitDesign : public WorldSpaceUI {
public:
    static constexpr zun::Vector kGarageUnitOffset{345, 0};
    static constexpr zun::Vector kWorldSpaceUnitOffset{345, 100};
    static constexpr double kFadeTime = 0.5;
    static constexpr const char* kClickSound = "Sounds/button_click.ogg";

    // The designed scheme, after the payment; is_instant for the instant option.
    using OnConfirm = std::function<void(const UnitScheme& scheme, bool is_instant)>;
    // Decides whether a confirm goes on: calls the continuation to go on, or returns to drop it.
    using SchemeConfirmPolicy = std::function<void(const UnitScheme& designed, std::function<void()> confirm_sheme)>;

    void Init(zun::Object& object) override;
    void Setup(UnitDesignCallbacks callbacks);

    // ---- The configuration of an opening, set before DisplayMenu
    void SetOnConfirm(OnConfirm on_confirm) { on_confirm_ = std::move(on_confirm); }
    void SetOnClose(std::function<void()> on_close) { on_close_ = std::move(on_close); }
    void SetPredefinedScheme(UnitScheme scheme) { predefined_scheme_ = std::move(scheme); }
    void SetPlatformSchemes(std::vector<UnitScheme> schemes) { platform_schemes_ = std::move(schemes); }
    void SetSchemeConfirmPolicy(SchemeConfirmPolicy policy) { scheme_confirm_policy_ = std::move(policy); }
    void SetInterfaceType(std::string type) { interface_type_ = std::move(type); }
    // "Instant", "Timed", "Production", in display order; other names show nothing.
    void SetSchemeConfirmOptions(std::vector<std::string> options) { scheme_confirm_options_ = std::move(options); }
    // Only for a hovercraft; cleared at every close.
    void SetHovercraftCapacityGetter(std::function<double()> getter) {
        hovercraft_capacity_getter_ = std::move(getter);
    }

    // Where the unit stands on the world-space screen.
    void SetWorldSpaceUnitOffset(zun::Vector position) { SetUnitCenterOffset(position); }

    void DisplayMenu(const zun::ObjectPtr& unit, std::function<void()> on_appearance_animation_finish);
    bool OnInputEvent(const zun::InputEvent& event) override;

    Platforms* GetPlatforms() const;
    ModulesGrid* GetModulesGrid() const;
    ConfirmOptions* GetConfirmOptions() const;
    const std::string& GetInterfaceType() const { return interface_type_; }
    // The module names of the screen's own model ("Modules", each "Name").
    std::vector<std::string> GetModulesList() const;
    // "UnitSize" of the designed scheme's platform level.
    int GetDesignedUnitSize() const;

protected:
    void Close() override;

private:
    void ShowConfirmSchemeOptions();
    void ConfirmScheme(bool is_instant);

    UnitDesignCallbacks callbacks_;
    std::string interface_type_;
    std::vector<std::string> scheme_confirm_options_;
    UnitScheme predefined_scheme_;
    std::vector<UnitScheme> platform_schemes_;
    SchemeConfirmPolicy scheme_confirm_policy_;
    OnConfirm on_confirm_;
    std::function<void()> on_close_;
    std::function<double()> hovercraft_capacity_getter_;
};

}  // namespace game::ui
