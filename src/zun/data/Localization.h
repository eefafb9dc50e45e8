// Texts by key, from every model in data/Texts/ (their plain values). A missing key is reported once and gives the key
// itself, so that it shows on screen; the test driver fails a run on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zun {

class ModelManager;

class Localization {
public:
    explicit Localization(ModelManager& models);
    bool Has(std::string_view key) const;
    std::string GetWord(std::string_view key) const;
    struct Impl;
    ~Localization();

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zun
