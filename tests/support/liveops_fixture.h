#pragma once
// A live-ops server on a free loopback port, serving a fresh temporary folder: the real peer of
// the online tests. Stopped when the fixture goes, stalled and trickling answers included.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "liveops_server.h"
#include "support/temp_dir.h"

namespace Stompvale {

class LiveOpsFixture {
 public:
  LiveOpsFixture() : server_(folder_.Path()) {
    std::string error;
    if (!server_.Start(0, &error)) ADD_FAILURE() << "the live-ops server did not start: " << error;
  }

  // A served file of the folder, reachable at "/<name>".
  void Write(const std::string& name, std::string_view bytes) const {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  LiveOps::Server& Server() { return server_; }
  std::string Url(std::string_view path) const { return server_.Url(path); }
  const std::filesystem::path& Folder() const { return folder_.Path(); }

 private:
  TempDir folder_;
  LiveOps::Server server_;
};

}  // namespace Stompvale
