#pragma once
// The files a run writes where its command line says (the report, the screenshot). The path may
// be anything the user can name: a new file, a file to replace, a link, a device or a pipe.

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/files.h"

namespace Stompvale {

// A regular file (or nothing yet) is written atomically, a link's target in its place, and a
// device or a pipe is written into: neither a link nor a device node is ever replaced.
WriteResult WriteOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace Stompvale
