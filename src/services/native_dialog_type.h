#pragma once
// The kinds of native dialog the game opens; the native library answers each through the bridge,
// which acts on the answer by the kind it remembered.

namespace Stompvale {

enum class NativeDialogType : int { EXITPAGE, SHAREPOPUP, RATEPOPUP, UPDATEPOPUP, PROMOPAGE, NONE };

constexpr const char* NativeDialogTypeName(NativeDialogType type) {
  switch (type) {
    case NativeDialogType::EXITPAGE:
      return "EXITPAGE";
    case NativeDialogType::SHAREPOPUP:
      return "SHAREPOPUP";
    case NativeDialogType::RATEPOPUP:
      return "RATEPOPUP";
    case NativeDialogType::UPDATEPOPUP:
      return "UPDATEPOPUP";
    case NativeDialogType::PROMOPAGE:
      return "PROMOPAGE";
    case NativeDialogType::NONE:
      return "NONE";
  }
  return "?";
}

}  // namespace Stompvale
