// The native library stand-in on a started app with its save on disk: its dialogs answered by
// clicking their buttons, the back key, shares, store links, the code dialog's typing, and every
// way out of the app writing the save first.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "menus/rating.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"
#include "platform/input.h"
#include "platform/native.h"
#include "platform/ui.h"
#include "profile/save_fixture.h"
#include "profile/server_data_handler.h"
#include "services/plugin_manager.h"
#include "services/server_documents.h"
#include "services/store_links.h"
#include "services/tessaly_lib_handler.h"

namespace Stompvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// This app's own page in the store. Rating, updating and the common share are all expected to lead
// here.
constexpr const char* kOwnStorePage = "market://details?id=com.tessaly.stompvale";
// A scene of the menus' kind, where the back key opens the exit screens.
constexpr const char* kPlainScene = "PlainScene";

// Starts the app with its server documents filled in by hand, so no server is needed, and drives
// the native screens through their object paths. Tests with several cases call StartApp anew for
// each, and those that change the save call ForgetSave in between.
class NativeBridge : public SaveFixture {
 protected:
  // Start must come first, because the scenes, the handler and the flag below belong to the
  // running engine. Being online is just the flag on PluginManager; no connection is made.
  void StartApp(bool online) {
    Start();
    engine->RegisterScene(kPlainScene, [](Scene&) {});
    // An empty scene is enough, since the back key's behaviour is tested by the name of the active
    // scene.
    engine->RegisterScene("BaseScene", [](Scene&) {});
    engine->Find("PluginManager")->AddComponent<ServerDataHandler>();
    const ServerDocuments documents = DefaultServerDocuments();
    ServerDataHandler::Instance->BaseData = documents.BaseData;
    // Three different links, so a share that picked the wrong one would show in the result.
    ServerDataHandler::Instance->BaseData->Share = {.FacebookShare = "https://example.test/fb",
                                                    .WhatsAppShare = "https://example.test/wa",
                                                    .TwitterShare = "https://example.test/tw"};
    ServerDataHandler::Instance->CommonData = documents.CommonData;
    ServerDataHandler::Instance->CommonData->ExitPage = {"https://example.test/exit-landscape",
                                                         "https://example.test/exit-portrait"};
    // The first id is plain and the second is not, so the exit page has one button that opens a
    // link and one that must not.
    ServerDataHandler::Instance->CommonData->MiniMoreGames.miniGamesPkg = {"com.tessaly.other",
                                                                           "com.bad/../pkg"};
    PluginManager::Instance->isInternetAvailable = online;
    // Starting the app may leave toasts of its own, and the tests compare the whole list.
    NativeLibrary::ClearToasts();
  }
  // Each case starts from no save at all.
  void ForgetSave() {
    // The engine goes before the files, so that no running component can write the save again
    // after it is removed. The prefix match below also takes files whose names merely begin with
    // the save's name.
    engine.reset();
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
      if (entry.path().filename().string().starts_with("GameData.dat"))
        std::filesystem::remove(entry.path());
  }
  // Looked up at each call, because a new StartApp brings a new instance and a kept reference
  // would dangle.
  TessalyLibHandler_Tessaly& Lib() { return *TessalyLibHandler_Tessaly::Instance; }
  void Frame() { engine->Frame(1.0 / 60); }
  void Open(const std::string& scene) {
    engine->LoadScene(scene);
    Frame();
  }
  // A tap on a shown button by its path, then the frame that follows it.
  void Click(const std::string& path) {
    // A missing object and a button that refuses the click fail with different messages. Either
    // way the ASSERT leaves just this helper, and the frame is not run.
    GameObject* object = engine->Find(path);
    ASSERT_NE(object, nullptr) << path << " is not shown";
    ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path << " can't be clicked";
    Frame();
  }
  bool Shown(const std::string& path) {
    GameObject* object = engine->Find(path);
    return object && object->ActiveInHierarchy();
  }
  // A missing object gives a marker text instead of a crash, so a failed comparison names the
  // cause.
  std::string TextAt(const std::string& path) {
    GameObject* object = engine->Find(path);
    return object ? object->GetComponent<Text>()->text : "<not shown>";
  }
  // Decodes the file itself and not the record in memory, so it shows what was really written. An
  // unreadable save fails the test and yields a default record, which lets the remaining checks
  // run.
  GameData OnDisk() {
    std::string error;
    const auto data = GameDataFromFile(Bytes(SavePath()), error);
    EXPECT_TRUE(data) << error;
    return data.value_or(GameData{});
  }
};

TEST_F(NativeBridge, EachDialogAnswerDoesItsOwnThingAndForgetsTheType) {
  // Each answer is checked for its own effect and for the absence of the others. Agreeing to rate
  // both marks the game as rated and opens the store page, while agreeing to update opens the page
  // without the mark.
  const struct {
    NativeDialogType type;
    const char* button;
    bool quits;
    bool sharesCommon;
    bool rated;
    bool opensStorePage;
  } cases[] = {
      {NativeDialogType::EXITPAGE, "Yes", true, false, false, false},
      {NativeDialogType::EXITPAGE, "No", false, false, false, false},
      {NativeDialogType::SHAREPOPUP, "Yes", false, true, false, false},
      {NativeDialogType::SHAREPOPUP, "No", false, false, false, false},
      {NativeDialogType::RATEPOPUP, "Yes", false, false, true, true},
      {NativeDialogType::RATEPOPUP, "No", false, false, false, false},
      {NativeDialogType::UPDATEPOPUP, "Yes", false, false, false, true},
      {NativeDialogType::UPDATEPOPUP, "No", false, false, false, false},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(NativeDialogTypeName(c.type)) + " " + c.button;
    SCOPED_TRACE(name);
    StartApp(true);
    // The message carries its line break as the character entity "&#10;", which must reach the
    // screen as a real newline.
    Lib().ShowAlertDialog("Question&#10;second line", "Sure", "Never", c.type);
    EXPECT_EQ(Lib().DialogType(), c.type);
    EXPECT_EQ(TextAt("NativeDialog/Box/Message"), "Question\nsecond line");
    EXPECT_EQ(TextAt("NativeDialog/Box/Yes/Caption"), "Sure");
    EXPECT_EQ(TextAt("NativeDialog/Box/No/Caption"), "Never");
    // The typing field belongs to the promo dialog and must stay hidden for these types.
    EXPECT_FALSE(Shown("NativeDialog/Box/Code"));

    Click(std::string("NativeDialog/Box/") + c.button);
    // The type has to fall back to NONE, or a later answer could be taken for the dialog that has
    // already closed.
    EXPECT_EQ(Lib().DialogType(), NativeDialogType::NONE);
    EXPECT_FALSE(Lib().IsDialogShown());
    ASSERT_EQ(NativeLibrary::Dialogs().size(), 1u);
    EXPECT_EQ(NativeLibrary::Dialogs()[0].type, NativeDialogTypeName(c.type));
    // Wrapping the literal in std::string makes this compare text; two const char pointers would
    // compare addresses.
    EXPECT_EQ(NativeLibrary::Dialogs()[0].answer, c.button == std::string("Yes") ? "yes" : "no");
    EXPECT_EQ(engine->QuitRequested(), c.quits);
    EXPECT_EQ(NativeLibrary::Shares().size(), c.sharesCommon ? 1u : 0u);
    EXPECT_EQ(Rating::IsRated(), c.rated);
    EXPECT_EQ(OnDisk().isRated, c.rated);
    EXPECT_EQ(NativeLibrary::OpenedUrls(), c.opensStorePage
                                               ? std::vector<std::string>{kOwnStorePage}
                                               : std::vector<std::string>{});
    // The rated mark must not reach the next case, so both the settings and the save are cleared.
    settings->DeleteAll();
    ForgetSave();
  }
}

TEST_F(NativeBridge, EveryWayOutWritesTheSaveBeforeQuitting) {
  const struct {
    const char* name;
    // Lambdas without captures convert to plain function pointers, which is why the app's library
    // is passed in as an argument.
    void (*open)(TessalyLibHandler_Tessaly&);
    const char* button;
  } ways[] = {
      {"the exit dialog's yes",
       [](TessalyLibHandler_Tessaly& lib) {
         lib.ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::EXITPAGE);
       },
       "NativeDialog/Box/Yes"},
      {"the exit page's close", [](TessalyLibHandler_Tessaly& lib) { lib.LoadWebView(); },
       "ExitWebPage/Box/Close"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    StartApp(true);
    Open(kPlainScene);
    Record().CashPref = 4321;  // in memory only until something saves
    way.open(Lib());
    Click(way.button);
    EXPECT_TRUE(engine->QuitRequested());
    // The value was set in memory alone, so finding 4321 on disk proves that the way out saved. A
    // quit without a save would leave the earlier amount.
    EXPECT_EQ(OnDisk().CashPref, 4321);
    ForgetSave();
  }
}

// A component that quits the app in its third frame and counts the frames it saw.
class QuitInThirdFrame : public Component {
 public:
  // Points at a counter owned by the test, because the component is gone once the run returns. It
  // must be set before the first frame, since OnFrame dereferences it unchecked.
  int* frames = nullptr;
  void OnFrame() override {
    // Counts first and then compares, so Quit is called once, during the third frame.
    if (++*frames == 3) Application::Quit();
  }
};

TEST(AppQuit, EndsTheHeadlessRunAfterTheFrame) {
  TempDir dir;
  int frames = 0;
  GameHooks hooks;
  hooks.setUp = [&frames](Engine& engine) {
    engine.RegisterScene("Quitting", [&frames](Scene&) {
      CreateObject("Quitter").AddComponent<QuitInThirdFrame>().frames = &frames;
    });
  };
  hooks.firstScene = "Quitting";
  hooks.scenes = {"Quitting"};
  HeadlessOptions options;
  options.dataDir = dir.Path();
  // An upper bound well beyond the third frame. Reaching exactly 3 shows that the quit ended the
  // run, not the limit.
  options.frames = 100;
  // The echo switch is global, so it is turned back on after the run for the tests that follow.
  Log::SetEcho(false);
  EXPECT_EQ(RunHeadless(options, hooks), 0);
  Log::SetEcho(true);
  EXPECT_EQ(frames, 3);
}

TEST_F(NativeBridge, BackKey) {
  struct Case {
    const char* name;
    bool online;
    const char* scene;  // null: stay on the start scene
    int presses;
    bool exitDialog;
    bool exitPage;
  };
  // Offline, the key asks in a dialog, on the start scene too. Online it opens the exit page, but
  // not on the start scene or in "BaseScene", where it does nothing. A second press takes back
  // whatever the first one opened.
  const Case cases[] = {
      {"offline in the menus", false, kPlainScene, 1, true, false},
      {"offline on the start scene", false, nullptr, 1, true, false},
      {"offline, twice: the second cancels the dialog", false, kPlainScene, 2, false, false},
      {"online in the menus", true, kPlainScene, 1, false, true},
      {"online, twice: the second hides the page", true, kPlainScene, 2, false, false},
      {"online on the start scene", true, nullptr, 1, false, false},
      {"online in BaseScene", true, "BaseScene", 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartApp(c.online);
    if (c.scene) Open(c.scene);
    // No frame runs between the presses, so the second must already see what the first has opened.
    for (int i = 0; i < c.presses; ++i)
      Lib().OnBackKey();
    Frame();
    EXPECT_EQ(Lib().IsDialogShown(), c.exitDialog);
    EXPECT_EQ(Lib().IsWebViewShown(), c.exitPage);
    // Holds for all the cases: the key by itself never quits, it just offers to.
    EXPECT_FALSE(engine->QuitRequested());
    if (c.exitDialog) {
      EXPECT_EQ(Lib().DialogType(), NativeDialogType::EXITPAGE);
      EXPECT_EQ(TextAt("NativeDialog/Box/Message"), "Do you want to exit?");
      EXPECT_EQ(TextAt("NativeDialog/Box/Yes/Caption"), "Yes");
      EXPECT_EQ(TextAt("NativeDialog/Box/No/Caption"), "No");
    }
    if (c.exitPage) {
      // This game is played in landscape.
      EXPECT_EQ(TextAt("ExitWebPage/Box/Address"), "https://example.test/exit-landscape");
    }
  }
}

TEST_F(NativeBridge, Shares) {
  const struct {
    const char* name;
    bool online;
    const char* installed;
    NativeShare share;
    const char* toast;
    const char* link;  // null: nothing shared
  } cases[] = {
      {"offline", false, "com.facebook.katana", NativeShare::FACEBOOK, "Internet Not Available",
       nullptr},
      {"offline, the share sheet", false, "", NativeShare::COMMON, "Internet Not Available",
       nullptr},
      {"no app installed", true, "", NativeShare::FACEBOOK, "Facebook App Not Installed", nullptr},
      {"another app installed", true, "com.facebook.katana", NativeShare::TWITTER,
       "Twitter App Not Installed", nullptr},
      {"a longer id is another app", true, "com.whatsapp.beta", NativeShare::WHATSAPP,
       "WhatsApp  Not Installed", nullptr},
      {"Instagram not installed", true, "com.facebook.katana", NativeShare::INSTAGRAM,
       "Instagram App Not Installed", nullptr},
      {"installed among others", true, "com.whatsapp , com.twitter.android", NativeShare::TWITTER,
       "Shared", "https://example.test/tw"},
      {"Facebook", true, "com.facebook.katana", NativeShare::FACEBOOK, "Shared",
       "https://example.test/fb"},
      {"WhatsApp", true, "com.whatsapp", NativeShare::WHATSAPP, "Shared",
       "https://example.test/wa"},
      {"Instagram shares the Facebook link", true, "com.instagram.android", NativeShare::INSTAGRAM,
       "Shared", "https://example.test/fb"},
      {"the share sheet: this app's store page", true, "", NativeShare::COMMON, "Shared",
       kOwnStorePage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartApp(c.online);
    Settings::SetString(TessalyLibHandler_Tessaly::kInstalledApps, c.installed);
    Lib().NativeSharing(c.share);
    // Exactly one toast per attempt, whether it succeeds or fails.
    EXPECT_THAT(NativeLibrary::Toasts(), ElementsAre(c.toast));
    if (c.link) {
      ASSERT_EQ(NativeLibrary::Shares().size(), 1u);
      EXPECT_EQ(NativeLibrary::Shares()[0].target, NativeShareName(c.share));
      EXPECT_EQ(NativeLibrary::Shares()[0].link, c.link);
    } else {
      EXPECT_THAT(NativeLibrary::Shares(), IsEmpty());
    }
  }
}

TEST(StoreLinks, OnlyPlainPackageIdsBecomeLinks) {
  const struct {
    const char* package;
    // Letters, digits, underscores and dots pass. Anything that could change the meaning of the
    // link, such as "&", a slash, a space or a line break, makes the id unusable, as do an empty
    // text and bytes outside ASCII.
    bool plain;
  } cases[] = {
      {"com.tessaly.other", true},
      {"com.Some_App.v2", true},
      {"", false},
      {"com.a&id=b", false},
      {"com.a b", false},
      {"../com.a", false},
      {"market://details?id=com.a", false},
      {"com.a\nx", false},
      {"com.\xc3\xa9t\xc3\xa9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.package);
    EXPECT_EQ(IsPackageId(c.package), c.plain);
    // The link builder must agree with the check: a refused id gives no link at all, not an
    // escaped one.
    EXPECT_EQ(StoreDetailsLink(c.package).has_value(), c.plain);
  }
  EXPECT_EQ(StoreDetailsLink("com.tessaly.other"), "market://details?id=com.tessaly.other");
}

TEST_F(NativeBridge, ExitPageAnswers) {
  StartApp(true);
  Open(kPlainScene);
  Lib().LoadWebView();
  Frame();
  // The buttons count from 1, so App1 shows the first package of the list.
  EXPECT_EQ(TextAt("ExitWebPage/Box/App1/Caption"), "com.tessaly.other");
  EXPECT_FALSE(Shown("ExitWebPage/Box/App3"));  // only two apps offered

  Click("ExitWebPage/Box/RateIt");
  Click("ExitWebPage/Box/App1");
  // An app id that isn't plain opens nothing.
  Click("ExitWebPage/Box/App2");
  // Three clicks but two links, in click order: App2 holds the id that isn't plain. None of the
  // three closes the page, as the next check shows.
  EXPECT_THAT(NativeLibrary::OpenedUrls(),
              ElementsAre(kOwnStorePage, "market://details?id=com.tessaly.other"));
  EXPECT_TRUE(Lib().IsWebViewShown());

  Click("ExitWebPage/Box/No");
  EXPECT_FALSE(Lib().IsWebViewShown());
  EXPECT_FALSE(engine->QuitRequested());
}

TEST_F(NativeBridge, ExitPageNeedsItsAddress) {
  StartApp(true);
  // The portrait address is still set, so this also shows that a landscape game does not fall back
  // to it. Afterwards the whole document is removed, which must be handled the same way.
  ServerDataHandler::Instance->CommonData->ExitPage.Landscape_Link.clear();
  Lib().LoadWebView();
  EXPECT_FALSE(Lib().IsWebViewShown());
  ServerDataHandler::Instance->CommonData.reset();
  Lib().LoadWebView();
  EXPECT_FALSE(Lib().IsWebViewShown());
}

TEST_F(NativeBridge, CodeDialogTakesTypedTextToThePromoCheck) {
  StartApp(true);
  // A known balance makes the reward visible: 40 plus the 100 promo coins gives the 140 expected
  // on disk further down.
  Record().CashPref = 40;
  ServerDataHandler::Instance->BaseData->Promo = {
      .isEnabled = true, .PromoCoins = 100, .PromoCode = "Stomp100"};
  Lib().ShowAlertPromoCode("Enter your code", "Apply", "Cancel");
  EXPECT_EQ(Lib().DialogType(), NativeDialogType::PROMOPAGE);
  ASSERT_TRUE(Shown("NativeDialog/Box/Code"));

  // A script's typing step, a slip taken back with Backspace, then the rest from the keyboard.
  const ScriptActions actions = BasicScriptActions();
  // Applies the script step directly, without a script run, so typing from a script and typing
  // from the keyboard meet in the same field.
  actions.at("type").apply(*engine, {{"at", 0}, {"type", "Stomq"}});
  Frame();
  // Backspace takes the "q" off "Stomq", and "p100" then completes "Stomp100". The newline typed
  // at the end is neither kept in the field nor taken as an answer, so the dialog is still open
  // for the click.
  Input::SetKey(Key::Backspace, true);
  Frame();
  Input::SetKey(Key::Backspace, false);
  Input::TypeText("p100\n");
  Frame();
  EXPECT_EQ(TextAt("NativeDialog/Box/Code/Text"), "Stomp100");

  Click("NativeDialog/Box/Yes");
  EXPECT_FALSE(Lib().IsDialogShown());
  EXPECT_EQ(Lib().DialogType(), NativeDialogType::NONE);
  EXPECT_THAT(NativeLibrary::Toasts(), ElementsAre("Promo Code Applied Successfully..!"));
  EXPECT_EQ(OnDisk().CashPref, 140);

  // Cancelled, a typed code goes nowhere; a new dialog starts with an empty field.
  NativeLibrary::ClearToasts();
  Lib().ShowAlertPromoCode("Enter your code", "Apply", "Cancel");
  // The right code again, so that the missing toast is due to the cancelling and not to a wrong
  // code.
  Input::TypeText("Stomp100");
  Frame();
  Click("NativeDialog/Box/No");
  EXPECT_THAT(NativeLibrary::Toasts(), IsEmpty());
  Lib().ShowAlertPromoCode("Enter your code", "Apply", "Cancel");
  // The cancelled code must not be waiting in the field when the dialog opens again.
  EXPECT_EQ(TextAt("NativeDialog/Box/Code/Text"), "");
}

TEST_F(NativeBridge, ScreensStayOverEveryPageAcrossSceneLoads) {
  StartApp(true);
  // Both screens are opened before the scene change, so finding them afterwards shows that they
  // don't belong to the scene that was left.
  Lib().ShowLoading();
  Lib().ShowAlertDialog("Please Rate this game", "Rate US", "Cancel", NativeDialogType::RATEPOPUP);
  Open(kPlainScene);
  EXPECT_TRUE(Lib().IsLoadingShown());
  EXPECT_EQ(TextAt("NativeLoading/Box/Title"), "Loading");
  EXPECT_EQ(TextAt("NativeLoading/Box/Message"), "Wait");
  Lib().DismissLoading();
  EXPECT_FALSE(Lib().IsLoadingShown());
  // The keys act on the dialog, and going back is its "Cancel".
  EXPECT_EQ(Ui::NavigationCanvas(), engine->Find("NativeDialog")->GetComponent<Canvas>());
  // The dialog must still work after the load, not merely be drawn: its answer reaches the rating.
  Click("NativeDialog/Box/Yes");
  EXPECT_TRUE(Rating::IsRated());
}

TEST_F(NativeBridge, ScreensTakeEveryTapWhileShown) {
  StartApp(true);
  Open(kPlainScene);
  int taps = 0;
  GameObject& page = CreateObject("Page");
  // The page gets a canvas with a sorting order of its own, so the native screens have to rank
  // above it to take the tap.
  page.AddComponent<Canvas>().sortingOrder = 10;
  GameObject& corner = CreateObject("Corner", &page.Tf());
  corner.Tf().SetLocalPosition({-500, 300, 0});
  corner.AddComponent<UiRect>().size = {100, 100};
  corner.AddComponent<Button>().AddListener([&taps] { ++taps; });
  Frame();
  auto tapCorner = [&] {
    // The button lies 500 left of and 300 above the centre. On a 1280 by 720 screen with y counted
    // downwards that is 640 - 500 = 140 and 360 - 300 = 60.
    Ui::TrackFinger(0, {140, 60});  // the corner button, in screen pixels
    Ui::LiftFinger(0);
    Frame();
  };
  // The screens pile up: none is closed before the next is shown, so all three have to be closed
  // after the loop.
  const std::function<void()> screens[] = {
      [&] { Lib().ShowAlertDialog("Sure?", "Yes", "No", NativeDialogType::SHAREPOPUP); },
      [&] { Lib().ShowLoading(); },
      [&] { Lib().LoadWebView(); },
  };
  for (const auto& show : screens) {
    show();
    Frame();
    tapCorner();
    EXPECT_EQ(taps, 0);
  }
  Lib().DismissLoading();
  Lib().HideWebView();
  // The exit page must be hidden first, so that the key reaches the dialog and answers it.
  Lib().OnBackKey();  // the dialog's "no"
  tapCorner();
  // One tap lands once the screens are gone. This proves that the position was right, so the zeros
  // above were due to the screens.
  EXPECT_EQ(taps, 1);
  EXPECT_THAT(NativeLibrary::Shares(), IsEmpty());
}

TEST_F(NativeBridge, Architecture) {
  StartApp(false);
  const struct {
    const char* reported;
    const char* read;
  } cases[] = {
      {"x86_64", "X86"}, {"aarch64", "AAR"}, {"armv7l", "ARM"}, {"i686", "I68"}, {"ar", "AR"}};
  for (const auto& c : cases) {
    Settings::SetString(TessalyLibHandler_Tessaly::kDeviceArchitecture, c.reported);
    EXPECT_EQ(Lib().GetArchitecture(), c.read) << c.reported;
  }
  // With the setting empty, the answer comes from the machine the test runs on, so the expected
  // text is built from uname in the same way.
  Settings::SetString(TessalyLibHandler_Tessaly::kDeviceArchitecture, "");
  struct utsname system {};
  ASSERT_EQ(::uname(&system), 0);
  std::string machine = std::string(system.machine).substr(0, 3);
  // The characters go through unsigned char because toupper is undefined for negative values.
  std::transform(machine.begin(), machine.end(), machine.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  EXPECT_EQ(Lib().GetArchitecture(), machine);
  EXPECT_FALSE(Lib().GetDeviceModel().empty());
}

}  // namespace
}  // namespace Stompvale
