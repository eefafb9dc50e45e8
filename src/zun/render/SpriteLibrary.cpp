/*
 * Reads the picture index Sprites.xml once into a list of sheets and an ordered map of frames, and
 * decodes a sheet's pixels only when they are asked for. Pixels come in through Load, which either
 * decodes on the spot or collects the background decoding that StartDecoding began, and builds the
 * tap mask from them at the same moment. ReleaseSheetPixels drops the pixels while the mask stays,
 * so a later request decodes the file again. The background task touches no shared state and hands
 * its result over through a future. The const methods still change the sheets behind impl_, so
 * calls from several threads would need a lock.
 */
#include "zun/render/SpriteLibrary.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <pugixml.hpp>
#include <sstream>

#include "zun/core/Log.h"
#include "zun/render/Png.h"
#include "zun/render/SheetMask.h"

namespace zun {

namespace {

// Stops at the first thing that is not a number and keeps what came before: "1 2 x 3" gives 1 and
// 2. Callers check the count, which is how a missing or broken attribute shows.
std::vector<double> ParseNumbers(const char* text) {
    std::vector<double> numbers;
    std::istringstream stream(text ? text : "");
    double value;
    while (stream >> value) numbers.push_back(value);
    return numbers;
}

// Whole segments compare as numbers, so that frame "10" follows frame "9".
bool NaturalLess(const std::string& a, const std::string& b) {
    auto a_last = a.substr(a.rfind('/') + 1), b_last = b.substr(b.rfind('/') + 1);
    auto a_folder = a.substr(0, a.size() - a_last.size()), b_folder = b.substr(0, b.size() - b_last.size());
    if (a_folder != b_folder) return a_folder < b_folder;
    auto all_digits = [](const std::string& s) {
        // Fewer than 18 digits fit a long long, so std::stoll below cannot throw for range.
        return !s.empty() && s.size() < 18 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (all_digits(a_last) && all_digits(b_last)) return std::stoll(a_last) < std::stoll(b_last);
    return a_last < b_last;
}

}  // namespace

struct SpriteLibrary::Impl {
    struct Decoded {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        std::string error;
    };
    struct Sheet {
        std::string file;  // relative to the assets folder
        std::string folder;
        Vector size;
        // On the heap because frames hold a raw pointer to it, which must survive the growth of
        // the sheets vector.
        std::unique_ptr<SheetMask> mask;
        // No value means not decoded yet, or released. An empty vector inside means that decoding
        // failed, and it is not tried again until a release.
        std::optional<std::vector<std::uint8_t>> pixels;
        // A decoding under way on another thread.
        std::future<Decoded> pending;
    };
    std::string folder;
    std::vector<Sheet> sheets;
    // Ordered, so that a folder's paths lie side by side for ListFolder. Map nodes do not move, so
    // pointers from Find hold as long as the library. std::less<> lets a string_view be looked up
    // directly.
    std::map<std::string, SpriteFrame, std::less<>> frames;

    // Touches nothing shared: it may run on another thread.
    static Decoded DecodeFile(const std::string& path) {
        Decoded decoded;
        decoded.pixels = DecodePng(path, decoded.width, decoded.height, &decoded.error);
        return decoded;
    }
    std::string PathOf(int sheet) const { return (std::filesystem::path(folder) / sheets[sheet].file).string(); }
    // The pixels, or nothing and an error for a file that cannot be read or is not of its listed size.
    std::vector<std::uint8_t> Checked(int sheet, Decoded decoded) const {
        if (decoded.pixels.empty()) {
            LogError("Sprites: cannot read the sheet " + sheets[sheet].file + ": " + decoded.error);
        } else if (Vector(decoded.width, decoded.height) != sheets[sheet].size) {
            LogError("Sprites: the sheet " + sheets[sheet].file + " is not of the size that Sprites.xml gives");
            // The mask is laid out for the listed size, so pixels of another size count as
            // unreadable.
            decoded.pixels.clear();
        }
        return std::move(decoded.pixels);
    }
    // The sheet's pixels, from a decoding under way if there is one, and its tap mask from them.
    void Load(int sheet) {
        Sheet& entry = sheets.at(sheet);
        if (entry.pixels) return;
        // get() leaves the future invalid, so that StartDecoding can begin anew after a release.
        // With nothing pending, the file is decoded here while the caller waits.
        entry.pixels = Checked(sheet, entry.pending.valid() ? entry.pending.get() : DecodeFile(PathOf(sheet)));
        // The tap mask from the same pixels: a first tap on the sheet's pictures then decodes nothing.
        entry.mask->Make(*entry.pixels);
    }
};

bool SpriteFrame::IsOpaqueAt(Vector pixel) const {
    // Negative values are refused before the casts, which cut towards zero and would turn -0.5
    // into pixel 0. The far edges are outside: with rect.x 100 and rect.w 50, pixel.x 49.5 reads
    // sheet column 149, and 50 is refused.
    if (!mask || pixel.x < 0 || pixel.y < 0 || pixel.x >= rect.w || pixel.y >= rect.h) return false;
    int x = static_cast<int>(rect.x + pixel.x), y = static_cast<int>(rect.y + pixel.y);
    if (x < 0 || y < 0 || x >= mask->width || y >= mask->height) return false;
    // An unreadable sheet was reported; its pictures still take taps on their box.
    return mask->IsOpaque(x, y);
}

SpriteLibrary::SpriteLibrary(std::string assets_folder) : impl_(std::make_unique<Impl>()) {
    impl_->folder = std::move(assets_folder);
    std::string index = (std::filesystem::path(impl_->folder) / "Sprites.xml").string();
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file(index.c_str());
    if (!parsed) {
        LogError("Sprites: cannot read " + index + ": " + parsed.description());
        return;
    }
    for (pugi::xml_node sheet_node : document.child("Model").child("Sheets").children("Item")) {
        int sheet = static_cast<int>(impl_->sheets.size());
        auto size = ParseNumbers(sheet_node.attribute("Size").value());
        Impl::Sheet& entry = impl_->sheets.emplace_back();
        entry.file = sheet_node.attribute("File").value();
        entry.folder = sheet_node.attribute("Folder").value();
        if (size.size() == 2) entry.size = {size[0], size[1]};
        entry.mask = std::make_unique<SheetMask>();
        entry.mask->width = static_cast<int>(entry.size.x);
        entry.mask->height = static_cast<int>(entry.size.y);
        // The callback below keeps the Impl's address and the index, not a reference to entry,
        // because adding the next sheet may move the entries.
        Impl* impl = impl_.get();
        // A tap before the first drawing: the mask is made from the pixels as they are loaded.
        entry.mask->load = [impl, sheet] {
            impl->Load(sheet);
            // Load has made the mask by now, so the Make call in IsOpaque finds it done and
            // ignores this empty vector.
            return std::vector<std::uint8_t>{};
        };
        for (pugi::xml_node item : sheet_node.child("Sprites").children("Item")) {
            SpriteFrame frame;
            frame.path = item.attribute("Path").value();
            frame.sheet = sheet;
            auto rect = ParseNumbers(item.attribute("Rect").value());
            if (frame.path.empty() || rect.size() != 4) {
                LogError("Sprites: a picture of " + entry.file + " has no path or rectangle");
                continue;
            }
            frame.rect = {rect[0], rect[1], rect[2], rect[3]};
            auto hot_spot = ParseNumbers(item.attribute("HotSpot").value());
            // Without a hot spot the centre serves: a 100 x 60 rectangle gives (50, 30).
            frame.hot_spot = hot_spot.size() == 2 ? Vector{hot_spot[0], hot_spot[1]} : frame.rect.Size() / 2;
            auto slices = ParseNumbers(item.attribute("Slice").value());
            if (slices.size() == 4) frame.slices = Slices{slices[0], slices[1], slices[2], slices[3]};
            frame.mask = entry.mask.get();
            // A path listed twice keeps the later picture.
            impl_->frames[frame.path] = std::move(frame);
        }
    }
}

// Defined here, where Impl is complete. A decoding still under way is waited for, since a future
// from std::async blocks in its destructor.
SpriteLibrary::~SpriteLibrary() = default;

const SpriteFrame* SpriteLibrary::Find(std::string_view path) const {
    auto found = impl_->frames.find(path);
    return found == impl_->frames.end() ? nullptr : &found->second;
}

std::vector<std::string> SpriteLibrary::ListFolder(std::string_view folder) const {
    std::string prefix = std::string(folder);
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
    prefix += '/';
    std::vector<std::string> paths;
    // Starts at the first key not below the prefix and ends at the first without it. For
    // "UI/Common", "UI/Common/Panel" is listed, while "UI/Common/HUD/Bar" has a further slash and
    // is left out.
    for (auto it = impl_->frames.lower_bound(prefix); it != impl_->frames.end() && it->first.starts_with(prefix); ++it)
        if (it->first.find('/', prefix.size()) == std::string::npos) paths.push_back(it->first);
    std::sort(paths.begin(), paths.end(), NaturalLess);
    return paths;
}

std::size_t SpriteLibrary::GetSheetCount() const {
    return impl_->sheets.size();
}

std::vector<int> SpriteLibrary::ListSheets(std::string_view folder) const {
    std::vector<int> sheets;
    for (std::size_t sheet = 0; sheet < impl_->sheets.size(); ++sheet) {
        std::string_view carried = impl_->sheets[sheet].folder;
        // The rest must begin with a slash, so that "UI/Com" does not match a sheet of
        // "UI/Common".
        if (carried == folder || (carried.starts_with(folder) && carried.substr(folder.size()).starts_with('/')))
            sheets.push_back(static_cast<int>(sheet));
    }
    return sheets;
}

const std::string& SpriteLibrary::GetSheetFile(int sheet) const {
    return impl_->sheets.at(sheet).file;
}

Vector SpriteLibrary::GetSheetSize(int sheet) const {
    return impl_->sheets.at(sheet).size;
}

const std::vector<std::uint8_t>& SpriteLibrary::GetSheetPixels(int sheet) const {
    impl_->Load(sheet);
    // The reference holds until ReleaseSheetPixels is called for this sheet. The vector is empty
    // for an unreadable one.
    return *impl_->sheets[sheet].pixels;
}

bool SpriteLibrary::IsSheetDecoded(int sheet) const {
    Impl::Sheet& entry = impl_->sheets.at(sheet);
    if (entry.pixels) return true;
    if (!entry.pending.valid()) return false;
    // A wait of zero seconds only asks whether the task has finished, so a frame can poll this
    // without stalling.
    if (entry.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    impl_->Load(sheet);
    // Also true for a sheet that failed to decode, so that a caller polling for it does not wait
    // forever.
    return true;
}

void SpriteLibrary::StartDecoding(int sheet) const {
    Impl::Sheet& entry = impl_->sheets.at(sheet);
    // Replacing a pending future would block until its task ended, so a repeated request does
    // nothing.
    if (entry.pixels || entry.pending.valid()) return;
    entry.pending = std::async(std::launch::async, &Impl::DecodeFile, impl_->PathOf(sheet));
}

void SpriteLibrary::ReleaseSheetPixels(int sheet) const {
    impl_->sheets.at(sheet).pixels.reset();
}

}  // namespace zun
