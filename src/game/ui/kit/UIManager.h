// The builder behind every cost, attribute and unlock list. A screen makes a fresh `UIManager` for each list it shows,
// registers the factory and composer pairs it wants, and hands over its records in display order; it gets back one
// composition object per composer that holds at least one widget, attaches those into its own layout and places them.
// A factory builds the widget of one record; a composer gathers its widgets under one container object and lays them
// out. Records that name an unregistered pair, lack a routing field or name a hidden attribute make nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/kit/UIRecord.h"
#include "zun/scene/Object.h"

namespace game::ui {

inline constexpr const char* kUIContainerModel = "UI/UIManager/Container";

// Places one widget itself and returns the offset for the next; the first widget gets 0. Only the "PlayerResource"
// composer uses it.
using CustomComposition = std::function<double(zun::Object& element, double offset)>;

class UIFactory {
public:
    explicit UIFactory(std::string name) : name_(std::move(name)) {}
    virtual ~UIFactory() = default;
    const std::string& GetName() const { return name_; }
    // A new widget for the record; nothing when its resources are missing.
    virtual zun::ObjectPtr CreateElement(const UIRecord& record) const = 0;

private:
    std::string name_;
};

class UIComposer {
public:
    // The name is required (asserted); the composition object is made now, from "UI/UIManager/Container".
    explicit UIComposer(std::string name);
    virtual ~UIComposer() = default;
    const std::string& GetName() const { return name_; }
    // The widget becomes the composition's last child. Widgets stay for the composer's whole life.
    void AddElement(const zun::ObjectPtr& element);
    // Lays out every widget added so far and returns the composition; nothing while it holds none.
    zun::ObjectPtr GetUIComposition(const CustomComposition& custom_composition);

protected:
    // Sets the local position of every child of the composition, in child order.
    virtual void PlaceElements(const CustomComposition& custom_composition) = 0;
    const zun::ObjectPtr& GetCompositionObject() const { return composition_; }

private:
    std::string name_;
    zun::ObjectPtr composition_;
};

class UIManager {
public:
    // Both are required (asserted); a later pair under a taken name replaces the earlier.
    void Register(std::shared_ptr<UIFactory> factory, std::shared_ptr<UIComposer> composer);
    // Composer name to composition, for every registered composer that has received a widget in this or an earlier
    // call.
    std::map<std::string, zun::ObjectPtr> CreateUI(const std::vector<UIRecord>& records,
                                                   const CustomComposition& custom_composition = {});
    // False for the attribute keys that no list shows ("MaxHP", "UnitSize", the durations, ...).
    static bool IsRecordAllowed(std::string_view record_name);

private:
    std::map<std::string, std::shared_ptr<UIFactory>, std::less<>> factories_;
    std::map<std::string, std::shared_ptr<UIComposer>, std::less<>> composers_;
};

}  // namespace game::ui
