/*
 * Routes records to widgets and gathers the widgets by composer. CreateUI lets the record's
 * factory build the widget and its composer take it in, and lays the groups out once all records
 * are in. A composer holds its container from construction on, so the placing step works on the
 * container's children and not on the records.
 */
#include "game/ui/kit/UIManager.h"

#include <array>

#include "toolbox/Assertions.h"

namespace game::ui {

namespace {

constexpr std::array<std::string_view, 7> kHiddenAttributeKeys = {"UpgradingDuration",
                                                                  "MaxHP",
                                                                  "UnitSize",
                                                                  "ConstructionDuration",
                                                                  "ProductionDuration",
                                                                  "UnitsPerProductionCycle",
                                                                  "ProductionDurationCoefficient"};

}  // namespace

UIComposer::UIComposer(std::string name) : name_(std::move(name)) {
    toolbox::Assert(!name_.empty(), "a composer needs its name");
    // The bare fallback is there so that composition_ is set, which AddElement and
    // GetUIComposition rely on when they dereference it unchecked.
    composition_ = zun::CreateObject(kUIContainerModel);
    if (!composition_) composition_ = zun::Object::Create("Container");
}

void UIComposer::AddElement(const zun::ObjectPtr& element) {
    // A factory's null result is dropped here, so CreateUI passes it on without a check.
    if (element) element->AttachTo(*composition_);
}

zun::ObjectPtr UIComposer::GetUIComposition(const CustomComposition& custom_composition) {
    if (composition_->GetChildCount() == 0) return nullptr;
    PlaceElements(custom_composition);
    return composition_;
}

void UIManager::Register(std::shared_ptr<UIFactory> factory, std::shared_ptr<UIComposer> composer) {
    toolbox::Assert(factory && composer, "a list needs both its factory and its composer");
    if (!factory || !composer) return;
    // The names are copied before the moves, which leave both pointers empty.
    std::string factory_name = factory->GetName();
    std::string composer_name = composer->GetName();
    factories_[factory_name] = std::move(factory);
    composers_[composer_name] = std::move(composer);
}

std::map<std::string, zun::ObjectPtr> UIManager::CreateUI(const std::vector<UIRecord>& records,
                                                          const CustomComposition& custom_composition) {
    for (const UIRecord& record : records) {
        // Only a record that has a name can be hidden; rows without one pass this test.
        if (record.name && !IsRecordAllowed(*record.name)) continue;
        if (!record.factory || !record.composer) continue;
        auto factory = factories_.find(*record.factory);
        auto composer = composers_.find(*record.composer);
        // The two maps are searched separately, so a factory may feed a composer it was not
        // registered with.
        if (factory == factories_.end() || composer == composers_.end()) continue;
        composer->second->AddElement(factory->second->CreateElement(record));
    }
    std::map<std::string, zun::ObjectPtr> compositions;
    // Walks in name order, not in order of registration; a composer without widgets returns null
    // and gets no entry.
    for (const auto& [name, composer] : composers_)
        if (zun::ObjectPtr composition = composer->GetUIComposition(custom_composition))
            compositions.emplace(name, std::move(composition));
    return compositions;
}

bool UIManager::IsRecordAllowed(std::string_view record_name) {
    for (std::string_view hidden : kHiddenAttributeKeys)
        if (record_name == hidden) return false;
    return true;
}

}  // namespace game::ui
