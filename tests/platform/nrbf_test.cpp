/*
 * Checks the reader and writer of .NET binary object streams against two reference files, whose
 * contents are spelled out as expected records. Good files must load to those records and be
 * rewritten byte for byte. Bad ones are made by patching copies at offsets found by searching for
 * byte patterns, or by letting the writer exceed the reader's limits. Streams with members the
 * writer never produces are put together by hand from small byte helpers. Read reports failure
 * through an empty object and an error text, so the tests for refused files check the text too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/nrbf.h"

using namespace std::string_view_literals;
using namespace Stompvale::Nrbf;

namespace {

using Bytes = std::vector<uint8_t>;

// The library name stored in the reference files. The expected records need it exactly, because
// they are also written out and compared byte for byte.
constexpr std::string_view kToolLibrary =
    "GameDataTool, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Throws when the file is missing, since an empty result would look like a truncated stream and
// hide the real cause.
Bytes Fixture(std::string_view name) {
  std::ifstream in(std::string(STOMPVALE_FIXTURES) + "/" + std::string(name), std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + std::string(name));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Offset just past the first occurrence of pattern, so a test can patch the bytes around it.
std::size_t After(const Bytes& bytes, std::string_view pattern) {
  // Patterns are passed as sv literals because many contain zero bytes, which would cut a plain C
  // string short. The cast is needed where char is signed: a byte such as 0xff would otherwise
  // never match.
  const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end(),
                                 [](uint8_t b, char c) { return b == static_cast<uint8_t>(c); });
  // Throwing here keeps a changed fixture from being patched at a meaningless place.
  if (found == bytes.end()) throw std::logic_error("pattern not in the file");
  return static_cast<std::size_t>(found - bytes.begin()) + pattern.size();
}

// Works on its own copy, so one fixture can serve many cases. The new bytes go in where the old
// ones were removed and may differ in length; an erase of 0 only inserts.
Bytes Spliced(Bytes bytes, std::size_t at, std::size_t erase, std::string_view insert) {
  bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at),
              bytes.begin() + static_cast<std::ptrdiff_t>(at + erase));
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), insert.begin(), insert.end());
  return bytes;
}

// Overwrites four bytes with the value, lowest byte first: 7 becomes 07 00 00 00 and -1 becomes
// four ff bytes. An offset past the end throws.
Bytes WithI32(Bytes bytes, std::size_t at, int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.at(at + i) = static_cast<uint8_t>(uint32_t(value) >> (8 * i));
  return bytes;
}

Bytes WithByte(Bytes bytes, std::size_t at, uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

// String members are held as an optional, so an empty string and a null one stay different values.
Value Text(std::string text) {
  return std::optional<std::string>(std::move(text));
}

// A null string. A null in a list member is a NullObject instead, as the test of odd values shows.
Value Null() {
  return std::optional<std::string>();
}

ClassObject GameData(std::vector<Member> members) {
  return {"GameData", std::string(kToolLibrary), std::move(members)};
}

// Member order matters, because the writer follows it and ExpectRecord compares by position. The
// list holds nine items in an array of 16 slots, and that 16 must be given here for the rewritten
// file to match the reference.
ClassObject NewRecord() {
  return GameData({{"isPromoCodeApplied", false},
                   {"isRated", false},
                   {"UnlockedLevel", 1},
                   {"SoundPref", 1},
                   {"CashPref", 0},
                   {"BestScorePref", 0},
                   {"LastSelectedDinosaur", 1},
                   {"HelpValue", 0},
                   {"DinoUnlockSystem", IntList{{1, 0, 0, 0, 0, 0, 0, 0, 0}, 9, 16}},
                   {"DailyBonusTime", Text("")},
                   {"DailyBonusDayCount", 0},
                   {"WelcomeBonusPopup", 0},
                   {"TimerVehicleUnlock", Text("")}});
}

// Covers what the new record does not: a true flag, a string with text in it and a null string
// where the other file has an empty one.
ClassObject PlayedRecord() {
  return GameData({{"isPromoCodeApplied", false},
                   {"isRated", true},
                   {"UnlockedLevel", 9},
                   {"SoundPref", 1},
                   {"CashPref", 123456},
                   {"BestScorePref", 0},
                   {"LastSelectedDinosaur", 4},
                   {"HelpValue", 1},
                   {"DinoUnlockSystem", IntList{{1, 1, 0, 1, 0, 0, 0, 0, 0}, 9, 16}},
                   {"DailyBonusTime", Text("12/22/2026 20:00:00")},
                   {"DailyBonusDayCount", 3},
                   {"WelcomeBonusPopup", 1},
                   {"TimerVehicleUnlock", Null()}});
}

struct FixtureCase {
  std::string_view file;
  ClassObject expected;
};

std::vector<FixtureCase> Fixtures() {
  return {{"GameData-new.dat", NewRecord()}, {"GameData-played.dat", PlayedRecord()}};
}

// A failed ASSERT leaves only this helper, so the caller's loop goes on to its next case. The
// sizes are asserted before the loop because it indexes both lists, and members are compared
// singly so that a failure names the one that differs.
void ExpectRecord(const ReadResult& result, const ClassObject& expected) {
  ASSERT_TRUE(result.object) << result.error;
  EXPECT_EQ(result.object->className, expected.className);
  EXPECT_EQ(result.object->libraryName, expected.libraryName);
  ASSERT_EQ(result.object->members.size(), expected.members.size());
  for (std::size_t i = 0; i < expected.members.size(); ++i) {
    EXPECT_TRUE(result.object->members[i] == expected.members[i]) << expected.members[i].name;
  }
}

TEST(NrbfFixtures, LoadToTheRecordedValues) {
  for (const FixtureCase& fixture : Fixtures()) {
    SCOPED_TRACE(fixture.file);
    ExpectRecord(Read(Fixture(fixture.file)), fixture.expected);
  }
}

// Two members are empty strings, but the file stores the text once: the first member holds the
// string record and the other refers to it by id.
TEST(NrbfFixtures, NewFileSharesOneEmptyString) {
  const Bytes bytes = Fixture("GameData-new.dat");
  const ReadResult result = Read(bytes);
  ASSERT_TRUE(result.object) << result.error;
  EXPECT_EQ(
      std::count(result.records.begin(), result.records.end(), RecordType::BinaryObjectString), 1);
  EXPECT_EQ(result.object->Find("TimerVehicleUnlock")->value, Text(""));
  // Renumbering the one string record leaves the second member's reference with nothing to
  // point at, which shows it really was a reference.
  const Bytes renumbered = WithI32(bytes, After(bytes, "\x06\x04\x00\x00\x00"sv) - 4, 7);
  // Once the record carries id 7 nothing has id 4 any more, and the error names the member that
  // still asks for it.
  EXPECT_EQ(Read(renumbered).error, "member TimerVehicleUnlock: dangling reference to object 4");
}

TEST(NrbfWrite, RewritesTheReferenceFilesByteForByte) {
  for (const FixtureCase& fixture : Fixtures()) {
    SCOPED_TRACE(fixture.file);
    // Reading back would not notice a change in object ids, record order or spare array slots;
    // comparing the bytes does.
    EXPECT_EQ(Write(fixture.expected), Fixture(fixture.file));
  }
}

TEST(NrbfWrite, FreshRecordHasTheReferenceRecordSequence) {
  ClassObject fresh = NewRecord();
  fresh.libraryName = "Stompvale";
  // Member 8 is the list. A capacity of 0 leaves the choice to the writer, which takes 16 for nine
  // items. The library name differs from the fixture's, so only the sequence of record types can
  // be compared, not the bytes.
  std::get<IntList>(fresh.members[8].value).capacity = 0;
  const ReadResult ours = Read(Write(fresh));
  const ReadResult reference = Read(Fixture("GameData-new.dat"));
  ASSERT_TRUE(ours.object) << ours.error;
  EXPECT_EQ(ours.records, reference.records);
}

TEST(NrbfWrite, ChoosesTheCapacityOfAGrownList) {
  // Pairs of item count and expected capacity: none for an empty list, then 4, doubling whenever
  // the items no longer fit. Five items need 8 and nine need 16.
  const std::vector<std::pair<int, int32_t>> cases = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}};
  for (const auto& [count, capacity] : cases) {
    SCOPED_TRACE(count);
    const ClassObject record{"Lists", "Stompvale", {{"list", IntList{std::vector(count, 7)}}}};
    const ReadResult result = Read(Write(record));
    ASSERT_TRUE(result.object) << result.error;
    const auto& list = std::get<IntList>(result.object->members[0].value);
    EXPECT_EQ(list.capacity, capacity);
    EXPECT_EQ(list.items, std::vector(count, 7));
  }
}

TEST(NrbfWrite, OwnFilesReadBack) {
  // Exactly at the limit, which must still be readable. One byte more is among the refused files
  // below.
  const std::string longText(kMaxStringBytes, 'x');
  std::vector<int32_t> full(kMaxArrayLength);
  // Every item gets a different value, from -30000 upward, so a shifted or repeated item would
  // show.
  for (std::size_t i = 0; i < full.size(); ++i)
    full[i] = static_cast<int32_t>(i) - 30000;
  // The edges of each kind: no members at all, empty and null strings that occur twice, text
  // beyond ASCII, the smallest and largest int, and lists that are empty, partly filled or at the
  // length limit. The 300 byte string needs a second length byte, as one holds only up to 127.
  const std::vector<ClassObject> cases = {
      {"Empty", "", {}},
      {"Strings",
       "Stompvale",
       {{"empty", Text("")},
        {"null", Null()},
        {"unicode", Text("T-Rex \xF0\x9F\xA6\x96 \xC3\xBC\xC3\xA9")},
        {"medium", Text(std::string(300, 'm'))},
        {"longest", Text(longText)},
        {"again", Text("")},
        {"nullAgain", Null()}}},
      {"Numbers",
       "Stompvale",
       {{"min", INT32_MIN}, {"minusOne", -1}, {"max", INT32_MAX}, {"yes", true}, {"no", false}}},
      {"Lists",
       "Stompvale",
       {{"empty", IntList{{}, 0, 0}},
        {"nine", IntList{{1, -1, 0, 1, INT32_MIN, 0, 0, 0, 9}, 12, 16}},
        {"roomy", IntList{{5}, -3, 100}},
        {"full", IntList{full, 1, static_cast<int32_t>(kMaxArrayLength)}}}},
  };
  for (const ClassObject& record : cases) {
    SCOPED_TRACE(record.className);
    ExpectRecord(Read(Write(record)), record);
  }
}

TEST(NrbfRead, RefusesEveryTruncation) {
  for (const FixtureCase& fixture : Fixtures()) {
    const Bytes bytes = Fixture(fixture.file);
    // Tries every cut from 0 bytes to one short of the whole file. The error must give the cut
    // itself as its position, not the start of the field being read.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
      const ReadResult result = Read(std::span(bytes).first(length));
      EXPECT_FALSE(result.object) << fixture.file << " cut to " << length;
      EXPECT_EQ(result.error, "truncated at byte " + std::to_string(length));
    }
  }
}

// Flips may land on a value and stay readable; whatever reads must then survive a rewrite.
TEST(NrbfRead, SurvivesEveryBitFlip) {
  for (const FixtureCase& fixture : Fixtures()) {
    const Bytes bytes = Fixture(fixture.file);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      for (int bit = 0; bit < 8; ++bit) {
        const ReadResult result = Read(WithByte(bytes, at, bytes[at] ^ (1u << bit)));
        // Being refused is a fine outcome for a flipped bit; what matters is that Read returns at
        // all.
        if (!result.object) continue;
        const ReadResult again = Read(Write(*result.object));
        // Objects are compared rather than bytes, because a flip can leave a layout that reads
        // well but that the writer would lay out differently.
        EXPECT_TRUE(again.object == result.object) << fixture.file << " byte " << at;
      }
    }
  }
}

TEST(NrbfRead, ReportsTheClassNameFound) {
  const Bytes bytes = Fixture("GameData-new.dat");
  // The leading length byte 8 makes the pattern match the class name and not the library name,
  // which also starts with GameData. The last letter is changed, and Read passes the unknown name
  // on instead of refusing it.
  const ReadResult result = Read(WithByte(bytes, After(bytes, "\x08GameData"sv) - 1, 'b'));
  ASSERT_TRUE(result.object) << result.error;
  EXPECT_EQ(result.object->className, "GameDatb");
}

// Files a .NET writer may produce that our own writer never does.
TEST(NrbfRead, AcceptsOtherWriterLayouts) {
  const Bytes played = Fixture("GameData-played.dat");
  // A whole string record: type, id 4, length 19 and the text. The literal is split after \x13
  // because the hex escape would otherwise take in the digits that follow.
  const std::string_view inlineString =
      "\x06\x04\x00\x00\x00\x13"
      "12/22/2026 20:00:00"sv;
  // The member now refers to a string that has not appeared yet. This stream is only a halfway
  // step, as nothing in it has id 4 until the next line puts the record in front of the final end
  // byte.
  const Bytes forward = Spliced(played, After(played, inlineString) - inlineString.size(),
                                inlineString.size(), "\x09\x04\x00\x00\x00"sv);
  const Bytes stringAtTheEnd = Spliced(forward, forward.size() - 1, 0, inlineString);

  Bytes olderMscorlib = played;
  for (int i = 0; i < 2; ++i) {
    // Each round patches the first remaining match, so the second round finds the next place.
    olderMscorlib = WithByte(olderMscorlib, After(olderMscorlib, "Version=4"sv) - 1, '2');
  }
  // The pattern ends where the array's items start, so 4 * 12 more bytes is slot 12. The list
  // counts nine items, which makes slots 9 to 15 spare, and the 42 left there must not reach the
  // result.
  const Bytes staleSlot =
      WithI32(played, After(played, "\x0f\x05\x00\x00\x00\x10\x00\x00\x00\x08"sv) + 4 * 12, 42);

  for (const Bytes& bytes : {stringAtTheEnd, olderMscorlib, staleSlot}) {
    ExpectRecord(Read(bytes), PlayedRecord());
  }
}

struct BadCase {
  std::string_view what;
  Bytes bytes;
  std::string_view error;  // expected somewhere in the message
};

// Two lists are needed because the second one does not repeat the class description but points
// back to the first, which gives the tests a back reference to break.
ClassObject TwoLists() {
  return {"Lists", "Stompvale", {{"a", IntList{{1}, 0, 1}}, {"b", IntList{{2}, 0, 1}}}};
}

std::vector<BadCase> BadFilesFromTheReference() {
  const Bytes b = Fixture("GameData-new.dat");
  // The list's item count comes straight after the reference to its array, so the offset just past
  // that reference is where the count starts, and four bytes back is the id it refers to.
  const std::size_t size = After(b, "\x09\x05\x00\x00\x00"sv);
  const std::size_t itemsRef = size - 4;
  // The pattern is a type byte and a four byte id; stepping back four gives the offset of the id
  // alone. The next two offsets are found the same way.
  const std::size_t listRef = After(b, "\x09\x03\x00\x00\x00"sv) - 4;
  const std::size_t stringId = After(b, "\x06\x04\x00\x00\x00"sv) - 4;
  const std::size_t timerRef = After(b, "\x09\x04\x00\x00\x00"sv) - 4;
  // In the array record the length follows the id directly.
  const std::size_t arrayLength = After(b, "\x0f\x05\x00\x00\x00"sv);
  // Points at the length byte in front of the library's name, which the string length cases
  // replace with longer encodings.
  const std::size_t libraryName = After(b, "\x0c\x02\x00\x00\x00"sv);
  Bytes padded = b;
  // The added bytes are zeros. One byte over the limit is enough to be refused.
  padded.resize(kMaxFileBytes + 1);
  // Lengths are stored seven bits to a byte, lowest first, so 80 80 80 01 means 2097152 and ff ff
  // ff ff 0f goes past 31 bits. Turning the string record's type from 6 into 8 makes the first
  // byte of its id, a 4, be read as a primitive type. An array length of 65536 passes the limit
  // and then runs out of file. The duplicate member works because both names have 13 letters, so
  // the stored length still fits.
  return {
      {"oversized file", padded, "over the 1048576 byte cap"},
      {"not a stream", WithByte(b, 0, 1), "not a serialized object stream at byte 0"},
      {"other format version", WithI32(b, 9, 2), "unknown format version"},
      {"list size beyond its array", WithI32(b, size, 17), "list size 17 outside its array of 16"},
      {"negative list size", WithI32(b, size, -1), "list size -1"},
      {"dangling reference", WithI32(b, timerRef, 7), "dangling reference to object 7"},
      {"list member pointing at the root", WithI32(b, listRef, 1), "cyclic reference to object 1"},
      {"list items pointing at the list", WithI32(b, itemsRef, 3), "cyclic reference to object 3"},
      {"duplicate object id", WithI32(b, stringId, 3), "duplicate object id 3"},
      {"object id of the library", WithI32(b, stringId, 2), "duplicate object id 2"},
      {"zero object id", WithI32(b, stringId, 0), "object id 0 is not positive"},
      {"trailing bytes", Spliced(b, b.size(), 0, "\x0b"sv), "trailing bytes after the end record"},
      {"string member pointing at the list", WithI32(b, timerRef, 3), "object 3 is not a string"},
      {"list member pointing at a string", WithI32(b, listRef, 4), "object 4 is not a List<int>"},
      {"list items pointing at a string", WithI32(b, itemsRef, 4), "not an Int32 array"},
      {"typed primitive record of no type", WithByte(b, stringId - 1, 8), "primitive type 4"},
      {"unknown top-level record", WithByte(b, b.size() - 1, 18), "unexpected record type 18"},
      {"remoting record", WithByte(b, b.size() - 1, 21), "unexpected record type 21"},
      {"root that is a string", WithI32(b, 1, 4), "root object 4 is not a class"},
      {"array length over the cap", WithI32(b, arrayLength, INT32_MAX), "array length 2147483647"},
      {"array longer than the file", WithI32(b, arrayLength, 65536), "truncated at byte"},
      {"string length over 31 bits", Spliced(b, libraryName, 1, "\xff\xff\xff\xff\x0f"sv),
       "string length over 31 bits"},
      {"string length over the cap", Spliced(b, libraryName, 1, "\x80\x80\x80\x01"sv),
       "string of 2097152 bytes"},
      {"duplicate member name", Spliced(b, After(b, "BestScorePref"sv) - 13, 13, "UnlockedLevel"),
       "duplicate member UnlockedLevel"},
  };
}

// The writer does not apply the reader's limits, which makes it the easy way to get files that go
// just past them.
std::vector<BadCase> BadFilesFromOurWriter() {
  const Bytes played = Fixture("GameData-played.dat");
  const Bytes lists = Write(TwoLists());
  // A record of type 1 with object id 4 is the second list. The next four bytes name the object
  // whose class description it borrows.
  const std::size_t metadataId = After(lists, "\x01\x04\x00\x00\x00"sv);
  ClassObject wide{"Wide", "Stompvale", {}};
  // The <= adds one member too many, 257 in all. Numbered names keep them distinct, so the count
  // is what gets refused and not a duplicate.
  for (std::size_t i = 0; i <= kMaxMembers; ++i)
    wide.members.push_back({std::to_string(i), 0});
  // The 0xff lands on the second slash of the date, and no UTF-8 text can contain that byte. In
  // the case of the list used twice, both members point at object 3.
  return {
      {"string over the cap",
       Write({"Big", "Stompvale", {{"text", Text(std::string(kMaxStringBytes + 1, 'x'))}}}),
       "string of 65537 bytes"},
      {"array over the cap",
       Write({"Big",
              "Stompvale",
              {{"list", IntList{{}, 0, static_cast<int32_t>(kMaxArrayLength) + 1}}}}),
       "array length 65537"},
      {"too many members", Write(wide), "member count 257"},
      {"invalid UTF-8", WithByte(played, After(played, "12/22"sv), 0xFF),
       "string that is not UTF-8"},
      {"list referenced twice", WithI32(lists, After(lists, "\x09\x04\x00\x00\x00"sv) - 4, 3),
       "object 3 is referenced twice"},
      {"metadata of no earlier class", WithI32(lists, metadataId, 9), "no earlier class"},
  };
}

TEST(NrbfRead, RefusesMalformedFiles) {
  for (const auto& cases : {BadFilesFromTheReference(), BadFilesFromOurWriter()}) {
    for (const BadCase& bad : cases) {
      SCOPED_TRACE(bad.what);
      const ReadResult result = Read(bad.bytes);
      EXPECT_FALSE(result.object);
      // Checking the message as well keeps a file that is refused for some other reason from
      // passing.
      EXPECT_NE(result.error.find(bad.error), std::string::npos) << result.error;
    }
  }
}

// ---- what other .NET writers may put in a file ----

Bytes operator+(Bytes a, const Bytes& b) {
  // The left side is already a copy, so a chain of + builds up a record without changing any of
  // its pieces.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Bytes(4) with round brackets is four zero bytes to write into; curly ones would make a single
// byte of value 4.
Bytes Le32(int32_t value) {
  return WithI32(Bytes(4), 0, value);
}

// Writes a single length byte, so the text must stay under 128 bytes; from there on the format
// expects a further length byte.
Bytes Str(std::string_view text) {
  return Bytes{uint8_t(text.size())} + Bytes(text.begin(), text.end());
}

// A member of a test class: its type byte, the type's extra info and its value as written.
struct Extra {
  std::string name;
  uint8_t type;
  // What the stream says about the type beyond its type byte, such as 8 for an Int32. Left empty
  // for kinds that need nothing more, like string arrays.
  Bytes info;
  Bytes value;
};

// A stream holding one class "Extras" of library 2 with an Int32 member "kept" (7) and then
// `extras`; `tail` holds the records after the root, such as the arrays it refers to.
Bytes Stream(const std::vector<Extra>& extras, const Bytes& tail = {}) {
  // The member every test can check: type 0 is a primitive, 8 makes it an Int32 and its value is
  // 7.
  std::vector<Extra> members = {{"kept", 0, {8}, Le32(7)}};
  members.insert(members.end(), extras.begin(), extras.end());
  // The stream header. Its first number says that object 1 is the root, which is the id given to
  // the class below.
  Bytes b = Bytes{0} + Le32(1) + Le32(-1) + Le32(1) + Le32(0);
  b = b + Bytes{12} + Le32(2) + Str("Lib");
  // The member count has to include "kept", so it is taken from the joined list.
  b = b + Bytes{5} + Le32(1) + Str("Extras") + Le32(int32_t(members.size()));
  // The format groups a class by kind of information: all names, then all type bytes, then all
  // extra info, then the library id, and only then the values. That is why there are four loops
  // instead of one.
  for (const Extra& m : members)
    b = b + Str(m.name);
  for (const Extra& m : members)
    b.push_back(m.type);
  for (const Extra& m : members)
    b = b + m.info;
  b = b + Le32(2);
  for (const Extra& m : members)
    b = b + m.value;
  // The end record has to come last, after whatever objects the tail adds.
  return b + tail + Bytes{11};
}

Bytes Ref(int32_t id) {
  return Bytes{9} + Le32(id);
}

// A value type nested `depth` deep inside its parent, as the .NET writer numbers them.
Bytes NestedStructs(int depth) {
  // The outermost level describes class N in full, with one member that is again an N. Deeper
  // levels only borrow that description from object -1, and a null closes the innermost. Depth 3
  // therefore adds levels -2 and -3.
  Bytes b =
      Bytes{5} + Le32(-1) + Str("N") + Le32(1) + Str("n") + Bytes{4} + Str("N") + Le32(2) + Le32(2);
  for (int i = 2; i <= depth; ++i)
    b = b + Bytes{1} + Le32(-i) + Le32(-1);
  return b + Bytes{10};
}

TEST(NrbfRead, SkipsMembersOfEveryOtherKindAsADotNetReaderDoes) {
  const Extra nested{"x", 4, Str("N") + Le32(2), NestedStructs(3)};
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Each value must be skipped by exactly its own length, or the records after it are misread. The
  // runs of nulls, 200 and 100, add up to the array's 300 items, and the rectangular array is 2 by
  // 2, so it takes 16 bytes. The Char is a single character that fills two bytes in UTF-8.
  const std::vector<Case> cases = {
      {"Single", Stream({{"x", 0, {11}, Bytes(4, 1)}})},
      {"Int64", Stream({{"x", 0, {9}, Bytes(8, 0xff)}})},
      {"Double", Stream({{"x", 0, {6}, Bytes(8, 2)}})},
      {"DateTime", Stream({{"x", 0, {13}, Bytes(8, 3)}})},
      {"Decimal", Stream({{"x", 0, {5}, Str("1.5")}})},
      {"Char", Stream({{"x", 0, {3}, {0xc3, 0xa9}}})},
      {"Int32 array", Stream({{"x", 7, {8}, Ref(3)}},
                             Bytes{15} + Le32(3) + Le32(2) + Bytes{8} + Le32(1) + Le32(2))},
      {"Double array",
       Stream({{"x", 7, {6}, Ref(3)}}, Bytes{15} + Le32(3) + Le32(1) + Bytes{6} + Bytes(8, 0))},
      {"string array", Stream({{"x", 6, {}, Ref(3)}}, Bytes{17} + Le32(3) + Le32(2) + Bytes{6} +
                                                          Le32(4) + Str("a") + Bytes{10})},
      {"object array with runs of nulls",
       Stream({{"x", 5, {}, Ref(3)}},
              Bytes{16} + Le32(3) + Le32(300) + Bytes{13, 200} + Bytes{14} + Le32(100))},
      {"rectangular Int32 array",
       Stream({{"x", 2, {}, Ref(3)}}, Bytes{7} + Le32(3) + Bytes{2} + Le32(2) + Le32(2) + Le32(2) +
                                          Bytes{0, 8} + Bytes(16, 0))},
      {"boxed Int64", Stream({{"x", 2, {}, Bytes{8, 9} + Bytes(8, 0)}})},
      {"nested value types", Stream({nested})},
      {"an object nobody refers to", Stream({}, Bytes{6} + Le32(9) + Str("stray"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult result = Read(c.bytes);
    ASSERT_TRUE(result.object) << result.error;
    ASSERT_EQ(result.object->members.size(), 1u);
    EXPECT_EQ(result.object->Find("kept")->value, Value(int32_t(7)));
    // That stream has no member "x", only a string record that nothing refers to, so there is no
    // skipped name to expect.
    if (std::string_view(c.what) != "an object nobody refers to") {
      EXPECT_EQ(result.skippedMembers, std::vector<std::string>{"x"});
    }
  }
}

TEST(NrbfRead, ReadsOddValuesOfKnownKindsAsADotNetReaderDoes) {
  const ReadResult flags =
      Read(Stream({{"two", 0, {1}, {2}}, {"ff", 0, {1}, {0xff}}, {"zero", 0, {1}, {0}}}));
  ASSERT_TRUE(flags.object) << flags.error;
  EXPECT_EQ(flags.object->Find("two")->value, Value(true)) << "any byte but 0 is true";
  EXPECT_EQ(flags.object->Find("ff")->value, Value(true));
  EXPECT_EQ(flags.object->Find("zero")->value, Value(false));

  const Bytes b = Fixture("GameData-new.dat");
  const std::size_t listRef = After(b, "\x09\x03\x00\x00\x00"sv) - 4;
  // One byte back from the id is the start of the reference record. Its five bytes give way to the
  // single byte of a null, and the list itself stays in the file with nothing pointing at it.
  const Bytes withoutList = Spliced(b, listRef - 1, 5, "\x0a"sv);
  const ReadResult nullList = Read(withoutList);
  ASSERT_TRUE(nullList.object) << nullList.error;
  EXPECT_EQ(nullList.object->Find("DinoUnlockSystem")->value, Value(NullObject{}));
  const ReadResult again = Read(Write(*nullList.object));
  EXPECT_TRUE(again.object == nullList.object) << "a null survives a rewrite";

  // Overwriting the two digits turns Int32 into Int64 without changing the name's length. The
  // member is then skipped like any other kind, and the file stays readable.
  const std::size_t digits = After(b, "[[System.Int"sv);
  const ReadResult longs = Read(WithByte(WithByte(b, digits, '6'), digits + 1, '4'));
  ASSERT_TRUE(longs.object) << longs.error;
  EXPECT_EQ(longs.skippedMembers, std::vector<std::string>{"DinoUnlockSystem"})
      << "a list of another type is no list of ours";
}

TEST(NrbfRead, RefusesWhatADotNetReaderRefusesOrWhatGoesOverTheCaps) {
  // Each stream goes wrong in one place: 40 levels where 32 are allowed, a run of three nulls in
  // an array of two. The rectangular array's 65536 by 65536 items come to 2 to the power 32, which
  // would wrap to 0 in 32 bits and slip under the limit. Negative ids are accepted for nested
  // value types, but not for an object at the top level.
  const std::vector<BadCase> cases = {
      {"primitive of no type", Stream({{"x", 0, {4}, {}}}), "primitive type 4"},
      {"value types nested too deep", Stream({{"x", 4, Str("N") + Le32(2), NestedStructs(40)}}),
       "nested deeper than 32"},
      {"run of nulls past the end",
       Stream({{"x", 5, {}, Ref(3)}}, Bytes{16} + Le32(3) + Le32(2) + Bytes{13, 3}),
       "run of nulls past the array's end"},
      {"array item pointing at nothing",
       Stream({{"x", 5, {}, Ref(3)}}, Bytes{16} + Le32(3) + Le32(1) + Ref(99)),
       "dangling reference to object 99"},
      {"rectangular array over the cap",
       Stream({{"x", 2, {}, Ref(3)}},
              Bytes{7} + Le32(3) + Bytes{2} + Le32(2) + Le32(65536) + Le32(65536) + Bytes{0, 8}),
       "array of over"},
      {"negative id at the top", Stream({{"x", 1, {}, Ref(-3)}}, Bytes{6} + Le32(-3) + Str("a")),
       "object id -3 is not positive"},
  };
  for (const BadCase& bad : cases) {
    SCOPED_TRACE(bad.what);
    const ReadResult result = Read(bad.bytes);
    EXPECT_FALSE(result.object);
    EXPECT_NE(result.error.find(bad.error), std::string::npos) << result.error;
  }
}

}  // namespace
