/*
 * Turns the art folder into a finished output folder of sheets, sounds, models and an XML index.
 * `Bake` collects the sources, gives each a digest key, and stops early if the combined digest
 * matches the one stored with the last output. Otherwise a thread pool takes each result from the
 * cache or bakes it, and the results are gathered by path and folder and packed into sheets.
 * Everything is written to a staging folder that replaces the old output only at the end, so an
 * error before that leaves the old output in place.
 */
#include "bake/Baker.h"

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>

#include <fmt/core.h>

#include "bake/ContactSheet.h"
#include "bake/ContentCache.h"
#include "bake/NoisePicture.h"
#include "bake/ShapeBake.h"
#include "bake/SheetPacker.h"
#include "bake/SoundRecipe.h"
#include "bake/SvgPicture.h"
#include "bake/ThreadPool.h"

namespace bake {

namespace fs = std::filesystem;

namespace {

// Raise a kind's version whenever its baking code changes what it makes: the cache then bakes those sources again.
constexpr std::string_view kShapeVersion = "shape 5";
constexpr std::string_view kSvgVersion = "svg 1";
constexpr std::string_view kNoiseVersion = "noise 1";
constexpr std::string_view kSoundVersion = "sound 1";

// A new kind needs a case in both `VersionOf` and `BakeSource`, and a place in `FindSources` that
// creates it.
enum class Kind { Svg, Noise, Shape, Sound };

// Holds the file's whole text, so the digest key and the baking work from the same bytes even if
// the file changes on disk meanwhile.
struct Source {
    Kind kind;
    fs::path file;
    std::string path;   // resource path: relative, no extension
    std::string group;  // sheet folder
    std::string text;
    std::string variants;  // the .variants file of a picture template
};

// Works on the path text alone and gives forward slashes: art/pictures/UI/Common/Panel.svg below
// art/pictures becomes "UI/Common/Panel". Only the last extension is cut.
std::string Relative(const fs::path& file, const fs::path& root) {
    return file.lexically_relative(root).replace_extension().generic_string();
}

// Pictures share sheets by their folder, cut to its first two names ("UI/Common", "UI/HUD", "Sky"), so that the
// pictures of one screen load together.
std::string PictureGroup(const std::string& path) {
    // For "UI/Common/Icons/Gear" the folder is "UI/Common/Icons"; its second slash is at 9, which
    // leaves "UI/Common". "Sky/Cloud" has no second slash and gives "Sky". A picture without a
    // folder is a group of its own.
    std::string folder = fs::path(path).parent_path().generic_string();
    if (folder.empty()) return path;
    auto first = folder.find('/');
    auto second = first == std::string::npos ? std::string::npos : folder.find('/', first + 1);
    return second == std::string::npos ? folder : folder.substr(0, second);
}

std::vector<Source> FindSources(const fs::path& art) {
    std::vector<Source> sources;
    auto walk = [&](const fs::path& root, auto&& add) {
        // Each of the three art folders is optional; a missing one simply adds no sources.
        if (!fs::is_directory(root)) return;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        // Directory iteration has no fixed order. Sorting keeps the keys in the same sequence on
        // every run, and the combined digest depends on that sequence.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) add(root, file);
    };
    walk(art / "pictures", [&](const fs::path& root, const fs::path& file) {
        std::string extension = file.extension().string();
        // A .variants file is passed over here, as it is read along with the picture of the same
        // name.
        if (extension != ".svg" && extension != ".noise") return;
        Source source{
            extension == ".svg" ? Kind::Svg : Kind::Noise, file, Relative(file, root), "", ReadFile(file), ""};
        source.group = PictureGroup(source.path);
        if (fs::path variants = fs::path(file).replace_extension(".variants"); fs::exists(variants))
            source.variants = ReadFile(variants);
        sources.push_back(std::move(source));
    });
    walk(art / "shapes", [&](const fs::path& root, const fs::path& file) {
        if (file.extension() != ".shape") return;
        std::string path = Relative(file, root);
        sources.push_back({Kind::Shape, file, path, path, ReadFile(file), ""});
    });
    walk(art / "sounds", [&](const fs::path& root, const fs::path& file) {
        if (file.extension() != ".recipe") return;
        sources.push_back({Kind::Sound, file, Relative(file, root), "", ReadFile(file), ""});
    });
    return sources;
}

std::string_view VersionOf(Kind kind) {
    switch (kind) {
        case Kind::Svg:
            return kSvgVersion;
        case Kind::Noise:
            return kNoiseVersion;
        case Kind::Shape:
            return kShapeVersion;
        case Kind::Sound:
            return kSoundVersion;
    }
    return "";
}

// Runs inside a pool task and hands that same pool to the noise and shape bakers, so their use of
// it happens while this call occupies a worker.
Baked BakeSource(const Source& source, ThreadPool& pool) {
    Baked baked;
    switch (source.kind) {
        case Kind::Svg:
            if (source.variants.empty()) {
                baked.pictures.push_back(RasteriseSvg(source.text, source.path, source.group));
            } else {
                // A template makes one picture for each variant and none under its own name. The
                // variant's name takes the place of the file name: "Units/Tank" with a variant
                // "Red" gives "Units/Red". The sheet group stays that of the template.
                std::string folder = fs::path(source.path).parent_path().generic_string();
                for (const SvgVariant& variant : ParseVariants(source.variants)) {
                    std::string path = folder.empty() ? variant.name : folder + "/" + variant.name;
                    baked.pictures.push_back(
                        RasteriseSvg(FillTemplate(source.text, variant.values), path, source.group));
                }
            }
            break;
        case Kind::Noise:
            baked.pictures = BakeNoisePicture(source.text, source.path, source.group, pool);
            break;
        case Kind::Shape:
            baked = BakeShape(source.text, source.path, pool);
            break;
        case Kind::Sound:
            baked.files.push_back({"Sounds/" + source.path + ".ogg", EncodeOgg(SynthesiseSound(source.text))});
            break;
    }
    return baked;
}

// Dots replace the slashes so that all sheets lie flat in the one folder that `Bake` creates:
// "UI/Common" with index 0 becomes "Sheets/UI.Common.0.png".
std::string SheetFile(const std::string& folder, int index) {
    std::string name = folder;
    std::replace(name.begin(), name.end(), '/', '.');
    return fmt::format("Sheets/{}.{}.png", name, index);
}

// `files` runs parallel to `sheets`: entry i names the image of sheet i, so it must be at least as
// long.
std::string SpritesXml(const std::vector<Sheet>& sheets, const std::vector<std::string>& files) {
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("Model").append_child("Sheets");
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const Sheet& sheet = sheets[i];
        pugi::xml_node item = list.append_child("Item");
        item.append_attribute("File") = files[i].c_str();
        item.append_attribute("Folder") = sheet.folder.c_str();
        // pugixml copies the text it is given, so the temporary string may end with this
        // statement.
        item.append_attribute("Size") = fmt::format("{} {}", sheet.image.width, sheet.image.height).c_str();
        pugi::xml_node sprites = item.append_child("Sprites");
        for (const SheetEntry& entry : sheet.entries) {
            pugi::xml_node sprite = sprites.append_child("Item");
            sprite.append_attribute("Path") = entry.path.c_str();
            const auto& r = entry.rect;
            sprite.append_attribute("Rect") = fmt::format("{} {} {} {}", r[0], r[1], r[2], r[3]).c_str();
            sprite.append_attribute("HotSpot") = fmt::format("{} {}", entry.hot_spot[0], entry.hot_spot[1]).c_str();
            if (entry.slice) {
                const auto& s = *entry.slice;
                sprite.append_attribute("Slice") = fmt::format("{} {} {} {}", s[0], s[1], s[2], s[3]).c_str();
            }
        }
    }
    std::ostringstream out;
    document.save(out, "  ");
    return out.str();
}

// A later frame of a unit in motion, "<picture>/1" and on beside its first: the contact sheet shows each unit once.
bool IsMotionFrame(const std::string& path, const std::map<std::string, const Picture*>& pictures) {
    std::size_t slash = path.rfind('/');
    // A path ending in a slash would leave an empty last part, which `all_of` below would accept
    // as a number.
    if (slash == std::string::npos || slash + 1 == path.size()) return false;
    const std::string last = path.substr(slash + 1);
    if (last == "0" || !std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // A number alone is not enough: "Units/Tank/1" is a motion frame only if a picture
    // "Units/Tank" exists. "Explosion/3" without a picture "Explosion" still gets its place on the
    // contact sheet.
    return pictures.contains(path.substr(0, slash));
}

}  // namespace

BakeReport Bake(const BakeOptions& options) {
    fs::path art = options.source / "art";
    std::vector<Source> sources = FindSources(art);
    BakeReport report;
    report.sources = static_cast<int>(sources.size());

    std::string preview;
    if (fs::exists(art / "preview.scene")) preview = ReadFile(art / "preview.scene");

    // One digest of everything decides whether assets/ is already what these sources give. The baker itself is part
    // of it, so a new baker packs again (from the cache, where its kinds' versions allow).
    Digest everything;
    // /proc/self/exe is Linux's link to the running program. The preview text counts here but not
    // in the sources' keys, so changing it alone repacks without baking any source again.
    everything.AddFile("/proc/self/exe").Add(preview);
    std::vector<std::string> keys;
    for (const Source& source : sources) {
        // Path and group belong in the key because the stored pictures carry both: a moved file
        // with the same text must not get back a result with its old path.
        std::string key = Digest()
                              .Add(VersionOf(source.kind))
                              .Add(source.path)
                              .Add(source.group)
                              .Add(source.text)
                              .Add(source.variants)
                              .Hex();
        everything.Add(key);
        keys.push_back(std::move(key));
    }
    std::string stamp = everything.Hex();
    fs::path stamp_file = options.output / ".digest";
    // Only the stored digest is compared; the other files in the output folder are not looked at.
    if (fs::exists(stamp_file) && ReadFile(stamp_file) == stamp) {
        report.up_to_date = true;
        return report;
    }

    ContentCache cache(options.source / ".cache" / "bake");
    // Sized before the tasks start, so each task writes just its own slot and needs no lock. The
    // results also stay in source order, whichever task ends first.
    std::vector<Baked> results(sources.size());
    std::atomic<int> from_cache{0};
    {
        ThreadPool pool(options.jobs);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            // `i` is captured by value because the loop moves on before the task runs. The rest is
            // captured by reference and outlives the pool.
            pool.Submit([&, i] {
                const Source& source = sources[i];
                if (auto cached = cache.Find(keys[i])) {
                    results[i] = std::move(*cached);
                    ++from_cache;
                    return;
                }
                try {
                    results[i] = BakeSource(source, pool);
                } catch (const std::exception& error) {
                    // Puts the source's path in front of the message, as in
                    // "art/shapes/Tank.shape: ...", since the bakers' own errors need not name the
                    // file.
                    throw std::runtime_error(source.file.lexically_relative(options.source).generic_string() + ": " +
                                             error.what());
                }
                // Reached only after a successful bake, so a failed source is tried again on the
                // next run.
                cache.Store(keys[i], results[i]);
            });
        }
        pool.Wait();
    }
    report.from_cache = from_cache;

    // Gather by folder; a resource path is made by one source only.
    std::map<std::string, const Picture*> by_path;
    // These maps point into `results`, which must not be changed or moved from until the sheets
    // and the contact sheet are done. Being sorted, they also give the sheets a steady order.
    std::map<std::string, std::vector<const Picture*>> by_folder;
    std::map<std::string, std::string> files;
    for (const Baked& baked : results) {
        for (const Picture& picture : baked.pictures) {
            // `emplace` keeps the first entry and reports the clash. The throw comes before the
            // staging folder is touched.
            if (!by_path.emplace(picture.path, &picture).second)
                throw std::runtime_error("two sources make the picture " + picture.path);
            by_folder[picture.group].push_back(&picture);
        }
        for (const OutputFile& file : baked.files) {
            if (!files.emplace(file.path, file.bytes).second)
                throw std::runtime_error("two sources make the file " + file.path);
        }
    }
    report.pictures = static_cast<int>(by_path.size());

    fs::path staging = options.output;
    // Appends to the name itself, so "assets" becomes "assets.new" right beside it. A leftover
    // from an interrupted run is cleared first.
    staging += ".new";
    fs::remove_all(staging);
    fs::create_directories(staging / "Sheets");
    std::vector<Sheet> sheets;
    for (const auto& [folder, pictures] : by_folder) {
        for (Sheet& sheet : PackSheets(folder, pictures)) sheets.push_back(std::move(sheet));
    }
    std::vector<std::string> sheet_files;
    std::map<std::string, int> per_folder;
    // A folder may need several sheets. The counter starts at 0 for a folder not seen before, so
    // two sheets of "UI/Common" are numbered 0 and 1.
    for (const Sheet& sheet : sheets) sheet_files.push_back(SheetFile(sheet.folder, per_folder[sheet.folder]++));
    {
        ThreadPool pool(options.jobs);
        for (std::size_t i = 0; i < sheets.size(); ++i)
            pool.Submit([&, i] { WritePng(staging / sheet_files[i], sheets[i].image); });
        // Drawn as one more task beside the sheet images; it only reads the maps, which no task
        // changes.
        pool.Submit([&] {
            std::vector<const Picture*> all;
            for (const auto& [path, picture] : by_path)
                if (!IsMotionFrame(path, by_path)) all.push_back(picture);
            // The map's plain text order would put "Explosion/10" before "Explosion/2".
            std::sort(all.begin(), all.end(), [](auto a, auto b) { return NaturalLess(a->path, b->path); });
            Image scene = ComposeScene(preview, by_path, files);
            // A width of zero means there is no scene to show, and no Preview.png is written.
            if (scene.width > 0) WritePng(staging / "Preview.png", scene);
            WritePng(staging / "ContactSheet.png", DrawContactSheet(all, scene));
        });
        pool.Wait();
    }
    report.sheets = static_cast<int>(sheets.size());
    WriteFile(staging / "Sprites.xml", SpritesXml(sheets, sheet_files));
    for (const auto& [path, bytes] : files) WriteFile(staging / path, bytes);
    // Travels with the staging folder, so a digest appears in the output only together with the
    // files it stands for.
    WriteFile(staging / ".digest", stamp);

    // The old folder has to go first, as a rename cannot replace a directory that still has files
    // in it. All baking and writing is over by now.
    fs::remove_all(options.output);
    fs::rename(staging, options.output);
    return report;
}

}  // namespace bake
