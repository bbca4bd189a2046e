#include <core/recordpool.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_POOL_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_POOL_PASS_THROUGH 1
#endif
#endif

namespace
{

constexpr std::size_t HugePage = std::size_t(2) << 20;
// A small job stays small: the chunks grow with what is in use, up to this size.
constexpr std::size_t FirstChunk = std::size_t(256) << 10;
constexpr std::size_t LargestChunk = std::size_t(16) << 20;

std::size_t roundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

} // namespace

RecordPool::RecordPool(std::size_t blockSize)
    : m_blockSize(roundUp(std::max(blockSize, sizeof(void *)), alignof(std::max_align_t)))
{
}

RecordPool::~RecordPool()
{
    releaseChunks();
}

void *RecordPool::allocate()
{
#ifdef ZEL_POOL_PASS_THROUGH
    {
        std::lock_guard<std::mutex> locker(m_lock);
        ++m_live;
    }
    // From malloc, not operator new: a record deleted past its class's operator delete (deleted
    // where its type is incomplete) is then an allocation mismatch the sanitizer reports.
    void *block = std::malloc(m_blockSize);
    if (!block)
        throw std::bad_alloc();
    return block;
#else
    std::lock_guard<std::mutex> locker(m_lock);
    void *block = m_free;
    if (block) {
        m_free = *static_cast<void **>(block);
    } else {
        if (m_next == nullptr || std::size_t(m_end - m_next) < m_blockSize)
            addChunk();
        block = m_next;
        m_next += m_blockSize;
    }
    ++m_live;
    return block;
#endif
}

void RecordPool::release(void *block)
{
    if (!block)
        return;
#ifdef ZEL_POOL_PASS_THROUGH
    std::free(block);
    std::lock_guard<std::mutex> locker(m_lock);
    --m_live;
#else
    std::lock_guard<std::mutex> locker(m_lock);
    *static_cast<void **>(block) = m_free;
    m_free = block;
    if (--m_live == 0)
        keepFirstChunk();
#endif
}

std::size_t RecordPool::liveBlocks() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_live;
}

std::size_t RecordPool::reservedBytes() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_reserved;
}

void RecordPool::addChunk()
{
    std::size_t size = std::min(LargestChunk, std::max(FirstChunk, m_reserved));
    size = std::max(size, roundUp(m_blockSize, FirstChunk));
    void *chunk = nullptr;
    if (size >= HugePage) {
        size = roundUp(size, HugePage);
        chunk = std::aligned_alloc(HugePage, size);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (chunk)
            madvise(chunk, size, MADV_HUGEPAGE); // a hint: without it the chunk still works
#endif
    } else {
        chunk = std::malloc(size);
    }
    if (!chunk)
        throw std::bad_alloc();
    if (m_chunks.empty())
        m_firstChunkSize = size;
    m_chunks.push_back(chunk);
    m_reserved += size;
    m_next = static_cast<char *>(chunk);
    m_end = m_next + size;
}

void RecordPool::keepFirstChunk()
{
    // Every block is free: the first chunk starts over, the others go back to the system. The
    // first stays so that a record made and freed over and over costs no system call.
    if (m_chunks.empty())
        return;
    for (std::size_t i = 1; i < m_chunks.size(); ++i)
        std::free(m_chunks[i]);
    m_chunks.resize(1);
    m_reserved = m_firstChunkSize;
    m_free = nullptr;
    m_next = static_cast<char *>(m_chunks.front());
    m_end = m_next + m_firstChunkSize;
}

void RecordPool::releaseChunks()
{
    for (void *chunk : m_chunks)
        std::free(chunk);
    m_chunks.clear();
    m_reserved = 0;
    m_free = nullptr;
    m_next = nullptr;
    m_end = nullptr;
}

// The files after this one in a unity batch do not see the macro.
#undef ZEL_POOL_PASS_THROUGH
