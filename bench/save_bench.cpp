// The save file: serialising, a save point's cost to the main thread, the synced atomic write it
// hands to the worker, and reading it back.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "bench_data_dir.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "profile/game_constants.h"
#include "profile/game_data_handler.h"

namespace Stompvale {
namespace {

GameData Played() {
  GameData data;
  data.CashPref = 123456;
  data.UnlockedLevel = 9;
  data.DailyBonusTime = "12/22/2026 20:00:00";
  return data;
}

void BM_SaveSerialise(benchmark::State& state) {
  const GameData data = Played();
  for (auto _ : state)
    benchmark::DoNotOptimize(GameDataToFile(data));
}
BENCHMARK(BM_SaveSerialise);

// What a save point costs the game: the record serialised and handed to the writer. The write
// runs meanwhile; saves that come faster than it coalesce, as they do in play.
void BM_SaveWrite(benchmark::State& state) {
  BenchDataDir dir;
  Engine engine;
  GameDataHandler handler;
  handler.GameData = Played();
  for (auto _ : state)
    handler.SaveGameData();
  handler.WaitForSaves();
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

// What a pause costs, waiting for the whole of it: serialise, write the temp file, sync it, keep
// the backup, rename, sync the folder.
void BM_SaveWriteSynced(benchmark::State& state) {
  BenchDataDir dir;
  Engine engine;
  GameDataHandler handler;
  handler.GameData = Played();
  for (auto _ : state) {
    handler.SaveGameData();
    handler.WaitForSaves();
  }
}
BENCHMARK(BM_SaveWriteSynced)->Unit(benchmark::kMicrosecond);

// The floor under it: the same bytes written, synced and renamed with bare system calls.
void BM_BareSyncedRename(benchmark::State& state) {
  BenchDataDir dir;
  const std::vector<uint8_t> bytes = GameDataToFile(Played());
  const std::string target = (dir.path / "bare.dat").string(), temp = target + ".tmp";
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fdatasync(fd);
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
    const int folder = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    ::close(folder);
  }
}
BENCHMARK(BM_BareSyncedRename)->Unit(benchmark::kMicrosecond);

void BM_SaveRead(benchmark::State& state) {
  BenchDataDir dir;
  Engine engine;
  GameDataHandler handler;
  handler.GameData = Played();
  const std::string path = GameConstants_Tessaly::LocalGameDataPath();
  handler.SetLocalData(path, *handler.GameData);
  for (auto _ : state)
    benchmark::DoNotOptimize(handler.getLocalGameData(path));
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Stompvale
