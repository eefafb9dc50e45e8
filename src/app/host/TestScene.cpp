#include "app/host/TestScene.h"

#include <fmt/core.h>

#include "zun/core/Log.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Object.h"
#include "zun/scene/Text.h"

namespace app {

ZUN_SCRIPT(TestScene)

void StartTestScene(const std::vector<std::string>& arguments) {
    if (!arguments.empty()) zun::Log(fmt::format("The test scene takes no arguments; {} ignored", arguments.size()));
    zun::ObjectPtr scene = zun::CreateObject(TestScene::kModelPath);
    if (!scene) return;
    scene->AttachTo(zun::GetApplication().GetGame());
    zun::Log("Test scene started");
}

void TestScene::Init(zun::Object& object) {
    Script::Init(object);
    zun::ObjectPtr button = object.GetChild("Button");
    auto* component = button ? button->GetComponent<zun::Button>() : nullptr;
    if (!component) {
        zun::LogError("The test scene has no button");
        return;
    }
    // The handler lives on another object: it reaches this script through its object, weakly.
    zun::WeakObject weak = object.GetPtr();
    component->SetOnClick([weak] {
        zun::ObjectPtr self = weak.lock();
        if (auto* scene = self ? self->GetScript<TestScene>() : nullptr) scene->Click();
    });
}

void TestScene::Click() {
    ++clicks_;
    zun::Log(fmt::format("Test scene: click {}", clicks_));
    zun::ObjectPtr counter = object_->GetChild("Clicks");
    if (auto* text = counter ? counter->GetComponent<zun::Text>() : nullptr)
        text->SetText(fmt::format("Clicks: {}", clicks_));
}

}  // namespace app
