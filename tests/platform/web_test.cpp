// Web requests against the live-ops server on loopback: texts, downloads and callbacks, every
// fault the server can play, the size caps, the scheme and redirect rules, the packed assets, and
// waiters or engines that go away while an answer is on its way.

#include "platform/web.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/navigation.h"
#include "platform/recorder.h"
#include "support/liveops_fixture.h"

namespace Stompvale {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The routine started by Fetch fills this through a pointer, so it has to stay at one address
// until the routine is done or destroyed.
struct Outcome {
  bool done = false;
  WebResponse response;
  Clock::duration took{};
};

// Short bounds, so that a table of stalls ends quickly; the bounds themselves are what is tested.
WebOptions Quick(std::size_t maxBytes = kWebDocumentCap) {
  WebOptions options;
  options.maxBytes = maxBytes;
  options.connectTimeout = 2s;
  options.timeout = 2s;
  options.lowSpeedTime = 1s;
  return options;
}

class WebTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Logged searches the recent lines, and a line left by an earlier test could satisfy it.
    Log::ClearRecent();
  }

  // A routine on its own object that awaits the text and notes when it came.
  GameObject& Fetch(const std::string& url, const WebOptions& options, Outcome& out) {
    Recorder& fetcher = Make("Fetcher");
    // Nothing is captured: the lambda object is gone once this statement ends, while the routine
    // lives on. The address and options are passed by value, so the coroutine keeps its own copies
    // across co_await.
    fetcher.StartRoutine([](std::string address, WebOptions o, Outcome* result) -> Routine {
      const auto start = Clock::now();
      result->response = co_await Web::GetText(address, o);
      result->took = Clock::now() - start;
      // Set last, because RunUntil's conditions look at done and the test then reads the other
      // fields.
      result->done = true;
    }(url, options, &out));
    return fetcher.Owner();
  }

  // Frames as the game runs them, until `done` or the limit of wall time; the longest frame.
  Clock::duration RunUntil(const std::function<bool()>& done, Clock::duration limit = 10s) {
    // Only engine.Frame is timed, not the sleep between frames. The function also returns when the
    // limit runs out, so callers check afterwards whether what they waited for has happened.
    Clock::duration longest{};
    for (const auto start = Clock::now(); !done() && Clock::now() - start < limit;) {
      const auto frameStart = Clock::now();
      engine.Frame(kFrame);
      longest = std::max(longest, Clock::now() - frameStart);
      std::this_thread::sleep_for(2ms);
    }
    return longest;
  }

  // Makes a plain call of an asynchronous request: the fetch is started, and frames are run until
  // its routine has the answer.
  WebResponse GetText(const std::string& url, const WebOptions& options = Quick()) {
    Outcome out;
    Fetch(url, options, out);
    RunUntil([&] { return out.done; });
    EXPECT_TRUE(out.done) << url << " never answered";
    return out.response;
  }

  // The text may be any part of a line, so a response's error is found even when the log puts
  // something before it.
  static bool Logged(const std::string& text) {
    const auto lines = Log::Recent();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != line.npos; });
  }

  // GoogleTest builds the fixture anew for each test, so every test has its own server object to
  // put files and faults on.
  LiveOpsFixture liveOps;
};

// The values start 0, 138, 25 and repeat every 251 bytes. As 251 is an odd prime, blocks of a
// power of two never line up with the pattern, so a lost or swapped block changes the content. The
// zeros among them would expose code that stops at a null byte.
std::string Bytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i)
    bytes[i] = char((i * 7919) % 251);
  return bytes;
}

TEST_F(WebTest, TextDownloadAndCallbackArriveOnTheMainThread) {
  liveOps.Write("CommonData.txt", R"({"MoreGames":"com.example.other"})");
  // 300 KiB is more than the 262144 bytes allowed a document but within the 2097152 of a picture,
  // so the download below passes only under the larger cap.
  const std::string picture = Bytes(300 * 1024);
  liveOps.Write("housead.png", picture);

  const WebResponse text = GetText(liveOps.Url("/CommonData.txt"));
  EXPECT_TRUE(text.ok) << text.error;
  EXPECT_EQ(text.status, 200);
  EXPECT_EQ(text.text, R"({"MoreGames":"com.example.other"})");
  EXPECT_EQ(text.error, "");

  TempDir data;
  const auto target = data / "housead.png";
  bool downloaded = false;
  WebResponse download;
  Make("Downloader")
      .StartRoutine(
          [](std::string url, std::filesystem::path file, bool* done, WebResponse* out) -> Routine {
            *out = co_await Web::Download(url, file);
            *done = true;
          }(liveOps.Url("/housead.png"), target, &downloaded, &download));
  RunUntil([&] { return downloaded; });
  ASSERT_TRUE(download.ok) << download.error;
  EXPECT_EQ(download.text, "") << "a download's body goes to its file only";
  std::string written;
  ASSERT_TRUE(ReadTextFile(target, written, nullptr));
  EXPECT_EQ(written, picture);
  // The folder was empty before the download, so a single entry means the picture alone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()), {}), 1)
      << "no temporary file is left beside the picture";

  const auto mainThread = std::this_thread::get_id();
  bool called = false;
  // The callback holds references to locals of this test, which stay alive because the frames
  // below run until it has been called.
  Web::Get(liveOps.Url("/CommonData.txt"), [&](const WebResponse& response) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.text, R"({"MoreGames":"com.example.other"})");
    called = true;
  });
  EXPECT_FALSE(called) << "the callback runs in a later frame, never inside the call";
  RunUntil([&] { return called; });
  EXPECT_TRUE(called);
}

TEST_F(WebTest, TheServerAnswersTheTimeTheProbeAndTheInstallCounter) {
  const WebResponse clock = GetText(liveOps.Url("/time"));
  EXPECT_TRUE(std::regex_match(clock.text, std::regex(R"(\d\d-\d\d-\d{4}#\d\d:\d\d:\d\d)")))
      << clock.text;
  // Once this file exists the server answers with its text in place of its clock, and without the
  // line break at the end.
  liveOps.Write("time.txt", "05-03-2019#14:07:09\n");
  EXPECT_EQ(GetText(liveOps.Url("/time")).text, "05-03-2019#14:07:09");
  EXPECT_EQ(GetText(liveOps.Url("/probe")).text, LiveOps::kProbeText);

  const std::string counter = liveOps.Url("/gdgbk/installcount.php?gamesid=");
  // Asking is what counts: each request adds one to its id's count and answers the new total, so
  // com.b starts at 1 whatever com.a has reached.
  EXPECT_EQ(GetText(counter + "com.a").text, "1");
  EXPECT_EQ(GetText(counter + "com.a").text, "2");
  EXPECT_EQ(GetText(counter + "com.b").text, "1");
  EXPECT_EQ(liveOps.Server().InstallCount("com.a"), 2);
  EXPECT_FALSE(GetText(counter).ok) << "a count without an id is refused";
}

// An empty errorPart is found in any string, so such a row checks only that the request fails and
// names its path. A bodyBytes of 0 leaves the size of a successful body unchecked.
struct FaultCase {
  const char* fault;
  bool ok;
  const char* errorPart;  // for a failure: a piece of the logged error
  std::size_t bodyBytes;  // for a success: the body's size
};

TEST_F(WebTest, EveryServerFaultEndsWithinItsBoundWithoutHoldingAFrame) {
  const std::string document = R"({"Version":"1.2"})";
  liveOps.Write("BaseData.txt", document);
  // The 300 ms delay fits within the bounds of Quick, and the 200,000 bytes of "deep" are under
  // the document cap, so both succeed. The last two rows fix the redirect limit: three are
  // followed, a fourth is refused.
  const FaultCase cases[] = {
      {"delay:300", true, "", document.size()},
      {"stall", false, "", 0},
      {"trickle", false, "", 0},
      {"status:500", false, "answered 500", 0},
      {"status:404", false, "answered 404", 0},
      // Bodies the web layer cannot judge reach the caller, whose decoder must refuse them.
      {"malformed", true, "", 0},
      {"empty", true, "", 0},
      {"deep", true, "", 200'000},
      {"huge", false, "larger than", 0},
      {"huge-unsized", false, "larger than", 0},
      {"redirect-file", false, "", 0},
      {"redirect-host", false, "127.0.0.2", 0},
      {"redirect-https", false, "", 0},
      {"redirects:3", true, "", document.size()},
      {"redirects:4", false, "redirects", 0},
  };
  // Sized once, before any request starts, because each routine keeps a pointer to its element and
  // a vector that grew would move them.
  std::vector<Outcome> outcomes(std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // A path for each case keeps the faults apart while all requests run at once. The server's
    // faults are set by path, with the slash, and its files are written by name, without it.
    const std::string path = "/case" + std::to_string(i);
    liveOps.Write(path.substr(1), document);
    const auto fault = LiveOps::ParseFault(cases[i].fault);
    ASSERT_TRUE(fault) << cases[i].fault;
    liveOps.Server().SetFault(path, *fault);
    Fetch(liveOps.Url(path), Quick(), outcomes[i]);
    // One request a frame, as the game sends them: a burst of connections at one instant would
    // overflow the server's listen queue.
    engine.Frame(kFrame);
    std::this_thread::sleep_for(5ms);
  }
  // The requests wait side by side, so the whole table takes about as long as its slowest row and
  // not the sum of them.
  const Clock::duration longestFrame = RunUntil([&] {
    return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.done; });
  });
  EXPECT_LT(longestFrame, 100ms) << "no frame waits on the network";

  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].fault);
    const Outcome& out = outcomes[i];
    ASSERT_TRUE(out.done);
    // The bound is 2 s + 1.5 s = 3.5 s. The extra covers the time until a frame resumes the
    // routine, which is when took is measured.
    EXPECT_LT(out.took, Quick().timeout + 1500ms);
    EXPECT_EQ(out.response.ok, cases[i].ok) << out.response.error;
    if (cases[i].ok) {
      if (cases[i].bodyBytes) {
        EXPECT_EQ(out.response.text.size(), cases[i].bodyBytes);
      }
      continue;
    }
    EXPECT_NE(out.response.error.find("/case" + std::to_string(i)), std::string::npos)
        << out.response.error;
    EXPECT_NE(out.response.error.find(cases[i].errorPart), std::string::npos) << out.response.error;
    EXPECT_TRUE(Logged(out.response.error)) << out.response.error;
  }
}

TEST_F(WebTest, BodiesAreCappedAtTheByteAndAFailedDownloadKeepsTheOldFile) {
  // One file of exactly 262144 bytes and one a single byte longer: the first must pass and the
  // second fail, which pins the comparison at the cap.
  liveOps.Write("atcap.txt", std::string(kWebDocumentCap, 'a'));
  liveOps.Write("overcap.txt", std::string(kWebDocumentCap + 1, 'a'));
  liveOps.Write("bigpicture.png", Bytes(kWebPictureCap + 1));

  EXPECT_TRUE(GetText(liveOps.Url("/atcap.txt"), WebOptions::Document()).ok);
  const WebResponse over = GetText(liveOps.Url("/overcap.txt"), WebOptions::Document());
  EXPECT_FALSE(over.ok);
  // A body that is too large is dropped whole; the caller doesn't get the part that had already
  // arrived.
  EXPECT_EQ(over.text, "");
  EXPECT_NE(over.error.find("larger than 262144 bytes"), std::string::npos) << over.error;

  TempDir data;
  const auto target = data / "housead.png";
  // The target exists beforehand, so the test can tell whether a failed download touches it. The
  // new body must not reach this path until it is complete.
  ASSERT_TRUE(WriteTextFileAtomic(target, "the previous picture").ok);
  bool done = false;
  WebResponse download;
  Make("Downloader")
      .StartRoutine([](std::string url, std::filesystem::path file, bool* finished,
                       WebResponse* out) -> Routine {
        *out = co_await Web::Download(url, file);
        *finished = true;
      }(liveOps.Url("/bigpicture.png"), target, &done, &download));
  RunUntil([&] { return done; });
  EXPECT_FALSE(download.ok);
  EXPECT_NE(download.error.find("larger than 2097152 bytes"), std::string::npos) << download.error;
  std::string kept;
  ASSERT_TRUE(ReadTextFile(target, kept, nullptr));
  EXPECT_EQ(kept, "the previous picture");
}

TEST_F(WebTest, OnlyHttpAndHttpsAreFetched) {
  liveOps.Write("BaseData.txt", "{}");
  // "httpx" would pass a check that only compares the first four letters, and the path and the
  // empty string have no scheme at all.
  const std::string refused[] = {
      "file:///etc/hostname",
      "ftp://127.0.0.1/BaseData.txt",
      "gopher://127.0.0.1/",
      "/BaseData.txt",
      "",
      "httpx://127.0.0.1/",
  };
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    const WebResponse response = GetText(url);
    EXPECT_FALSE(response.ok);
    EXPECT_NE(response.error.find("only http and https"), std::string::npos) << response.error;
  }
  std::string upper = liveOps.Url("/BaseData.txt");
  upper.replace(0, 4, "HTTP");
  EXPECT_TRUE(GetText(upper).ok) << "schemes are not case-sensitive";
}

class PackedAssetTest : public WebTest {
 protected:
  void SetUp() override {
    WebTest::SetUp();
    std::filesystem::create_directories(root.Path() / "assets" / "sub");
    // This file really exists beside the assets folder, so the cases that reach for it are refused
    // by the rule on names and not because there is nothing to read.
    ASSERT_TRUE(WriteTextFileAtomic(root / "secret.txt", "outside the assets").ok);
    ASSERT_TRUE(WriteTextFileAtomic(root.Path() / "assets" / "CommonData.txt", "packed").ok);
    ASSERT_TRUE(WriteTextFileAtomic(root.Path() / "assets" / "sub" / "more.txt", "nested").ok);
    // The temporary folder is a new one for each test, so the asset folder has to be set again
    // each time.
    NavMesh::SetAssetFolder((root.Path() / "assets").string());
  }
  TempDir root;
};

TEST_F(PackedAssetTest, NamesMapIntoTheAssetsFolderAndNeverOutOfIt) {
  struct Case {
    std::string url;
    const char* text;  // nullptr: refused
  };
  // What stands between the scheme and "!/assets/" is ignored, as the second row shows. The row
  // with two slashes gives an absolute path, which std::filesystem would put in place of the
  // folder when joining the two. The rows with %2f and backslashes try other spellings of the way
  // up.
  const Case cases[] = {
      {"jar:file:///data/app/base.apk!/assets/CommonData.txt", "packed"},
      {"JAR:FILE://anything at all!/assets/CommonData.txt", "packed"},
      {"jar:file://!/assets/sub/more.txt", "nested"},
      {"jar:file:///data/app/base.apk!/assets/Missing.txt", nullptr},
      {"jar:file:///data/app/base.apk!/assets/../secret.txt", nullptr},
      {"jar:file:///data/app/base.apk!/assets/sub/../../secret.txt", nullptr},
      {"jar:file:///data/app/base.apk!/assets//" + (root / "secret.txt").string(), nullptr},
      {"jar:file:///data/app/base.apk!/assets/..%2fsecret.txt", nullptr},
      {"jar:file:///data/app/base.apk!/assets/sub\\..\\..\\secret.txt", nullptr},
      {"jar:file:///data/app/base.apk!/assets/", nullptr},
      {"jar:file:///data/app/base.apk/CommonData.txt", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const WebResponse response = GetText(c.url);
    EXPECT_EQ(response.ok, c.text != nullptr) << response.error;
    EXPECT_EQ(response.text, c.text ? c.text : "");
    if (!c.text) {
      EXPECT_FALSE(response.error.empty());
      EXPECT_TRUE(Logged(response.error));
    }
  }
}

TEST_F(PackedAssetTest, PackedAssetsHaveTheirCapToo) {
  ASSERT_TRUE(WriteTextFileAtomic(root.Path() / "assets" / "big.txt", std::string(100, 'b')).ok);
  // A cap of 99 against a file of 100 bytes tests the limit without writing a large file.
  const WebResponse response = GetText("jar:file://x!/assets/big.txt", Quick(99));
  EXPECT_FALSE(response.ok);
  EXPECT_NE(response.error.find("larger than 99 bytes"), std::string::npos) << response.error;
}

TEST_F(WebTest, WaitersThatGoAwayNeverSeeTheirAnswer) {
  liveOps.Write("BaseData.txt", "{}");
  // The delay leaves time to destroy one waiter while both answers are still on their way.
  liveOps.Server().SetFault("/slow", {LiveOps::FaultKind::Delay, 300});
  liveOps.Write("slow", "{}");
  Outcome stopped, kept;
  GameObject& doomed = Fetch(liveOps.Url("/slow"), Quick(), stopped);
  Fetch(liveOps.Url("/slow"), Quick(), kept);
  engine.Frame(kFrame);
  Destroy(doomed);
  // The second request is the control: it asks for the same slow path, so its success shows that
  // an answer was there to be had.
  RunUntil([&] { return kept.done; });
  ASSERT_TRUE(kept.done);
  EXPECT_TRUE(kept.response.ok) << kept.response.error;
  // The condition is never true, so this runs frames for the full 500 ms and gives the other
  // answer time to arrive as well.
  RunUntil([] { return false; }, 500ms);
  EXPECT_FALSE(stopped.done) << "the destroyed object's routine never resumes";
  // Both routines are gone by now, one because it finished and the other because its object was
  // destroyed.
  EXPECT_EQ(engine.LiveRoutines(), 0u);
}

TEST(WebEngineEnd, AnEngineEndingWithRequestsInFlightNeitherHangsNorCrashes) {
  Log::SetEcho(false);
  LiveOpsFixture liveOps;
  liveOps.Server().SetFault("/stall", {LiveOps::FaultKind::Stall, 0});
  liveOps.Server().SetFault("/trickle", {LiveOps::FaultKind::Trickle, 0});
  liveOps.Write("trickle", std::string(100, 't'));
  bool called = false;
  {
    // The engine lives in an inner scope, so it is destroyed with both requests still open. The
    // server and the called flag are declared outside it and outlive it, as the callback refers to
    // the flag.
    Engine engine;
    Outcome out;
    Template fetcher{"Fetcher", [&](GameObject& root) {
                       root.AddComponent<Recorder>().StartRoutine(
                           [](std::string url, Outcome* result) -> Routine {
                             result->response = co_await Web::GetText(url);
                             result->done = true;
                           }(liveOps.Url("/stall"), &out));
                     }};
    Instantiate(fetcher);
    Web::Get(liveOps.Url("/trickle"), [&](const WebResponse&) { called = true; });
    // Ten frames with 5 ms between them, some 50 ms in all, let the requests get under way before
    // the engine goes.
    for (int i = 0; i < 10; ++i) {
      engine.Frame(kFrame);
      std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(out.done);
  }
  EXPECT_FALSE(called);
  Log::SetEcho(true);
}

TEST(WebNoEngine, RequestsWithoutAnEngineFailAtOnce) {
  Log::SetEcho(false);
  const WebRequest request = Web::GetText("http://127.0.0.1:9/");
  // With no engine there are no frames to resume a routine, so the request has to be ready from
  // the start. The test calls the awaiter's functions by hand, as co_await would.
  EXPECT_TRUE(request.await_ready());
  EXPECT_FALSE(request.await_resume().ok);
  bool called = false;
  Web::Get("http://127.0.0.1:9/", [&](const WebResponse& response) {
    called = true;
    EXPECT_NE(response.error.find("no engine"), std::string::npos) << response.error;
  });
  // No frame has run, so here the callback was called inside Get itself, unlike with an engine,
  // where it waits for a later frame.
  EXPECT_TRUE(called);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace Stompvale
