// The model reader on any text: as plain data, and as a saved model of the profile that shadows a shipped one, so
// that its Extends reach the shipped models. A model that reads must write a text that reads back.
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "zun/data/DataStorage.h"
#include "zun/data/Model.h"

namespace {

// A shipped model with a parent and resources of its own, so that relative Extends ("../Other") find its siblings.
constexpr const char* kShadowedPath = "Kits/Quest/Scenes/Shed";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::AsText(data, size));

    if (zun::DataPtr plain = zun::DataStorage::FromXml(text)) {
        if (!zun::DataStorage::FromXml(plain->ToXml())) __builtin_trap();
    }

    zun::ModelManager models({.data = (fuzz::ProgramFolder() / "data").string(), .assets = {}});
    models.SetProfileSaver([](const std::string&, const std::string&) {},
                           [&text](const std::string& path) -> std::optional<std::string> {
                               if (path == kShadowedPath) return text;
                               return std::nullopt;
                           });
    zun::ModelPtr model = models.GetModel(kShadowedPath);
    if (!model) return 0;
    for (const std::string& child : model->GetData()->GetValueArray("Children")) {
        if (zun::ModelPtr each = models.GetModel(child)) each->ToXml();
    }
    const std::string written = model->ToXml();
    std::string error;
    if (!model->LoadXml(written, &error)) __builtin_trap();
    return 0;
}
