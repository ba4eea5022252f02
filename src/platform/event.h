#pragma once
// Multicast events with subscribe and unsubscribe, for the game's change notifications (the
// profile's cash update). Handlers may unsubscribe, or subscribe others, while it is raised.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Stompvale {

struct EventToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return {lastId_};
  }
  void Unsubscribe(EventToken& token) {
    for (auto& [id, handler] : handlers_) {
      if (id == token.id) handler = nullptr;
    }
    if (raising_ == 0) std::erase_if(handlers_, [](const auto& h) { return !h.second; });
    token = {};
  }
  bool HasSubscribers() const {
    for (const auto& [id, handler] : handlers_) {
      if (handler) return true;
    }
    return false;
  }
  // Handlers subscribed during the raise wait for the next one.
  void Raise(Args... args) {
    ++raising_;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (handlers_[i].second) {
        Handler handler = handlers_[i].second;  // a copy: the handler may unsubscribe itself
        handler(args...);
      }
    }
    if (--raising_ == 0) std::erase_if(handlers_, [](const auto& h) { return !h.second; });
  }

 private:
  std::vector<std::pair<uint64_t, Handler>> handlers_;
  uint64_t lastId_ = 0;
  int raising_ = 0;
};

}  // namespace Stompvale
