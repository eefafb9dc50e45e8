#include "zun/data/Localization.h"

#include <fmt/format.h>

#include <set>
#include <unordered_map>

#include "zun/core/Log.h"
#include "zun/data/Model.h"

namespace zun {

namespace {

constexpr std::string_view kTextsFolder = "Texts";

}  // namespace

struct Localization::Impl {
    ModelManager& models;
    std::unordered_map<std::string, std::string> texts;
    mutable std::set<std::string, std::less<>> reported;  // missing keys already logged

    void Read() {
        for (const std::string& path : models.ListModels(kTextsFolder)) {
            ModelPtr model = models.GetModel(path);
            if (!model) continue;
            const DataPtr& data = model->GetData();
            // The first file (in name order) that has a key gives its text.
            for (const std::string& key : data->GetValueKeys()) texts.emplace(key, data->Get(key));
        }
    }
};

Localization::Localization(ModelManager& models) : impl_(std::make_unique<Impl>(Impl{.models = models})) {
    impl_->Read();
}

Localization::~Localization() = default;

bool Localization::Has(std::string_view key) const {
    return impl_->texts.contains(std::string(key));
}

std::string Localization::GetWord(std::string_view key) const {
    if (auto found = impl_->texts.find(std::string(key)); found != impl_->texts.end()) return found->second;
    if (impl_->reported.insert(std::string(key)).second) LogError(fmt::format("Missing text key: {}", key));
    return std::string(key);
}

}  // namespace zun
