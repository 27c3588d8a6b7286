/*
 * Checks that the Obscured types can stand in for int, float, bool and string in arithmetic,
 * comparison, hashing and containers, and that their memory does not show the plain value. The
 * second part searches the raw bytes of the objects.
 */
#include "engine/Obscured.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

using namespace engine;

namespace {

// Whether the object's own bytes contain the plain value's bytes.
template <class Object>
bool BytesContain(const Object& object, const void* needle, std::size_t size) {
  const auto* begin = reinterpret_cast<const unsigned char*>(&object);
  const auto* end = begin + sizeof(Object);
  const auto* n = static_cast<const unsigned char*>(needle);
  // std::search returns end when there is no match. It finds the value at any offset, but only as
  // one unbroken run of bytes.
  return std::search(begin, end, n, n + size) != end;
}

}  // namespace

TEST(Obscured, NumbersBehaveAsPlainValues) {
  ObscuredInt a = 5;
  a += 3;
  ++a;
  // 5 + 3, then one more, is 9; the postfix form returns that old value and leaves 10.
  EXPECT_EQ(a++, 9);
  EXPECT_EQ(a, 10);
  a -= 4;
  a *= 3;
  a /= 2;
  a %= 5;
  // From 10: minus 4 is 6, times 3 is 18, halved is 9, and 9 % 5 is 4.
  EXPECT_EQ(a, 4);
  EXPECT_EQ(a * 2 + 1, 9);
  EXPECT_TRUE(a < 5 && a >= 4);
  const ObscuredInt b = a;
  EXPECT_TRUE(a == b);
  // The hash comes from the plain value. Hashing the stored bits would give equal values different
  // hashes and break the set lookup below.
  EXPECT_EQ(std::hash<ObscuredInt>{}(a), std::hash<int>{}(4));
  std::unordered_set<ObscuredInt> set{ObscuredInt(1), ObscuredInt(2)};
  EXPECT_EQ(set.count(ObscuredInt(2)), 1u);
  const int plain = a;
  EXPECT_EQ(plain, 4);

  ObscuredFloat f = 1.5f;
  f *= 2.0f;
  f -= 0.25f;
  EXPECT_EQ(f, 2.75f);
  EXPECT_EQ(f / 2, 1.375f);
  --f;
  EXPECT_EQ(f.value(), 1.75f);
}

TEST(Obscured, BoolsAndStringsBehaveAsPlainValues) {
  ObscuredBool flag = true;
  EXPECT_TRUE(flag);
  EXPECT_FALSE(!flag);
  flag = false;
  EXPECT_TRUE(flag == false);
  EXPECT_EQ(std::hash<ObscuredBool>{}(flag), std::hash<bool>{}(false));

  ObscuredString s = "abc";
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(s, std::string("abc"));
  EXPECT_EQ(s + "d", "abcd");
  s += "de";
  EXPECT_EQ(std::string(s), "abcde");
  EXPECT_EQ(s.size(), 5u);
  EXPECT_FALSE(s.empty());
  EXPECT_TRUE(ObscuredString() == "");
  EXPECT_LT(ObscuredString("a"), ObscuredString("b"));
  std::unordered_map<ObscuredString, int> map{{ObscuredString("x"), 1}};
  EXPECT_EQ(map.at(ObscuredString("x")), 1);
}

TEST(Obscured, StoredBitsAreMaskedPerInstance) {
  const int value = 0x5A17C0DE;
  const float fvalue = 1234.5678f;
  const std::string text = "hunter2secret!";  // short enough to live inside the object
  int plainFound = 0;
  // Repeated with fresh objects, since the stored bits differ from one instance to the next.
  for (int i = 0; i < 50; ++i) {
    const ObscuredInt a = value;
    const ObscuredFloat f = fvalue;
    const ObscuredString s = text;
    plainFound += BytesContain(a, &value, sizeof value);
    plainFound += BytesContain(f, &fvalue, sizeof fvalue);
    plainFound += BytesContain(s, text.data(), text.size());
    EXPECT_EQ(a, value);
    EXPECT_EQ(f, fvalue);
    EXPECT_EQ(s, text);
  }
  EXPECT_EQ(plainFound, 0);
  // Two instances of one value do not share their stored bits.
  const ObscuredInt x = value, y = value;
  EXPECT_NE(std::memcmp(&x, &y, sizeof x), 0);
}
