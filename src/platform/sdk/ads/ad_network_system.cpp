/*
 * Simulates the ad networks inside the running engine: a seeded draw decides a load, the network's
 * latency delays its result, and one shared test screen plays whatever is shown. An ad is known by
 * its format and placement together; it goes from loading to ready when a load fills, and a show
 * uses it up. Loads and shows are ignored with a warning until the network is initialized. Load
 * results go to the listener straight from the worker's callback, while the outcomes of a show are
 * put off to a later frame. The per-network state is found by an unchecked array index, so callers
 * must pass a real network.
 */
#include "platform/sdk/ads/ad_network_system.h"

#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/paths.h"
#include "platform/sdk/ads/network_table.h"

namespace Stompvale {
namespace {

const char* FormatName(AdFormat format) {
  return format == AdFormat::Rewarded ? "Rewarded" : "Interstitial";
}

// The keys are the same ones the settings file uses, so this part of the report can serve as a
// network's entry there.
nlohmann::ordered_json BehaviourJson(const AdNetworkBehaviour& behaviour) {
  return {{"enabled", behaviour.enabled},
          {"fillRate", behaviour.fillRate},
          {"latencySeconds", behaviour.latencySeconds},
          {"adSeconds", behaviour.adSeconds},
          {"seed", behaviour.seed}};
}

}  // namespace

// Without a data folder (a bare engine) nothing is read, not even from the working directory.
AdNetworkSystem::AdNetworkSystem() {
  const std::filesystem::path& data = PersistentDataPath();
  const AdBehaviours behaviours =
      data.empty() ? AdBehaviours{} : ReadAdBehaviours(data / kAdsFileName);
  // Each network gets its own random stream, so loads on one network do not shift the draws of
  // another.
  for (std::size_t i = 0; i < networks_.size(); ++i) {
    networks_[i].behaviour = behaviours[i];
    networks_[i].fills.Seed(behaviours[i].seed);
  }
}

AdNetworkSystem* AdNetworkSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<AdNetworkSystem>() : nullptr;
}

void AdNetworkSystem::Initialize(AdNetwork network, std::function<void(const AdEvent&)> listener) {
  NetworkState& state = Of(network);
  // The listener is replaced even when the network is already running, so a second call changes
  // who hears the events but leaves loads, counts and ready ads as they were.
  state.listener = std::move(listener);
  if (state.initialized) return;
  state.initialized = true;
  Log::Info("Ad network {} started in test mode{}", WordsOf(network).name,
            state.behaviour.enabled ? "" : ", switched off");
}

void AdNetworkSystem::Load(AdNetwork network, AdFormat format, std::string_view placement) {
  NetworkState& state = Of(network);
  if (!state.initialized) {
    Log::Warn("Ad network {}: a load before it was started is ignored", WordsOf(network).name);
    return;
  }
  // The slot owns a copy of the placement text, because the callbacks below run after the caller's
  // view may have gone.
  Slot slot{format, std::string(placement)};
  if (state.loading.contains(slot)) return;
  ++state.loads;
  // An ad that is already loaded is announced again without a new draw. The call still counts as a
  // load but not as a fill: loading a slot, waiting for it and loading it again gives loads 2 and
  // filled 1.
  if (state.ready.contains(slot)) {
    worker_.Answer(0, [this, network, slot] {
      Deliver(EventOf(network, slot.first, slot.second, AdEvent::Kind::Loaded));
    });
    return;
  }
  // Drawn for every load, switched off or not, so a network's sequence depends only on its seed.
  const float roll = state.fills.Value();
  // The result is settled now and merely announced later. With a fill rate of 0.3, a roll of 0.25
  // fills and 0.3 does not; the separate test for 1 makes a full rate fill whatever the roll.
  const bool filled =
      state.behaviour.enabled && (roll < state.behaviour.fillRate || state.behaviour.fillRate >= 1);
  state.loading.insert(slot);
  worker_.Answer(state.behaviour.latencySeconds,
                 [this, network, slot, filled] { FinishLoad(network, slot, filled); });
}

void AdNetworkSystem::FinishLoad(AdNetwork network, const Slot& slot, bool filled) {
  NetworkState& state = Of(network);
  // The sets and counts are brought up to date before the event goes out, so a listener can show
  // the ad from inside Loaded, or start another load from inside LoadFailed without it being taken
  // for one still under way.
  state.loading.erase(slot);
  AdEvent event = EventOf(network, slot.first, slot.second,
                          filled ? AdEvent::Kind::Loaded : AdEvent::Kind::LoadFailed);
  if (filled) {
    ++state.filled;
    state.ready.insert(slot);
  } else {
    ++state.failed;
    event.errorCode = WordsOf(network).noFillCode;
    event.error = WordsOf(network).noFillText;
  }
  Deliver(event);
}

// This can be true while another ad is on screen, when Show would still refuse.
bool AdNetworkSystem::IsReady(AdNetwork network, AdFormat format,
                              std::string_view placement) const {
  return Of(network).ready.contains(Slot{format, std::string(placement)});
}

bool AdNetworkSystem::Show(AdNetwork network, AdFormat format, std::string_view placement) {
  NetworkState& state = Of(network);
  if (!state.initialized) {
    Log::Warn("Ad network {}: a show before it was started is ignored", WordsOf(network).name);
    return false;
  }
  const auto ready = state.ready.find(Slot{format, std::string(placement)});
  // A refusal leaves the ready set alone, so an ad turned down because another one is up can be
  // shown once that one closes.
  if (IsShowing() || ready == state.ready.end()) {
    RefuseShow(network, format, placement);
    return false;
  }
  // The ad is used up when it opens, not when it closes, so the same slot can be loaded again
  // while this one is still playing.
  state.ready.erase(ready);
  ++state.shows;
  showing_ = network;
  // The callback keeps its own copy of the placement, since it runs when the player closes the
  // screen, long after this call has returned.
  Screen().Open(WordsOf(network).name, format, state.behaviour.adSeconds,
                [this, network, format, slot = std::string(placement)](bool watched) {
                  Closed(network, format, slot, watched);
                });
  Answer(EventOf(network, format, placement, AdEvent::Kind::Opened));
  return true;
}

// The listener gets the same code and text for both causes, for example 11 and "The ad is not
// ready." for AdMob; the log line alone tells them apart.
void AdNetworkSystem::RefuseShow(AdNetwork network, AdFormat format, std::string_view placement) {
  AdEvent event = EventOf(network, format, placement, AdEvent::Kind::ShowFailed);
  event.errorCode = WordsOf(network).notReadyCode;
  event.error = WordsOf(network).notReadyText;
  Log::Info("Ad network {}: no {} to show: {}", WordsOf(network).name, FormatName(format),
            IsShowing() ? "another ad is up" : "none is loaded");
  Answer(std::move(event));
}

// A rewarded ad counts only when watched to its end; closed early, it forfeits the reward.
void AdNetworkSystem::Closed(AdNetwork network, AdFormat format, std::string_view placement,
                             bool watched) {
  showing_.reset();
  // The reward is queued ahead of the Closed event, which goes out for both formats. A 5 second
  // rewarded ad closed after 3 seconds gives Closed alone.
  if (format == AdFormat::Rewarded && watched)
    Answer(EventOf(network, format, placement, AdEvent::Kind::Rewarded));
  Answer(EventOf(network, format, placement, AdEvent::Kind::Closed));
}

// The view itself is asked, not `showing_`, so a screen that was never made or no longer exists
// counts as not showing.
bool AdNetworkSystem::IsShowing() const {
  const TestAdScreen* screen = screen_.Get();
  return screen && screen->IsUp();
}

// The screen is made on first use, and again if the reference no longer finds one.
TestAdScreen& AdNetworkSystem::Screen() {
  if (TestAdScreen* screen = screen_.Get()) return *screen;
  TestAdScreen& made = MakeTestAdScreen();
  screen_ = made;
  return made;
}

void AdNetworkSystem::ShowBanner(AdNetwork network, Vector2 position) {
  NetworkState& state = Of(network);
  // A network that is not started or is switched off ignores the request without a log line or an
  // event.
  if (!state.initialized || !state.behaviour.enabled) return;
  state.banner = true;
  state.bannerPosition = position;
  // The banner is placed before it is made visible. Calling this again while it is up moves the
  // same object.
  GameObject& banner = TestBanner(WordsOf(network).name, BannerKind::MediumRectangle);
  const Vector2 centre = MediumRectangleCentre(position);
  banner.Tf().SetLocalPosition({centre.x, centre.y, 0});
  banner.SetActive(true);
}

void AdNetworkSystem::ShowMiniBanner(AdNetwork network) {
  NetworkState& state = Of(network);
  if (!state.initialized || !state.behaviour.enabled) return;
  state.miniBanner = true;
  TestBanner(WordsOf(network).name, BannerKind::Mini).SetActive(true);
}

void AdNetworkSystem::HideBanner(AdNetwork network, BannerKind kind) {
  NetworkState& state = Of(network);
  bool& shown = kind == BannerKind::Mini ? state.miniBanner : state.banner;
  // Leaving early here also avoids building a banner just to hide it.
  if (!shown) return;
  shown = false;
  TestBanner(WordsOf(network).name, kind).SetActive(false);
}

bool AdNetworkSystem::BannerShown(AdNetwork network, BannerKind kind) const {
  const NetworkState& state = Of(network);
  return kind == BannerKind::Mini ? state.miniBanner : state.banner;
}

void AdNetworkSystem::SetAppPaused(bool paused) {
  // The flag is passed on in the report and does not hold back loads or shows.
  appPaused_ = paused;
}

AdEvent AdNetworkSystem::EventOf(AdNetwork network, AdFormat format, std::string_view placement,
                                 AdEvent::Kind kind) const {
  AdEvent event;
  event.network = network;
  event.format = format;
  event.kind = kind;
  event.placement = placement;
  return event;
}

// Show and its refusals answer through here rather than through Deliver, so the listener is not
// called while Show is still running.
void AdNetworkSystem::Answer(AdEvent event) {
  MainThread::Call(InALaterFrame([this, event = std::move(event)] { Deliver(event); }));
}

// The listener is copied first: it may start the network anew, which replaces the one running.
void AdNetworkSystem::Deliver(const AdEvent& event) {
  // The listener is looked up at delivery, so one replaced in the meantime does not hear events
  // still waiting; the new one does.
  const auto listener = Of(event.network).listener;
  if (listener) listener(event);
}

nlohmann::ordered_json AdNetworkSystem::Report() const {
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < networks_.size(); ++i) {
    const NetworkState& state = networks_[i];
    auto ready = nlohmann::ordered_json::array();
    // The placement follows a colon when there is one: a rewarded ad for "shop" is listed as
    // "Rewarded:shop", and one with an empty placement as "Rewarded".
    for (const auto& [format, placement] : state.ready)
      ready.push_back(placement.empty() ? std::string(FormatName(format))
                                        : std::string(FormatName(format)) + ":" + placement);
    report[WordsOf(AdNetwork(i)).name] = {{"initialized", state.initialized},
                                          {"behaviour", BehaviourJson(state.behaviour)},
                                          {"ready", std::move(ready)},
                                          {"loading", state.loading.size()},
                                          {"loads", state.loads},
                                          {"filled", state.filled},
                                          {"failed", state.failed},
                                          {"shows", state.shows},
                                          {"showing", showing_ == AdNetwork(i) && IsShowing()},
                                          {"banner", state.banner},
                                          {"miniBanner", state.miniBanner},
                                          {"appPaused", appPaused_}};
  }
  return report;
}

}  // namespace Stompvale
