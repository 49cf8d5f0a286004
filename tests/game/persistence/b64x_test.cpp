/*
 * These tests pin down the text scrambling and the UTF-8 checks that the saved data rests on.
 * Encrypt XORs the value with a repeating key and writes the result as Base64; Decrypt reverses
 * both steps and then demands well-formed UTF-8, giving an empty string when either check fails.
 * Fixed vectors guard the stored format, since a change that still round-trips could make existing
 * saves unreadable. The last test covers the UTF-8 validator and its repair function on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/persistence/b64x.h"
#include "game/persistence/utf8_text.h"

using game::B64X;
using game::Utf8Text;

TEST(B64X, GoldenVectorWorkedByHand) {
    // "Save_DeathLvl" XOR "abcabcabcabca":
    //   53^61=32 61^62=03 76^63=15 | 65^61=04 5F^62=3D 44^63=27 | 65^61=04 61^62=03 74^63=17
    //   68^61=09 4C^62=2E 76^63=15 | 6C^61=0D
    // Base64 by 24-bit groups: 32 03 15 -> 12 32 12 21 "MgMV"; 04 3D 27 -> 1 3 52 39 "BD0n";
    //   04 03 17 -> 1 0 12 23 "BAMX"; 09 2E 15 -> 2 18 56 21 "CS4V"; 0D -> 3 16 "DQ==".
    EXPECT_EQ(B64X::Encrypt("Save_DeathLvl", "abc"), "MgMVBD0nBAMXCS4VDQ==");
    EXPECT_EQ(B64X::Decrypt("MgMVBD0nBAMXCS4VDQ==", "abc"), "Save_DeathLvl");
}

TEST(B64X, Base64MatchesTheStandardVectors) {
    // The lengths run through all three remainders modulo 3: one leftover byte gives two '='
    // signs, two give one, none gives no padding. The last case reaches the top of the alphabet:
    // FF FE 00 splits into 63 63 56 0, which is "//4A". Its explicit length of 3 keeps the zero
    // byte, which a plain literal would drop.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (auto& [plain, coded] : cases) {
        SCOPED_TRACE(coded);
        EXPECT_EQ(B64X::ToBase64(plain), coded);
        EXPECT_EQ(B64X::FromBase64(coded), plain);
    }
}

TEST(B64X, RoundTripsAnyTextWithTheSameKey) {
    const std::vector<std::string> values = {
        "",
        "0",
        "-2147483648",
        "Save_DeathLvl",
        "Привет, космонавт",
        "火箭 🚀",
        std::string("a\0b", 3),
        std::string(1000, 'x'),
    };
    for (const std::string key : {"k", "test-device-0123456789", "ключ устройства"}) {
        for (const std::string& v : values) {
            SCOPED_TRACE(key + " / " + v.substr(0, 20));
            EXPECT_EQ(B64X::Decrypt(B64X::Encrypt(v, key), key), v);
        }
    }
    EXPECT_EQ(B64X::Encrypt("", "key"), "");
}

TEST(B64X, KeyIsUsedCyclicallyAndOnlyAsFarAsTheValueReaches) {
    const std::string key = "device";
    // A repeated key is the same stream; a value shorter than the key never reaches its tail.
    for (const std::string v : {"a", "device", "a value longer than the key"}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(B64X::Encrypt(v, key), B64X::Encrypt(v, key + key));
    }
    EXPECT_EQ(B64X::Encrypt("abc", key), B64X::Encrypt("abc", key + "-anything"));
    // The seventh byte is where the keys part: 'g' meets the wrapped 'd' (67^64=03) under the
    // short key but '-' (67^2D=4A) under the long one.
    EXPECT_NE(B64X::Encrypt("abcdefg", key), B64X::Encrypt("abcdefg", key + "-anything"));
    // Another key does not read it back.
    EXPECT_NE(B64X::Decrypt(B64X::Encrypt("level", "one"), "two"), "level");
}

TEST(B64X, TextThatIsNotAScrambledValueDoesNotDecrypt) {
    // Covers a length that is not a multiple of four, misplaced or surplus padding, foreign
    // characters, and whitespace, which is refused rather than skipped.
    const std::vector<std::string> bad = {
        "abc",   "ab=c",   "====",
        "A===",  "@@@@",   "Zg==Zg==",
        "Zm 9v", "Zm9v\n", B64X::Encrypt("\xff\xfe", "k"),  // decrypts to bytes that are not UTF-8
    };
    for (const std::string& s : bad) {
        SCOPED_TRACE(s);
        EXPECT_FALSE(B64X::TryDecrypt(s, "k").has_value());
        EXPECT_EQ(B64X::Decrypt(s, "k"), "");
    }
}

TEST(B64X, EmptyKeyLeavesTheBytesAsTheyAre) {
    // With no key there is nothing to XOR, so the result is the plain Base64 of the value.
    EXPECT_EQ(B64X::Encrypt("foo", ""), "Zm9v");
    EXPECT_EQ(B64X::Decrypt("Zm9v", ""), "foo");
}

TEST(Utf8Text, RejectsIllFormedSequencesAndSanitizeReplacesThem) {
    struct Case {
        std::string text;
        bool valid;
        std::string sanitized;
    };
    // Each rejected byte becomes its own U+FFFD (EF BF BD), not one per sequence: the two bytes of
    // a cut-short euro sign give two marks, while the 'a' before them stays.
    const std::vector<Case> cases = {
        {"plain", true, "plain"},
        {"\xE2\x82\xAC \xF0\x9F\x9A\x80 Ж", true, "\xE2\x82\xAC \xF0\x9F\x9A\x80 Ж"},
        {"\xC0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong NUL
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // surrogate
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"a\xE2\x82", false, "a\xEF\xBF\xBD\xEF\xBF\xBD"},                                // cut short
        {"\x80z", false, "\xEF\xBF\xBDz"},  // stray continuation
    };
    for (const Case& c : cases) {
        // The label is Base64 because several of the texts are not printable.
        SCOPED_TRACE(B64X::ToBase64(c.text));
        EXPECT_EQ(Utf8Text::IsValid(c.text), c.valid);
        EXPECT_EQ(Utf8Text::Sanitize(c.text), c.sanitized);
    }
}
