#include "Lexicon.h"

#include "RecordWalk.h"
#include "StoreFiles.h"
#include "TextCodec.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace custlex {
namespace {

constexpr std::size_t kMaxWordChars = 20;
// ConvertA reads the word into 50 UTF-16 units, its terminator included.
constexpr std::size_t kConvertAUnits = 50;
constexpr std::int32_t kConvertACodeUnits = 7;

using files::StoreLock;

// One trailing CR LF, or else one trailing CR or LF, goes.
std::u16string_view stripLineEnd(std::u16string_view word) {
    if (word.ends_with(u"\r\n")) {
        word.remove_suffix(2);
    } else if (word.ends_with(u'\r') || word.ends_with(u'\n')) {
        word.remove_suffix(1);
    }
    return word;
}

// The word as AddWord stores it: stripped, cut to 20 characters, in GBK.
std::optional<std::string> addedWord(std::u16string_view word) {
    return codec::utf16ToGbk(stripLineEnd(word).substr(0, kMaxWordChars));
}

bool hasLineBreak(std::string_view word) {
    return word.find_first_of("\r\n") != std::string_view::npos;
}

// A code to store: 1 to 6 ASCII digits.
std::optional<std::string> storedCodeField(std::u16string_view code) {
    if (code.empty() || code.size() > records::kCodeBytes ||
        !std::all_of(code.begin(), code.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return std::nullopt;
    }
    return records::codeField(std::string(code.begin(), code.end()));
}

// A code to look for: anything that fits the field; an empty code never
// matches, so it is treated as not found.
std::optional<std::string> lookupCodeField(std::u16string_view code) {
    if (code.empty()) {
        return std::nullopt;
    }
    const auto bytes = codec::utf16ToGbk(code);
    if (!bytes) {
        return std::nullopt;
    }
    return records::codeField(*bytes);
}

} // namespace

StorePaths StorePaths::forDataHome(const std::filesystem::path& dataHome,
                                   std::filesystem::path codeIndex) {
    StorePaths paths;
    paths.customFile = dataHome / "vmrk" / "2006Jt" / "ZDYGBK.TXT";
    paths.codeIndex = std::move(codeIndex);
    paths.regionName = SharedRegion::nameFor(paths.customFile);
    return paths;
}

std::filesystem::path StorePaths::privateNameFile() const {
    std::filesystem::path file = customFile;
    file += ".region";
    return file;
}

std::filesystem::path StorePaths::userDataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return xdg;
    }
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
        home = env;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) != 0 || !found) {
            return {};
        }
        home = found->pw_dir;
    }
    return std::filesystem::path(home) / ".local" / "share";
}

Lexicon::Lexicon(StorePaths paths, StoreLimits limits)
    : m_paths(std::move(paths))
    , m_limits(limits) {}

Lexicon::~Lexicon() {
    const std::lock_guard guard(m_mutex);
    if (!m_held) {
        return;
    }
    // Never wait here: when another process is busy with the store it is a
    // holder itself or will rebuild a region nobody holds.
    const auto lock = StoreLock::acquire(m_paths.customFile, StoreLock::Mode::ExclusiveIfFree);
    m_held.reset();
    // Without its folder the store is gone, and so is every lock on it. A
    // region removed here by mistake would only be rebuilt from the file: a
    // holder notices the removal on its next call.
    std::error_code ec;
    const bool storeGone = !std::filesystem::exists(m_paths.customFile.parent_path(), ec) && !ec;
    if (lock || storeGone) {
        SharedRegion::State state{};
        if (!SharedRegion::open(m_heldName, &state) && state == SharedRegion::State::Stale) {
            SharedRegion::unlinkStale(m_heldName);
        }
    }
}

// Only a folder that is the user's own and closed to everybody else keeps a
// private name from other users.
bool Lexicon::folderIsPrivate() const {
    struct stat st {};
    return ::lstat(m_paths.customFile.parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

std::optional<std::string> Lexicon::recordedPrivateName() const {
    if (!folderIsPrivate()) {
        return std::nullopt;
    }
    const std::filesystem::path file = m_paths.privateNameFile();
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0) {
        return std::nullopt;
    }
    auto name = files::readFile(file, 256);
    if (!name) {
        return std::nullopt;
    }
    if (name->ends_with('\n')) {
        name->pop_back();
    }
    if (!SharedRegion::isPrivateName(*name, m_paths.regionName)) {
        return std::nullopt;
    }
    return name;
}

// The region's name: the usual one, or the private one once it is recorded.
// Read on every call, so that every process of the user follows the record as
// soon as one of them has written it.
std::string Lexicon::regionName() {
    return recordedPrivateName().value_or(m_paths.regionName);
}

// Called under the exclusive store lock.
bool Lexicon::recordPrivateName() {
    if (!folderIsPrivate()) {
        return false;
    }
    const auto name = SharedRegion::privateName(m_paths.regionName);
    if (!name) {
        return false;
    }
    // A record that was refused (wrong owner or mode) is replaced, not kept
    // with its old permissions.
    std::error_code ec;
    std::filesystem::remove(m_paths.privateNameFile(), ec);
    return files::replaceFile(m_paths.privateNameFile(), *name + "\n", m_limits.durableWrites);
}

// Reads nothing and takes no lock: the writers of the store stamp the file
// (a new file renamed over it) and the region (a write updates its times)
// before they change a byte of either, so a call that finds both stamps as
// the settled reading has them comes before any change since.
bool Lexicon::snapshotIsCurrent() const {
    if (!m_snapshot || !m_snapshot->settled()) {
        return false;
    }
    const StoreOrigin& origin = m_snapshot->origin();
    ObjectStamp region;
    if (origin.fromRegion) {
        const std::optional<SharedRegion>& from = m_readFromHeld ? m_held : m_readRegion;
        if (!from) {
            return false;
        }
        region = from->stamp(); // not present once the name is removed
    }
    return region == origin.region &&
           ObjectStamp::ofPath(m_paths.customFile.c_str()) == origin.file;
}

StoreSnapshot* Lexicon::readStore(Source source) {
    // RegionOnly asks whether a region is live, which a reading cannot tell.
    if (source == Source::RegionOrFile && snapshotIsCurrent()) {
        return &*m_snapshot;
    }
    const auto lock = StoreLock::acquire(m_paths.customFile, StoreLock::Mode::Shared);
    if (!lock) {
        return nullptr;
    }
    std::optional<SharedRegion> opened;
    const SharedRegion* region = nullptr;
    if (m_held && m_held->stillLinked()) {
        region = &*m_held;
    } else {
        SharedRegion::State state{};
        opened = SharedRegion::open(regionName(), &state);
        region = opened ? &*opened : nullptr;
    }
    // No live region of the user's (an object in another user's hands is
    // never read): nobody holds the words in memory, so the file is the truth.
    if (!region && source == Source::RegionOnly) {
        return nullptr;
    }
    StoreOrigin origin;
    origin.fromRegion = region != nullptr;
    origin.file = ObjectStamp::ofPath(m_paths.customFile.c_str());
    if (region) {
        origin.region = region->stamp();
    }
    if (m_snapshot && m_snapshot->settled() && m_snapshot->origin() == origin) {
        return &*m_snapshot;
    }
    auto image = region ? region->read(m_limits.maxRegionBytes)
                        : files::readFile(m_paths.customFile, m_limits.maxRegionBytes);
    if (!image) {
        m_snapshot.reset();
        return nullptr;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (m_snapshot && m_snapshot->origin() == origin && m_snapshot->image() == *image) {
        m_snapshot->confirm(now); // keeps the index
    } else {
        m_snapshot.emplace(origin, std::move(*image), now);
    }
    // The region read stays open, so that later calls can see its stamp.
    m_readFromHeld = region && !opened;
    m_readRegion = std::move(opened);
    return &*m_snapshot;
}

// Called under the exclusive store lock.
SharedRegion* Lexicon::holdRegion() {
    if (m_held) {
        if (m_held->stillLinked()) {
            return &*m_held;
        }
        m_held.reset();
    }
    std::string name = regionName();
    SharedRegion::State state{};
    auto live = SharedRegion::open(name, &state);
    if (!live && state == SharedRegion::State::Foreign) {
        // Another user took the name first. Move the store to a name nobody
        // else can predict, recorded in its private folder for the user's
        // other processes; without such a folder the store stays unusable.
        if (!recordPrivateName()) {
            return nullptr;
        }
        name = regionName();
        live = SharedRegion::open(name, &state);
        if (!live && state == SharedRegion::State::Foreign) {
            return nullptr;
        }
    }
    if (live) {
        if (!live->hold()) {
            return nullptr;
        }
        m_held = std::move(live);
        m_heldName = name;
        return &*m_held;
    }
    if (state == SharedRegion::State::Stale) {
        // Left by a process that died: the file is the truth.
        SharedRegion::unlinkStale(name);
    }

    std::optional<std::string> file;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_paths.customFile, ec))) {
        if (!files::replaceFile(m_paths.customFile, records::kEmptyStore, m_limits.durableWrites)) {
            return nullptr;
        }
        file = std::string(records::kEmptyStore);
    } else {
        file = files::readFile(m_paths.customFile, m_limits.maxRegionBytes);
    }
    if (!file) {
        return nullptr;
    }
    const auto length = records::dataLength(*file);
    if (!length) {
        return nullptr;
    }
    const std::size_t size = SharedRegion::pageRounded(*length + m_limits.spareBytes);
    if (size > m_limits.maxRegionBytes) {
        return nullptr;
    }
    m_held = SharedRegion::create(name, records::regionImage(*file, *length, size));
    m_heldName = name;
    return m_held ? &*m_held : nullptr;
}

bool Lexicon::commit(SharedRegion& region, const std::string& image) {
    // This process's own reading is out of date, whatever the stamps say.
    m_snapshot.reset();
    // The file first: when it cannot be written the region stays as it was.
    return files::replaceFile(m_paths.customFile, image, m_limits.durableWrites) &&
           region.write(image);
}

std::int32_t Lexicon::addWord(std::u16string_view code, std::u16string_view word) {
    const std::lock_guard guard(m_mutex);
    const auto field = storedCodeField(code);
    const auto bytes = addedWord(word);
    if (!field || !bytes || bytes->empty() || hasLineBreak(*bytes)) {
        return -1;
    }
    if (!files::makeFolders(m_paths.customFile.parent_path())) {
        return -1;
    }
    const auto lock = StoreLock::acquire(m_paths.customFile, StoreLock::Mode::Exclusive);
    if (!lock) {
        return -1;
    }
    SharedRegion* region = holdRegion();
    if (!region) {
        return -1;
    }
    auto image = region->read(m_limits.maxRegionBytes);
    if (!image) {
        return -1;
    }
    const records::AppendPlan plan = records::planAppend(*image, *field, *bytes);
    if (plan.outcome == records::AppendPlan::Duplicate) {
        return 1;
    }
    if (plan.outcome == records::AppendPlan::Damaged) {
        return -1;
    }
    if (plan.requiredSize > image->size()) {
        // Full: grow the region in place. Growing never moves or drops what
        // other processes see; they map the larger size on their next call.
        const std::size_t size = SharedRegion::pageRounded(plan.requiredSize + m_limits.spareBytes);
        if (size > m_limits.maxRegionBytes || !region->grow(size)) {
            return -1;
        }
        image->resize(size, ' ');
    }
    records::appendRecord(*image, plan, *field, *bytes);
    return commit(*region, *image) ? 0 : -1;
}

std::int32_t Lexicon::changeRecord(const std::string& codeField, const std::string& word,
                                   const std::optional<std::string>& newCodeField) {
    const auto lock = StoreLock::acquire(m_paths.customFile, StoreLock::Mode::Exclusive);
    if (!lock) {
        return -1;
    }
    std::optional<SharedRegion> opened;
    SharedRegion* region = nullptr;
    if (m_held && m_held->stillLinked()) {
        region = &*m_held;
    } else {
        SharedRegion::State state{};
        opened = SharedRegion::open(regionName(), &state);
        region = opened ? &*opened : nullptr;
    }
    if (!region) {
        return -1;
    }
    auto image = region->read(m_limits.maxRegionBytes);
    if (!image) {
        return -1;
    }
    const auto record = records::findRecord(*image, codeField, word);
    if (!record) {
        return -1;
    }
    if (newCodeField) {
        image->replace(record->offset, records::kCodeBytes, *newCodeField);
    } else {
        records::removeRecord(*image, *record);
    }
    return commit(*region, *image) ? 0 : -1;
}

std::int32_t Lexicon::deleteWord(std::u16string_view code, std::u16string_view word) {
    const std::lock_guard guard(m_mutex);
    const auto field = lookupCodeField(code);
    const auto bytes = codec::utf16ToGbk(word); // whole: no stripping, no cut
    if (!field || !bytes || bytes->empty()) {
        return -1;
    }
    return changeRecord(*field, *bytes, std::nullopt);
}

std::int32_t Lexicon::modifyWord(std::u16string_view oldCode, std::u16string_view word,
                                 std::u16string_view newCode) {
    const std::lock_guard guard(m_mutex);
    const auto field = lookupCodeField(oldCode);
    const auto newField = storedCodeField(newCode);
    const auto bytes = addedWord(word);
    if (!field || !newField || !bytes || bytes->empty()) {
        return -1;
    }
    return changeRecord(*field, *bytes, newField);
}

std::int32_t Lexicon::wordExist(std::u16string_view code, std::u16string_view word) {
    const std::lock_guard guard(m_mutex);
    const auto field = lookupCodeField(code);
    const auto bytes = addedWord(word);
    if (!field || !bytes || bytes->empty()) {
        return 0;
    }
    const StoreSnapshot* store = readStore(Source::RegionOnly);
    if (!store) {
        return -1;
    }
    return records::findRecord(store->image(), *field, *bytes) ? 1 : 0;
}

std::int32_t Lexicon::zdyItemsSize() {
    const std::lock_guard guard(m_mutex);
    const StoreSnapshot* store = readStore(Source::RegionOrFile);
    return store ? records::itemsSize(store->image()) : -1;
}

std::int32_t Lexicon::zdyItems(char* buffer, std::int32_t size) {
    const std::lock_guard guard(m_mutex);
    const StoreSnapshot* store = readStore(Source::RegionOrFile);
    return store ? records::copyItems(store->image(), buffer, size) : -1;
}

std::int32_t Lexicon::itemCount(std::string_view word) {
    const std::lock_guard guard(m_mutex);
    StoreSnapshot* store = readStore(Source::RegionOrFile);
    if (!store) {
        return -1;
    }
    const std::size_t count = store->index().count(store->image(), word);
    return static_cast<std::int32_t>(std::min<std::size_t>(count, INT32_MAX));
}

std::int32_t Lexicon::itemCode(std::string_view word, char* codes) {
    const std::lock_guard guard(m_mutex);
    StoreSnapshot* store = readStore(Source::RegionOrFile);
    if (!store) {
        return -1;
    }
    std::int32_t count = 0;
    store->index().forEachCode(store->image(), word, [&](std::string_view code) {
        char* out = codes + static_cast<std::size_t>(count) * (records::kCodeBytes + 1);
        std::memcpy(out, code.data(), records::kCodeBytes);
        out[records::kCodeBytes] = '\0';
        ++count;
    });
    return count;
}

std::int32_t Lexicon::convert(char16_t* word, char16_t* code, std::int32_t capacity) {
    const std::lock_guard guard(m_mutex);
    return convertUnlocked(word, code, capacity);
}

std::int32_t Lexicon::convertUnlocked(char16_t* word, char16_t* code, std::int32_t capacity) {
    if (!m_index) {
        m_index = CodeIndex::load(m_paths.codeIndex); // tried again on the next call
        if (!m_index) {
            return -1;
        }
    }
    if (capacity <= 0) {
        return -1;
    }
    const std::u16string_view whole(word);
    const std::u16string_view cut = whole.substr(0, whole.find(u"\r\n"));
    if (cut.empty()) {
        return -1;
    }
    const auto digits = m_index->wordCode(cut);
    if (!digits) {
        return -1;
    }
    // The caller sees its word cut at the first CR LF.
    if (cut.size() < whole.size()) {
        word[cut.size()] = u'\0';
    }
    const auto limit = static_cast<std::size_t>(capacity);
    std::copy_n(digits->begin(), std::min(digits->size(), limit), code);
    if (digits->size() >= limit) {
        return -1; // no room for the terminator
    }
    code[digits->size()] = u'\0';
    return static_cast<std::int32_t>(digits->size());
}

std::int32_t Lexicon::convertA(const char* word, char* code, std::int32_t capacity) {
    const std::lock_guard guard(m_mutex);
    const auto wide = codec::gbkToUtf16(word);
    if (!wide || wide->size() >= kConvertAUnits) {
        return -1;
    }
    std::array<char16_t, kConvertAUnits> wideWord{};
    std::copy(wide->begin(), wide->end(), wideWord.begin());
    std::array<char16_t, kConvertACodeUnits> wideCode{};
    const std::int32_t result =
        convertUnlocked(wideWord.data(), wideCode.data(), kConvertACodeUnits);
    if (result > 0) {
        if (capacity <= result) {
            return -1;
        }
        std::transform(wideCode.begin(), wideCode.begin() + result, code,
                       [](char16_t c) { return static_cast<char>(c); });
        code[result] = '\0';
    }
    return result;
}

bool Lexicon::attach() {
    const std::lock_guard guard(m_mutex);
    if (!files::makeFolders(m_paths.customFile.parent_path())) {
        return false;
    }
    const auto lock = StoreLock::acquire(m_paths.customFile, StoreLock::Mode::Exclusive);
    return lock && holdRegion() != nullptr;
}

std::optional<std::vector<std::pair<std::string, std::string>>> Lexicon::listRecords() {
    const std::lock_guard guard(m_mutex);
    const StoreSnapshot* store = readStore(Source::RegionOrFile);
    if (!store) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> result;
    records::walk(store->image(), records::kReadLimit, [&](const records::Record& record) {
        std::string code(record.code);
        code.erase(code.find_last_not_of(' ') + 1);
        result.emplace_back(std::move(code), std::string(record.word));
        return true;
    });
    return result;
}

std::optional<std::vector<std::string>> Lexicon::itemCodes(std::string_view word) {
    const std::lock_guard guard(m_mutex);
    StoreSnapshot* store = readStore(Source::RegionOrFile);
    if (!store) {
        return std::nullopt;
    }
    std::vector<std::string> codes;
    store->index().forEachCode(store->image(), word,
                               [&](std::string_view code) { codes.emplace_back(code); });
    return codes;
}

std::optional<Lexicon::RegionNotice> Lexicon::regionNotice() {
    const std::lock_guard guard(m_mutex);
    RegionNotice notice;
    notice.name = m_paths.regionName;
    if (const auto owner = SharedRegion::owner(m_paths.regionName)) {
        if (owner->ours()) {
            return std::nullopt;
        }
        notice.ownerUid = owner->uid;
        notice.mode = owner->mode & 07777;
    } else {
        SharedRegion::State state{};
        if (SharedRegion::open(m_paths.regionName, &state) ||
            state != SharedRegion::State::Foreign) {
            return std::nullopt;
        }
    }
    notice.privateNameInUse = recordedPrivateName().has_value();
    std::error_code ec;
    notice.folderPrivate =
        folderIsPrivate() || !std::filesystem::exists(m_paths.customFile.parent_path(), ec);
    return notice;
}

} // namespace custlex
