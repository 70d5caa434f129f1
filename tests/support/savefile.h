// Reads a saved-game file back for tests: the header, the chunks in order
// with their lengths, and the records of the player and object chunks.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace savefile {

constexpr size_t HEADER = 140;
constexpr size_t PLAYERRECORD = 593;
constexpr size_t OBJECTRECORD = 300;

struct Chunk {
  std::string tag;
  size_t body = 0;  // offset of the body in the file
  uint32_t length = 0;
};

inline uint32_t u32(const std::vector<uint8_t>& f, size_t at) {
  return static_cast<uint32_t>(f[at]) | static_cast<uint32_t>(f[at + 1]) << 8 | static_cast<uint32_t>(f[at + 2]) << 16 |
         static_cast<uint32_t>(f[at + 3]) << 24;
}
inline int64_t i64(const std::vector<uint8_t>& f, size_t at) {
  return static_cast<int64_t>(static_cast<uint64_t>(u32(f, at)) | static_cast<uint64_t>(u32(f, at + 4)) << 32);
}
inline int32_t i32(const std::vector<uint8_t>& f, size_t at) { return static_cast<int32_t>(u32(f, at)); }
// A fixed-width text field, up to its first zero.
inline std::string text(const std::vector<uint8_t>& f, size_t at, size_t width) {
  std::string out;
  for (size_t i = 0; i < width && f[at + i]; ++i) out += static_cast<char>(f[at + i]);
  return out;
}

// The chunks after the header; `error` tells what did not fit.
inline std::vector<Chunk> chunks(const std::vector<uint8_t>& f, std::string& error) {
  std::vector<Chunk> out;
  size_t at = HEADER;
  while (at < f.size()) {
    if (at + 8 > f.size()) {
      error = "a chunk header runs past the end";
      return out;
    }
    Chunk c{std::string(reinterpret_cast<const char*>(&f[at]), 4), at + 8, u32(f, at + 4)};
    if (c.body + c.length > f.size()) {
      error = "chunk " + c.tag + " runs past the end";
      return out;
    }
    out.push_back(c);
    at = c.body + c.length;
  }
  return out;
}

inline const Chunk* find(const std::vector<Chunk>& cs, const std::string& tag) {
  for (const Chunk& c : cs)
    if (c.tag == tag) return &c;
  return nullptr;
}

// Object records of the mOBJ chunk: offsets of each record.
inline std::vector<size_t> objects(const Chunk& mobj) {
  std::vector<size_t> out;
  for (size_t at = mobj.body; at + OBJECTRECORD <= mobj.body + mobj.length; at += OBJECTRECORD) out.push_back(at);
  return out;
}

}  // namespace savefile
