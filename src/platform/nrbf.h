#pragma once
// The .NET binary object format as GameData.dat uses it: one class object of bools, ints, strings
// and int lists. Used by the save-file layer, which maps GameData's members onto the profile.
// Whatever else a .NET writer may put beside those members is read past and named as skipped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Stompvale::Nrbf {

// Tag bytes of the records of an object stream; the reader refuses the remoting ones (21, 22).
enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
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
// Value types nest inline; deeper than this is no save file.
inline constexpr std::size_t kMaxNesting = 32;

struct IntList {
  std::vector<int32_t> items;
  int32_t version = 0;
  // Length of the item array behind the list; 0 lets Write pick what a growing List would have.
  // Read reports the array length found. Write never writes fewer slots than items.
  int32_t capacity = 0;
  bool operator==(const IntList&) const = default;
};

// A null in a member that is not a string (a list that was never made, say).
struct NullObject {
  bool operator==(const NullObject&) const = default;
};

// nullopt is a null string, which GameData uses for "never set".
using Value = std::variant<bool, int32_t, std::optional<std::string>, IntList, NullObject>;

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
  // Members of the root whose values are of no kind Value holds (a float, a date, an object of
  // another class); they were read and checked, and are not in object.
  std::vector<std::string> skippedMembers;
};

// Never trusts the bytes: a file that a .NET reader would refuse, or that goes over the caps,
// yields an error; so does a root member of a known kind whose value does not fit it.
ReadResult Read(std::span<const uint8_t> bytes);

}  // namespace Stompvale::Nrbf
