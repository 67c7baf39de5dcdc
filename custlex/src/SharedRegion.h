// The shared region that mirrors the custom-word file: a POSIX shared-memory
// object private to the user.
//
// A region lives while some process holds it, as a named mapping does on
// Windows: a holder keeps an open-file-description read lock (F_OFD_SETLK) on
// the object until it closes it or dies. An object that nobody holds is what a
// crashed process left behind; it counts as absent and is rebuilt from the
// file. Creation, growth and every change happen under the store lock
// (StoreFiles.h), so the checks here do not race with each other.
#pragma once

#include "ObjectStamp.h"
#include "UniqueFd.h"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace custlex {

class SharedRegion {
public:
    enum class State { Absent, Live, Stale, Foreign };

    // "/QXT04SELFGBK-<uid>-<hash of the store file's path>": one region per
    // user and custom-word file. Anybody can work this name out, so another
    // user can take it first (see privateName).
    static std::string nameFor(const std::filesystem::path& customFile);
    // The name followed by 128 random bits: a name nobody else can predict,
    // for a store whose usual name another user has taken.
    static std::optional<std::string> privateName(const std::string& name);
    // True when text is a private name made from name.
    static bool isPrivateName(std::string_view text, const std::string& name);

    // Opens the region by name when it exists; state tells whether it is held.
    // Only a Live region is returned. Foreign: the object does not belong to
    // the user or its mode is not 0600; it is never used.
    static std::optional<SharedRegion> open(const std::string& name, State* state);

    // Who owns an existing object of this name, and its permission bits.
    struct Owner {
        uid_t uid;
        mode_t mode;
        bool ours() const;
    };
    static std::optional<Owner> owner(const std::string& name);

    // Creates the region with this content (private to the user) and holds it.
    static std::optional<SharedRegion> create(const std::string& name, std::string_view image);

    // Removes the name of a region nobody holds.
    static void unlinkStale(const std::string& name);

    // Takes this process's hold on the region; it lasts while this object lives.
    bool hold();
    // False when the name was removed (by hand) while this object held it.
    bool stillLinked() const;

    std::size_t size() const;
    // Which object this is and when it was last written; not present once
    // the name was removed.
    ObjectStamp stamp() const;
    std::optional<std::string> read(std::size_t limit) const;
    // Grows the object to newSize, filling the new bytes with spaces; never shrinks.
    bool grow(std::size_t newSize);
    // Writes image from offset 0; image must not be larger than size().
    bool write(std::string_view image);

    // Rounds up to whole pages, the granularity of the region's size.
    static std::size_t pageRounded(std::size_t size);

private:
    explicit SharedRegion(UniqueFd fd)
        : m_fd(std::move(fd)) {}
    UniqueFd m_fd;
};

} // namespace custlex
