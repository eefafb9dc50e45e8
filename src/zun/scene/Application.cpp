/*
 * Holds the program's services for the rest of the code and makes the newest Application reachable
 * through a static pointer. The constructor makes the clock, random numbers, models, localization
 * and scene; the profile, sprites, fonts, sounds, phone services, web client and renderer are
 * installed later and may be absent. Installing a profile also links it to the models and, like
 * installing the sound manager, brings the stored volumes to the sounds. The destructor takes the
 * services down in a fixed order, because some of them refer to others.
 */
#include "zun/scene/Application.h"

#include <algorithm>
#include <charconv>

#include "zun/audio/SoundManager.h"

#include "zun/core/Clock.h"
#include "zun/core/Debug.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/data/Localization.h"
#include "zun/data/Model.h"
#include "zun/data/Profile.h"
#include "zun/input/InputSystem.h"
#include "zun/render/Renderer.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace zun {

namespace {
// The newest living application, not owned. Each one remembers its predecessor, so that nested
// ones work like a stack.
Application* current_application = nullptr;
}

struct Application::Impl {
    Settings settings;
    // The application that was current when this one was made; not owned.
    Application* previous = nullptr;
    std::unique_ptr<ModelManager> models;
    std::unique_ptr<Localization> localization;
    std::shared_ptr<Clock> clock;
    std::unique_ptr<Random> random;
    std::unique_ptr<Profile> profile;
    std::unique_ptr<SpriteLibrary> sprites;
    std::shared_ptr<FontLibrary> fonts;
    std::shared_ptr<SoundManager> sounds;
    std::shared_ptr<PhoneServices> phone;
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<net::WebClient> web;
    std::unique_ptr<Scene> scene;
    std::function<void()> on_focus_gained;
    std::function<void()> on_focus_lost;
    // Supplied by whoever owns the window; until then SetVideoMode does nothing.
    std::function<void(const VideoMode&)> video_mode_changer;
    bool quit = false;
};

Application::Application(Settings settings) : impl_(std::make_unique<Impl>()) {
    impl_->settings = std::move(settings);
    impl_->previous = current_application;
    // Set before the services are made, so that code run by their constructors can already find
    // the application, though not yet every service.
    current_application = this;
    SetDebugMode(impl_->settings.debug);
    // A developer's run opens the cheats (the debug keys of the kits); a player's run leaves the level as it is.
    if (impl_->settings.debug) SetCheatLevel(kDebugCheatLevel);
    // A clock given in the settings replaces the system's.
    impl_->clock = impl_->settings.clock ? impl_->settings.clock : MakeSystemClock();
    impl_->random = std::make_unique<Random>(impl_->settings.seed);
    impl_->models = std::make_unique<ModelManager>(
        ModelManager::Folders{.data = impl_->settings.data_folder, .assets = impl_->settings.assets_folder});
    // Takes the models by reference, so they are made before it and freed after it.
    impl_->localization = std::make_unique<Localization>(*impl_->models);
    impl_->scene = std::make_unique<Scene>();
}

Application::~Application() {
    // The scene goes first: its objects' components still reach the services while they are freed.
    impl_->scene.reset();
    ForgetObjectRecipes();
    impl_->web.reset();
    // MakeGlRenderer takes the sprite library by reference, so the renderer is freed before the
    // library.
    impl_->renderer.reset();
    impl_->sounds.reset();
    impl_->fonts.reset();
    impl_->sprites.reset();
    impl_->phone.reset();
    // The models' callbacks hold a raw pointer to the profile and must be gone before it is freed.
    if (impl_->models) impl_->models->SetProfileSaver({}, {});
    impl_->profile.reset();
    impl_->localization.reset();
    impl_->models.reset();
    // An older application destroyed while a newer one is current leaves the pointer alone.
    if (current_application == this) current_application = impl_->previous;
}

Application& Application::Get() {
    // Without an application nothing can go on, whatever the debug mode.
    if (!current_application) throw AssertionError("there is no application");
    return *current_application;
}

bool Application::Exists() {
    return current_application != nullptr;
}

Scene& Application::GetScene() {
    // The scene exists from the constructor to the destructor, so no check is needed here or in
    // GetGame and GetInputSystem.
    return *impl_->scene;
}

Object& Application::GetGame() {
    return impl_->scene->GetRoot();
}

InputSystem& Application::GetInputSystem() {
    return impl_->scene->GetInput();
}

ModelManager& Application::GetModelManager() {
    return *impl_->models;
}

Localization& Application::GetLocalization() {
    return *impl_->localization;
}

namespace {
template <class T>
T& Installed(T* service, const char* what) {
    // The Get accessors for installed services throw when theirs is absent, while the Find ones
    // return null. Use Find where running without the service is normal, as without a window or
    // sound.
    if (!service) throw AssertionError(std::string(what) + " is not installed");
    return *service;
}
}  // namespace

SpriteLibrary& Application::GetSprites() {
    return Installed(impl_->sprites.get(), "the sprite library");
}

SoundManager& Application::GetSoundManager() {
    return Installed(impl_->sounds.get(), "the sound manager");
}

PhoneServices& Application::GetPhoneServices() {
    return Installed(impl_->phone.get(), "the phone services");
}

SpriteLibrary* Application::FindSprites() {
    return impl_->sprites.get();
}

FontLibrary* Application::FindFonts() {
    return impl_->fonts.get();
}

SoundManager* Application::FindSoundManager() {
    return impl_->sounds.get();
}

PhoneServices* Application::FindPhoneServices() {
    return impl_->phone.get();
}

void Application::SetSprites(std::unique_ptr<SpriteLibrary> sprites) {
    // Frees the old library at once, and with it every SpriteFrame that its Find handed out.
    impl_->sprites = std::move(sprites);
}

void Application::InstallFonts(std::shared_ptr<FontLibrary> fonts) {
    impl_->fonts = std::move(fonts);
}

void Application::InstallSoundManager(std::shared_ptr<SoundManager> sounds) {
    impl_->sounds = std::move(sounds);
    ApplyAudioVolumes();
}

double Application::GetAudioVolume(std::string_view factor) const {
    // Full volume is the answer whenever there is nothing usable to read.
    if (!impl_->profile) return 1;
    std::string text = impl_->profile->GetString(std::string(factor) + "Volume");
    double volume = 1;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), volume);
    // The whole text must be a number: "0.5" gives 0.5 and "0.5x" gives 1. A number out of range
    // is clamped, so "1.7" gives 1 as well.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 1;
    return std::clamp(volume, 0.0, 1.0);
}

void Application::SetAudioVolume(std::string_view factor, double volume) {
    volume = std::clamp(volume, 0.0, 1.0);
    // "Music" is stored under "MusicVolume", the key that GetAudioVolume reads. Without a profile
    // the volume still reaches the sounds but is not kept.
    if (impl_->profile) impl_->profile->SetString(std::string(factor) + "Volume", FormatNumber(volume));
    std::optional<SoundGroup> group = ParseSoundGroup(factor);
    // A factor that names no sound group is stored only. Without a sound manager the stored value
    // waits for ApplyAudioVolumes.
    if (group && impl_->sounds) impl_->sounds->SetGroupVolume(*group, volume);
}

void Application::ApplyAudioVolumes() {
    // Called when the sound manager is installed and when the profile is set, so the two may come
    // in either order: the first call stops here and the second does the work. Without a profile
    // the manager's volumes are left as they are.
    if (!impl_->sounds || !impl_->profile) return;
    for (SoundGroup group : {SoundGroup::Sound, SoundGroup::Music})
        impl_->sounds->SetGroupVolume(group, GetAudioVolume(SoundGroupName(group)));
}

void Application::InstallPhoneServices(std::shared_ptr<PhoneServices> services) {
    impl_->phone = std::move(services);
}

void Application::InstallWebClient(std::shared_ptr<net::WebClient> client) {
    impl_->web = std::move(client);
}

Clock& Application::GetClock() {
    return *impl_->clock;
}

Random& Application::GetRandom() {
    return *impl_->random;
}

Profile* Application::GetProfile() {
    return impl_->profile.get();
}

void Application::SetProfile(std::unique_ptr<Profile> profile) {
    // This frees the old profile, to which the models' callbacks still point, so both paths below
    // replace them before returning.
    impl_->profile = std::move(profile);
    Profile* installed = impl_->profile.get();
    if (!installed) {
        impl_->models->SetProfileSaver({}, {});
        return;
    }
    // The callbacks capture the bare pointer, which is good only while this profile is installed.
    // Whatever removes the profile must also clear or replace them.
    impl_->models->SetProfileSaver(
        [installed](const std::string& path, const std::string& xml) { installed->SaveModel(path, xml); },
        [installed](const std::string& path) { return installed->LoadModel(path); });
    ApplyAudioVolumes();
}

Renderer* Application::GetRenderer() {
    return impl_->renderer.get();
}

void Application::SetRenderer(std::unique_ptr<Renderer> renderer) {
    impl_->renderer = std::move(renderer);
}

net::WebClient* Application::GetWebClient() {
    return impl_->web.get();
}

bool Application::IsInDebugMode() const {
    // Asks the shared debug flag, not this application's settings, so the constructor of a newer
    // application can change the answer.
    return IsDebugMode();
}

void Application::SetOnFocusGained(std::function<void()> handler) {
    impl_->on_focus_gained = std::move(handler);
}

void Application::SetOnFocusLost(std::function<void()> handler) {
    impl_->on_focus_lost = std::move(handler);
}

void Application::NotifyFocus(bool gained) {
    // A copy, so that a handler may install another in its own place without destroying the
    // function that is running.
    std::function<void()> handler = gained ? impl_->on_focus_gained : impl_->on_focus_lost;
    if (handler) Guarded(gained ? "the focus-gained handler" : "the focus-lost handler", handler);
}

void Application::SetVideoModeChanger(std::function<void(const VideoMode& mode)> changer) {
    impl_->video_mode_changer = std::move(changer);
}

void Application::SetVideoMode(const VideoMode& mode) {
    // Without a changer the request is dropped silently, so callers need not know whether there is
    // a window.
    if (impl_->video_mode_changer) impl_->video_mode_changer(mode);
}

void Application::Quit() {
    // Only raises a flag, which stays up; nothing is torn down here. The main loop has to ask
    // IsQuitRequested and leave by itself, so the code that called Quit still runs to its end with
    // all services alive.
    impl_->quit = true;
}

bool Application::IsQuitRequested() const {
    return impl_->quit;
}

}  // namespace zun
