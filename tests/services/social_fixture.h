#pragma once
// The social logins and the share in a started app: each network's test-mode answers scripted
// through "social.json" in the data dir, its dialogs answered by clicking, and frames run until
// an answer from the stand-ins' own thread has come.

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "level/level_fixture.h"
#include "platform/native.h"
#include "platform/social.h"

namespace Stompvale {

class SocialFixture : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    Script();
  }

  // The networks' behaviour for the next engine: both answer in the next frame unless `json`
  // (entries by network name) says otherwise.
  void Script(const std::string& json = "{}") const {
    nlohmann::json script = nlohmann::json::parse(json);
    for (const char* name : {"Facebook", "Twitter"}) {
      if (!script[name].contains("latencySeconds")) script[name]["latencySeconds"] = 0;
    }
    std::ofstream(dir / "social.json") << script.dump();
  }

  // Runs frames until `done` holds, for at most 3 s of the wall clock; false when it never did.
  bool WaitFor(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // A few frames with time for an answer to come, for answers that must not come.
  void Settle() {
    for (int i = 0; i < 10; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  bool DialogOpen(const std::string& root) const {
    const GameObject* dialog = engine->Find(root);
    return dialog && dialog->ActiveSelf();
  }
  std::string DialogText(const std::string& root, const std::string& part) const {
    const GameObject* words = engine->Find(root + "/Panel/" + part);
    const Text* text = words ? words->GetComponent<Text>() : nullptr;
    return text ? text->text : "";
  }
  static nlohmann::ordered_json Report(const char* network) { return Social::Report()[network]; }
  static std::string LastToast() {
    return NativeLibrary::Toasts().empty() ? "" : NativeLibrary::Toasts().back();
  }
};

}  // namespace Stompvale
