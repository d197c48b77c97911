// The drawing caches' one eviction rule: the entry used longest ago goes first, a lookup counts as
// a use, keys are compared by value (through the given hash), and the capacity is never exceeded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/render/lru_cache.h"

namespace report {
namespace {

// The keys a cache of `capacity` still holds after `steps` ("+k" puts k, "?k" looks k up), in the
// order asked for.
std::string Kept(std::size_t capacity, const std::vector<std::string>& steps, const std::string& keys) {
  LruCache<std::string, int> cache(capacity);
  int next = 0;
  for (const std::string& step : steps) {
    if (step[0] == '+') cache.Put(step.substr(1), next++);
    else cache.Find(step.substr(1));
    EXPECT_LE(cache.Size(), cache.Capacity()) << "after " << step;
  }
  std::string kept;
  for (char k : keys) {
    if (cache.Find(std::string(1, k))) kept += k;
  }
  return kept;
}

TEST(LruCache, TheEntryUsedLongestAgoGoesFirst) {
  const struct {
    const char* name;
    std::size_t capacity;
    std::vector<std::string> steps;
    const char* kept;  // of "abcd"
  } kCases[] = {
      {"under the capacity nothing goes", 3, {"+a", "+b", "+c"}, "abc"},
      {"the oldest put goes", 3, {"+a", "+b", "+c", "+d"}, "bcd"},
      {"a lookup makes an entry recent", 3, {"+a", "+b", "+c", "?a", "+d"}, "acd"},
      {"a missed lookup changes nothing", 3, {"+a", "+b", "+c", "?d", "+d"}, "bcd"},
      {"putting an equal key again makes it recent, not a second entry", 3, {"+a", "+b", "+a", "+c", "+d"}, "acd"},
      {"capacity one keeps the last", 1, {"+a", "+b", "?a", "+c"}, "c"},
      {"capacity zero behaves as one", 0, {"+a", "+b"}, "b"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Kept(c.capacity, c.steps, "abcd"), c.kept) << c.name;
}

TEST(LruCache, FindsByValueAndReplacesTheValueOfAnEqualKey) {
  LruCache<std::string, int> cache(4);
  cache.Put(std::string("caption"), 1);
  const std::string equal = std::string("cap") + "tion";
  ASSERT_NE(cache.Find(equal), nullptr);
  EXPECT_EQ(*cache.Find(equal), 1);
  EXPECT_EQ(cache.Put(equal, 2), 2);
  EXPECT_EQ(*cache.Find("caption"), 2);
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(cache.Find("Caption"), nullptr);
  cache.Clear();
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.Find("caption"), nullptr);
}

// Keys whose hash says little (all equal here) are still told apart by ==.
struct Collide {
  std::size_t operator()(const std::string&) const { return 7; }
};

TEST(LruCache, KeysWithTheSameHashStayApart) {
  LruCache<std::string, int, Collide> cache(2);
  cache.Put("a", 1);
  cache.Put("b", 2);
  EXPECT_EQ(*cache.Find("a"), 1);
  EXPECT_EQ(*cache.Find("b"), 2);
  cache.Put("c", 3);  // "a" was used longest ago
  EXPECT_EQ(cache.Find("a"), nullptr);
  EXPECT_EQ(*cache.Find("b"), 2);
  EXPECT_EQ(*cache.Find("c"), 3);
}

}  // namespace
}  // namespace report
