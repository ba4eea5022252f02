// House-ad pictures come from a server the app does not control: the checks and the JPEG decode
// behind them must refuse anything without crashing, and a picture they take must be whole.

#include <cstdlib>

#include "platform/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Stompvale::PictureResult result = Stompvale::DecodeJpeg({data, size});
  if (!result) {
    if (result.refusal.empty()) std::abort();
    return 0;
  }
  const Stompvale::Picture& picture = *result.picture;
  if (picture.width <= 0 || picture.height <= 0 || picture.width > Stompvale::kPictureMaxSide ||
      picture.height > Stompvale::kPictureMaxSide ||
      picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4)
    std::abort();
  return 0;
}
