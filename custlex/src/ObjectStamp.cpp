#include "ObjectStamp.h"

namespace custlex {

ObjectStamp ObjectStamp::of(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

ObjectStamp ObjectStamp::ofPath(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 ? of(st) : ObjectStamp{};
}

bool ObjectStamp::settledBefore(const timespec& time) const {
    // Two seconds apart: a file system that keeps whole (or even) seconds
    // still gives a later write a later time.
    return !present || modified.tv_sec + 2 <= time.tv_sec;
}

bool operator==(const ObjectStamp& a, const ObjectStamp& b) {
    const auto same = [](const timespec& x, const timespec& y) {
        return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.present == b.present && a.device == b.device && a.inode == b.inode &&
           a.size == b.size && same(a.modified, b.modified) && same(a.changed, b.changed);
}

} // namespace custlex
