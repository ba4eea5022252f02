// The save file as the start-up load takes it: its bytes become the record, the record goes on
// as the JSON text the load hands over and back into the file's form the next save writes. Any
// bytes must be refused with a reason or loaded, and a loaded record must come through every
// form unchanged, with exactly our members once written by us.

#include <cstdlib>
#include <optional>
#include <string>

#include "profile/game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Stompvale::GameData;
  std::string error, oddMembers;
  const std::optional<GameData> loaded =
      Stompvale::GameDataFromFile({data, size}, error, &oddMembers);
  if (!loaded) {
    if (error.empty()) std::abort();
    return 0;
  }
  const std::optional<GameData> handedOver = Stompvale::GameDataFromJson(GameDataToJson(*loaded));
  if (handedOver != loaded) std::abort();

  std::string rereadError, rereadOdd;
  const std::optional<GameData> reread =
      Stompvale::GameDataFromFile(GameDataToFile(*handedOver), rereadError, &rereadOdd);
  if (reread != loaded || !rereadOdd.empty()) std::abort();
  return 0;
}
