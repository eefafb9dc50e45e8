#include "zun/data/Profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "zun/core/Log.h"
#include "zun/data/DataXml.h"
#include "zun/data/Model.h"

namespace zun {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRecordFile = "Profile.xml";
// The last record that was whole, written beside the record each time: a damaged record comes back from it.
constexpr const char* kGoodCopyFile = "Profile.xml.good";
constexpr const char* kRecordRoot = "Profile";
// Every saved model is written by the model itself, with this root.
constexpr const char* kModelRoot = "Object";
constexpr const char* kModelsFolder = "Models";
constexpr const char* kLockFile = ".lock";
constexpr const char* kTemporarySuffix = ".writing";

std::string SystemError() {
    return std::strerror(errno);
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the text is UTF-8 that a record can hold: no malformed sequence, no surrogate and no control character
// other than tab and line breaks.
bool IsHoldableText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') return false;
            ++i;
            continue;
        }
        int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        if (length == 0 || byte > 0xF4 || i + std::size_t(length) > text.size()) return false;
        char32_t code = byte & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += std::size_t(length);
    }
    return true;
}

// Whether every key and value of a record, at every depth, is holdable text.
bool HoldsOnlyText(const DataStorage& data) {
    for (const std::string& key : data.GetValueKeys()) {
        if (!IsHoldableText(key) || !IsHoldableText(data.Get(key))) return false;
    }
    for (const std::string& key : data.GetDataKeys()) {
        if (!IsHoldableText(key) || !HoldsOnlyText(*data.GetData(key))) return false;
    }
    for (const std::string& key : data.GetArrayKeys()) {
        if (!IsHoldableText(key)) return false;
        for (const std::string& value : data.GetValueArray(key)) {
            if (!IsHoldableText(value)) return false;
        }
        for (const DataPtr& item : data.GetDataArray(key)) {
            if (item && !HoldsOnlyText(*item)) return false;
        }
    }
    return true;
}

// A well-formed text whose root element is `root`.
bool IsWellFormed(const std::string& text, std::string_view root) {
    pugi::xml_document document;
    return ParseXml(text, document, nullptr) && std::string_view(document.document_element().name()) == root;
}

// The record in a file, or nothing when it is missing or damaged: not well-formed, of another root, or holding text
// that a record cannot hold (such as a user id of malformed UTF-8).
DataPtr ReadRecord(const fs::path& file) {
    std::optional<std::string> text = ReadFile(file);
    if (!text || !IsWellFormed(*text, kRecordRoot)) return nullptr;
    DataPtr record = DataStorage::FromXml(*text);
    return record && HoldsOnlyText(*record) ? record : nullptr;
}

// Moves a damaged file out of the way under the first free name "<name>.damaged-<n>", so that nothing overwrites what
// may still be recovered by hand.
std::string SetAside(const fs::path& file, std::vector<std::string>& warnings) {
    for (int n = 1;; ++n) {
        fs::path aside = file;
        aside += fmt::format(".damaged-{}", n);
        std::error_code error;
        if (fs::exists(aside, error)) continue;
        fs::rename(file, aside, error);
        if (error) {
            warnings.push_back(
                fmt::format("{} is damaged and could not be set aside: {}", file.string(), error.message()));
        } else {
            warnings.push_back(fmt::format("{} was damaged; it was set aside as {}", file.string(), aside.string()));
        }
        return aside.string();
    }
}

// Writes a whole file so that a crash leaves either the old or the new contents: a temporary file beside it, flushed
// to the disk, renamed over the old one, and the folder flushed so that the rename lasts.
bool WriteAtomically(const fs::path& file, const std::string& text, std::string& error) {
    std::error_code fs_error;
    fs::create_directories(file.parent_path(), fs_error);
    fs::path temporary = file;
    temporary += kTemporarySuffix;
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = SystemError();
        return false;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        written += static_cast<std::size_t>(count);
    }
    bool ok = written == text.size() && ::fsync(fd) == 0;
    if (!ok) error = SystemError();
    ::close(fd);
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = SystemError();
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace

struct Profile::Impl {
    fs::path folder;
    std::string folder_text;
    int lock_fd = -1;
    DataPtr record = DataStorage::Create();
    std::map<std::string, std::string> models;  // saved models by path, as last saved

    // Files waiting for the writer, by path inside the folder; a later change of one file replaces the earlier.
    // Nothing in place of the text removes the file.
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::map<std::string, std::optional<std::string>> pending;
    bool writing = false;
    bool stopping = false;
    std::thread writer;

    void Queue(const std::string& file, std::optional<std::string> text) {
        {
            std::lock_guard lock(mutex);
            pending[file] = std::move(text);
        }
        wake.notify_one();
    }

    void WriteLoop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !pending.empty(); });
            if (pending.empty()) break;  // stopping, and all written
            std::map<std::string, std::optional<std::string>> batch;
            batch.swap(pending);
            writing = true;
            lock.unlock();
            for (const auto& [file, text] : batch) {
                std::string error;
                if (!text) {
                    std::error_code removed;
                    if (!fs::remove(folder / file, removed) && removed)
                        LogError(fmt::format("Profile: could not remove {}: {}", (folder / file).string(),
                                             removed.message()));
                } else if (!WriteAtomically(folder / file, *text, error)) {
                    LogError(fmt::format("Profile: could not write {}: {}", (folder / file).string(), error));
                }
            }
            lock.lock();
            writing = false;
            idle.notify_all();
        }
    }

    void Flush() {
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] { return pending.empty() && !writing; });
    }

    void ReadSavedModels(std::vector<std::string>& warnings) {
        fs::path root = folder / kModelsFolder;
        std::error_code error;
        if (!fs::is_directory(root, error)) return;
        std::vector<fs::path> files;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it);
             it.increment(error)) {
            if (it->is_regular_file(error)) files.push_back(it->path());
        }
        for (const fs::path& file : files) {
            std::string name = file.filename().string();
            if (name.ends_with(kTemporarySuffix)) {
                fs::remove(file, error);  // a write that a crash cut short; the file it was for is whole
                continue;
            }
            if (file.extension() != ".xml") continue;
            std::string path = fs::relative(file, root, error).replace_extension().generic_string();
            std::optional<std::string> text = ReadFile(file);
            if (!text || !IsWellFormed(*text, kModelRoot)) {
                SetAside(file, warnings);
                continue;
            }
            models[path] = std::move(*text);
        }
    }
};

Profile::OpenResult Profile::Open(const std::string& folder) {
    OpenResult result;
    auto impl = std::make_unique<Impl>();
    impl->folder = folder;
    impl->folder_text = folder;
    std::error_code error;
    fs::create_directories(impl->folder, error);
    if (error) {
        result.error = fmt::format("Cannot create the profile folder {}: {}", folder, error.message());
        return result;
    }
    fs::path lock_path = impl->folder / kLockFile;
    impl->lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (impl->lock_fd < 0) {
        result.error = fmt::format("Cannot open the profile lock {}: {}", lock_path.string(), SystemError());
        return result;
    }
    // A lock of the open file, not of the process: a second Open in the same process is refused as well.
    if (::flock(impl->lock_fd, LOCK_EX | LOCK_NB) != 0) {
        int reason = errno;
        ::close(impl->lock_fd);
        result.error = reason == EWOULDBLOCK
                           ? fmt::format("The profile {} is in use by another running game", folder)
                           : fmt::format("Cannot lock the profile {}: {}", folder, std::strerror(reason));
        return result;
    }

    fs::path record_file = impl->folder / kRecordFile;
    fs::path good_file = impl->folder / kGoodCopyFile;
    for (const fs::path& file : {record_file, good_file}) {
        fs::path leftover = file;
        leftover += kTemporarySuffix;
        fs::remove(leftover, error);
    }
    DataPtr record;
    bool had_record = fs::exists(record_file, error);
    if (had_record) {
        record = ReadRecord(record_file);
        if (!record) SetAside(record_file, result.warnings);
    }
    // A record that is damaged or gone while its good copy is there comes back from that copy: the player's identity
    // is in it, and without it the game would start a new player.
    bool restored = false;
    if (!record && fs::exists(good_file, error)) {
        record = ReadRecord(good_file);
        if (record) {
            restored = true;
            result.warnings.push_back(fmt::format("{} was {}; it was restored from its last good copy {}",
                                                  record_file.string(), had_record ? "damaged" : "missing",
                                                  good_file.string()));
        } else {
            SetAside(good_file, result.warnings);
        }
    }
    if (record) impl->record = record;
    impl->ReadSavedModels(result.warnings);
    for (const std::string& warning : result.warnings) Log("Profile: " + warning);

    impl->writer = std::thread([raw = impl.get()] { raw->WriteLoop(); });
    result.profile = std::make_unique<Profile>(std::move(impl));
    // Writes the restored record back, and gives a whole record that has no good copy yet its first one.
    if (restored || (record && !fs::exists(good_file, error))) result.profile->Changed();
    return result;
}

Profile::Profile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Profile::~Profile() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_one();
    if (impl_->writer.joinable()) impl_->writer.join();
    if (impl_->lock_fd >= 0) ::close(impl_->lock_fd);  // closing the last descriptor releases the lock
}

const std::string& Profile::GetFolder() const {
    return impl_->folder_text;
}

const DataPtr& Profile::GetRecord() const {
    return impl_->record;
}

std::string Profile::GetString(std::string_view key, std::string_view default_value) const {
    return impl_->record->Get(key, default_value);
}

void Profile::SetString(std::string_view key, std::string_view value) {
    impl_->record->Set(key, value);
    Changed();
}

void Profile::Remove(std::string_view key) {
    impl_->record->Remove(key);
    Changed();
}

void Profile::Changed() {
    // Written out here, on the caller's thread, which alone touches the record; the writer gets only text. The good
    // copy is written after the record (the writer goes in name order), and only while the record is one that the
    // next start can read back.
    std::string text = impl_->record->ToXml(kRecordRoot);
    impl_->Queue(kRecordFile, text);
    if (HoldsOnlyText(*impl_->record)) impl_->Queue(kGoodCopyFile, std::move(text));
}

void Profile::SaveModel(const std::string& path, const std::string& xml) {
    if (!IsSafeResourcePath(path)) {
        LogError(fmt::format("Profile: refused to save a model at the unsafe path {}", path));
        return;
    }
    impl_->models[path] = xml;
    impl_->Queue(fmt::format("{}/{}.xml", kModelsFolder, path), xml);
}

std::optional<std::string> Profile::LoadModel(const std::string& path) const {
    auto found = impl_->models.find(path);
    if (found == impl_->models.end()) return std::nullopt;
    return found->second;
}

void Profile::ResetProgress() {
    for (const auto& [path, xml] : impl_->models) impl_->Queue(fmt::format("{}/{}.xml", kModelsFolder, path), {});
    impl_->models.clear();
}

void Profile::SetName(std::string_view name) {
    SetString("Name", name);
}

void Profile::Flush() {
    impl_->Flush();
}

std::string DefaultProfileFolder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && data_home[0] == '/') return (fs::path(data_home) / "tessaron").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && home[0] ? home : ".") / ".local/share/tessaron").string();
}

}  // namespace zun
