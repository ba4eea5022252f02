// The notifications' entry points: each finds the running engine's stand-in, which first shows
// whatever has fallen due, and does nothing (or reads empty) without an engine.

#include "platform/notifications.h"

#include <chrono>

#include "platform/log.h"
#include "platform/sdk/notifications/notification_system.h"

namespace Stompvale {

void Notifications::SetPushLogLevels(PushLogLevel log, PushLogLevel alerts) {
  if (NotificationSystem* system = NotificationSystem::Current()) {
    system->Push().logLevel = log;
    system->Push().alertLevel = alerts;
  }
}

void Notifications::SetPushConsentRequired(bool required) {
  if (NotificationSystem* system = NotificationSystem::Current())
    system->Push().consentRequired = required;
}

void Notifications::StartPush(std::string_view appId) {
  NotificationSystem* system = NotificationSystem::Current();
  if (!system) return;
  if (appId.empty()) {
    Log::Warn("Push: no app id, the device is not registered");
    return;
  }
  PushRegistration& push = system->Push();
  push.appId = appId;
  push.started = true;
  Log::Info("Push: started for app {}{}", appId,
            push.consentRequired ? ", waiting for the player's consent" : ", device registered");
}

void Notifications::SetPushInFrontDisplay(PushInFrontDisplay display) {
  if (NotificationSystem* system = NotificationSystem::Current())
    system->Push().inFrontDisplay = display;
}

PushRegistration Notifications::Push() {
  NotificationSystem* system = NotificationSystem::Current();
  return system ? system->Push() : PushRegistration{};
}

void Notifications::CreateChannel(const NotificationChannel& channel) {
  if (NotificationSystem* system = NotificationSystem::Current()) system->CreateChannel(channel);
}

std::vector<NotificationChannel> Notifications::Channels() {
  NotificationSystem* system = NotificationSystem::Current();
  return system ? system->Channels() : std::vector<NotificationChannel>{};
}

void Notifications::Schedule(const LocalNotification& notification, int64_t delayMillis) {
  if (NotificationSystem* system = NotificationSystem::Current())
    system->Schedule(notification, delayMillis);
}

void Notifications::Cancel(int id) {
  if (NotificationSystem* system = NotificationSystem::Current()) system->Cancel(id);
}

void Notifications::CancelAll() {
  if (NotificationSystem* system = NotificationSystem::Current()) system->CancelAll();
}

std::vector<ScheduledNotification> Notifications::Scheduled() {
  NotificationSystem* system = NotificationSystem::Current();
  return system ? system->Scheduled() : std::vector<ScheduledNotification>{};
}

std::vector<ShownNotification> Notifications::Shown() {
  NotificationSystem* system = NotificationSystem::Current();
  return system ? system->Shown() : std::vector<ShownNotification>{};
}

int64_t Notifications::NowMillis() {
  if (NotificationSystem* system = NotificationSystem::Current()) return system->NowMillis();
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void Notifications::MoveClockOn(int64_t millis) {
  if (NotificationSystem* system = NotificationSystem::Current()) system->MoveClockOn(millis);
}

nlohmann::ordered_json Notifications::Report() {
  NotificationSystem* system = NotificationSystem::Current();
  return system ? system->Report() : nlohmann::ordered_json::object();
}

}  // namespace Stompvale
