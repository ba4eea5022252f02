#pragma once
// Plain records to and from JSON through one list of named members that each record declares.
// Used by the save files, the automation report and any other record kept as JSON.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Stompvale {

// One entry of a record's member list: the JSON name and the member it stands for.
template <class Record, class Member>
struct JsonMember {
  constexpr JsonMember(const char* memberName, Member Record::*memberPointer)
      : name(memberName), pointer(memberPointer) {}
  const char* name;
  Member Record::*pointer;
};

// A record lists its members once, in the order they are written:
//   static constexpr auto kJsonMembers = std::make_tuple(JsonMember("count", &Example::count));
template <class T>
concept JsonRecord = requires {
  std::tuple_size<std::remove_cvref_t<decltype(T::kJsonMembers)>>{};
};

// Calls visit(member) for each JsonMember of T in listed order; record.*member.pointer reaches it.
template <JsonRecord T, class F>
void ForEachMember(F&& visit) {
  std::apply([&](const auto&... member) { (visit(member), ...); }, T::kJsonMembers);
}

namespace JsonDetail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

template <JsonRecord T>
nlohmann::ordered_json RecordToJson(const T& record);
template <class Json, JsonRecord T>
void RecordFromJson(const Json& json, T& record);

template <class V>
nlohmann::ordered_json ToValue(const V& value) {
  if constexpr (JsonRecord<V>) {
    return RecordToJson(value);
  } else if constexpr (IsVector<V>::value) {
    auto array = nlohmann::ordered_json::array();
    for (const auto& element : value)
      array.push_back(ToValue<typename V::value_type>(element));
    return array;
  } else if constexpr (IsStringMap<V>::value) {
    auto object = nlohmann::ordered_json::object();
    for (const auto& [key, element] : value)
      object[key] = ToValue(element);
    return object;
  } else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) {
    return value;
  } else {
    static_assert(kUnsupported<V>, "this member type has no JSON form");
  }
}

// A number that does not fit the member counts as the wrong type, not as a clamped value.
template <class Json, class V>
bool IntegerFromJson(const Json& json, V& out) {
  if (json.is_number_unsigned()) {
    const auto value = json.template get<uint64_t>();
    if (!std::in_range<V>(value)) return false;
    out = static_cast<V>(value);
    return true;
  }
  if (!json.is_number_integer()) return false;
  const auto value = json.template get<int64_t>();
  if (!std::in_range<V>(value)) return false;
  out = static_cast<V>(value);
  return true;
}

// Leaves out untouched and returns false when json does not hold a V; a container takes no
// element unless all of them fit.
template <class Json, class V>
bool FromValue(const Json& json, V& out) {
  if constexpr (JsonRecord<V>) {
    if (!json.is_object()) return false;
    RecordFromJson(json, out);
    return true;
  } else if constexpr (std::is_same_v<V, bool>) {
    if (!json.is_boolean()) return false;
    out = json.template get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<V>) {
    return IntegerFromJson(json, out);
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!json.is_number()) return false;
    out = static_cast<V>(json.template get<double>());
    return true;
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!json.is_string()) return false;
    out = json.template get_ref<const std::string&>();
    return true;
  } else if constexpr (IsVector<V>::value) {
    if (!json.is_array()) return false;
    V parsed;
    for (const auto& element : json) {
      typename V::value_type item{};
      if (!FromValue(element, item)) return false;
      parsed.push_back(std::move(item));
    }
    out = std::move(parsed);
    return true;
  } else if constexpr (IsStringMap<V>::value) {
    if (!json.is_object()) return false;
    V parsed;
    for (const auto& [key, element] : json.items()) {
      typename V::mapped_type item{};
      if (!FromValue(element, item)) return false;
      parsed.emplace(key, std::move(item));
    }
    out = std::move(parsed);
    return true;
  } else {
    static_assert(kUnsupported<V>, "this member type has no JSON form");
  }
}

template <JsonRecord T>
nlohmann::ordered_json RecordToJson(const T& record) {
  auto object = nlohmann::ordered_json::object();
  ForEachMember<T>(
      [&](const auto& member) { object[member.name] = ToValue(record.*member.pointer); });
  return object;
}

template <class Json, JsonRecord T>
void RecordFromJson(const Json& json, T& record) {
  ForEachMember<T>([&](const auto& member) {
    const auto found = json.find(member.name);
    if (found != json.end()) FromValue(*found, record.*member.pointer);
  });
}

// Compact text; text that is not valid UTF-8 gets replacement characters instead of a throw.
std::string Dump(const nlohmann::ordered_json& json);
// False unless the text is one JSON object.
bool ParseObject(std::string_view text, nlohmann::json& out);

}  // namespace JsonDetail

// Types are checked before every read and bad UTF-8 is replaced, so only running out of memory
// can fail these; even that stays inside: ToJson then gives null, ToJsonText an empty string, and
// FromJson stops part way.
template <JsonRecord T>
nlohmann::ordered_json ToJson(const T& record) {
  try {
    return JsonDetail::RecordToJson(record);
  } catch (...) {
    return nullptr;
  }
}

template <JsonRecord T>
std::string ToJsonText(const T& record) {
  try {
    return JsonDetail::Dump(JsonDetail::RecordToJson(record));
  } catch (...) {
    return {};
  }
}

// A missing member keeps the record's current value; an unknown one is ignored; one of the wrong
// type counts as missing. Anything but an object leaves the record as it was.
template <JsonRecord T>
void FromJson(const nlohmann::json& json, T& record) {
  try {
    if (json.is_object()) JsonDetail::RecordFromJson(json, record);
  } catch (...) {
    // Out of memory: the members read so far keep their new values.
  }
}

template <JsonRecord T>
void FromJson(const nlohmann::ordered_json& json, T& record) {
  try {
    if (json.is_object()) JsonDetail::RecordFromJson(json, record);
  } catch (...) {
    // As above.
  }
}

// One value by the member rules, for JSON that has no record around it: false, with out
// untouched, when json does not hold a V.
template <class Json, class V>
bool ValueFromJson(const Json& json, V& out) {
  try {
    return JsonDetail::FromValue(json, out);
  } catch (...) {
    return false;
  }
}

template <JsonRecord T>
bool FromJsonText(std::string_view text, T& record) {
  try {
    nlohmann::json json;
    if (!JsonDetail::ParseObject(text, json)) return false;
    JsonDetail::RecordFromJson(json, record);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace Stompvale
