// The live-ops server for development: `liveops --folder DIR --port N [--fault PATH=FAULT]...`
// serves DIR on 127.0.0.1 until interrupted; port 0 takes a free port, printed at start.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "liveops_server.h"

namespace {

// Puts a folder behind a local server and can make chosen paths misbehave. Faults are applied
// before Start, and a bad entry ends the program with 2 at once, while a failed Start ends it with
// 1. After that the main thread only waits for SIGINT or SIGTERM, then stops the server.
bool ApplyFaults(Stompvale::LiveOps::Server& server, const std::vector<std::string>& faults) {
  for (const std::string& entry : faults) {
    // The first '=' splits the entry: in /BaseData.txt=status:500 it is at index 13, so the fault
    // text starts at 14. An entry without '=' gets no fault and fails below like an unknown one.
    const size_t equals = entry.find('=');
    const auto fault =
        equals == std::string::npos
            ? std::nullopt
            : Stompvale::LiveOps::ParseFault(std::string_view(entry).substr(equals + 1));
    if (!fault) {
      fmt::print(stderr, "Not a fault: '{}' (PATH=FAULT, e.g. /BaseData.txt=status:500)\n", entry);
      return false;
    }
    server.SetFault(entry.substr(0, equals), *fault);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Stompvale's development live-ops server (loopback only)"};
  std::filesystem::path folder;
  int port = 0;
  std::vector<std::string> faults;
  app.add_option("--folder", folder,
                 "Folder of the served files (CommonData.txt, BaseData.txt, ...)")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--port", port, "Port on 127.0.0.1; 0 takes a free one")
      ->check(CLI::Range(0, 65535));
  app.add_option("--fault", faults,
                 "PATH=FAULT: delay:MS, stall, trickle, status:CODE, malformed, empty, huge, "
                 "huge-unsized, deep, redirect-file, redirect-host, redirect-https, redirects:N");
  CLI11_PARSE(app, argc, argv);

  // Blocked before the server's threads start, so that only sigwait below sees them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  Stompvale::LiveOps::Server server(folder);
  if (!ApplyFaults(server, faults)) return 2;
  std::string error;
  if (!server.Start(port, &error)) {
    fmt::print(stderr, "{}\n", error);
    return 1;
  }
  fmt::print("Live-ops server on {}\n", server.Url(""));
  // Piped stdout is usually buffered, so without the flush a script waiting for the chosen port
  // would see nothing while sigwait blocks.
  std::fflush(stdout);
  int received = 0;
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}
