#pragma once
// The house ad's picture: fetched from the maker-wide document's link into the data folder when
// another app is advertised or the stored picture is from an earlier day, checked before it
// replaces the old one. Start-up waits for it, then goes on.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/routine.h"

namespace Stompvale {

class TessalyAdHandler_Tessaly : public Component {
 public:
  static inline TessalyAdHandler_Tessaly* Instance = nullptr;

  static constexpr const char* kLastDownloadTime = "last_download_time";
  static constexpr const char* kPreviousPkg = "previous_pkg";
  static constexpr const char* kPictureName = "tessaly_ad.jpg";

  // What became of the picture in this run.
  enum class PictureState { None, Downloaded, Kept, Refused, Failed };

  bool isIntialized = false;  // the house-ad step has finished

  // The stored picture in the data folder.
  static std::filesystem::path PictureFile();
  // A stored day, written as an ISO 8601 date; the older "M/D/YYYY h:mm:ss AM" text is read too.
  static std::optional<std::chrono::sys_days> ReadStoredDay(std::string_view text);
  static std::string DayText(std::chrono::sys_days day);
  // The device's calendar day.
  static std::chrono::sys_days Today();

  // The house-ad step of start-up: the stored picture is kept while it is today's and advertises
  // the configured app, else fetched again; either way start-up goes on.
  Routine Initialize();
  Routine DownLoadAd();

  PictureState State() const { return state_; }
  // Why the last picture was not taken; empty otherwise.
  const std::string& Refusal() const { return refusal_; }
  // Whether the menu may show the stored picture in this run: not after a refused or failed one.
  bool PictureUsable() const;

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  bool StoredPictureIsCurrent(const std::string& package) const;
  void Refuse(PictureState state, std::string why);
  void Finish();

  PictureState state_ = PictureState::None;
  std::string refusal_;
};

}  // namespace Stompvale
