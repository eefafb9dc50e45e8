// The engine's context: the game-wide services behind one accessor, made by the host (or by a test) and dropped
// with it. Exactly one is current at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "zun/math/Vector.h"

namespace zun {

class Scene;
class ModelManager;
class Localization;
class Profile;
class SpriteLibrary;
class FontLibrary;
class Renderer;
class SoundManager;
class PhoneServices;
class Clock;
class Random;
class InputSystem;
class Object;
namespace net {
class WebClient;
}

class Application {
public:
    struct Settings {
        std::string data_folder = "data";
        std::string assets_folder = "assets";
        bool debug = false;
        std::uint64_t seed = 1;
        std::shared_ptr<Clock> clock;  // the machine's clock when empty
        bool audio = true;             // false: play silently, as without a device
    };
    explicit Application(Settings settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current application; asserts that there is one.
    static Application& Get();
    static bool Exists();

    Scene& GetScene();
    // The scene's root, under which the game hangs its objects.
    Object& GetGame();
    InputSystem& GetInputSystem();
    ModelManager& GetModelManager();
    Localization& GetLocalization();
    // These four are installed by the host (or by a test that needs them); a getter asserts when one is absent, the
    // Find forms give nothing.
    SpriteLibrary& GetSprites();
    SoundManager& GetSoundManager();
    PhoneServices& GetPhoneServices();
    SpriteLibrary* FindSprites();
    FontLibrary* FindFonts();
    SoundManager* FindSoundManager();
    PhoneServices* FindPhoneServices();
    void SetSprites(std::unique_ptr<SpriteLibrary> sprites);
    // Templates so that the deleter is made where the host installs the service, whose type is complete there.
    template <class T = FontLibrary>
    void SetFonts(std::unique_ptr<T> fonts) {
        InstallFonts(std::shared_ptr<FontLibrary>(std::move(fonts)));
    }
    template <class T = SoundManager>
    void SetSoundManager(std::unique_ptr<T> sounds) {
        InstallSoundManager(std::shared_ptr<SoundManager>(std::move(sounds)));
    }
    template <class T = PhoneServices>
    void SetPhoneServices(std::unique_ptr<T> services) {
        InstallPhoneServices(std::shared_ptr<PhoneServices>(std::move(services)));
    }
    Clock& GetClock();
    Random& GetRandom();
    // Absent in tests that need none.
    Profile* GetProfile();
    void SetProfile(std::unique_ptr<Profile> profile);
    // Absent without a display.
    Renderer* GetRenderer();
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    net::WebClient* GetWebClient();
    template <class T = net::WebClient>
    void SetWebClient(std::unique_ptr<T> client) {
        InstallWebClient(std::shared_ptr<net::WebClient>(std::move(client)));
    }

    // The player's volume, 0 to 1, of a sound group ("Music", "Sound"), kept in the profile under the group's name
    // and "Volume"; 1 when unset or without a profile. Setting it stores it and applies it to the sound manager.
    double GetAudioVolume(std::string_view factor) const;
    void SetAudioVolume(std::string_view factor, double volume);

    bool IsInDebugMode() const;
    // The design screen: 2048 x 1536.
    static constexpr Vector GetScreenOriginalSize() { return {2048, 1536}; }

    // Focus changes of the window (one handler each).
    void SetOnFocusGained(std::function<void()> handler);
    void SetOnFocusLost(std::function<void()> handler);
    void NotifyFocus(bool gained);

    // The window's mode, set by the host that has a window; without one a change does nothing.
    struct VideoMode {
        bool desktop_work_area = false;  // a window over the display's usable area
        bool vsync = true;
    };
    void SetVideoModeChanger(std::function<void(const VideoMode& mode)> changer);
    void SetVideoMode(const VideoMode& mode);

    // Asks the host to end the program after this frame.
    void Quit();
    bool IsQuitRequested() const;

    struct Impl;

private:
    void InstallFonts(std::shared_ptr<FontLibrary> fonts);
    // The profile's volumes to the sound manager, when both are there.
    void ApplyAudioVolumes();
    void InstallSoundManager(std::shared_ptr<SoundManager> sounds);
    void InstallPhoneServices(std::shared_ptr<PhoneServices> services);
    void InstallWebClient(std::shared_ptr<net::WebClient> client);
    std::unique_ptr<Impl> impl_;
};

inline Application& GetApplication() {
    return Application::Get();
}

}  // namespace zun
