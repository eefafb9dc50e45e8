// One row of a record-driven list: an attribute of a unit level, a resource of a price, a time row, an unlock icon.
// A screen describes every row as a `UIRecord`, names the factory that builds its widget and the composer whose group
// places it, and hands the list to a `UIManager`. Fields that a record's factory does not read are ignored.
#pragma once

#include <optional>
#include <string>

#include "zun/data/DataStorage.h"

namespace game::ui {

// The numbers that lists show: whole values without a point, others rounded to six places, so that 0.3 - 0.2 reads
// 0.1.
std::string FormatShownNumber(double value);

// "Value" is a number or a text: a text is shown unchanged (a duration, "Instant"); a number as FormatShownNumber.
// Level tables keep many numbers as text, so a text that reads as a number also counts as that number.
struct RecordValue {
    RecordValue() = default;
    RecordValue(double number) : number(number) {}
    RecordValue(int number) : number(number) {}
    RecordValue(std::string text) : text(std::move(text)) {}
    RecordValue(const char* text) : text(text) {}

    std::string ToText() const;
    std::optional<double> ToNumber() const;

    std::optional<double> number;
    std::string text;
};

struct UIRecord {
    std::optional<std::string> factory;        // "UIFactory": registry name of the factory
    std::optional<std::string> composer;       // "UIComposer": registry name of the composer
    std::optional<std::string> name;           // "Name": attribute key, text key of the label, icon name
    std::optional<RecordValue> value;          // "Value"
    std::optional<double> upgrade;             // "Upgrade": next level minus this one; absent differs from 0
    std::optional<std::string> resource_name;  // "ResourceName": "Gem", a liquid, or "Time"
    bool not_enough = false;                   // "NotEnough": the player lacks this resource
    std::optional<std::string> icon_path;      // "IconPath"
    std::optional<std::string> title;          // "Title"
    std::optional<std::string> module_name;    // "ModuleName"

    // A cost list entry or any record written as data, with the keys above; numbers kept as text are read as such.
    static UIRecord FromData(const zun::DataStorage& data);
};

}  // namespace game::ui
