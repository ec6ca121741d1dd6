/*
 * Implements the movable blocks on the C heap. Each handle is the start of a calloc'd allocation
 * that holds the payload size and a lock count, followed by the payload. A global counter tracks
 * the blocks not yet freed.
 */
#include "mem_block.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace orla {
namespace {

// Each block carries its size in front of the payload, so BlockSize needs no table.
struct BlockHeader {
  std::size_t size;
  int locks;
  // The payload is aligned so that the pointer LockBlock returns suits any object type.
  alignas(std::max_align_t) unsigned char payload[1];
};

constexpr std::size_t kPayloadOffset = offsetof(BlockHeader, payload);
std::atomic<std::size_t> g_liveBlocks{0};

BlockHeader* HeaderOf(MemBlock block) { return static_cast<BlockHeader*>(block); }

}  // namespace

MemBlock AllocateBlock(std::size_t bytes) {
  // Rejects sizes where the header plus the payload would wrap around size_t.
  if (bytes == 0 || bytes > SIZE_MAX - kPayloadOffset) return nullptr;
  void* raw = std::calloc(1, kPayloadOffset + bytes);
  if (raw == nullptr) return nullptr;
  auto* header = static_cast<BlockHeader*>(raw);
  header->size = bytes;
  header->locks = 0;
  ++g_liveBlocks;
  return header;
}

void* LockBlock(MemBlock block) {
  if (block == nullptr) return nullptr;
  BlockHeader* header = HeaderOf(block);
  ++header->locks;
  return header->payload;
}

void UnlockBlock(MemBlock block) {
  if (block == nullptr) return;
  BlockHeader* header = HeaderOf(block);
  // An unmatched unlock leaves the count at zero instead of making it negative.
  if (header->locks > 0) --header->locks;
}

void FreeBlock(MemBlock block) {
  if (block == nullptr) return;
  --g_liveBlocks;
  std::free(block);
}

std::size_t BlockSize(MemBlock block) { return block == nullptr ? 0 : HeaderOf(block)->size; }

std::size_t LiveBlockCount() { return g_liveBlocks.load(); }

}  // namespace orla
