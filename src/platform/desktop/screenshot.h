#pragma once
// The picture of a drawn frame: the back buffer read before the swap and saved as a PNG file.
// Used by the window's --screenshot.

#include <filesystem>
#include <string>

namespace Stompvale {

// Reads the current GL context's back buffer (`width` by `height` pixels) and writes it to
// `file` as the report is written: a regular file whole or not at all, a link's target in its
// place, a device into. False with `error` set on failure.
bool SaveScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace Stompvale
