#pragma once
// The .NET binary object format as GameData.dat uses it: one class object of bools, ints, strings
// and int lists. Used by the save-file layer, which maps GameData's members onto the profile.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Stompvale::Nrbf {

// Tag bytes of the records a GameData file is made of; the reader refuses every other tag.
enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ArraySinglePrimitive = 15,
};

// The type name the writer gives a List<int>; the reader also takes other mscorlib versions.
inline constexpr std::string_view kIntListClassName =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

// Anything beyond these is refused: a save file is a few hundred bytes, so the caps only bound
// what a hostile file can make us allocate.
inline constexpr std::size_t kMaxFileBytes = 1 << 20;
inline constexpr std::size_t kMaxStringBytes = 64 * 1024;
inline constexpr std::size_t kMaxArrayLength = 65536;
inline constexpr std::size_t kMaxMembers = 256;
inline constexpr std::size_t kMaxObjects = 4096;

struct IntList {
  std::vector<int32_t> items;
  int32_t version = 0;
  // Length of the item array behind the list; 0 lets Write pick what a growing List would have.
  // Read reports the array length found. Write never writes fewer slots than items.
  int32_t capacity = 0;
  bool operator==(const IntList&) const = default;
};

// nullopt is a null string, which GameData uses for "never set".
using Value = std::variant<bool, int32_t, std::optional<std::string>, IntList>;

struct Member {
  std::string name;
  Value value;
  bool operator==(const Member&) const = default;
};

struct ClassObject {
  std::string className;
  std::string libraryName;
  std::vector<Member> members;  // in file order

  const Member* Find(std::string_view name) const;
  bool operator==(const ClassObject&) const = default;
};

// Writes root the way the .NET binary formatter would. Member names must be unique, strings valid
// UTF-8 and everything within the caps above, or Read refuses the result.
std::vector<uint8_t> Write(const ClassObject& root);

struct ReadResult {
  std::optional<ClassObject> object;
  std::string error;                // why object is empty, e.g. "truncated at byte 412"
  std::vector<RecordType> records;  // every record read, in file order, for diagnostics
};

// Never trusts the bytes: any file that is not exactly such a class object yields an error.
ReadResult Read(std::span<const uint8_t> bytes);

}  // namespace Stompvale::Nrbf
