#include <algorithm>
#include <map>
#include <string>

#include "platform/nrbf.h"
#include "platform/nrbf/format.h"
#include "platform/utf8.h"

// Save files come from players' machines, so the reader treats every byte as hostile. It first
// reads the records into a flat table (nesting bounded by kMaxNesting), then follows the
// references of the one shape it knows: root class -> strings, List<int> -> Int32 array. The
// rest of what a .NET writer may add is read and checked like its own reader does, then dropped.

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

// The member shapes Value can hold, and Other for everything else a member may declare: its value
// is read and checked like the .NET reader would, then skipped.
enum class Kind : uint8_t { Bool, Int32, String, IntList, IntArray, Primitive, Other };

struct MemberInfo {
  std::string name;
  Kind kind = Kind::Other;
  uint8_t primitive = 0;  // for Kind::Primitive
};

struct ClassInfo {
  std::string name;
  std::string library;  // empty for system classes
  bool system = false;
  std::vector<MemberInfo> members;
};

// A member value as it sits in the file: the number itself, or the id of an object, or null, or
// a value read and dropped (a float, a boxed number).
struct Slot {
  enum class Tag : uint8_t { Number, Reference, Null, Skipped } tag;
  int32_t value = 0;
};

// info is an index into Table::infos and not a pointer, as that vector grows while classes are
// read. slots runs parallel to the members of that ClassInfo.
struct ClassBody {
  std::size_t info;
  std::vector<Slot> slots;
};

// An array of anything but Int32: only the objects it points at matter, to check they exist.
struct OtherArray {
  std::vector<int32_t> references;
};

struct Object {
  std::variant<std::string, ClassBody, std::vector<int32_t>, OtherArray> body;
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

// Bytes of a fixed-size primitive, 0 for the two of variable size, -1 for none the reader knows.
int PrimitiveSize(uint8_t primitive) {
  switch (primitive) {
    case 1:   // Boolean
    case 2:   // Byte
    case 10:  // SByte
      return 1;
    case 7:   // Int16
    case 14:  // UInt16
      return 2;
    case 8:   // Int32
    case 11:  // Single
    case 15:  // UInt32
      return 4;
    case 6:   // Double
    case 9:   // Int64
    case 12:  // TimeSpan
    case 13:  // DateTime
    case 16:  // UInt64
      return 8;
    case kPrimitiveChar:
    case kPrimitiveDecimal:
      return 0;
    default:
      return -1;
  }
}

// What the records say, before any reference is followed.
struct Table {
  int32_t rootId = 0;
  std::map<int32_t, Object> objects;
  std::map<int32_t, std::string> libraries;
  std::map<int32_t, std::size_t> metadata;  // class object id -> infos index, for ClassWithId
  std::vector<ClassInfo> infos;
};

class Parser {
 public:
  Parser(std::span<const uint8_t> bytes, std::vector<RecordType>& records)
      : cursor_(bytes), records_(records) {}

  Table Run() {
    Header();
    for (;;) {
      const std::size_t at = cursor_.Offset();
      const RecordType type = Tag();
      if (type == RecordType::MessageEnd) break;
      if (type == RecordType::BinaryLibrary) {
        Library(at);
      } else if (!ObjectRecord(type, at, 0)) {
        Fail(at, "unexpected record type " + std::to_string(static_cast<int>(type)));
      }
    }
    if (cursor_.Remaining() != 0) Fail(cursor_.Offset(), "trailing bytes after the end record");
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

  // A record that defines an object, at the top level or nested inline in a value. Returns its id,
  // or 0 when `type` is no such record.
  int32_t ObjectRecord(RecordType type, std::size_t at, std::size_t depth) {
    if (depth > kMaxNesting) Fail(at, "objects nested deeper than " + std::to_string(kMaxNesting));
    switch (type) {
      case RecordType::ClassWithMembersAndTypes:
        return ClassRecord(at, false, true, depth);
      case RecordType::SystemClassWithMembersAndTypes:
        return ClassRecord(at, true, true, depth);
      case RecordType::ClassWithMembers:
        return ClassRecord(at, false, false, depth);
      case RecordType::SystemClassWithMembers:
        return ClassRecord(at, true, false, depth);
      case RecordType::ClassWithId:
        return ClassWithId(at, depth);
      case RecordType::BinaryObjectString:
        return StringRecord(at);
      case RecordType::ArraySinglePrimitive:
        return PrimitiveArrayRecord(at);
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString:
        return ObjectArrayRecord(at, depth);
      case RecordType::BinaryArray:
        return BinaryArrayRecord(at, depth);
      default:
        return 0;
    }
  }

  // Libraries and objects draw their ids from one counter in the .NET writers, which number a
  // value type written inside its parent below zero.
  void Claim(int32_t id, std::size_t at, bool inlineValue = false) {
    if (id == 0 || (id < 0 && !inlineValue)) {
      Fail(at, "object id " + std::to_string(id) + " is not positive");
    }
    if (table_.objects.contains(id) || table_.libraries.contains(id)) {
      Fail(at, "duplicate object id " + std::to_string(id));
    }
    if (table_.objects.size() + table_.libraries.size() >= kMaxObjects) {
      Fail(at, "more than " + std::to_string(kMaxObjects) + " objects");
    }
  }

  int32_t Add(int32_t id, std::size_t at, Object object, bool inlineValue = false) {
    Claim(id, at, inlineValue);
    table_.objects.emplace(id, std::move(object));
    return id;
  }

  void Library(std::size_t at) {
    const int32_t id = cursor_.I32();
    std::string name = cursor_.String();
    Claim(id, at);
    table_.libraries.emplace(id, std::move(name));
  }

  int32_t StringRecord(std::size_t at) {
    const int32_t id = cursor_.I32();
    return Add(id, at, {cursor_.String()});
  }

  std::size_t ArrayLength(int32_t length, std::size_t at) {
    if (length < 0 || static_cast<std::size_t>(length) > kMaxArrayLength) {
      Fail(at, "array length " + std::to_string(length));
    }
    return static_cast<std::size_t>(length);
  }

  int32_t PrimitiveArrayRecord(std::size_t at) {
    const int32_t id = cursor_.I32();
    const std::size_t lengthAt = cursor_.Offset();
    const std::size_t length = ArrayLength(cursor_.I32(), lengthAt);
    const uint8_t primitive = cursor_.U8();
    if (primitive != kPrimitiveInt32) {
      SkipPrimitives(primitive, length, lengthAt + 4);
      return Add(id, at, {OtherArray{}});
    }
    cursor_.Need(length * 4);
    std::vector<int32_t> items(length);
    for (int32_t& item : items)
      item = cursor_.I32();
    return Add(id, at, {std::move(items)});
  }

  int32_t ObjectArrayRecord(std::size_t at, std::size_t depth) {
    const int32_t id = cursor_.I32();
    const std::size_t lengthAt = cursor_.Offset();
    const std::size_t length = ArrayLength(cursor_.I32(), lengthAt);
    Claim(id, at);
    return Add(id, at, {Elements(length, depth)});
  }

  int32_t BinaryArrayRecord(std::size_t at, std::size_t depth) {
    const int32_t id = cursor_.I32();
    const std::size_t shapeAt = cursor_.Offset();
    const uint8_t shape = cursor_.U8();
    if (shape > 5) Fail(shapeAt, "array shape " + std::to_string(shape));
    const std::size_t rankAt = cursor_.Offset();
    const int32_t rank = cursor_.I32();
    if (rank < 1 || rank > 32) Fail(rankAt, "array rank " + std::to_string(rank));
    std::size_t count = 1;
    for (int32_t i = 0; i < rank; ++i) {
      const std::size_t lengthAt = cursor_.Offset();
      const std::size_t length = ArrayLength(cursor_.I32(), lengthAt);
      count *= length;
      if (count > kMaxArrayLength)
        Fail(lengthAt, "array of over " + std::to_string(count) + " items");
    }
    if (shape >= 3) cursor_.Need(static_cast<std::size_t>(rank) * 4);
    for (int32_t i = 0; shape >= 3 && i < rank; ++i)
      cursor_.I32();  // lower bounds
    const std::size_t typeAt = cursor_.Offset();
    const MemberInfo element = TypeInfo(cursor_.U8(), typeAt, "array item");
    Claim(id, at);
    if (element.kind == Kind::Bool || element.kind == Kind::Int32 ||
        element.kind == Kind::Primitive) {
      SkipPrimitives(element.kind == Kind::Bool    ? kPrimitiveBoolean
                     : element.kind == Kind::Int32 ? kPrimitiveInt32
                                                   : element.primitive,
                     count, typeAt);
      return Add(id, at, {OtherArray{}});
    }
    return Add(id, at, {Elements(count, depth)});
  }

  // The items of an array of objects: each a value record, runs of nulls counted as many items.
  OtherArray Elements(std::size_t count, std::size_t depth) {
    OtherArray array;
    for (std::size_t i = 0; i < count;) {
      const std::size_t at = cursor_.Offset();
      const RecordType type = Tag();
      std::size_t nulls = 0;
      if (type == RecordType::ObjectNullMultiple256) {
        nulls = cursor_.U8();
      } else if (type == RecordType::ObjectNullMultiple) {
        const int32_t run = cursor_.I32();
        if (run < 0) Fail(at, "run of " + std::to_string(run) + " nulls");
        nulls = static_cast<std::size_t>(run);
      }
      if (type == RecordType::ObjectNullMultiple256 || type == RecordType::ObjectNullMultiple) {
        if (nulls == 0 || nulls > count - i) Fail(at, "run of nulls past the array's end");
        i += nulls;
        continue;
      }
      const Slot slot = ValueRecord(type, at, depth, "array item");
      if (slot.tag == Slot::Tag::Reference) array.references.push_back(slot.value);
      ++i;
    }
    return array;
  }

  void SkipPrimitives(uint8_t primitive, std::size_t count, std::size_t at) {
    const int size = PrimitiveSize(primitive);
    if (size < 0) Fail(at, "primitive type " + std::to_string(primitive));
    if (size > 0) {
      cursor_.Need(count * static_cast<std::size_t>(size));
      for (std::size_t i = 0; i < count * static_cast<std::size_t>(size); ++i)
        cursor_.U8();
      return;
    }
    for (std::size_t i = 0; i < count; ++i)
      SkipPrimitive(primitive, at);
  }

  void SkipPrimitive(uint8_t primitive, std::size_t at) {
    const int size = PrimitiveSize(primitive);
    if (size < 0) Fail(at, "primitive type " + std::to_string(primitive));
    if (primitive == kPrimitiveDecimal) {
      cursor_.String();
    } else if (primitive == kPrimitiveChar) {
      const uint8_t lead = cursor_.U8();
      const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
      for (int i = 0; i < extra; ++i)
        cursor_.U8();
    } else {
      for (int i = 0; i < size; ++i)
        cursor_.U8();
    }
  }

  int32_t ClassRecord(std::size_t at, bool system, bool typed, std::size_t depth) {
    const int32_t id = cursor_.I32();
    ClassInfo info;
    info.name = cursor_.String();
    info.system = system;
    info.members = Members(typed);
    if (!system) info.library = LibraryName();
    Claim(id, at, depth > 0);
    table_.infos.push_back(std::move(info));
    const std::size_t index = table_.infos.size() - 1;
    table_.metadata.emplace(id, index);
    return Add(id, at, {ClassBody{index, Slots(index, depth)}}, depth > 0);
  }

  int32_t ClassWithId(std::size_t at, std::size_t depth) {
    const int32_t id = cursor_.I32();
    const std::size_t metadataAt = cursor_.Offset();
    const auto metadata = table_.metadata.find(cursor_.I32());
    if (metadata == table_.metadata.end()) Fail(metadataAt, "no earlier class to take metadata of");
    const std::size_t index = metadata->second;
    Claim(id, at, depth > 0);
    return Add(id, at, {ClassBody{index, Slots(index, depth)}}, depth > 0);
  }

  std::string LibraryName() {
    const std::size_t at = cursor_.Offset();
    const auto library = table_.libraries.find(cursor_.I32());
    if (library == table_.libraries.end()) Fail(at, "class from an undeclared library");
    return library->second;
  }

  std::vector<MemberInfo> Members(bool typed) {
    const std::size_t at = cursor_.Offset();
    const int32_t count = cursor_.I32();
    if (count < 0 || static_cast<std::size_t>(count) > kMaxMembers) {
      Fail(at, "member count " + std::to_string(count));
    }
    // Each member takes at least a name length and a type byte.
    cursor_.Need(static_cast<std::size_t>(count) * (typed ? 2 : 1));
    std::vector<MemberInfo> members(static_cast<std::size_t>(count));
    for (MemberInfo& member : members)
      member.name = MemberName(members);
    if (!typed) return members;  // every value is then a record of its own
    const std::size_t typesAt = cursor_.Offset();
    std::vector<uint8_t> types;
    for (std::size_t i = 0; i < members.size(); ++i)
      types.push_back(cursor_.U8());
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::string name = std::move(members[i].name);
      members[i] = TypeInfo(types[i], typesAt + i, "member " + name);
      members[i].name = name;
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

  // The type byte and what follows it in the type info.
  MemberInfo TypeInfo(uint8_t type, std::size_t typeAt, const std::string& what) {
    const std::size_t at = cursor_.Offset();
    MemberInfo info;
    switch (type) {
      case kTypePrimitive: {
        const uint8_t primitive = cursor_.U8();
        if (PrimitiveSize(primitive) < 0) {
          Fail(at, what + " of primitive type " + std::to_string(primitive));
        }
        info.kind = primitive == kPrimitiveBoolean ? Kind::Bool
                    : primitive == kPrimitiveInt32 ? Kind::Int32
                                                   : Kind::Primitive;
        info.primitive = primitive;
        return info;
      }
      case kTypeString:
        info.kind = Kind::String;
        return info;
      case kTypeObject:
      case kTypeObjectArray:
      case kTypeStringArray:
        return info;
      case kTypeSystemClass:
        if (IsIntListName(cursor_.String())) info.kind = Kind::IntList;
        return info;
      case kTypeClass:
        cursor_.String();
        cursor_.I32();  // the library: it may be declared only later, with the object
        return info;
      case kTypePrimitiveArray: {
        const uint8_t primitive = cursor_.U8();
        if (PrimitiveSize(primitive) < 0) {
          Fail(at, what + " that is an array of primitive type " + std::to_string(primitive));
        }
        if (primitive == kPrimitiveInt32) info.kind = Kind::IntArray;
        return info;
      }
      default:
        Fail(typeAt, what + " of member type " + std::to_string(type));
    }
  }

  std::vector<Slot> Slots(std::size_t index, std::size_t depth) {
    std::vector<Slot> slots;
    slots.reserve(table_.infos[index].members.size());
    for (std::size_t i = 0; i < table_.infos[index].members.size(); ++i) {
      // Copied: a nested class record may grow infos and move the one we walk.
      const MemberInfo member = table_.infos[index].members[i];
      slots.push_back(ReadSlot(member, depth));
    }
    return slots;
  }

  Slot ReadSlot(const MemberInfo& member, std::size_t depth) {
    const std::size_t at = cursor_.Offset();
    if (member.kind == Kind::Int32) return {Slot::Tag::Number, cursor_.I32()};
    // Like the .NET reader, any byte but 0 is true.
    if (member.kind == Kind::Bool) return {Slot::Tag::Number, cursor_.U8() != 0 ? 1 : 0};
    if (member.kind == Kind::Primitive) {
      SkipPrimitive(member.primitive, at);
      return {Slot::Tag::Skipped};
    }
    const Slot slot = ValueRecord(Tag(), at, depth, "member " + member.name);
    if (slot.tag == Slot::Tag::Skipped && member.kind != Kind::Other) {
      Fail(at, "member " + member.name + " holding record type 8");
    }
    return slot;
  }

  // A value that is a record: a reference, a null, a boxed primitive, or an object written in
  // place (strings, and value types nested in their parent).
  Slot ValueRecord(RecordType type, std::size_t at, std::size_t depth, const std::string& what) {
    while (type == RecordType::BinaryLibrary) {
      Library(at);
      type = Tag();
    }
    switch (type) {
      case RecordType::MemberReference:
        return {Slot::Tag::Reference, cursor_.I32()};
      case RecordType::ObjectNull:
        return {Slot::Tag::Null};
      case RecordType::MemberPrimitiveTyped: {
        const std::size_t primitiveAt = cursor_.Offset();
        SkipPrimitive(cursor_.U8(), primitiveAt);
        return {Slot::Tag::Skipped};
      }
      default:
        if (const int32_t id = ObjectRecord(type, at, depth + 1)) return {Slot::Tag::Reference, id};
        Fail(at, what + " holding record type " + std::to_string(static_cast<int>(type)));
    }
  }

  Cursor cursor_;
  std::vector<RecordType>& records_;
  Table table_;
};

// Follows references from the root. The shape is fixed and shallow, so there is no recursion;
// each hop carries the ids above it to catch cycles.
class Resolver {
 public:
  Resolver(Table& table, std::vector<std::string>& skipped) : table_(table), skipped_(skipped) {}

  ClassObject Root() {
    const int32_t rootId = table_.rootId;
    const ClassBody* body = std::get_if<ClassBody>(&Follow(rootId, {}, "header").body);
    if (body == nullptr || table_.infos[body->info].system) {
      throw Malformed{"root object " + std::to_string(rootId) + " is not a class of a library"};
    }
    const ClassInfo& info = table_.infos[body->info];
    ClassObject root{info.name, info.library, {}};
    for (std::size_t i = 0; i < info.members.size(); ++i) {
      if (auto value = RootValue(info.members[i], body->slots[i])) {
        root.members.push_back({info.members[i].name, std::move(*value)});
      } else {
        skipped_.push_back(info.members[i].name);
      }
    }
    CheckEveryReference();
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

  // Objects nobody reaches are harmless, but a reference to nothing fails the .NET reader too.
  void CheckEveryReference() const {
    const auto check = [&](int32_t id, int32_t from) {
      if (!table_.objects.contains(id)) {
        throw Malformed{"object " + std::to_string(from) + ": dangling reference to object " +
                        std::to_string(id)};
      }
    };
    for (const auto& [id, object] : table_.objects) {
      if (const auto* body = std::get_if<ClassBody>(&object.body)) {
        for (const Slot& slot : body->slots) {
          if (slot.tag == Slot::Tag::Reference) check(slot.value, id);
        }
      } else if (const auto* array = std::get_if<OtherArray>(&object.body)) {
        for (int32_t reference : array->references)
          check(reference, id);
      }
    }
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

  // nullopt for a value of no kind Value holds.
  std::optional<Value> RootValue(const MemberInfo& member, const Slot& slot) {
    const std::string from = "member " + member.name;
    if (slot.tag == Slot::Tag::Skipped) return std::nullopt;
    switch (member.kind) {
      case Kind::Bool:
        return Value(slot.value != 0);
      case Kind::Int32:
        return Value(slot.value);
      case Kind::String:
        return StringValue(slot, from);
      case Kind::IntList:
        if (slot.tag == Slot::Tag::Null) return Value(NullObject{});
        return Value(ListValue(slot.value, from));
      case Kind::Other:
        if (slot.tag == Slot::Tag::Null) return Value(NullObject{});
        if (IsString(slot.value)) return StringValue(slot, from);
        return std::nullopt;
      case Kind::IntArray:
      case Kind::Primitive:
        return std::nullopt;
    }
    return std::nullopt;
  }

  bool IsString(int32_t id) const {
    const auto found = table_.objects.find(id);
    return found != table_.objects.end() && std::holds_alternative<std::string>(found->second.body);
  }

  Value StringValue(const Slot& slot, const std::string& from) {
    if (slot.tag == Slot::Tag::Null) return std::optional<std::string>();
    const auto* text = std::get_if<std::string>(&Follow(slot.value, {table_.rootId}, from).body);
    if (text == nullptr) {
      throw Malformed{from + ": object " + std::to_string(slot.value) + " is not a string"};
    }
    return std::optional<std::string>(*text);
  }
  IntList ListValue(int32_t id, const std::string& from) {
    const Object& object = Follow(id, {table_.rootId}, from);
    Unshared(object, id, from);
    const auto* body = std::get_if<ClassBody>(&object.body);
    if (body == nullptr || !IsIntList(table_.infos[body->info])) {
      throw Malformed{from + ": object " + std::to_string(id) + " is not a List<int>"};
    }
    const ClassInfo& info = table_.infos[body->info];
    const int32_t itemsId = body->slots[IndexOf(info, "_items")].value;
    const int32_t size = body->slots[IndexOf(info, "_size")].value;
    const int32_t version = body->slots[IndexOf(info, "_version")].value;
    const Object& array = Follow(itemsId, {table_.rootId, id}, from + "._items");
    Unshared(array, itemsId, from);
    const auto* items = std::get_if<std::vector<int32_t>>(&array.body);
    if (items == nullptr) {
      throw Malformed{from + ": object " + std::to_string(itemsId) + " is not an Int32 array"};
    }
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
  std::vector<std::string>& skipped_;
};

}  // namespace

ReadResult Read(std::span<const uint8_t> bytes) {
  ReadResult result;
  if (bytes.size() > kMaxFileBytes) {
    result.error = "file of " + std::to_string(bytes.size()) + " bytes is over the " +
                   std::to_string(kMaxFileBytes) + " byte cap";
    return result;
  }
  try {
    Table table = Parser(bytes, result.records).Run();
    result.object = Resolver(table, result.skippedMembers).Root();
  } catch (const Malformed& problem) {
    result.error = problem.what;
  }
  return result;
}

}  // namespace Stompvale::Nrbf
