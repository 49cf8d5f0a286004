#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/private_files.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Collects error lines from the log stream.
struct ErrorLines {
    std::vector<std::string> lines;
    SubscriptionId id;
    ErrorLines() {
        id = Log::MessageReceived().Subscribe([this](const std::string& text, const std::string&, LogType t) {
            if (t == LogType::Error) lines.push_back(text);
        });
    }
    ~ErrorLines() { Log::MessageReceived().Unsubscribe(id); }
};
}  // namespace

TEST(Prefs, EntriesSurviveAReopenWithTheirTypes) {
    Harness h;
    Prefs::SetInt("int", -2147483647 - 1);
    Prefs::SetInt("deleted", 5);
    Prefs::SetFloat("float", 0.1f);
    Prefs::SetString("text", "Привет, \"космонавт\"\n\t🚀");
    Prefs::SetString("", "empty key");
    Prefs::SetString("empty", "");
    Prefs::DeleteKey("deleted");
    ASSERT_TRUE(Prefs::Save());

    struct stat st {};
    ASSERT_EQ(stat(Prefs::FilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Prefs::Reload();  // what a new process sees
    EXPECT_EQ(Prefs::GetInt("int"), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetFloat("float"), 0.1f);
    EXPECT_EQ(Prefs::GetString("text"), "Привет, \"космонавт\"\n\t🚀");
    EXPECT_EQ(Prefs::GetString(""), "empty key");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    EXPECT_FALSE(Prefs::HasKey("deleted"));
    // Another type, or a missing key, reads as the default.
    EXPECT_EQ(Prefs::GetInt("float", 7), 7);
    EXPECT_EQ(Prefs::GetString("int", "d"), "d");
    EXPECT_EQ(Prefs::GetFloat("missing", 2.5f), 2.5f);

    // The loop saves what changed at the end of the frame; DeleteAll empties the file too.
    Prefs::SetInt("int", 3);
    h.Step();
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("int"), 3);
    Prefs::DeleteAll();
    h.Step();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("text"));
}

// Plain entries are written without a JSON document: the file must still be, byte for byte, the
// document the JSON writer makes, and every value must read back exactly.
TEST(Prefs, PlainEntriesAreSavedAsTheJsonWriterWouldAndReadBackExactly) {
    const float floats[] = {0.0f,   -0.0f, 0.1f,  1.0f,          -3.5f,           1e20f,  1e15f,   123456.7f,
                            0.001f, 1e-5f, 1e-4f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, -2.5e-7f};
    const int ints[] = {0, -1, 7, 2147483647, -2147483647 - 1};
    for (int round = 0; round < 3; ++round) {
        Harness h;
        if (round > 0) {
            for (size_t i = 0; i < std::size(floats); ++i)
                Prefs::SetFloat("f" + std::to_string(i), floats[i]);
            for (size_t i = 0; i < std::size(ints); ++i) Prefs::SetInt("i" + std::to_string(i), ints[i]);
            Prefs::SetString("s", "UQ== plain text 0123 {}[]:,");
            Prefs::SetString("empty", "");
        }
        if (round == 2) Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());  // saved as 0
        ASSERT_TRUE(Prefs::Save());
        const std::string text = ReadAll(Prefs::FilePath());
        const nlohmann::json j = nlohmann::json::parse(text);
        EXPECT_EQ(text, j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace)) << "round " << round;
        Prefs::Reload();
        if (round == 0) continue;
        for (size_t i = 0; i < std::size(floats); ++i) {
            const float got = Prefs::GetFloat("f" + std::to_string(i), 99);
            EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << floats[i];
        }
        for (size_t i = 0; i < std::size(ints); ++i)
            EXPECT_EQ(Prefs::GetInt("i" + std::to_string(i)), ints[i]);
        EXPECT_EQ(Prefs::GetString("s"), "UQ== plain text 0123 {}[]:,");
        EXPECT_TRUE(Prefs::HasKey("empty"));
        if (round == 2) {
            EXPECT_EQ(Prefs::GetFloat("nan", 5), 0.0f);
        }
    }
}

TEST(Prefs, ADamagedFileIsKeptAsideWithOneErrorAndTheStoreStartsEmpty) {
    // A valid file cut short, as a crash of some other writer would leave it.
    std::string valid;
    {
        Harness h;
        Prefs::SetString("name", std::string(200, 'n'));
        Prefs::SetInt("level", 4);
        ASSERT_TRUE(Prefs::Save());
        valid = ReadAll(Prefs::FilePath());
    }
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"not json", "level=4\n"},
        {"binary", std::string("\x00\xff\xfe{", 4)},
        {"wrong layout", "[1, 2, 3]"},
        {"entries not an object", R"({"format": 1, "entries": 5})"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        Harness h;
        WriteAll(Prefs::FilePath(), text);
        ErrorLines errors;
        EXPECT_FALSE(Prefs::HasKey("level"));
        EXPECT_EQ(Prefs::GetInt("level", -1), -1);
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("prefs.json"), std::string::npos);
        EXPECT_EQ(ReadAll(Prefs::FilePath() + ".corrupt"), text);  // nothing lost
        EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath()));
        // The game goes on and saves afresh.
        Prefs::SetInt("level", 1);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("level"), 1);
        EXPECT_EQ(errors.lines.size(), 1u);
    }
}

TEST(Prefs, AProcessKilledWhileSavingLeavesTheOldOrTheNewFile) {
    Harness h;
    Prefs::SetString("blob", "old");
    Prefs::SetInt("kept", 42);
    ASSERT_TRUE(Prefs::Save());
    // Even rounds kill the saver after a random delay; odd rounds kill it the moment the file
    // is seen to change at all, which is where a writer that is not atomic leaves it half done.
    std::mt19937 rng(18);
    std::uniform_int_distribution<int> delayUs(0, 12000);
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        struct stat before {};
        ASSERT_EQ(stat(Prefs::FilePath().c_str(), &before), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int gen = 0;; ++gen) {
                Prefs::SetString("blob", "gen" + std::to_string(gen) + ":" + std::string(1 << 20, 'x'));
                Prefs::Save();
            }
        }
        if (round % 2 == 0) {
            usleep(static_cast<useconds_t>(delayUs(rng)));
        } else {
            for (int spins = 0; spins < 2000000; ++spins) {
                struct stat now {};
                if (stat(Prefs::FilePath().c_str(), &now) != 0 || now.st_ino != before.st_ino ||
                    now.st_size != before.st_size || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
                    break;
            }
        }
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ErrorLines errors;
        Prefs::Reload();
        const std::string blob = Prefs::GetString("blob");
        EXPECT_TRUE(errors.lines.empty());
        EXPECT_FALSE(std::filesystem::exists(Prefs::FilePath() + ".corrupt"));
        EXPECT_EQ(Prefs::GetInt("kept"), 42);
        const bool old = blob == "old";
        const bool fresh = blob.rfind("gen", 0) == 0 && blob.size() > (1 << 20) &&
                           blob.find_first_not_of('x', blob.find(':') + 1) == std::string::npos;
        EXPECT_TRUE(old || fresh) << blob.substr(0, 40);
        if (HasFailure()) break;
    }
    // The next save clears the temporary files the killed savers left.
    Prefs::SetInt("kept", 43);
    ASSERT_TRUE(Prefs::Save());
    for (const auto& e : std::filesystem::directory_iterator(h.dataDir()))
        EXPECT_EQ(e.path().filename().string().find("prefs.json.tmp"), std::string::npos) << e.path();
}

namespace {
ino_t Inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}
}  // namespace

// Each save replaces the file (new inode); a save that would write the same store is skipped, so a value
// re-written every frame costs no disk traffic, while any real change still reaches the disk.
TEST(Prefs, RewritingTheSameValuesTouchesNoDiskButChangesDo) {
    Harness h;
    Prefs::SetInt("checkpoint", 28);
    Prefs::SetString("name", "Юрий");
    ASSERT_TRUE(Prefs::Save());
    const ino_t first = Inode(Prefs::FilePath());
    ASSERT_NE(first, 0u);
    Prefs::SetInt("checkpoint", 28);
    Prefs::SetString("name", "Юрий");
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Inode(Prefs::FilePath()), first);
    Prefs::SetFloat("checkpoint", 28.0f);  // same number, other type: a change
    EXPECT_TRUE(Prefs::Save());
    EXPECT_NE(Inode(Prefs::FilePath()), first);
    Prefs::Reload();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("checkpoint"), 28.0f);
}

TEST(Prefs, AFailingSaveIsReportedOnceRetriedWithBackOffAndTheOldFileStays) {
    Harness h;
    Prefs::SetInt("level", 3);
    ASSERT_TRUE(Prefs::Save());
    const std::string before = ReadAll(Prefs::FilePath());
    // A folder at the temporary name makes every save fail, even for root.
    const std::string blocker = PrivateFiles::TempName(Prefs::FilePath());
    ASSERT_TRUE(std::filesystem::create_directory(blocker));
    ErrorLines errors;
    Prefs::SetInt("level", 4);
    int saved = 0;
    for (int frame = 0; frame < 3600; ++frame) saved += Prefs::Save();  // a caller that saves every frame
    EXPECT_EQ(saved, 0);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("prefs.json"), std::string::npos) << errors.lines[0];
    EXPECT_EQ(ReadAll(Prefs::FilePath()), before);

    // Once the disk takes writes again, a later call lands it and says so.
    Prefs::SetInt("level", 5);
    for (int frame = 0; frame < 3; ++frame) Prefs::Save();
    std::filesystem::remove(blocker);
    std::vector<std::string> infos;
    const SubscriptionId id =
        Log::MessageReceived().Subscribe([&](const std::string& text, const std::string&, LogType t) {
            if (t == LogType::Log) infos.push_back(text);
        });
    int calls = 0;
    while (!Prefs::Save() && calls < 1000) ++calls;
    Log::MessageReceived().Unsubscribe(id);
    EXPECT_LE(calls, 600);  // the longest wait between tries
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_NE(infos[0].find("again"), std::string::npos) << infos[0];
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("level"), 5);
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST(Prefs, EveryDamagedFileIsKeptAndOneThatCannotBeKeptIsNotSavedOver) {
    Harness h;
    const std::string path = Prefs::FilePath();
    for (const char* text : {"first {", "second {"}) {
        WriteAll(path, text);
        Prefs::Reload();
        EXPECT_FALSE(Prefs::HasKey("x"));
        Prefs::SetInt("x", 1);
        ASSERT_TRUE(Prefs::Save());
    }
    EXPECT_EQ(ReadAll(path + ".corrupt"), "first {");
    EXPECT_EQ(ReadAll(path + ".corrupt.1"), "second {");

    // Every name it could go to is taken (here by folders): the damaged text stays where it is.
    std::filesystem::remove(path + ".corrupt");
    std::filesystem::remove(path + ".corrupt.1");
    std::filesystem::create_directory(path + ".corrupt");
    for (int i = 1; i < 100; ++i) std::filesystem::create_directory(path + ".corrupt." + std::to_string(i));
    WriteAll(path, "third {");
    ErrorLines errors;
    Prefs::Reload();
    Prefs::SetInt("x", 2);
    EXPECT_FALSE(Prefs::Save());
    Prefs::SaveIfDirty();
    EXPECT_EQ(ReadAll(path), "third {");
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("could not be kept"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("not be saved"), std::string::npos) << errors.lines[0];
}

TEST(Prefs, WhatIsReadIsWhatTheNextSaveKeepsOrTheEntryIsLeftAsItWas) {
    Harness h;
    WriteAll(Prefs::FilePath(), R"({"format": 1, "entries": {
        "big float": {"t": "f", "v": 1e39},
        "max float": {"t": "f", "v": 3.4028234663852886e38},
        "tiny float": {"t": "f", "v": 1e-45},
        "big int": {"t": "i", "v": 18446744073709551611},
        "wide int": {"t": "i", "v": 4294967296},
        "int as float": {"t": "i", "v": 3.0},
        "unknown type": {"t": "q", "v": 1},
        "min int": {"t": "i", "v": -2147483648},
        "ok": {"t": "s", "v": "fine"}}})");
    ErrorLines errors;
    EXPECT_EQ(Prefs::GetFloat("big float", -1), -1);
    EXPECT_EQ(Prefs::GetInt("big int", -1), -1);
    EXPECT_EQ(Prefs::GetInt("wide int", -1), -1);
    EXPECT_EQ(Prefs::GetInt("int as float", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("max float"), std::numeric_limits<float>::max());
    EXPECT_GT(Prefs::GetFloat("tiny float"), 0.0f);
    EXPECT_EQ(Prefs::GetInt("min int"), -2147483647 - 1);
    EXPECT_EQ(errors.lines.size(), 5u);  // one line per damaged entry, naming it
    for (const char* key : {"big float", "big int", "wide int", "int as float", "unknown type"}) {
        bool named = false;
        for (auto& l : errors.lines) named |= l.find(std::string("'") + key + "'") != std::string::npos;
        EXPECT_TRUE(named) << key;
    }

    // A save keeps the damaged entries as they were and every read value as it was read.
    const float maxFloat = Prefs::GetFloat("max float"), tiny = Prefs::GetFloat("tiny float");
    Prefs::SetInt("new", 1);
    ASSERT_TRUE(Prefs::Save());
    const auto j = nlohmann::json::parse(ReadAll(Prefs::FilePath()));
    EXPECT_EQ(j["entries"]["big float"]["v"].get<double>(), 1e39);
    EXPECT_EQ(j["entries"]["big int"]["v"].get<uint64_t>(), 18446744073709551611ull);
    EXPECT_EQ(j["entries"]["unknown type"]["t"], "q");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetFloat("max float"), maxFloat);
    EXPECT_EQ(Prefs::GetFloat("tiny float"), tiny);
    EXPECT_EQ(Prefs::GetString("ok"), "fine");

    // Setting or deleting a damaged key replaces it like any other.
    Prefs::SetFloat("big float", 2.5f);
    Prefs::DeleteKey("big int");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetFloat("big float"), 2.5f);
    const auto k = nlohmann::json::parse(ReadAll(Prefs::FilePath()));
    EXPECT_FALSE(k["entries"].contains("big int"));
}
