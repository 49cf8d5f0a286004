// The player's data folder: where it is, that it is private, and the files kept in it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/private_files.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
// Reads in binary mode, so the bytes compare exactly. A file that cannot be opened gives an empty
// string instead of an error, so a comparison with non-empty text also proves that the file is
// there.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Uses lstat, so a symbolic link is described itself and not through its target. The mask keeps
// the nine permission bits, and a path that cannot be examined gives 0, which fails a comparison
// with 0600 or 0700.
unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Sets or clears an environment variable for one scope.
class EnvVar {
public:
    // The old value is copied before the change, because setenv and unsetenv may invalidate the
    // pointer getenv returned. An empty optional removes the variable, while "" sets it to an
    // empty value; the cases below need both. Only the pointer to the name is kept, so the name
    // must outlive this object.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left behind as an empty one.
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct ErrorLines {
    std::vector<std::string> lines;
    SubscriptionId id;
    ErrorLines() {
        // The callback holds this object's address, so the object must stay where it was built
        // until the destructor has unsubscribed it. That happens before the lines are destroyed.
        id = Log::MessageReceived().Subscribe([this](const std::string& text, const std::string&, LogType t) {
            if (t == LogType::Error) lines.push_back(text);
        });
    }
    ~ErrorLines() { Log::MessageReceived().Unsubscribe(id); }
};
}  // namespace

TEST(DataFolder, FollowsTheXdgRulesAndNeverFallsBackToASharedFolder) {
    Harness h;
    const std::string product = Application::productName();
    Application::SetProductName("rm-test");
    struct Case {
        std::optional<std::string> xdg, home;
        std::string want;
    };
    // XDG_DATA_HOME counts only as an absolute path. Otherwise the folder is .local/share under
    // HOME, and when HOME is unset, empty or relative too, the answer is empty instead of a
    // guessed folder.
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/p", "/data/xdg/rm-test"},
        {std::nullopt, "/home/p", "/home/p/.local/share/rm-test"},
        {"", "/home/p", "/home/p/.local/share/rm-test"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/rm-test"},  // relative: ignored
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "", ""},
        {"relative", "also/relative", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        EnvVar xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        // An empty path withdraws the explicit folder, so the answer has to come from the two
        // variables set above.
        Application::SetPersistentDataPath("");
        EXPECT_EQ(Application::persistentDataPath(), c.want);
    }
    Application::SetPersistentDataPath(h.dataDir());
    Application::SetProductName(product);

    // No folder at all: a save fails with a line that names the way out, and writes nothing.
    Prefs::SetDirectory("");
    Application::SetPersistentDataPath("");
    {
        EnvVar xdg("XDG_DATA_HOME", std::nullopt), home("HOME", std::nullopt);
        ErrorLines errors;
        Prefs::SetInt("a", 1);
        EXPECT_FALSE(Prefs::Save());
        // Must be an ASSERT: the next line reads the first entry, which exists only if the count
        // holds.
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find("--data-dir"), std::string::npos) << errors.lines[0];
        // An empty folder joined with the file name would give this path in the root directory.
        EXPECT_FALSE(std::filesystem::exists("/prefs.json"));
    }
    Application::SetPersistentDataPath(h.dataDir());
    Prefs::SetDirectory(h.dataDir());
}

TEST(DataFolder, IsCreatedPrivateWithItsParents) {
    Harness h;
    // Neither level exists yet, so the save has to create both, and the outer one must come out as
    // private as the inner one.
    const std::string parent = h.dataDir() + "/share", dir = parent + "/rocket-mission";
    Prefs::SetDirectory(dir);
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Mode(parent), 0700u);
    EXPECT_EQ(Mode(dir), 0700u);
    EXPECT_EQ(Mode(Prefs::FilePath()), 0600u);

    // A file where the folder should be is an error, not a crash.
    std::ofstream(h.dataDir() + "/plain") << "x";
    std::string error;
    // The path runs through a regular file, so no folder can be made there; the message must name
    // the path that stood in the way.
    EXPECT_FALSE(PrivateFiles::MakeFolder(h.dataDir() + "/plain/sub", &error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
}

TEST(DataFolder, ALinkPlantedAtTheTemporaryNameIsNeitherFollowedNorNarrowed) {
    Harness h;
    const std::string target = h.dataDir() + "/victim";
    std::ofstream(target) << "precious";
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    const std::string path = Prefs::FilePath();
    // Both candidate temporary names are occupied by links to the victim. A save that opened
    // either one through the link would overwrite "precious", and setting the mode through it
    // would turn 0644 into 0600.
    for (const std::string& link : {path + ".tmp", PrivateFiles::TempName(path)})
        ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;

    Prefs::SetString("name", "Gagarin");
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(ReadAll(target), "precious");
    EXPECT_EQ(Mode(target), 0644u);
    // lstat again: had a planted link been renamed into place, the final path would show up here
    // as a link and not as a regular file.
    struct stat st {};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Reading the file again shows that the name reached the disk and not just the values in
    // memory.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("name"), "Gagarin");
}

TEST(DataFolder, MovingAsideNeverReplacesAnEarlierCopy) {
    Harness h;
    const std::string file = h.dataDir() + "/f";
    std::filesystem::create_directory(file + ".bad");  // the first name is taken by a folder
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        // The previous round moved the file away, so each round writes a new one with its own
        // number in the text.
        std::ofstream(file) << "copy " << i;
        std::string error;
        auto aside = PrivateFiles::MoveAside(file, ".bad", &error);
        ASSERT_TRUE(aside) << error;
        names.push_back(*aside);
    }
    EXPECT_EQ(names, (std::vector<std::string>{file + ".bad.1", file + ".bad.2", file + ".bad.3"}));
    // The contents matter as well as the names: the moves of copies 1 and 2 must leave "copy 0"
    // intact in f.bad.1.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadAll(names[static_cast<size_t>(i)]), "copy " + std::to_string(i));
    std::string error;
    EXPECT_FALSE(PrivateFiles::MoveAside(h.dataDir() + "/missing", ".bad", &error));
    EXPECT_FALSE(error.empty());
}

TEST(DeviceId, IsMadeOnceKeptPrivateAndADamagedOneIsReportedAndKept) {
    Harness h;
    const std::string dir = h.dataDir() + "/dev", file = dir + "/device-id";
    ErrorLines errors;
    const std::string id = Application::LoadOrCreateDeviceId(dir);
    EXPECT_TRUE(Application::IsDeviceId(id)) << id;
    EXPECT_EQ(ReadAll(file), id + "\n");
    EXPECT_EQ(Mode(file), 0600u);
    EXPECT_EQ(Mode(dir), 0700u);
    // The second call must return the stored id and not make another.
    EXPECT_EQ(Application::LoadOrCreateDeviceId(dir), id);
    EXPECT_TRUE(errors.lines.empty());

    // A short id (a writer killed half-way) or any other text is not taken as the identity.
    for (const std::string& damaged :
         {id.substr(0, 12), std::string("not an id at all, but long enough"), id.substr(0, 31) + "g"}) {
        SCOPED_TRACE(damaged);
        // Starts each round with an empty folder, so that the .corrupt name is free again and the
        // copy can be looked for under exactly that name.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        std::ofstream(file) << damaged << "\n";
        // The collector lives for the whole test, so earlier lines would spoil the count of one
        // below.
        errors.lines.clear();
        const std::string fresh = Application::LoadOrCreateDeviceId(dir);
        EXPECT_TRUE(Application::IsDeviceId(fresh));
        ASSERT_EQ(errors.lines.size(), 1u);
        EXPECT_NE(errors.lines[0].find(file), std::string::npos) << errors.lines[0];
        EXPECT_EQ(ReadAll(file + ".corrupt"), damaged + "\n");
        EXPECT_EQ(ReadAll(file), fresh + "\n");
    }
}
