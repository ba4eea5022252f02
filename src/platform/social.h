#pragma once
// The social network's SDK (login, the logged-in profile, link shares) and the short-message
// network's login kit, as the game's login and share handlers speak to them. On this machine each
// is a stand-in that asks the player on a dialog drawn in the game, answers in a later frame from
// a thread of its own, and keeps the social login's token in the data folder across runs.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Stompvale {

struct SocialLoginAnswer {
  enum class Outcome : int { LoggedIn, Cancelled, Failed };
  Outcome outcome = Outcome::Cancelled;
  std::string error;  // the SDK's text for Failed
  std::string userId;
  std::vector<std::string> grantedPermissions;
};

// A graph query's answer: the JSON object the query returns, or the SDK's error text.
struct SocialGraphAnswer {
  std::string error;
  nlohmann::json result = nlohmann::json::object();
};

struct SocialShareAnswer {
  enum class Outcome : int { Posted, Cancelled, Failed };
  Outcome outcome = Outcome::Cancelled;
  std::string postId;  // Posted by a logged-in user only
  std::string error;   // the SDK's text for Failed, empty otherwise
};

// How the share dialog is shown: in the network's app, or in a web page when the app is missing.
enum class ShareDialogMode : int { Automatic, Native, Web };

struct SocialNetwork {
  // Starts the SDK (once) and tells it the app was opened. Every other call wants it started.
  static void Initialize();
  static bool IsInitialized();
  static void ActivateApp();

  // Logged in from an earlier run too, while the kept token lasts (until LogOut).
  static bool IsLoggedIn();
  // Asks the player for the permissions; the answer comes in a later frame on the main thread.
  static void LogInWithReadPermissions(std::vector<std::string> permissions,
                                       std::function<void(const SocialLoginAnswer&)> answered);
  // The logged-in user's graph: "me?fields=name" gives "name" and "id"; a picture query
  // ("/me/picture?...&redirect=false") gives "data" with the picture's "url", "width", "height".
  static void Query(std::string_view query, std::function<void(const SocialGraphAnswer&)> answered);

  // Whether the network's own app is on this device: never on a desktop.
  static bool IsAppInstalled();
  static void SetShareDialogMode(ShareDialogMode mode);
  // Asks the player to post the link; answered like a login.
  static void ShareLink(std::string_view link, std::string_view title, std::string_view description,
                        std::function<void(const SocialShareAnswer&)> answered);

  // Forgets the token, this run and the next.
  static void LogOut();
};

struct ShortMessageLoginAnswer {
  bool loggedIn = false;
  std::string userName;
  std::string userId;
  std::string error;  // the kit's text when not logged in
};

struct ShortMessageNetwork {
  static void Initialize();
  static bool IsInitialized();
  // Asks the player to authorise the app; the answer comes in a later frame on the main thread.
  static void LogIn(std::function<void(const ShortMessageLoginAnswer&)> answered);
  static bool IsLoggedIn();
  static void LogOut();
};

struct Social {
  // Each network's state by its name: started, logged in, the user, the logins asked for and how
  // they ended, and (the social network) the shares sent with their results.
  static nlohmann::ordered_json Report();
};

}  // namespace Stompvale
