/*
 * Checks that records declaring a `kJsonMembers` list are read from JSON, written to it and walked
 * member by member. Members start with defaults, and one that is missing from the text or has the
 * wrong type keeps its default. Reading is driven by a table in which a case gives its text,
 * whether it parses and how the defaults change. The other tests cover output order, round trips
 * through text and through a JSON value, and bytes that are not UTF-8.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>

namespace Stompvale {
namespace {

struct Inner {
  int hp = 10;
  std::string tag = "t";

  // Ties each JSON name to a member pointer; a member left out of the list would be neither read
  // nor written.
  static constexpr auto kJsonMembers =
      std::make_tuple(JsonMember("hp", &Inner::hp), JsonMember("tag", &Inner::tag));
  bool operator==(const Inner&) const = default;
};

struct Example {
  bool flag = false;
  int count = 1;
  int64_t big = 2;
  float speed = 1.5f;
  double ratio = 0.25;
  std::string name = "rex";
  std::vector<int> list{1, 0};
  Inner inner;
  std::vector<Inner> squad;
  std::map<std::string, int> scores;

  // The order here is the order of the written text, which the writing test compares literally.
  static constexpr auto kJsonMembers =
      std::make_tuple(JsonMember("flag", &Example::flag), JsonMember("count", &Example::count),
                      JsonMember("big", &Example::big), JsonMember("speed", &Example::speed),
                      JsonMember("ratio", &Example::ratio), JsonMember("name", &Example::name),
                      JsonMember("list", &Example::list), JsonMember("inner", &Example::inner),
                      JsonMember("squad", &Example::squad), JsonMember("scores", &Example::scores));
  bool operator==(const Example&) const = default;
};

struct ParseCase {
  const char* text;
  bool parsed;
  void (*expect)(Example&);  // turns the defaults into the expected record
};

void Unchanged(Example&) {}

TEST(JsonTest, ReadsMembersByTheRules) {
  constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
  const ParseCase cases[] = {
      {"{}", true, Unchanged},
      {R"({"flag":true,"count":-5,"big":-9000000000,"speed":0.5,"ratio":3,"name":"t-rex",)"
       R"("list":[],"inner":{"hp":1,"tag":"x"},"squad":[{"hp":2}],"scores":{"a":1}})",
       true,
       [](Example& e) {
         // Values go in by position, in the order the fields are declared. The text gave `squad`
         // just an `hp`, so its element keeps the default tag "t", and `ratio` was the integer 3,
         // which a floating member accepts.
         e = {true, -5, -9000000000, 0.5f, 3.0, "t-rex", {}, {1, "x"}, {{2, "t"}}, {{"a", 1}}};
       }},
      // unknown members
      {R"({"extra":1,"count":5,"nested":{"count":6}})", true, [](Example& e) { e.count = 5; }},
      // wrong types count as missing
      {R"({"count":"5"})", true, Unchanged},
      {R"({"count":5.0})", true, Unchanged},
      {R"({"count":true})", true, Unchanged},
      {R"({"count":null})", true, Unchanged},
      {R"({"flag":0})", true, Unchanged},
      {R"({"name":5})", true, Unchanged},
      {R"({"ratio":"0.5","speed":[1]})", true, Unchanged},
      // integer ranges
      {R"({"count":2147483648})", true, Unchanged},
      {R"({"count":-2147483649})", true, Unchanged},
      {R"({"count":-2147483648})", true, [](Example& e) { e.count = INT32_MIN; }},
      {R"({"big":9223372036854775807})", true, [](Example& e) { e.big = kInt64Max; }},
      {R"({"big":9223372036854775808})", true, Unchanged},
      {R"({"big":1e3})", true, Unchanged},
      // lists and maps take all their elements or none
      {R"({"list":[4,5,6]})", true,
       [](Example& e) {
         e.list = {4, 5, 6};
       }},
      {R"({"list":[4,"5",6]})", true, Unchanged},
      {R"({"list":{"0":4}})", true, Unchanged},
      {R"({"squad":[{"hp":1},{}]})", true,
       [](Example& e) {
         // An empty object is a valid element and comes out as a default Inner, hp 10 and tag "t";
         // the 7 in the next case spoils the whole list instead.
         e.squad = {{1, "t"}, {}};
       }},
      {R"({"squad":[{"hp":1},7]})", true, Unchanged},
      {R"({"scores":{"a":1,"b":"2"}})", true, Unchanged},
      {R"({"scores":[1]})", true, Unchanged},
      // nested records read member by member
      {R"({"inner":{"hp":3}})", true, [](Example& e) { e.inner.hp = 3; }},
      {R"({"inner":{"hp":"3","tag":"y"}})", true, [](Example& e) { e.inner.tag = "y"; }},
      {R"({"inner":5})", true, Unchanged},
      // anything but one object leaves the record alone
      {"[1,2]", false, Unchanged},
      {"5", false, Unchanged},
      {"null", false, Unchanged},
      {"", false, Unchanged},
      {R"({"count":5)", false, Unchanged},
      {R"({"count":5} {})", false, Unchanged},
      {"{\"name\":\"\xff\"}", false, Unchanged},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Both records start from the same defaults, so a case states no more than what changes. For
    // text that fails to parse this also shows that nothing was half written: `{"count":5` leaves
    // count at 1.
    Example expected;
    c.expect(expected);
    Example record;
    EXPECT_EQ(FromJsonText(c.text, record), c.parsed);
    EXPECT_EQ(record, expected);
  }
}

TEST(JsonTest, WritesMembersInListedOrder) {
  EXPECT_EQ(ToJsonText(Example{}),
            R"({"flag":false,"count":1,"big":2,"speed":1.5,"ratio":0.25,"name":"rex",)"
            R"("list":[1,0],"inner":{"hp":10,"tag":"t"},"squad":[],"scores":{}})");
}

TEST(JsonTest, RoundTripsEveryMemberType) {
  Example original;
  original.flag = true;
  // The lowest value of both integer types, a double far beyond float's range and text that needs
  // escapes are where a round trip could lose something.
  original.count = INT32_MIN;
  original.big = INT64_MIN;
  original.speed = -0.125f;
  original.ratio = 1e300;
  original.name = "\"quoted\"\n";
  original.list = {3, -4};
  original.inner = {0, ""};
  original.squad = {{1, "a"}, {2, "b"}};
  original.scores = {{"x", 1}, {"y", -2}};
  Example fromText;
  ASSERT_TRUE(FromJsonText(ToJsonText(original), fromText));
  EXPECT_EQ(fromText, original);
  // The same record without text in between, which exercises the value conversion on its own.
  Example fromJson;
  FromJson(ToJson(original), fromJson);
  EXPECT_EQ(fromJson, original);
}

TEST(JsonTest, TextThatIsNotUtf8IsReplacedNotThrown) {
  Example record;
  record.name = "r\xffx";
  Example back;
  ASSERT_TRUE(FromJsonText(ToJsonText(record), back));
  // The single byte 0xFF comes back as the three bytes of U+FFFD, so the name grows from 3 bytes
  // to 5.
  EXPECT_EQ(back.name, "r\xEF\xBF\xBDx");
}

TEST(JsonTest, ForEachMemberWalksTheListInOrder) {
  const Inner inner{42, "spike"};
  std::ostringstream seen;
  // The callback has to be generic, since `pointer` is an int member for `hp` and a string member
  // for `tag`.
  ForEachMember<Inner>(
      [&](const auto& member) { seen << member.name << '=' << inner.*member.pointer << ';'; });
  EXPECT_EQ(seen.str(), "hp=42;tag=spike;");
}

}  // namespace
}  // namespace Stompvale
