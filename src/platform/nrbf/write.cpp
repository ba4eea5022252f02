/*
 * Serialises one root object into a .NET binary formatter stream held in a byte vector. The root
 * record comes first and takes its strings inline, but each list member leaves only a reference
 * there and is queued. Once the root is complete, the queue is walked twice, first for the list
 * objects and then for their backing arrays. One id counter runs through all of these steps, so
 * the order of the calls decides the ids as well as the layout.
 */
#include <algorithm>
#include <bit>
#include <map>

#include "platform/nrbf.h"
#include "platform/nrbf/format.h"

namespace Stompvale::Nrbf {
namespace {

// The formatter gives the root id 1 and its library id 2; later objects count up from 3.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;

// A List<int> grown one Add at a time ends with 4, 8, 16... slots, so that is what we write.
int32_t GrownCapacity(std::size_t count) {
  if (count == 0) return 0;
  // Counts 1 to 4 give 4, and 5 gives 8.
  return static_cast<int32_t>(std::bit_ceil(std::max<std::size_t>(count, 4)));
}

// A capacity of 0 means none was recorded, so it is worked out from the count. A recorded one is
// raised to the count if smaller, so the array always has room for its items.
int32_t ArrayLength(const IntList& list) {
  const auto count = static_cast<int32_t>(list.items.size());
  if (list.capacity == 0) return GrownCapacity(list.items.size());
  return std::max(list.capacity, count);
}

// Good for one stream: the id counter, string table and queue are never reset.
class Writer {
 public:
  std::vector<uint8_t> Finish(const ClassObject& root) {
    Header();
    Tag(RecordType::BinaryLibrary);
    I32(kLibraryId);
    String(root.libraryName);
    RootClass(root);
    // The formatter writes referenced objects in the order it met them: lists, then their arrays.
    for (std::size_t i = 0; i < lists_.size(); ++i)
      List(i);
    for (std::size_t i = 0; i < lists_.size(); ++i)
      Array(*lists_[i].list, lists_[i].arrayId);
    Tag(RecordType::MessageEnd);
    // The move is spelled out because a member, unlike a local, would be copied on return.
    return std::move(out_);
  }

 private:
  struct PendingList {
    // Points into the root's members, so the root must stay alive and unchanged until Finish
    // returns.
    const IntList* list;
    int32_t id;
    // Stays 0 until List() assigns it, which is why every list is written before the first array.
    int32_t arrayId = 0;
  };

  void U8(uint8_t value) { out_.push_back(value); }
  void Tag(RecordType type) { U8(static_cast<uint8_t>(type)); }

  void I32(int32_t value) {
    // Shifting the unsigned form gives low byte first on any host; -1 becomes four 0xFF bytes.
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
      U8(static_cast<uint8_t>(bits >> shift));
  }

  // The length prefix counts bytes, not characters, seven bits at a time with the low group first
  // and the high bit meaning more follow. A length of 300 is written as 0xAC 0x02.
  void String(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    for (; length >= 0x80; length >>= 7)
      U8(static_cast<uint8_t>(length | 0x80));
    U8(static_cast<uint8_t>(length));
    out_.insert(out_.end(), text.begin(), text.end());
  }

  void Header() {
    Tag(RecordType::SerializedStreamHeader);
    I32(kRootId);
    I32(-1);  // header id: no remoting headers
    I32(1);   // major version
    I32(0);   // minor version
  }

  void RootClass(const ClassObject& root) {
    Tag(RecordType::ClassWithMembersAndTypes);
    I32(kRootId);
    String(root.className);
    I32(static_cast<int32_t>(root.members.size()));
    // The format groups names, types, extra type details and values, hence four passes, which must
    // all keep the same member order.
    for (const Member& member : root.members)
      String(member.name);
    for (const Member& member : root.members)
      U8(BinaryType(member.value));
    for (const Member& member : root.members)
      AdditionalInfo(member.value);
    I32(kLibraryId);
    for (const Member& member : root.members)
      MemberValue(member.value);
  }

  static uint8_t BinaryType(const Value& value) {
    if (std::holds_alternative<IntList>(value)) return kTypeSystemClass;
    if (std::holds_alternative<std::optional<std::string>>(value)) return kTypeString;
    if (std::holds_alternative<NullObject>(value)) return kTypeObject;
    // Whatever is not matched above counts as primitive, so a new kind of value needs a case here,
    // in AdditionalInfo() and in MemberValue().
    return kTypePrimitive;
  }

  // Strings and null objects add nothing here, since their type byte says it all.
  void AdditionalInfo(const Value& value) {
    if (std::holds_alternative<bool>(value)) U8(kPrimitiveBoolean);
    if (std::holds_alternative<int32_t>(value)) U8(kPrimitiveInt32);
    if (std::holds_alternative<IntList>(value)) String(kIntListClassName);
  }

  void MemberValue(const Value& value) {
    if (const auto* flag = std::get_if<bool>(&value)) U8(*flag ? 1 : 0);
    if (const auto* number = std::get_if<int32_t>(&value)) I32(*number);
    if (const auto* text = std::get_if<std::optional<std::string>>(&value)) StringValue(*text);
    if (std::holds_alternative<NullObject>(value)) Tag(RecordType::ObjectNull);
    if (const auto* list = std::get_if<IntList>(&value)) {
      // The id is taken now, though the record comes later: a root holding one new string and then
      // two lists uses 3 for the string, 4 and 5 for the lists, and List() then gives 6 and 7 to
      // the arrays.
      lists_.push_back({list, nextId_++});
      MemberReference(lists_.back().id);
    }
  }

  // Equal strings share one record, as the formatter does for the interned empty string.
  void StringValue(const std::optional<std::string>& text) {
    // An absent string is a null record, while an empty one is a real string with its own id.
    if (!text) return Tag(RecordType::ObjectNull);
    if (const auto known = stringIds_.find(*text); known != stringIds_.end()) {
      return MemberReference(known->second);
    }
    stringIds_.emplace(*text, nextId_);
    Tag(RecordType::BinaryObjectString);
    I32(nextId_++);
    String(*text);
  }

  void MemberReference(int32_t id) {
    Tag(RecordType::MemberReference);
    I32(id);
  }

  // Only the first list carries the member metadata; later ones point back at it by id.
  void List(std::size_t index) {
    // Holding a reference is fine because the queue no longer grows once the root is written.
    PendingList& pending = lists_[index];
    if (index == 0) {
      ListMetadata(pending.id);
    } else {
      Tag(RecordType::ClassWithId);
      I32(pending.id);
      I32(lists_.front().id);
    }
    pending.arrayId = nextId_++;
    MemberReference(pending.arrayId);
    // The item count, not the array length, which may be larger.
    I32(static_cast<int32_t>(pending.list->items.size()));
    I32(pending.list->version);
  }

  void ListMetadata(int32_t id) {
    Tag(RecordType::SystemClassWithMembersAndTypes);
    I32(id);
    String(kIntListClassName);
    I32(3);
    for (std::string_view name : {"_items", "_size", "_version"})
      String(name);
    for (uint8_t type : {kTypePrimitiveArray, kTypePrimitive, kTypePrimitive})
      U8(type);
    for (int i = 0; i < 3; ++i)
      U8(kPrimitiveInt32);
  }

  void Array(const IntList& list, int32_t id) {
    const int32_t length = ArrayLength(list);
    Tag(RecordType::ArraySinglePrimitive);
    I32(id);
    I32(length);
    U8(kPrimitiveInt32);
    for (int32_t item : list.items)
      I32(item);
    // Spare slots are written as zeros: three items with no recorded capacity give a length of 4
    // and one trailing zero.
    for (auto i = static_cast<int32_t>(list.items.size()); i < length; ++i)
      I32(0);
  }

  std::vector<uint8_t> out_;
  std::vector<PendingList> lists_;
  std::map<std::string, int32_t, std::less<>> stringIds_;
  int32_t nextId_ = 3;
};

}  // namespace

std::vector<uint8_t> Write(const ClassObject& root) {
  return Writer().Finish(root);
}

}  // namespace Stompvale::Nrbf
