// What tells the content of a file or shared-memory object apart without
// reading it: which object it is, its size and the times it was last written
// and changed.
#pragma once

#include <sys/stat.h>

#include <ctime>

namespace custlex {

struct ObjectStamp {
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static ObjectStamp of(const struct stat& st);
    // The stamp of the file at path (following links, as opening it does);
    // not present when it cannot be seen.
    static ObjectStamp ofPath(const char* path);

    // True when no write can have kept this stamp: the object was last
    // modified at least a whole second before `time`. Every write stamps the
    // object with the current time at the file system's resolution (never
    // coarser than two seconds), so any write after `time` gives it a later
    // modification time. A write within the same second may keep it.
    bool settledBefore(const timespec& time) const;

    friend bool operator==(const ObjectStamp& a, const ObjectStamp& b);
};

} // namespace custlex
