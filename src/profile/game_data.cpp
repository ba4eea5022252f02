/*
 * Converts the save record to and from its two stored forms, with ForEachMember visiting the
 * fields for the binary one. Both readers start from GameData::Blank and fill in what they find.
 * The binary reader checks the parse, then the class name, then the member types; a failure at one
 * of these gives nullopt and a reason, while missing or extra members are only reported.
 */
#include "profile/game_data.h"

#include <algorithm>
#include <type_traits>

namespace Stompvale {
namespace {

// The library our class record names; readers match the class by name, not by library.
constexpr const char* kLibraryName =
    "Stompvale, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

template <class Field>
Nrbf::Value ToValue(const Field& field) {
  if constexpr (std::is_same_v<Field, std::vector<int32_t>>) {
    return Nrbf::IntList{field, 0, 0};
  } else if constexpr (std::is_same_v<Field, std::string>) {
    // Wrapped as a string that is present, so an empty field becomes "" and not a null.
    return std::optional<std::string>(field);
  } else {
    return field;
  }
}

// A member of the wrong type makes the whole file unreadable: that is not our record. A null reads
// as the .NET reader leaves it: a list as the new record's, anything else blank.
template <class Field>
bool FromValue(const Nrbf::Value& value, Field& field) {
  if (std::holds_alternative<Nrbf::NullObject>(value)) {
    // A null list gets the nine defaults, a 1 followed by eight zeros. Other types are left
    // untouched here and come out blank only because the caller starts from Blank.
    if constexpr (std::is_same_v<Field, std::vector<int32_t>>) field = GameData{}.DinoUnlockSystem;
    return true;
  }
  if constexpr (std::is_same_v<Field, std::vector<int32_t>>) {
    const auto* list = std::get_if<Nrbf::IntList>(&value);
    if (list) field = list->items;
    return list != nullptr;
  } else if constexpr (std::is_same_v<Field, std::string>) {
    const auto* text = std::get_if<std::optional<std::string>>(&value);
    if (text) field = text->value_or("");  // a null string reads as empty
    return text != nullptr;
  } else {
    // get_if matches the exact type and converts nothing, so an int32_t stored under a bool member
    // fails instead of being read as true or false.
    const auto* primitive = std::get_if<Field>(&value);
    if (primitive) field = *primitive;
    return primitive != nullptr;
  }
}

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names)
    text += (text.empty() ? "" : ", ") + name;
  return text;
}

std::string OddMembers(const std::vector<std::string>& missing,
                       const std::vector<std::string>& unknown) {
  std::string text;
  if (!missing.empty()) text = "lacks " + Listed(missing);
  if (!unknown.empty()) text += (text.empty() ? "has " : "; has ") + Listed(unknown);
  return text;
}

}  // namespace

GameData GameData::Blank() {
  GameData data;
  ForEachMember<GameData>([&](const auto& member) {
    // The member access is an lvalue, so decltype yields a reference, which has to be stripped
    // before an empty value can be built. UnlockedLevel thus gets 0, not its default of 1.
    data.*member.pointer = std::remove_reference_t<decltype(data.*member.pointer)>{};
  });
  return data;
}

std::string GameDataToJson(const GameData& data) {
  return ToJsonText(data);
}

std::optional<GameData> GameDataFromJson(std::string_view text) {
  GameData data = GameData::Blank();
  if (!FromJsonText(text, data)) return std::nullopt;
  return data;
}

std::vector<uint8_t> GameDataToFile(const GameData& data) {
  Nrbf::ClassObject object{kGameDataClassName, kLibraryName, {}};
  ForEachMember<GameData>([&](const auto& member) {
    object.members.push_back({member.name, ToValue(data.*member.pointer)});
  });
  return Nrbf::Write(object);
}

std::optional<GameData> GameDataFromFile(std::span<const uint8_t> bytes, std::string& error,
                                         std::string* oddMembers) {
  const Nrbf::ReadResult read = Nrbf::Read(bytes);
  if (!read.object) {
    error = read.error;
    return std::nullopt;
  }
  if (read.object->className != kGameDataClassName) {
    error = "the file holds a \"" + read.object->className + "\", not a GameData record";
    return std::nullopt;
  }
  // Members are matched by name, whatever their order; one we lack stays blank, as in the text.
  GameData data = GameData::Blank();
  bool typesMatch = true;
  std::vector<std::string> missing;
  ForEachMember<GameData>([&](const auto& member) {
    const Nrbf::Member* found = read.object->Find(member.name);
    const auto skipped = std::find(read.skippedMembers.begin(), read.skippedMembers.end(),
                                   std::string_view(member.name));
    // A name of ours in skippedMembers counts as a wrong type, not as missing, so the file is
    // refused rather than loaded with that member blank.
    if ((found && !FromValue(found->value, data.*member.pointer)) ||
        skipped != read.skippedMembers.end()) {
      // The remaining members are still visited after a mismatch, so with two bad ones `error`
      // names the later.
      typesMatch = false;
      error = std::string("the member ") + member.name + " has the wrong type";
    }
    if (!found && skipped == read.skippedMembers.end()) missing.push_back(member.name);
  });
  if (!typesMatch) return std::nullopt;
  if (oddMembers) {
    // No name of ours can be among these, because the type check above has already turned such a
    // file away.
    std::vector<std::string> unknown = read.skippedMembers;
    for (const Nrbf::Member& member : read.object->members) {
      bool known = false;
      ForEachMember<GameData>([&](const auto& ours) { known = known || member.name == ours.name; });
      if (!known) unknown.push_back(member.name);
    }
    *oddMembers = OddMembers(missing, unknown);
  }
  return data;
}

}  // namespace Stompvale
