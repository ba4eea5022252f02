/*
 * Turns a recording into JSON text and back. RecordingText lays the file out by hand;
 * LoadRecording hands a file's text to ParseRecording, which runs the Read helpers in turn over
 * one parsed tree. A helper answers with an empty string when its part is good and otherwise with
 * the text to show the user, and the first failure ends the reading.
 */
#include "platform/headless/recording.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <type_traits>

#include "platform/files.h"
#include "platform/headless/runner.h"
#include "platform/headless/script.h"

namespace Stompvale {
namespace {

using Json = nlohmann::json;

constexpr const char* kVersionField = "stompvaleRecording";
// A frame's step in a window is capped far below this; anything longer is not a real frame.
constexpr int64_t kMaxFrameMicros = 1'000'000;
constexpr int kMaxFramesPerSecond = 1000;
// The file nests the script's steps three levels down.
constexpr int kMaxNesting = kMaxScriptNesting + 3;

// On one line, as the -1 asks. Bytes that aren't UTF-8 come out as the replacement character,
// where the library's default would throw.
std::string Dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string InputLine(const RecordedInput& input) {
  return fmt::format(R"({{"frame": {}, "from": {}, "step": {}}})", input.frame, Dump(input.from),
                     Dump(input.step));
}

// A whole number from `least` to `most` under `name`, or an error text.
template <typename T>
std::string ReadWhole(const Json& object, const char* name, T least, T most, T& out) {
  const auto value = object.find(name);
  const std::string wanted =
      fmt::format("\"{}\" must be a whole number from {} to {}", name, least, most);
  if (value == object.end() || !value->is_number_integer()) return wanted;
  // JSON's positive whole numbers read as unsigned, its negative ones as signed.
  if (value->is_number_unsigned()) {
    // Compared as unsigned, so that a seed above INT64_MAX still fits. The test of `least > 0`
    // keeps a negative bound from turning into a huge one. With 1 to 1000, both 0 and 1001 are
    // refused.
    const uint64_t v = value->get<uint64_t>();
    if (v > uint64_t(most) || (least > 0 && v < uint64_t(least))) return wanted;
  } else if constexpr (std::is_unsigned_v<T>) {
    return wanted;
  } else if (value->get<int64_t>() < int64_t(least) || value->get<int64_t>() > int64_t(most)) {
    return wanted;
  }
  out = value->get<T>();
  return "";
}

std::string ReadVersion(const Json& file) {
  const auto version = file.find(kVersionField);
  if (version == file.end()) return "not a recording (no \"stompvaleRecording\" version)";
  // Compared as JSON values, so a version of another type, such as the text "1", is unequal and
  // gets the message instead of an exception.
  if (*version != kRecordingVersion) {
    return fmt::format("a recording of version {}; this game plays version {}", Dump(*version),
                       kRecordingVersion);
  }
  return "";
}

std::string ReadStart(const Json& file, Recording& out) {
  // The type is spelled out because 0 and UINT64_MAX alone would deduce two different ones.
  if (auto e = ReadWhole<uint64_t>(file, "seed", 0, UINT64_MAX, out.seed); !e.empty()) return e;
  const auto scene = file.find("scene");
  if (scene == file.end() || !scene->is_string()) return "\"scene\" must be a text";
  out.scene = scene->get<std::string>();
  const auto start = file.find("start");
  if (start == file.end() || !start->is_object()) return "\"start\" must be an object";
  out.start = *start;
  if (auto e = ReadWhole(file, "framesPerSecond", 1, kMaxFramesPerSecond, out.framesPerSecond);
      !e.empty()) {
    return e;
  }
  return ReadWhole<int64_t>(file, "frames", 0, kMaxRunFrames, out.frames);
}

std::string ReadFrameMicros(const Json& file, Recording& out) {
  const auto steps = file.find("frameMicros");
  // No list is fine: `frameMicros` stays empty, which a replay takes as frames on the fixed grid.
  if (steps == file.end()) return "";
  const std::string wanted = fmt::format(
      "\"frameMicros\" must list one step of 0 to {} microseconds for each of the {} frames",
      kMaxFrameMicros, out.frames);
  // One step per frame, no more and no fewer: a replay indexes this list by frame number without a
  // check of its own.
  if (!steps->is_array() || int64_t(steps->size()) != out.frames) return wanted;
  for (const Json& step : *steps) {
    if (!step.is_number_integer() || step < 0 || step > kMaxFrameMicros) return wanted;
    out.frameMicros.push_back(step.get<int64_t>());
  }
  return "";
}

std::string ReadInput(const Json& entry, const ScriptActions& actions, int64_t after,
                      const Recording& recording, RecordedInput& out) {
  if (!entry.is_object()) return "must be an object with \"frame\", \"from\" and \"step\"";
  // The lower bound is the frame of the input before, so several inputs may share a frame but none
  // may go back. After an input at frame 12 in a run of 600, the next may be at 12 to 600. In a
  // recording of 0 frames the upper bound is still 1, which keeps the range from being empty.
  if (auto e = ReadWhole<int64_t>(entry, "frame", std::max<int64_t>(after, 1),
                                  std::max<int64_t>(recording.frames, 1), out.frame);
      !e.empty()) {
    return e + " (the inputs come in the order of their frames)";
  }
  const auto from = entry.find("from");
  if (from == entry.end() || (*from != "script" && *from != "bot" && *from != "window"))
    return "\"from\" must be \"script\", \"bot\" or \"window\"";
  out.from = from->get<std::string>();
  const auto step = entry.find("step");
  if (step == entry.end()) return "no \"step\"";
  out.step = *step;
  // Also fills in the action's name, by which the replay finds what to apply.
  return CheckStepAction(out.step, actions, out.action);
}

std::string ReadInputs(const Json& file, const ScriptActions& actions, Recording& out) {
  const auto inputs = file.find("inputs");
  if (inputs == file.end() || !inputs->is_array()) return "\"inputs\" must be a list";
  int64_t after = 1;
  for (std::size_t i = 0; i < inputs->size(); ++i) {
    RecordedInput input;
    if (auto e = ReadInput((*inputs)[i], actions, after, out, input); !e.empty())
      return fmt::format("input {}: {}", i + 1, e);
    // Moves the lower bound up for the next input; a replay walks the list once and relies on this
    // order.
    after = input.frame;
    out.inputs.push_back(std::move(input));
  }
  return "";
}

}  // namespace

// The fields are written one by one because a plain dump would either spread an input over many
// lines or put the whole file on one. The doubled braces in the format print as single ones.
std::string RecordingText(const Recording& recording) {
  std::string text = fmt::format(
      "{{\n  \"{}\": {},\n  \"seed\": {},\n  \"scene\": {},\n  \"start\": {},\n"
      "  \"framesPerSecond\": {},\n  \"frames\": {},\n",
      kVersionField, kRecordingVersion, recording.seed, Dump(recording.scene),
      Dump(recording.start), recording.framesPerSecond, recording.frames);
  // Left out for a run on the fixed grid, which the reader accepts.
  if (!recording.frameMicros.empty())
    text += fmt::format("  \"frameMicros\": [{}],\n", fmt::join(recording.frameMicros, ", "));
  text += "  \"inputs\": [";
  for (std::size_t i = 0; i < recording.inputs.size(); ++i)
    text += (i == 0 ? "\n    " : ",\n    ") + InputLine(recording.inputs[i]);
  // With no inputs the list closes on its own line as []; otherwise the bracket goes on a new line
  // below the last input.
  text += recording.inputs.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

std::optional<Recording> ParseRecording(std::string_view text, const ScriptActions& actions,
                                        std::string& error) {
  // Measured on the raw text, before a tree is built from it.
  if (JsonNestingDepth(text, kMaxNesting) > kMaxNesting) {
    error = fmt::format("nested deeper than {} levels of arrays and objects", kMaxNesting);
    return std::nullopt;
  }
  // The false turns exceptions off: bad text gives a discarded value, tested next.
  const Json file = Json::parse(text, nullptr, false);
  if (file.is_discarded()) {
    error = "not valid JSON";
    return std::nullopt;
  }
  if (!file.is_object()) {
    error = "not a recording (a recording is a JSON object)";
    return std::nullopt;
  }
  Recording recording;
  // The version comes first, so a file of another version is refused for that and not for some
  // field it lacks. ReadStart must come before the two after it, which measure their lists against
  // the frame count it reads.
  error = ReadVersion(file);
  if (error.empty()) error = ReadStart(file, recording);
  if (error.empty()) error = ReadFrameMicros(file, recording);
  if (error.empty()) error = ReadInputs(file, actions, recording);
  if (!error.empty()) return std::nullopt;
  return recording;
}

std::optional<Recording> LoadRecording(const std::filesystem::path& file,
                                       const ScriptActions& actions, std::string& error) {
  std::string text;
  if (!ReadTextFile(file, text, &error)) return std::nullopt;
  auto recording = ParseRecording(text, actions, error);
  // Only the parser's errors get the path here; one from ReadTextFile is passed on as it came.
  if (!recording) error = file.string() + ": " + error;
  return recording;
}

}  // namespace Stompvale
