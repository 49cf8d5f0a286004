/*
 * These tests cover a repository that keeps one record of a mapped type as JSON under a single
 * key. Save wraps the record in an object with the member "datas" and writes it either through the
 * scrambling helper or straight to the store, depending on a flag. Read returns a value or a
 * reason; Load builds on the same data but logs the failure and returns a default record. The main
 * tests run once for each setting of the flag, and the rest check that the two settings do not
 * mistake each other's entries for their own.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/persistence/b64x.h"
#include "game/persistence/player_prefs_repository_base.h"
#include "tests/support/harness.h"

using namespace engine;
using game::PlayerPrefsHelper;
using game::PlayerPrefsRepositoryBase;
using testing_support::Harness;

namespace progress_records {
// The defaulted comparison lets the tests compare whole records, and a default-constructed one is
// what Load returns when there is nothing usable.
struct Progress {
    int stage = 0;
    std::string rocket;
    std::vector<int> unlocked;
    bool operator==(const Progress&) const = default;
};
// Has to stand in the same namespace as Progress, because the JSON library finds the generated
// functions through the type's own namespace. This form of the macro throws on a missing member,
// so an incomplete record is an error and not a partly filled one.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Progress, stage, rocket, unlocked)
}  // namespace progress_records
using progress_records::Progress;

namespace {
class Repository : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Resources::RegisterText("CDebug_config", R"({"LogLevel": 1})");
        Log::MessageReceived().Subscribe([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(text);
        });
    }
    // The text a repository keeps, read the way it was written.
    static std::string StoredText(const PlayerPrefsRepositoryBase<Progress>& r) {
        return r.needEncrypt ? PlayerPrefsHelper::GetString(r.prefsKey, "")
                             : Prefs::GetString(r.prefsKey, "");
    }
    static void StoreText(const PlayerPrefsRepositoryBase<Progress>& r, const std::string& text) {
        if (r.needEncrypt)
            PlayerPrefsHelper::SetString(r.prefsKey, text);
        else
            Prefs::SetString(r.prefsKey, text);
    }

    Harness h;
    std::vector<std::string> errors;
};
}  // namespace

TEST_P(Repository, RecordRoundTripsAsADatasObject) {
    PlayerPrefsRepositoryBase<Progress> repo{"progress", GetParam()};
    EXPECT_FALSE(repo.TryGetSave());
    // An absent record gives the default quietly; the empty error list at the end of the test
    // covers this call too.
    EXPECT_EQ(repo.Load(), Progress{});
    const Progress p{3, "Союз 🚀", {1, 2}};
    repo.Save(p);
    EXPECT_TRUE(repo.TryGetSave());
    EXPECT_EQ(repo.Load(), p);
    // Compared as parsed JSON, so member order and spacing do not matter.
    EXPECT_EQ(nlohmann::json::parse(StoredText(repo)),
              (nlohmann::json{{"datas", {{"stage", 3}, {"rocket", "Союз 🚀"}, {"unlocked", {1, 2}}}}}));
    // Saved to disk: at once when scrambled, with the store's next save when plain.
    Prefs::Save();
    Prefs::Reload();
    EXPECT_EQ(repo.Load(), p);
    EXPECT_TRUE(errors.empty());
}

TEST_P(Repository, StoredTextThatIsNotTheRecordIsReportedToTheCaller) {
    PlayerPrefsRepositoryBase<Progress> repo{"progress", GetParam()};
    // Each text fails at a later point than the one before, roughly: no JSON, no object, no
    // "datas", then "datas" of the wrong shape, and last a member of the wrong type.
    for (const char* text : {"", "not json", "[1, 2]", "{}", R"({"data": {}})", R"({"datas": "x"})",
                             R"({"datas": {"stage": "three", "rocket": "", "unlocked": []}})"}) {
        SCOPED_TRACE(text);
        // Read and Load both run before the count below, so a count of one also shows that Read
        // hands its reason back without logging it.
        errors.clear();
        StoreText(repo, text);
        const auto read = repo.Read();
        EXPECT_FALSE(read.ok());
        EXPECT_FALSE(read.value.has_value());
        EXPECT_NE(read.error.find("\"progress\""), std::string::npos) << read.error;
        EXPECT_EQ(repo.Load(), Progress{});
        EXPECT_EQ(errors.size(), 1u);  // Load writes the reason as an error line
    }
}

// Bool() supplies false and true; the lambda turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(ScrambledAndPlain, Repository, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Scrambled" : "Plain"; });

TEST(RepositoryStore, PlainRecordNeverGoesThroughTheHelper) {
    Harness h;
    PlayerPrefsRepositoryBase<Progress> plain{"progress", false};
    plain.Save({1, "a", {}});
    EXPECT_TRUE(Prefs::HasKey("progress"));
    EXPECT_FALSE(Prefs::HasKey(PlayerPrefsHelper::ScrambledKey("progress")));
    // A scrambled entry of the same name is not its record.
    PlayerPrefsRepositoryBase<Progress> other{"other", false};
    // Valid record text, so the repository can miss it just because of where it is stored.
    PlayerPrefsHelper::SetString("other", R"({"datas": {"stage": 1, "rocket": "", "unlocked": []}})");
    EXPECT_FALSE(other.TryGetSave());
    EXPECT_EQ(other.Load(), Progress{});
}

TEST(RepositoryStore, ScrambledRecordIgnoresAPlainEntryOfTheSameName) {
    Harness h;
    Prefs::SetString("progress", R"({"datas": {"stage": 5, "rocket": "", "unlocked": []}})");
    PlayerPrefsRepositoryBase<Progress> repo{"progress", true};
    // The helper's HasKey would count this plain entry, so the repository has to look for the
    // scrambled one specifically.
    EXPECT_FALSE(repo.TryGetSave());
    EXPECT_EQ(repo.Load(), Progress{});
    EXPECT_TRUE(Prefs::HasKey("progress"));  // checking does not move it
}

TEST(RepositoryStore, AnyMappedTypeCanBeARecord) {
    Harness h;
    PlayerPrefsRepositoryBase<int> count{"count", true};
    count.Save(12);
    EXPECT_EQ(count.Load(), 12);
    PlayerPrefsRepositoryBase<std::vector<std::string>> names{"names", false};
    names.Save({"Гагарин", "Титов"});
    EXPECT_EQ(names.Load(), (std::vector<std::string>{"Гагарин", "Титов"}));
    EXPECT_EQ(Prefs::GetString("names"), R"({"datas":["Гагарин","Титов"]})");
}
