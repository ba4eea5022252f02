// The promo code typed into the promo dialog, on a started app with its save on disk: what each
// answer shows, what it pays, and what the save file says afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "profile/save_fixture.h"
#include "profile/server_data_handler.h"
#include "services/plugin_manager.h"
#include "services/promo_code.h"
#include "services/server_documents.h"

namespace Stompvale {
namespace {

using ::testing::ElementsAre;

constexpr int kStartCash = 40;
constexpr int kGift = 100;

class PromoCode : public SaveFixture {
 protected:
  // A started app, online, holding the per-app document with the code "Stomp100".
  void StartOnline() {
    Start();
    GoOnline();
    Record().CashPref = kStartCash;
    NativeLibrary::ClearToasts();
  }
  // As the start-up leaves an app run that reached the server.
  static void GoOnline() {
    if (!ServerDataHandler::Instance)
      GameObject::Find("PluginManager")->AddComponent<ServerDataHandler>();
    BaseData config = DefaultServerDocuments().BaseData;
    config.Promo = {.isEnabled = true, .PromoCoins = kGift, .PromoCode = "Stomp100"};
    ServerDataHandler::Instance->BaseData = config;
    PluginManager::Instance->isInternetAvailable = true;
  }
  // Each case starts from no save at all.
  void ForgetSave() {
    engine.reset();
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      if (entry.path().filename().string().starts_with("GameData.dat"))
        std::filesystem::remove(entry.path());
  }
  BaseData::PromoRecord& Promo() { return ServerDataHandler::Instance->BaseData->Promo; }
  GameData OnDisk() {
    std::string error;
    const auto data = GameDataFromFile(Bytes(SavePath()), error);
    EXPECT_TRUE(data) << error;
    return data.value_or(GameData{});
  }
};

TEST_F(PromoCode, EachAnswer) {
  const struct {
    const char* name;
    std::function<void()> arrange;
    const char* typed;
    const char* toast;
  } cases[] = {
      {"the code in other letter case", [] {}, "sTOMP100", "Promo Code Applied Successfully..!"},
      {"another code", [] {}, "Stomp101", "Invalid PromoCode"},
      {"the code with a space", [] {}, "Stomp100 ", "Invalid PromoCode"},
      {"offline", [] { PluginManager::Instance->isInternetAvailable = false; }, "Stomp100",
       "Internet Not available"},
      {"no per-app document", [] { ServerDataHandler::Instance->BaseData.reset(); }, "Stomp100",
       "Internet Not available"},
      {"the promo switched off", [this] { Promo().isEnabled = false; }, "Stomp100",
       "Invalid PromoCode"},
      {"nothing typed", [] {}, "", "Invalid PromoCode"},
      {"no code configured, nothing typed", [this] { Promo().PromoCode = ""; }, "",
       "Invalid PromoCode"},
      {"already applied in an earlier run", [this] { Record().isPromoCodeApplied = true; },
       "Stomp100", "Promo Code is valid for one time..!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetSave();
    StartOnline();
    c.arrange();
    const bool wasApplied = Record().isPromoCodeApplied;
    const bool pays = std::string(c.toast) == "Promo Code Applied Successfully..!";

    ApplyPromoCode(c.typed);

    EXPECT_THAT(NativeLibrary::Toasts(), ElementsAre(c.toast));
    const int cash = kStartCash + (pays ? kGift : 0);
    EXPECT_EQ(GlobalVaribales::Instance->GetCoins(), cash);
    EXPECT_EQ(Record().isPromoCodeApplied, pays || wasApplied);
    if (pays) {
      // Written at once: a crash right after the toast loses neither the cash nor the flag.
      const GameData disk = OnDisk();
      EXPECT_EQ(disk.CashPref, cash);
      EXPECT_TRUE(disk.isPromoCodeApplied);
    }
  }
}

TEST_F(PromoCode, PaysOnceAcrossRuns) {
  StartOnline();
  ApplyPromoCode("STOMP100");
  ApplyPromoCode("stomp100");
  EXPECT_THAT(NativeLibrary::Toasts(), ElementsAre("Promo Code Applied Successfully..!",
                                                   "Promo Code is valid for one time..!"));
  EXPECT_EQ(GlobalVaribales::Instance->GetCoins(), kStartCash + kGift);

  Restart();
  GoOnline();
  NativeLibrary::ClearToasts();
  ApplyPromoCode("Stomp100");
  EXPECT_THAT(NativeLibrary::Toasts(), ElementsAre("Promo Code is valid for one time..!"));
  EXPECT_EQ(GlobalVaribales::Instance->GetCoins(), kStartCash + kGift);
}

}  // namespace
}  // namespace Stompvale
