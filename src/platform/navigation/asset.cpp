// The baked mesh file. All numbers are little-endian, as every machine the game runs on is.

#include "platform/navigation/asset.h"

#include <array>
#include <cstring>
#include <fstream>

#include <fmt/format.h>

namespace Stompvale {

namespace {
// Stores a baked mesh as a fixed-size header followed by the raw mesh bytes, and reads it back.
// The writer stamps the header with the format, the hash of the map description and the mesh
// length. The reader checks these in turn before it touches the mesh and stops at the first
// mismatch, so the error text tells a foreign file from an outdated or damaged one.
constexpr std::array<char, 8> kMagic = {'S', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr uint32_t kVersion = 1;
// Far above any map's mesh: a length past it is a damaged file, not a reason to allocate.
constexpr uint64_t kMaxMeshBytes = 256u << 20;

struct Header {
  std::array<char, 8> magic;
  uint32_t version;
  uint32_t reserved;
  uint64_t sourceHash;
  uint64_t meshBytes;
};
// The struct goes to disk as raw bytes, so its layout is the file format: 8 + 4 + 4 + 8 + 8 = 32,
// with no padding.
static_assert(sizeof(Header) == 32);
}  // namespace

uint64_t NavSourceHash(std::string_view description) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : description) {
    // Without the cast, bytes above 127 would sign-extend where char is signed and change the
    // hash.
    hash ^= uint8_t(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

bool WriteNavAsset(const std::filesystem::path& file, uint64_t sourceHash,
                   const std::vector<uint8_t>& mesh, std::string& error) {
  const Header header{kMagic, kVersion, 0, sourceHash, mesh.size()};
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(mesh.data()), std::streamsize(mesh.size()));
  // Closing flushes what is still buffered, so a late write error shows in the stream state tested
  // next.
  out.close();
  if (out) return true;
  error = fmt::format("cannot write {}", file.string());
  return false;
}

bool ReadNavAsset(const std::filesystem::path& file, uint64_t sourceHash,
                  std::vector<uint8_t>& mesh, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("{} is missing or cannot be opened", file.string());
    return false;
  }
  Header header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) || header.magic != kMagic) {
    error = fmt::format("{} is not a baked navigation mesh", file.string());
    return false;
  }
  if (header.version != kVersion) {
    error = fmt::format("{} is of format version {}, not {}: rebake it", file.string(),
                        header.version, kVersion);
    return false;
  }
  if (header.sourceHash != sourceHash) {
    error = fmt::format("{} was baked from another version of its map: rebake it", file.string());
    return false;
  }
  if (header.meshBytes == 0 || header.meshBytes > kMaxMeshBytes) {
    error = fmt::format("{} is damaged (a mesh of {} bytes)", file.string(), header.meshBytes);
    return false;
  }
  // The vector has its full size before the read, so after a false its contents must not be used.
  mesh.resize(header.meshBytes);
  if (!in.read(reinterpret_cast<char*>(mesh.data()), std::streamsize(mesh.size()))) {
    error = fmt::format("{} is cut short", file.string());
    return false;
  }
  return true;
}

}  // namespace Stompvale
