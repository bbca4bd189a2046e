#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

// Fixed-size blocks for objects made by the million (program records): taken from large chunks
// instead of one heap block each, so a big job costs no allocator header per object, few page
// faults (the chunks ask for transparent huge pages) and little allocator time. Freed blocks
// are reused; when the last block is freed, all chunks but the first go back to the system.
//
// Thread-safe. Built with AddressSanitizer, every block is a heap block of its own so that the
// sanitizer still sees use after free and overruns.
class RecordPool
{
public:
    explicit RecordPool(std::size_t blockSize);
    ~RecordPool();
    RecordPool(const RecordPool &) = delete;
    RecordPool &operator=(const RecordPool &) = delete;

    void *allocate();
    void release(void *block);

    // Blocks handed out and not yet released.
    std::size_t liveBlocks() const;
    // Bytes the chunks hold (reserved, touched or not).
    std::size_t reservedBytes() const;

private:
    void addChunk();
    void keepFirstChunk();
    void releaseChunks();

    const std::size_t m_blockSize;
    mutable std::mutex m_lock;
    void *m_free = nullptr; // singly linked through the first word of each free block
    char *m_next = nullptr; // untouched part of the newest chunk
    char *m_end = nullptr;
    std::vector<void *> m_chunks;
    std::size_t m_reserved = 0;
    std::size_t m_live = 0;
    std::size_t m_firstChunkSize = 0;
};
