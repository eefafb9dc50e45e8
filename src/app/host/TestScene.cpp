#include "app/host/TestScene.h"

#include <fmt/core.h>

#include "zun/animation/CustomUpdate.h"
#include "zun/audio/SoundManager.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/data/Model.h"
#include "zun/render/ParticleSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Object.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Text.h"

namespace app {

namespace {

// A shadow thrown down and to the right, as by a sun behind the player's left shoulder: the picture's top corners
// slide right and down, its bottom corners stay at the feet.
constexpr zun::Vector kShadowTop{90, 40};
constexpr zun::Color kShadowColor{0.45, 0.05, 0.08, 0.15};

}  // namespace

ZUN_SCRIPT(TestScene)

void StartTestScene(const std::vector<std::string>& arguments) {
    // "-e Widgets" opens another developer scene, the model "Test/Widgets", in place of this one.
    if (arguments.size() == 2 && arguments[0] == "-e" && zun::ModelExists("Test/" + arguments[1])) {
        if (zun::ObjectPtr other = zun::CreateObject("Test/" + arguments[1]))
            other->AttachTo(zun::GetApplication().GetGame());
        return;
    }
    if (!arguments.empty()) zun::Log(fmt::format("The test scene takes no arguments; {} ignored", arguments.size()));
    zun::ObjectPtr scene = zun::CreateObject(TestScene::kModelPath);
    if (!scene) return;
    scene->AttachTo(zun::GetApplication().GetGame());
    zun::Log("Test scene started");
}

TestScene::TestScene() = default;
TestScene::~TestScene() = default;

void TestScene::Init(zun::Object& object) {
    Script::Init(object);
    SetUpButton();
    SetUpShadows();
    SetUpSparks();
}

void TestScene::SetUpButton() {
    zun::ObjectPtr button = object_->GetChild("Button");
    auto* component = button ? button->GetComponent<zun::Button>() : nullptr;
    if (!component) {
        zun::LogError("The test scene has no button");
        return;
    }
    // The handler lives on another object: it reaches this script through its object, weakly.
    zun::WeakObject weak = object_->GetPtr();
    component->SetOnClick([weak] {
        zun::ObjectPtr self = weak.lock();
        if (auto* scene = self ? self->GetScript<TestScene>() : nullptr) scene->Click();
    });
}

void TestScene::SetUpShadows() {
    for (const char* name : {"Tank", "Tower"}) {
        zun::ObjectPtr caster = object_->GetChild(fmt::format("World->{}", name));
        zun::ObjectPtr shadow = object_->GetChild(fmt::format("World->{}Shadow", name));
        if (!caster || !shadow) continue;
        auto projection = shadow->AddComponent<zun::Projection>("");
        projection->SetSource(caster);
        projection->SetCorner(0, kShadowTop, kShadowColor);
        projection->SetCorner(1, kShadowTop, kShadowColor);
        projection->SetCorner(2, {}, kShadowColor);
        projection->SetCorner(3, {}, kShadowColor);
    }
}

void TestScene::SetUpSparks() {
    zun::ObjectPtr holder = object_->GetChild("World->Sparks");
    zun::DataPtr settings = object_->GetModel() ? object_->GetModel()->GetData()->GetData("Sparks") : nullptr;
    if (!holder || !settings) return;
    zun::Application& application = zun::GetApplication();
    sparks_ = std::make_shared<zun::ParticleSystem>(zun::ParticleSettings::FromData(*settings),
                                                    application.FindSprites(), application.GetRandom().Int(1, 1 << 30));
    // Both components sit on the sparks' own object and share the system with this script.
    std::shared_ptr<zun::ParticleSystem> sparks = sparks_;
    holder->AddComponent<zun::CustomUpdate>("", [sparks](double dt) { sparks->Step(dt); });
    holder->AddComponent<zun::CustomRender>("", [sparks](zun::DrawContext& context) { sparks->Draw(context); });
}

void TestScene::Click() {
    ++clicks_;
    zun::Log(fmt::format("Test scene: click {}", clicks_));
    if (zun::SoundManager* sounds = zun::GetApplication().FindSoundManager()) sounds->Play(kClickSound);
    zun::ObjectPtr counter = object_->GetChild("Clicks");
    if (auto* text = counter ? counter->GetComponent<zun::Text>() : nullptr)
        text->SetText(fmt::format("Clicks: {}", clicks_));
}

}  // namespace app
