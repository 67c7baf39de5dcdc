// A reading of the custom-word store that later calls reuse while the store
// is unchanged, with the index of its words built when first asked for.
//
// The store can change in another process at any time (another program of
// the session, the custlex command). Its writers replace the file and write
// the region, so the stamps of the two objects tell whether anything was
// written since the reading. A stamp can only be trusted once it has settled
// (ObjectStamp::settledBefore); until then every call compares the content
// itself.
#pragma once

#include "ObjectStamp.h"
#include "WordIndex.h"

#include <optional>
#include <string>

namespace custlex {

// Where a reading came from.
struct StoreOrigin {
    bool fromRegion = false;
    ObjectStamp region; // the region that was read, when fromRegion
    ObjectStamp file;   // the custom-word file, whichever was read

    bool settledBefore(const timespec& time) const {
        return region.settledBefore(time) && file.settledBefore(time);
    }
    friend bool operator==(const StoreOrigin&, const StoreOrigin&) = default;
};

class StoreSnapshot {
public:
    // A reading taken at readAt (with the store lock held, so that no writer
    // of this library was at work).
    StoreSnapshot(StoreOrigin origin, std::string image, const timespec& readAt);

    const StoreOrigin& origin() const { return m_origin; }
    const std::string& image() const { return m_image; }

    // True when an unchanged origin proves the content unchanged.
    bool settled() const { return m_settled; }
    // A later reading from the same origin, at readAt, found the same content.
    void confirm(const timespec& readAt);

    const WordIndex& index();

private:
    StoreOrigin m_origin;
    std::string m_image;
    bool m_settled;
    std::optional<WordIndex> m_index;
};

} // namespace custlex
