#pragma once
// The apps a native share can go to; COMMON is the system's share sheet.

namespace Stompvale {

enum class NativeShare : int { FACEBOOK, TWITTER, WHATSAPP, INSTAGRAM, COMMON };

const char* NativeShareName(NativeShare share);

}  // namespace Stompvale
