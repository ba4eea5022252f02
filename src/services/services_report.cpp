/*
 * Gathers the state of the online services into one JSON object by reading the plugin manager, the
 * document loader and the native layer's records. It changes none of them.
 */
#include "services/services_report.h"

#include <chrono>

#include <fmt/chrono.h>

#include "platform/native.h"
#include "profile/server_data_handler.h"
#include "services/plugin_manager.h"

namespace Stompvale {
namespace {
using Json = nlohmann::ordered_json;

// With no default case, compilers can warn when a new stage is not named here.
const char* StageName(PluginManager::StartUpStage stage) {
  switch (stage) {
    case PluginManager::StartUpStage::Probing:
      return "probing";
    case PluginManager::StartUpStage::Loading:
      return "loading";
    case PluginManager::StartUpStage::UpdateDialog:
      return "update dialog";
    case PluginManager::StartUpStage::Continuing:
      return "continuing";
    case PluginManager::StartUpStage::CloudSave:
      return "cloud save";
    case PluginManager::StartUpStage::Entered:
      return "entered";
  }
  return "?";
}

// Starts as an array, so a run without dialogs reports [] and not null.
Json Dialogs() {
  Json list = Json::array();
  // The JSON library reads a braced list of text-and-value pairs as an object, so each record
  // becomes one object.
  for (const NativeDialogRecord& d : NativeLibrary::Dialogs())
    list.push_back({{"type", d.type},
                    {"message", d.message},
                    {"yes", d.yes},
                    {"no", d.no},
                    {"answer", d.answer}});
  return list;
}

Json Shares() {
  Json list = Json::array();
  for (const NativeShareRecord& s : NativeLibrary::Shares())
    list.push_back({{"target", s.target}, {"link", s.link}});
  return list;
}
}  // namespace

Json ServicesReport() {
  const PluginManager* plugins = PluginManager::Instance;
  if (!plugins) return nullptr;
  const ServerDataHandler* loader = ServerDataHandler::Instance;
  // Takes a pointer to member so that one lambda serves both documents. Without a loader, the
  // origin is reported as None.
  const auto origin = [loader](ServerDataHandler::Origin ServerDataHandler::*field) {
    return ServerDataHandler::OriginName(loader ? loader->*field : ServerDataHandler::Origin::None);
  };
  // A default-built time stands for "not known yet" and is reported as an empty text, not as a
  // date in 1970.
  const bool timeKnown = plugins->currentDateTime != PluginManager::DateTime{};
  return {{"isInternetAvailable", plugins->isInternetAvailable},
          {"startUp", StageName(plugins->Stage())},
          {"CommonData", origin(&ServerDataHandler::CommonDataOrigin)},
          {"BaseData", origin(&ServerDataHandler::BaseDataOrigin)},
          {"serverTime", timeKnown ? fmt::format("{:%FT%TZ}", plugins->currentDateTime) : ""},
          {"versionCheck", plugins->VersionCheck()},
          {"dialogs", Dialogs()},
          {"shares", Shares()},
          {"openedUrls", NativeLibrary::OpenedUrls()}};
}

}  // namespace Stompvale
