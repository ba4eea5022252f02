#pragma once
// The baked mesh file: a header naming the format and the map description it was baked from,
// then the mesh data. Written by the bake tool, read by NavMeshData.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Stompvale {

// The hash a mesh asset carries of its map description (64-bit FNV-1a of the text).
uint64_t NavSourceHash(std::string_view description);

// Writes the asset; false with `error` set when the file cannot be written whole.
bool WriteNavAsset(const std::filesystem::path& file, uint64_t sourceHash,
                   const std::vector<uint8_t>& mesh, std::string& error);
// Reads the asset's mesh data; false with `error` saying why when the file is missing,
// unreadable, of another format or version, or baked from another description than
// `sourceHash`.
bool ReadNavAsset(const std::filesystem::path& file, uint64_t sourceHash,
                  std::vector<uint8_t>& mesh, std::string& error);

}  // namespace Stompvale
