#pragma once
// The holder of the remote configuration of this app run: the maker-wide and the per-app
// documents, fetched at start-up with the copies packed with the game as their fallback, then
// read by the ads, the prompts and the level pages. Offline there are none.

#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/routine.h"
#include "services/base_data.h"
#include "services/common_data.h"

namespace Stompvale {

class ServerDataHandler : public Component {
 public:
  static inline ServerDataHandler* Instance = nullptr;

  // Where a record came from, for the log and the report.
  enum class Origin { None, Server, Packed };

  std::optional<Stompvale::CommonData> CommonData;
  std::optional<Stompvale::BaseData> BaseData;
  Origin CommonDataOrigin = Origin::None, BaseDataOrigin = Origin::None;
  bool isInitilized = false;
  // The packed copies' names in the assets, without ".txt".
  std::string CommomDataFileName = "CommonData";
  std::string BaseDataFileName = "BaseData";

  // Each document from its address, else from its packed copy; then the start-up goes on.
  Routine LoadServerData();
  void StartLoading();
  // Start-up has waited long enough: the loading stops, the records still missing come from the
  // packed copies, and the start-up goes on.
  void FinishWithPackedCopies();

  static const char* OriginName(Origin origin);

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  void Finish();
  RoutineId loading_;
  bool finished_ = false;
};

}  // namespace Stompvale
