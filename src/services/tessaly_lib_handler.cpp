/*
 * Hands the toast text unchanged to the native layer, keeping no state.
 */
#include "services/tessaly_lib_handler.h"

#include "platform/native.h"

namespace Stompvale {

void TessalyLibHandler_Tessaly::ShowToast(const std::string& msg) {
  NativeLibrary::ShowToast(msg);
}

}  // namespace Stompvale
