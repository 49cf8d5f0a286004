/*
 * These tests cover typed reads and writes on top of the engine's key-value store, where both the
 * key and the value are scrambled with the device identifier. A read looks for the scrambled
 * entry, takes over a plain entry of the same name if it finds one, and otherwise returns the
 * caller's default. An entry that cannot be read is logged, overwritten with the default and
 * answered with it. The fixture looks into the store behind the helper's back, so the tests can
 * check what was kept as well as what was returned. Vectors and rotations are the exception and
 * stay plain floats.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/persistence/b64x.h"
#include "game/persistence/player_prefs_helper.h"
#include "tests/support/harness.h"

using namespace engine;
using game::B64X;
using game::PlayerPrefsHelper;
using testing_support::Harness;

namespace {
// A blank engine with every debug line let through and the log captured.
class Helper : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::RegisterText("CDebug_config", R"({"LogLevel": 3})");
        // With all levels let through, an empty `lines` in a test means that nothing at all was
        // logged.
        Log::MessageReceived().Subscribe(
            [this](const std::string& text, const std::string&, LogType) { lines.push_back(text); });
    }
    static const std::string& Device() { return Application::deviceUniqueIdentifier(); }
    // What the store holds under the scrambled key, decrypted; nullopt when there is no entry.
    static std::optional<std::string> Stored(const std::string& key) {
        const std::string k = B64X::Encrypt(key, Device());
        if (!Prefs::HasKey(k)) return std::nullopt;
        return B64X::Decrypt(Prefs::GetString(k, ""), Device());
    }
    // Scrambles just the key and stores the value as given, so a test can plant text that the
    // helper itself would not write.
    static void StoreRaw(const std::string& key, const std::string& storedValue) {
        Prefs::SetString(B64X::Encrypt(key, Device()), storedValue);
    }
    static std::string FileText() {
        std::ifstream f(Prefs::FilePath());
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    Harness h;
    std::vector<std::string> lines;
};
}  // namespace

TEST_F(Helper, MissingKeyGivesTheDefaultAndWritesNothing) {
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Save_DeathLvl", 0), 0);
    EXPECT_EQ(PlayerPrefsHelper::GetFloat("fuel", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefsHelper::GetString("name", "Ж"), "Ж");
    EXPECT_FALSE(PlayerPrefsHelper::GetBool("isPaidRocket"));
    EXPECT_FALSE(Stored("Save_DeathLvl").has_value());
    // A default handed back for a missing key must not create the file either.
    EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath()));
    EXPECT_TRUE(lines.empty());
}

TEST_F(Helper, WritesAreScrambledAndOnDiskWhenTheCallReturns) {
    PlayerPrefsHelper::SetInt("Save_DeathLvl", 4);
    PlayerPrefsHelper::SetString("topRoketNumber", "visible-text");
    // There is no Prefs::Save before this read, so the text can be in the file only if the setters
    // saved it themselves.
    const std::string file = FileText();
    EXPECT_EQ(file.find("Save_DeathLvl"), std::string::npos);
    EXPECT_EQ(file.find("visible-text"), std::string::npos);
    EXPECT_FALSE(Prefs::HasKey("Save_DeathLvl"));
    Prefs::Reload();  // forget the memory copy: what follows comes from the file
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Save_DeathLvl", 0), 4);
    EXPECT_EQ(PlayerPrefsHelper::GetString("topRoketNumber", ""), "visible-text");
}

TEST_F(Helper, AnotherDeviceSeesNoneOfTheEntries) {
    PlayerPrefsHelper::SetInt("Save_DeathLvl", 4);
    // The identifier is part of the scrambled key, so after the change the helper looks under a
    // different name and finds nothing, rather than finding an entry it cannot decrypt. That is
    // why the result is the default 1.
    Application::SetDeviceUniqueIdentifier("another-device");
    EXPECT_FALSE(PlayerPrefsHelper::HasKey("Save_DeathLvl"));
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Save_DeathLvl", 1), 1);
}

TEST_F(Helper, ValuesRoundTrip) {
    // The fallback 7 is not among the values, so a read that fell back to the default would show
    // up. INT_MIN is included because its magnitude does not fit in a positive int.
    for (int v : {0, 1, -1, INT_MAX, INT_MIN}) {
        PlayerPrefsHelper::SetInt("i", v);
        EXPECT_EQ(PlayerPrefsHelper::GetInt("i", 7), v);
    }
    // The comparison is exact, so the stored text has to carry enough digits to rebuild the same
    // float, both for tiny and for near-maximum values.
    for (float v : {0.0f, 0.1f, -1e-30f, 3.4e38f, 123456.789f}) {
        PlayerPrefsHelper::SetFloat("f", v);
        EXPECT_EQ(PlayerPrefsHelper::GetFloat("f", 7), v);
    }
    PlayerPrefsHelper::SetFloat("f", NAN);
    // NaN is unequal to itself, so it needs isnan rather than a comparison.
    EXPECT_TRUE(std::isnan(PlayerPrefsHelper::GetFloat("f", 7)));
    // The empty string is a real value here: it must come back as "" and not as "default".
    for (const std::string v : {"", " spaced ", "Привет", "火箭 🚀", "{\"json\": 1}"}) {
        PlayerPrefsHelper::SetString("s", v);
        EXPECT_EQ(PlayerPrefsHelper::GetString("s", "default"), v);
    }
    EXPECT_EQ(Stored("f"), "nan");
    PlayerPrefsHelper::SetFloat("f", 0.5f);
    EXPECT_EQ(Stored("f"), "0.5");  // a point, whatever the locale
    EXPECT_TRUE(lines.empty());
}

TEST_F(Helper, PlainEntryMovesIntoTheScrambledFormOnFirstRead) {
    // Written through Prefs with its own types, as entries that predate scrambling would look to
    // the helper. The reads below must use the matching getter for each.
    Prefs::SetInt("Save_DeathLvl", 10);
    Prefs::SetFloat("fuel", 0.75f);
    Prefs::SetString("lang", "Russian");
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Save_DeathLvl", 0), 10);
    EXPECT_EQ(PlayerPrefsHelper::GetFloat("fuel", 0), 0.75f);
    EXPECT_EQ(PlayerPrefsHelper::GetString("lang", ""), "Russian");
    // After the move a number is kept as text, so the int 10 becomes "10" under the scrambled key.
    EXPECT_EQ(Stored("Save_DeathLvl"), "10");
    EXPECT_EQ(Stored("fuel"), "0.75");
    EXPECT_EQ(Stored("lang"), "Russian");
    Prefs::Reload();
    // The reload drops the memory copy, so this shows that the plain entries are gone from the
    // file as well, and the next line that the moved value reached it.
    for (const char* k : {"Save_DeathLvl", "fuel", "lang"}) EXPECT_FALSE(Prefs::HasKey(k)) << k;
    EXPECT_EQ(PlayerPrefsHelper::GetInt("Save_DeathLvl", 0), 10);
}

TEST_F(Helper, DamagedEntryIsReportedReplacedByTheDefaultAndReturnsIt) {
    const std::string intMsg =
        "<color=teal><b>[PlayerPrefsHelper]</b></color> : Не удалось распарсить int значение по "
        "ключу Save_DeathLvl, возвращено дефолтное значение";
    // The first four decrypt properly and fail at the number step, whether by content, trailing
    // junk, overflow or emptiness. The last two already fail in Decrypt. All of them must end in
    // the same message and the same default.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"not a number", B64X::Encrypt("ten", Device())},
        {"number with junk", B64X::Encrypt("10 levels", Device())},
        {"out of range", B64X::Encrypt("99999999999", Device())},
        {"empty", B64X::Encrypt("", Device())},
        {"not Base64", "%%%not base64%%%"},
        {"not UTF-8 once decrypted", B64X::Encrypt("\xff\xfe", Device())},
    };
    for (auto& [what, raw] : damaged) {
        SCOPED_TRACE(what);
        lines.clear();
        StoreRaw("Save_DeathLvl", raw);
        EXPECT_EQ(PlayerPrefsHelper::GetInt("Save_DeathLvl", 3), 3);
        // Comparing the whole vector also proves that the damage is reported once, not once per
        // failing stage.
        EXPECT_EQ(lines, std::vector<std::string>{intMsg});
        // The default takes the place of the damaged value, so a later read finds a proper number.
        EXPECT_EQ(Stored("Save_DeathLvl"), "3");
    }
    lines.clear();
    // A decimal comma is refused, not read as 1 with the rest ignored.
    StoreRaw("fuel", B64X::Encrypt("1,5", Device()));
    EXPECT_EQ(PlayerPrefsHelper::GetFloat("fuel", 0.25f), 0.25f);
    EXPECT_EQ(lines, std::vector<std::string>{
                         "<color=teal><b>[PlayerPrefsHelper]</b></color> : Не удалось распарсить "
                         "float значение по ключу fuel, возвращено дефолтное значение"});
    EXPECT_EQ(Stored("fuel"), "0.25");
}

TEST_F(Helper, StringThatDoesNotDecryptIsTreatedLikeAnUnreadableValue) {
    // The first value is not Base64; the second decrypts to C3 followed by '(', a lead byte
    // without its continuation byte.
    for (const std::string& raw : {std::string("***"), B64X::Encrypt("\xc3(", Device())}) {
        lines.clear();
        StoreRaw("name", raw);
        EXPECT_EQ(PlayerPrefsHelper::GetString("name", "Гость"), "Гость");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("Не удалось распарсить string значение по ключу name"), std::string::npos);
        EXPECT_EQ(Stored("name"), "Гость");
    }
    // Whatever decrypts is returned as it is.
    StoreRaw("name", B64X::Encrypt("12 not parsed", Device()));
    EXPECT_EQ(PlayerPrefsHelper::GetString("name", ""), "12 not parsed");
}

TEST_F(Helper, BytesThatAreNotUtf8AreStoredAsReplacementCharacters) {
    // FF cannot occur in UTF-8 and becomes U+FFFD. The replacement is needed because Decrypt
    // rejects ill-formed text, so storing the byte as it is would lose the whole string, "ok"
    // included.
    PlayerPrefsHelper::SetString("s", "ok\xff");
    EXPECT_EQ(PlayerPrefsHelper::GetString("s", "default"), "ok\xEF\xBF\xBD");
}

TEST_F(Helper, AnyNonZeroIntegerIsTrue) {
    // GetBool reads the same integer entry that SetInt writes, so negative values count as true as
    // well.
    for (int v : {1, 2, -1, INT_MIN}) {
        PlayerPrefsHelper::SetInt("isPaidRocket", v);
        EXPECT_TRUE(PlayerPrefsHelper::GetBool("isPaidRocket")) << v;
    }
    PlayerPrefsHelper::SetBool("isPaidRocket", false);
    EXPECT_FALSE(PlayerPrefsHelper::GetBool("isPaidRocket"));
    PlayerPrefsHelper::SetBool("isPaidRocket", true);
    EXPECT_EQ(Stored("isPaidRocket"), "1");
}

TEST_F(Helper, HasKeyCountsAPlainEntryWithoutMovingIt) {
    Prefs::SetInt("Level_unlocked_2", 1);
    EXPECT_TRUE(PlayerPrefsHelper::HasKey("Level_unlocked_2"));
    // HasKey must leave the plain entry where it is; moving it is the work of the typed getters.
    EXPECT_TRUE(Prefs::HasKey("Level_unlocked_2"));
    EXPECT_FALSE(Stored("Level_unlocked_2").has_value());
    EXPECT_FALSE(PlayerPrefsHelper::HasKey("Level_unlocked_3"));
    PlayerPrefsHelper::SetBool("Level_unlocked_3", true);
    EXPECT_TRUE(PlayerPrefsHelper::HasKey("Level_unlocked_3"));
}

TEST_F(Helper, DeleteKeyRemovesBothFormsAndDeleteAllClearsTheStore) {
    Prefs::SetInt("k", 1);
    // Both forms of "k" were written by now, and HasKey counts either of them, so the single check
    // after the delete covers both.
    PlayerPrefsHelper::SetInt("k", 2);
    PlayerPrefsHelper::SetInt("other", 3);
    PlayerPrefsHelper::DeleteKey("k");
    // Reading from the file again shows that the removal was saved, not just made in memory.
    Prefs::Reload();
    EXPECT_FALSE(PlayerPrefsHelper::HasKey("k"));
    EXPECT_TRUE(PlayerPrefsHelper::HasKey("other"));
    Prefs::SetString("plain", "x");
    PlayerPrefsHelper::DeleteAll();
    Prefs::Reload();
    EXPECT_FALSE(PlayerPrefsHelper::HasKey("other"));
    EXPECT_FALSE(Prefs::HasKey("plain"));
}

TEST_F(Helper, NumberTextsParseLikeDecimalNumbers) {
    // Blanks around the number and one leading sign are accepted. 2147483648 is one past INT_MAX
    // and gives no value instead of wrapping round, and "4.0" is not cut down to 4.
    const std::vector<std::pair<const char*, std::optional<int>>> ints = {
        {"42", 42},
        {" -7 ", -7},
        {"+5", 5},
        {"\t0\n", 0},
        {"2147483647", INT_MAX},
        {"2147483648", std::nullopt},
        {"4.0", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (auto& [text, v] : ints) EXPECT_EQ(PlayerPrefsHelper::ParseInt(text), v) << text;
    // 1e99 is far above the largest float, about 3.4e38, and gives no value rather than infinity.
    const std::vector<std::pair<const char*, std::optional<float>>> floats = {
        {"1.5", 1.5f},          {" -2.25 ", -2.25f}, {"+3e2", 300.0f},
        {"1E-1", 0.1f},         {".5", 0.5f},        {"7", 7.0f},
        {"1,5", std::nullopt},  {"", std::nullopt},  {"abc", std::nullopt},
        {"1e99", std::nullopt},
    };
    for (auto& [text, v] : floats) EXPECT_EQ(PlayerPrefsHelper::ParseFloat(text), v) << text;
}

TEST_F(Helper, VectorsAndRotationsArePlainFloatEntries) {
    PlayerPrefsHelper::SetVector3("cam", {1, 2, 3});
    // glm::quat takes w first, so 0.5 is w and 0.1, 0.2, 0.3 are x, y, z.
    PlayerPrefsHelper::SetQuaternion("rot", glm::quat(0.5f, 0.1f, 0.2f, 0.3f));
    // Each component has its own unscrambled entry named key, dot, component, which is why Prefs
    // can read it directly.
    EXPECT_EQ(Prefs::GetFloat("cam.y"), 2.0f);
    EXPECT_EQ(Prefs::GetFloat("rot.w"), 0.5f);
    EXPECT_EQ(Prefs::GetFloat("rot.x"), 0.1f);
    Prefs::Reload();
    EXPECT_EQ(PlayerPrefsHelper::GetVector3("cam"), glm::vec3(1, 2, 3));
    EXPECT_EQ(PlayerPrefsHelper::GetQuaternion("rot"), glm::quat(0.5f, 0.1f, 0.2f, 0.3f));
    EXPECT_EQ(PlayerPrefsHelper::GetVector3("none", {4, 5, 6}), glm::vec3(4, 5, 6));
    // Without an entry the rotation defaults to identity, w = 1, and not to four zeros.
    EXPECT_EQ(PlayerPrefsHelper::GetQuaternion("none"), glm::quat(1, 0, 0, 0));
}
