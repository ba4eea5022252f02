/*
 * Loads two configuration documents in turn, each from its server address or else from its packed
 * copy, and notes where each came from. LoadServerData does this as a routine spread over frames;
 * FinishWithPackedCopies cuts it short and fills the gaps by reading files directly. Both paths
 * end in Finish, which acts once and tells PluginManager to go on, whether or not the records were
 * found.
 */
#include "profile/server_data_handler.h"

#include <filesystem>
#include <string_view>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/paths.h"
#include "platform/web.h"
#include "services/plugin_manager.h"
#include "services/server_documents.h"

namespace Stompvale {
namespace {

using Origin = ServerDataHandler::Origin;
template <class Record>
using Decoder = std::optional<Record> (*)(std::string_view, std::string*);

std::string PackedAddress(const std::string& name) {
  return "jar:file://" + PersistentDataPath().string() + "!/assets/" + name + ".txt";
}

// Replaces the record only after the whole text has decoded, so a bad document leaves what was
// there untouched.
template <class Record>
bool Use(std::string_view text, Decoder<Record> decode, std::optional<Record>& out,
         std::string& error) {
  std::optional<Record> record = decode(text, &error);
  if (!record) return false;
  out = std::move(record);
  return true;
}

// One document: from its address, else from the copy packed with the game; neither, and the
// run goes without that record, as offline.
template <class Record>
Routine Fetch(std::string url, std::string name, Decoder<Record> decode, std::optional<Record>* out,
              Origin* origin) {
  std::string error = "no address";
  if (!url.empty()) {
    // The address and name are taken by value, so the routine still has them after this wait. The
    // record and origin are pointers into the handler, which must outlive the routine.
    const WebResponse fetched = co_await Web::GetText(url);
    error = fetched.error;
    // A reply that arrives but doesn't decode is treated like a failed fetch and falls through to
    // the packed copy.
    if (fetched.ok && Use(fetched.text, decode, *out, error)) {
      *origin = Origin::Server;
      co_return;
    }
    Log::Warn("{} from {} not used ({}): the packed copy instead", name, url, error);
  }
  const WebResponse packed = co_await Web::GetText(PackedAddress(name));
  error = packed.error;
  if (packed.ok && Use(packed.text, decode, *out, error)) {
    *origin = Origin::Packed;
    co_return;
  }
  Log::Error("{}: no document, not even the packed copy ({}); going on without it", name, error);
}

// The same from the packed copy at once, for a start-up that can wait no longer.
template <class Record>
void ReadPacked(const std::string& name, Decoder<Record> decode, std::optional<Record>& out,
                Origin& origin) {
  // A record that has already arrived is kept. If the common document came from the server and the
  // base one is still pending, only the base one is read here and the first keeps its Server
  // origin.
  if (out) return;
  std::string text, error;
  const std::filesystem::path file =
      std::filesystem::path(NavMesh::AssetFolder()) / (name + ".txt");
  if (ReadTextFile(file, text, &error) && Use(text, decode, out, error)) {
    origin = Origin::Packed;
    return;
  }
  Log::Error("{}: the packed copy is not usable ({}); going on without it", name, error);
}

}  // namespace

const char* ServerDataHandler::OriginName(Origin origin) {
  switch (origin) {
    case Origin::Server:
      return "server";
    case Origin::Packed:
      return "packed";
    case Origin::None:
      break;
  }
  return "none";
}

void ServerDataHandler::StartLoading() {
  // The id is kept so that FinishWithPackedCopies can stop the routine midway.
  loading_ = StartRoutine(LoadServerData());
}

Routine ServerDataHandler::LoadServerData() {
  const PluginManager* plugins = PluginManager::Instance;
  const std::string commonURL = plugins ? plugins->CommonDataURL : std::string();
  const std::string baseURL = plugins ? plugins->BaseDataURL : std::string();
  // The second fetch begins only when the first has ended, so a slow common document holds back
  // the base one too.
  co_await Fetch<Stompvale::CommonData>(commonURL, CommomDataFileName, &DecodeCommonData,
                                        &CommonData, &CommonDataOrigin);
  co_await Fetch<Stompvale::BaseData>(baseURL, BaseDataFileName, &DecodeBaseData, &BaseData,
                                      &BaseDataOrigin);
  co_await NextFrame();
  Finish();
}

void ServerDataHandler::FinishWithPackedCopies() {
  if (finished_) return;
  // Stopped before the reads, so that a late reply can't replace a record after the start-up has
  // gone on with it.
  StopRoutine(loading_);
  ReadPacked<Stompvale::CommonData>(CommomDataFileName, &DecodeCommonData, CommonData,
                                    CommonDataOrigin);
  ReadPacked<Stompvale::BaseData>(BaseDataFileName, &DecodeBaseData, BaseData, BaseDataOrigin);
  Finish();
}

void ServerDataHandler::Finish() {
  if (finished_) return;
  // Set before the call to PluginManager, so that a call coming back here from it returns at once.
  finished_ = true;
  Log::Info("Configuration: maker-wide from {}, per-app from {}", OriginName(CommonDataOrigin),
            OriginName(BaseDataOrigin));
  if (BaseData && PluginManager::Instance)
    PluginManager::Instance->lastShown = BaseData->AdsDelay.AdToAdDelay;
  // True only when both records are there. PluginManager is told either way, so a missing document
  // doesn't hold up the start-up.
  isInitilized = CommonData && BaseData;
  if (PluginManager::Instance) PluginManager::Instance->OnServerDataLoaded();
}

}  // namespace Stompvale
