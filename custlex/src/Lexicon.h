// The custom-word store of one custom-word file: the operations behind the
// library's exported functions, over explicit paths so that tests, the tool
// and the benchmark can point it anywhere.
#pragma once

#include "CodeIndex.h"
#include "SharedRegion.h"
#include "StoreSnapshot.h"

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace custlex {

struct StorePaths {
    std::filesystem::path customFile; // ZDYGBK.TXT
    std::filesystem::path codeIndex;  // JtAutoZIndex.dat
    std::string regionName;           // POSIX shared-memory name (the usual one)

    // "<customFile>.region": the private region name used instead of
    // regionName once another user was found holding regionName.
    std::filesystem::path privateNameFile() const;

    // The store of a data home: <dataHome>/vmrk/2006Jt/ZDYGBK.TXT.
    static StorePaths forDataHome(const std::filesystem::path& dataHome,
                                  std::filesystem::path codeIndex);
    // The user's data home: $XDG_DATA_HOME when it is an absolute path, else
    // ~/.local/share. Empty when no home folder is known.
    static std::filesystem::path userDataHome();
};

struct StoreLimits {
    std::size_t spareBytes = 10240;         // room a new region gets beyond the file's data
    std::size_t maxRegionBytes = 16u << 20; // the region never grows past this
    bool durableWrites = true;              // fsync the replaced file
};

class Lexicon {
public:
    explicit Lexicon(StorePaths paths, StoreLimits limits = {});
    // Gives up this object's hold on the region; the last holder removes it.
    ~Lexicon();
    Lexicon(const Lexicon&) = delete;
    Lexicon& operator=(const Lexicon&) = delete;

    // The exported operations, with the exports' results. Strings are never
    // null here: the C layer answers null arguments itself.
    std::int32_t addWord(std::u16string_view code, std::u16string_view word);
    std::int32_t deleteWord(std::u16string_view code, std::u16string_view word);
    std::int32_t modifyWord(std::u16string_view oldCode, std::u16string_view word,
                            std::u16string_view newCode);
    std::int32_t wordExist(std::u16string_view code, std::u16string_view word);
    std::int32_t zdyItemsSize();
    std::int32_t zdyItems(char* buffer, std::int32_t size);
    std::int32_t itemCount(std::string_view word);
    std::int32_t itemCode(std::string_view word, char* codes);
    std::int32_t convert(char16_t* word, char16_t* code, std::int32_t capacity);
    std::int32_t convertA(const char* word, char* code, std::int32_t capacity);

    // Beyond the exports, for the command-line tool: makes the region exist
    // (loading it from the file, creating an empty store when there is none)
    // and holds it, as AddWord does.
    bool attach();
    // Every record as (code without padding, word in GBK), or nothing when the
    // store cannot be read.
    std::optional<std::vector<std::pair<std::string, std::string>>> listRecords();
    // The 6-byte code fields of every record of word (GBK), in stored order,
    // counted and copied from one reading of the store: unlike GetItemCount
    // followed by GetItemCode, no record added in between can be missed or
    // overrun a buffer. Nothing when the store cannot be read.
    std::optional<std::vector<std::string>> itemCodes(std::string_view word);

    // The usual region name in another user's hands (see privateNameFile).
    struct RegionNotice {
        std::string name;              // the usual name
        std::optional<uid_t> ownerUid; // its owner, when it can be seen
        mode_t mode = 0;               // its permission bits (when seen)
        bool privateNameInUse = false; // this store uses its private name
        bool folderPrivate = false;    // the store's folder can keep a private name
    };
    // Nothing while the usual name is free or the user's own region.
    std::optional<RegionNotice> regionNotice();

    const StorePaths& paths() const { return m_paths; }

private:
    enum class Source { RegionOnly, RegionOrFile };

    // The store as it is now: the last reading while the store has certainly
    // not changed since, else a fresh one. Null when it cannot be read, and
    // for RegionOnly when no region is live. Valid until the next call.
    StoreSnapshot* readStore(Source source);
    // True when the kept reading is settled and neither its region nor the
    // file has been written since it was taken.
    bool snapshotIsCurrent() const;
    std::string regionName();
    std::optional<std::string> recordedPrivateName() const;
    bool recordPrivateName();
    bool folderIsPrivate() const;
    SharedRegion* holdRegion();
    std::int32_t changeRecord(const std::string& codeField, const std::string& word,
                              const std::optional<std::string>& newCodeField);
    bool commit(SharedRegion& region, const std::string& image);
    std::int32_t convertUnlocked(char16_t* word, char16_t* code, std::int32_t capacity);

    StorePaths m_paths;
    StoreLimits m_limits;
    std::mutex m_mutex;
    std::optional<SharedRegion> m_held;
    std::string m_heldName;
    std::optional<CodeIndex> m_index;
    std::optional<StoreSnapshot> m_snapshot;
    // The region the reading came from: the one held, or one opened to read.
    bool m_readFromHeld = false;
    std::optional<SharedRegion> m_readRegion;
};

} // namespace custlex
