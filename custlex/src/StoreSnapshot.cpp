/*
 * Holds one store reading, marks it settled once its origin's stamps had settled by the time it
 * was read, and builds the word index lazily.
 */
#include "StoreSnapshot.h"

namespace custlex {

StoreSnapshot::StoreSnapshot(StoreOrigin origin, std::string image, const timespec& readAt)
    : m_origin(origin)
    , m_image(std::move(image))
    , m_settled(m_origin.settledBefore(readAt)) {}

void StoreSnapshot::confirm(const timespec& readAt) {
    m_settled = m_origin.settledBefore(readAt);
}

const WordIndex& StoreSnapshot::index() {
    // Built once, on first use; the image it indexes is not replaced afterwards.
    if (!m_index) {
        m_index.emplace(m_image);
    }
    return *m_index;
}

} // namespace custlex
