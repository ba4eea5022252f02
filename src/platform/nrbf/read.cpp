/*
 * Decodes a .NET binary stream into a ClassObject in two passes. Parser moves a Cursor through the
 * bytes once and fills a Table with objects, libraries and class layouts; Resolver then starts at
 * the root id and builds the member values from that table, counting references as it goes. The
 * second pass has to wait for the first, because a reference may name an object that sits later in
 * the file. Both passes report bad input by throwing Malformed, which Read turns into the error
 * text of its result.
 */
#include <algorithm>
#include <map>
#include <string>

#include "platform/nrbf.h"
#include "platform/nrbf/format.h"

// Save files come from players' machines, so the reader treats every byte as hostile. It first
// reads the records into a flat table (no recursion: member values are one record deep), then
// follows the references of the one shape it knows: root class -> strings, List<int> -> Int32
// array.

namespace Stompvale::Nrbf {
namespace {

struct Malformed {
  std::string what;
};

// Gives messages such as "unknown format version at byte 9". Being noreturn, it can end a switch
// case or a value-returning function without a dummy return.
[[noreturn]] void Fail(std::size_t at, const std::string& what) {
  throw Malformed{what + " at byte " + std::to_string(at)};
}

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not well formed (overlong
// forms and surrogates included, which a .NET writer never produces).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  // Needs i < text.size(). The bytes E2 82 AC, for instance, set extra to 2 and build point as 2,
  // 130, 8364 (0x20AC), which is not below lowest 0x800, so the result is 3.
  const auto lead = static_cast<uint8_t>(text[i]);
  if (lead < 0x80) return 1;
  std::size_t extra = 0;
  uint32_t point = 0;
  uint32_t lowest = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, point = lead & 0x1Fu, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, point = lead & 0x0Fu, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, point = lead & 0x07u, lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - i <= extra) return 0;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<uint8_t>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3Fu);
  }
  // lowest is the smallest code point that needs this many bytes: C0 80 decodes to 0, below 0x80,
  // and is refused as overlong.
  if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return extra + 1;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Forward-only reader over the caller's bytes, which it does not copy. pos_ never passes the size
// because each read calls Need first, and so Remaining cannot wrap.
class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

  // Compares with what is left instead of adding to pos_, so a huge count cannot overflow. The
  // offset in the message is the end of the data, not the start of the failed read.
  void Need(std::size_t count) const {
    if (count > Remaining()) throw Malformed{"truncated at byte " + std::to_string(bytes_.size())};
  }

  uint8_t U8() {
    Need(1);
    return bytes_[pos_++];
  }

  int32_t I32() {
    Need(4);
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
      bits |= uint32_t{bytes_[pos_++]} << shift;
    return static_cast<int32_t>(bits);
  }

  std::string String() {
    const std::size_t at = pos_;
    const std::size_t length = Length();
    // Both checks stand before the copy, so a false length fails without an allocation of that
    // size. The length counts bytes, not characters.
    if (length > kMaxStringBytes) Fail(at, "string of " + std::to_string(length) + " bytes");
    Need(length);
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    if (!IsUtf8(text)) Fail(at, "string that is not UTF-8");
    return text;
  }

 private:
  // 7 bits a byte, low group first, at most 31 bits in five bytes.
  std::size_t Length() {
    const std::size_t at = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t byte = U8();
      // Four bytes give 28 bits, so the fifth may add only three more. The test also refuses a
      // continuation bit there, which bounds the loop. AC 02 reads as 0x2C + (2 << 7) = 300.
      if (shift == 28 && byte > 0x07) Fail(at, "string length over 31 bits");
      length |= uint32_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) return length;
    }
  }

  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// Which member shapes we accept; everything else a member could declare is refused.
enum class Kind : uint8_t { Bool, Int32, String, IntList, IntArray };

struct MemberInfo {
  std::string name;
  Kind kind;
};

struct ClassInfo {
  std::string name;
  std::string library;  // empty for system classes
  bool system = false;
  std::vector<MemberInfo> members;
};

// A member value as it sits in the file: the number itself, or the id of an object, or null.
struct Slot {
  // Number covers ints and bools (0 or 1); for Reference, value is an object id that is not
  // checked until Resolver follows it; for Null it stays 0.
  enum class Tag : uint8_t { Number, Reference, Null } tag;
  int32_t value = 0;
};

// info is an index into Table::infos and not a pointer, as that vector grows while classes are
// read. slots runs parallel to the members of that ClassInfo.
struct ClassBody {
  std::size_t info;
  std::vector<Slot> slots;
};

struct Object {
  std::variant<std::string, ClassBody, std::vector<int32_t>> body;
  int references = 0;
};

// The .NET writers name List<int> after the mscorlib they ran on; only the version may vary.
bool IsIntListName(std::string_view name) {
  constexpr std::string_view prefix =
      "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=";
  constexpr std::string_view suffix = ", Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
  if (name.size() <= prefix.size() + suffix.size()) return false;
  if (!name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  const auto version = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  return std::all_of(version.begin(), version.end(),
                     [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// What the records say, before any reference is followed.
struct Table {
  int32_t rootId = 0;
  std::map<int32_t, Object> objects;
  std::map<int32_t, std::string> libraries;
  std::map<int32_t, std::size_t> metadata;  // class object id -> infos index, for ClassWithId
  std::vector<ClassInfo> infos;
};

// Checks records as they are read, but leaves it to Resolver whether member references point at
// fitting objects. records_ belongs to the caller, so the tags read before a failure survive the
// exception.
class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, std::vector<RecordType>& records)
      : cursor_(bytes), records_(records) {}

  Table Run() {
    Header();
    while (Record()) {
    }
    return std::move(table_);
  }

 private:
  RecordType Tag() {
    // Stored before it is judged, so a refused tag still shows up as the last entry of the list.
    records_.push_back(static_cast<RecordType>(cursor_.U8()));
    return records_.back();
  }

  void Header() {
    if (Tag() != RecordType::SerializedStreamHeader) Fail(0, "not a serialized object stream");
    table_.rootId = cursor_.I32();
    cursor_.I32();  // header id: only remoting gives it meaning
    const int32_t major = cursor_.I32();
    const int32_t minor = cursor_.I32();
    // Byte 9 is where the major version starts: one tag byte, then root id and header id at four
    // bytes each.
    if (major != 1 || minor != 0) Fail(9, "unknown format version");
  }

  bool Record() {
    const std::size_t at = cursor_.Offset();
    switch (Tag()) {
      case RecordType::BinaryLibrary:
        return Library(at), true;
      case RecordType::ClassWithMembersAndTypes:
        return ClassRecord(at, false), true;
      case RecordType::SystemClassWithMembersAndTypes:
        return ClassRecord(at, true), true;
      case RecordType::ClassWithId:
        return ClassWithId(at), true;
      case RecordType::BinaryObjectString:
        return StringRecord(at), true;
      case RecordType::ArraySinglePrimitive:
        return ArrayRecord(at), true;
      case RecordType::MessageEnd:
        if (cursor_.Remaining() != 0) Fail(cursor_.Offset(), "trailing bytes after the end record");
        return false;
      // MemberReference and ObjectNull land here too: they are accepted only as member values, in
      // ObjectSlot.
      default:
        Fail(at, "unexpected record type " + std::to_string(static_cast<int>(records_.back())));
    }
  }

  // Libraries and objects draw their ids from one counter in the .NET writers.
  void Claim(int32_t id, std::size_t at) {
    if (id <= 0) Fail(at, "object id " + std::to_string(id) + " is not positive");
    if (table_.objects.contains(id) || table_.libraries.contains(id)) {
      Fail(at, "duplicate object id " + std::to_string(id));
    }
    if (table_.objects.size() + table_.libraries.size() >= kMaxObjects) {
      Fail(at, "more than " + std::to_string(kMaxObjects) + " objects");
    }
  }

  // The body has been read by now, so strings written inside a class enter the table before the
  // class itself; a class that reuses such a string's id fails here as a duplicate.
  void Add(int32_t id, std::size_t at, Object object) {
    Claim(id, at);
    table_.objects.emplace(id, std::move(object));
  }

  void Library(std::size_t at) {
    const int32_t id = cursor_.I32();
    std::string name = cursor_.String();
    Claim(id, at);
    table_.libraries.emplace(id, std::move(name));
  }

  int32_t StringRecord(std::size_t at) {
    const int32_t id = cursor_.I32();
    Add(id, at, {cursor_.String()});
    return id;
  }

  void ArrayRecord(std::size_t at) {
    const int32_t id = cursor_.I32();
    const std::size_t lengthAt = cursor_.Offset();
    const int32_t length = cursor_.I32();
    if (length < 0 || static_cast<std::size_t>(length) > kMaxArrayLength) {
      Fail(lengthAt, "array length " + std::to_string(length));
    }
    if (cursor_.U8() != kPrimitiveInt32) Fail(lengthAt + 4, "array of a type other than Int32");
    // The items must be present in the file before the vector is made, so the length field alone
    // cannot cause an allocation.
    cursor_.Need(static_cast<std::size_t>(length) * 4);
    std::vector<int32_t> items(static_cast<std::size_t>(length));
    for (int32_t& item : items)
      item = cursor_.I32();
    Add(id, at, {std::move(items)});
  }

  void ClassRecord(std::size_t at, bool system) {
    const int32_t id = cursor_.I32();
    ClassInfo info;
    info.name = cursor_.String();
    info.system = system;
    info.members = Members();
    if (!system) info.library = LibraryName();
    table_.infos.push_back(std::move(info));
    const std::size_t index = table_.infos.size() - 1;
    // Reading member values may add strings to objects but adds no class to infos, so the
    // reference to infos[index] holds while Slots runs.
    Add(id, at, {ClassBody{index, Slots(table_.infos[index])}});
    table_.metadata.emplace(id, index);
  }

  void ClassWithId(std::size_t at) {
    const int32_t id = cursor_.I32();
    const std::size_t metadataAt = cursor_.Offset();
    const auto metadata = table_.metadata.find(cursor_.I32());
    if (metadata == table_.metadata.end()) Fail(metadataAt, "no earlier class to take metadata of");
    Add(id, at, {ClassBody{metadata->second, Slots(table_.infos[metadata->second])}});
  }

  std::string LibraryName() {
    const std::size_t at = cursor_.Offset();
    const auto library = table_.libraries.find(cursor_.I32());
    if (library == table_.libraries.end()) Fail(at, "class from an undeclared library");
    return library->second;
  }

  std::vector<MemberInfo> Members() {
    const std::size_t at = cursor_.Offset();
    const int32_t count = cursor_.I32();
    if (count < 0 || static_cast<std::size_t>(count) > kMaxMembers) {
      Fail(at, "member count " + std::to_string(count));
    }
    // Each member takes at least a name length and a type byte.
    cursor_.Need(static_cast<std::size_t>(count) * 2);
    std::vector<MemberInfo> members(static_cast<std::size_t>(count));
    // MemberName sees the vector at full length, with empty names in the entries not yet filled,
    // so an empty name is refused as a duplicate too.
    for (MemberInfo& member : members)
      member.name = MemberName(members);
    const std::size_t typesAt = cursor_.Offset();
    std::vector<uint8_t> types;
    // All type bytes come first, followed by the extra type data of the members in the same order,
    // so the types are collected before MemberKind consumes that data.
    for (std::size_t i = 0; i < members.size(); ++i)
      types.push_back(cursor_.U8());
    for (std::size_t i = 0; i < members.size(); ++i) {
      members[i].kind = MemberKind(types[i], typesAt + i, members[i].name);
    }
    return members;
  }

  std::string MemberName(const std::vector<MemberInfo>& earlier) {
    const std::size_t at = cursor_.Offset();
    std::string name = cursor_.String();
    const auto same = [&](const MemberInfo& m) { return m.name == name; };
    if (std::any_of(earlier.begin(), earlier.end(), same)) Fail(at, "duplicate member " + name);
    return name;
  }

  // Moves the cursor past the extra data of the type: one byte for primitives and arrays, a class
  // name for system classes, nothing for strings. Errors about the type code itself point at
  // typeAt, those about the extra data at the offset where it begins.
  Kind MemberKind(uint8_t type, std::size_t typeAt, const std::string& member) {
    const std::size_t at = cursor_.Offset();
    switch (type) {
      case kTypePrimitive: {
        const uint8_t primitive = cursor_.U8();
        if (primitive == kPrimitiveBoolean) return Kind::Bool;
        if (primitive == kPrimitiveInt32) return Kind::Int32;
        Fail(at, "member " + member + " of primitive type " + std::to_string(primitive));
      }
      case kTypeString:
        return Kind::String;
      case kTypeSystemClass:
        if (IsIntListName(cursor_.String())) return Kind::IntList;
        Fail(at, "member " + member + " of an unsupported class");
      case kTypePrimitiveArray:
        if (cursor_.U8() == kPrimitiveInt32) return Kind::IntArray;
        Fail(at, "member " + member + " that is an array of a type other than Int32");
      default:
        Fail(typeAt, "member " + member + " of member type " + std::to_string(type));
    }
  }

  // Values carry no names or count; the declared members alone say how many to read and how. The
  // result has one slot per member, which lets Resolver index slots by member position.
  std::vector<Slot> Slots(const ClassInfo& info) {
    std::vector<Slot> slots;
    slots.reserve(info.members.size());
    for (const MemberInfo& member : info.members)
      slots.push_back(ReadSlot(member));
    return slots;
  }

  Slot ReadSlot(const MemberInfo& member) {
    const std::size_t at = cursor_.Offset();
    if (member.kind == Kind::Int32) return {Slot::Tag::Number, cursor_.I32()};
    if (member.kind != Kind::Bool) return ObjectSlot(member, at);
    const uint8_t flag = cursor_.U8();
    if (flag > 1) Fail(at, "boolean " + member.name + " holding " + std::to_string(flag));
    return {Slot::Tag::Number, flag};
  }

  // A string may be null or written right here; lists and arrays always sit elsewhere.
  Slot ObjectSlot(const MemberInfo& member, std::size_t at) {
    const RecordType type = Tag();
    if (type == RecordType::MemberReference) return {Slot::Tag::Reference, cursor_.I32()};
    if (member.kind == Kind::String && type == RecordType::ObjectNull) return {Slot::Tag::Null};
    // A string written in place is entered as an object and kept as a reference to its id, so
    // StringValue treats it like any other and other members can share it.
    if (member.kind == Kind::String && type == RecordType::BinaryObjectString) {
      return {Slot::Tag::Reference, StringRecord(at)};
    }
    Fail(at, "member " + member.name + " holding record type " +
                 std::to_string(static_cast<int>(type)));
  }

  Cursor cursor_;
  std::vector<RecordType>& records_;
  Table table_;
};

// Follows references from the root. The shape is fixed and shallow, so there is no recursion;
// each hop carries the ids above it to catch cycles.
class Resolver {
 public:
  explicit Resolver(Table& table) : table_(table) {}

  ClassObject Root() {
    const int32_t rootId = table_.rootId;
    // Following the root counts the header as one reference, without which the check for
    // unreferenced objects below would refuse the root. The pointer stays valid because no object
    // is added or removed any more.
    const ClassBody* body = std::get_if<ClassBody>(&Follow(rootId, {}, "header").body);
    if (body == nullptr || table_.infos[body->info].system) {
      throw Malformed{"root object " + std::to_string(rootId) + " is not a class of a library"};
    }
    const ClassInfo& info = table_.infos[body->info];
    ClassObject root{info.name, info.library, {}};
    for (std::size_t i = 0; i < info.members.size(); ++i) {
      root.members.push_back({info.members[i].name, RootValue(info.members[i], body->slots[i])});
    }
    for (const auto& [id, object] : table_.objects) {
      if (object.references == 0) {
        throw Malformed{"object " + std::to_string(id) + " is never referenced"};
      }
    }
    return root;
  }

 private:
  Object& Follow(int32_t id, std::initializer_list<int32_t> path, const std::string& from) {
    // The path holds the ids being resolved above this one: a list whose _items names the list
    // itself, or the root, is caught here.
    if (std::find(path.begin(), path.end(), id) != path.end()) {
      throw Malformed{from + ": cyclic reference to object " + std::to_string(id)};
    }
    const auto found = table_.objects.find(id);
    if (found == table_.objects.end()) {
      throw Malformed{from + ": dangling reference to object " + std::to_string(id)};
    }
    ++found->second.references;
    return found->second;
  }

  // Only strings may be shared; a list or array held twice is not something GameData writes,
  // and refusing it keeps a rewrite from growing past the file cap.
  static void Unshared(const Object& object, int32_t id, const std::string& from) {
    // Called after Follow has counted this use, so the first user sees 1 and passes, while the
    // second sees 2.
    if (object.references > 1) {
      throw Malformed{from + ": object " + std::to_string(id) + " is referenced twice"};
    }
  }

  Value RootValue(const MemberInfo& member, const Slot& slot) {
    const std::string from = "member " + member.name;
    switch (member.kind) {
      case Kind::Bool:
        return slot.value != 0;
      case Kind::Int32:
        return slot.value;
      case Kind::String:
        return StringValue(slot, from);
      case Kind::IntList:
        // The tag needs no check, as ObjectSlot refuses null for lists and arrays.
        return ListValue(slot.value, from);
      case Kind::IntArray:
        break;
    }
    throw Malformed{from + ": an array outside a list"};
  }

  std::optional<std::string> StringValue(const Slot& slot, const std::string& from) {
    if (slot.tag == Slot::Tag::Null) return std::nullopt;
    const auto* text = std::get_if<std::string>(&Follow(slot.value, {table_.rootId}, from).body);
    if (text == nullptr) {
      throw Malformed{from + ": object " + std::to_string(slot.value) + " is not a string"};
    }
    return *text;
  }

  IntList ListValue(int32_t id, const std::string& from) {
    const Object& object = Follow(id, {table_.rootId}, from);
    Unshared(object, id, from);
    const auto* body = std::get_if<ClassBody>(&object.body);
    if (body == nullptr || !IsIntList(table_.infos[body->info])) {
      throw Malformed{from + ": object " + std::to_string(id) + " is not a List<int>"};
    }
    const ClassInfo& info = table_.infos[body->info];
    // IsIntList has established that the three names exist, so IndexOf stays in range, and the
    // members may come in any order.
    const int32_t itemsId = body->slots[IndexOf(info, "_items")].value;
    const int32_t size = body->slots[IndexOf(info, "_size")].value;
    const int32_t version = body->slots[IndexOf(info, "_version")].value;
    const Object& array = Follow(itemsId, {table_.rootId, id}, from + "._items");
    Unshared(array, itemsId, from);
    const auto* items = std::get_if<std::vector<int32_t>>(&array.body);
    if (items == nullptr) {
      throw Malformed{from + ": object " + std::to_string(itemsId) + " is not an Int32 array"};
    }
    // The array may be longer than the list: size 5 in an array of 8 gives five items and capacity
    // 8, and the unused slots are dropped.
    if (size < 0 || static_cast<std::size_t>(size) > items->size()) {
      throw Malformed{from + ": list size " + std::to_string(size) + " outside its array of " +
                      std::to_string(items->size())};
    }
    return {{items->begin(), items->begin() + size}, version, static_cast<int32_t>(items->size())};
  }

  static std::size_t IndexOf(const ClassInfo& info, std::string_view name) {
    const auto found = std::find_if(info.members.begin(), info.members.end(),
                                    [&](const MemberInfo& m) { return m.name == name; });
    // Gives members.size() when the name is missing; callers must rule that out before indexing.
    return static_cast<std::size_t>(found - info.members.begin());
  }

  // Member names are unique, so three members with these names and kinds are exactly the list.
  static bool IsIntList(const ClassInfo& info) {
    const auto has = [&](std::string_view name, Kind kind) {
      const std::size_t index = IndexOf(info, name);
      return index < info.members.size() && info.members[index].kind == kind;
    };
    return info.system && IsIntListName(info.name) && info.members.size() == 3 &&
           has("_items", Kind::IntArray) && has("_size", Kind::Int32) &&
           has("_version", Kind::Int32);
  }

  Table& table_;
};

}  // namespace

// On failure object stays empty and records keeps the tags read so far; an oversized file fails
// before any tag is read. Only Malformed is caught, so a failed allocation still reaches the
// caller.
ReadResult Read(std::span<const uint8_t> bytes) {
  ReadResult result;
  if (bytes.size() > kMaxFileBytes) {
    result.error = "file of " + std::to_string(bytes.size()) + " bytes is over the " +
                   std::to_string(kMaxFileBytes) + " byte cap";
    return result;
  }
  try {
    Table table = Parser(bytes, result.records).Run();
    result.object = Resolver(table).Root();
  } catch (const Malformed& problem) {
    result.error = problem.what;
  }
  return result;
}

}  // namespace Stompvale::Nrbf
