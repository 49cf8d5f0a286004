/*
 * Creates folders, replaces whole files and moves files aside through direct POSIX calls. A
 * replacement goes write, fsync, close, rename, then an fsync of the folder, so the real name
 * points at either the old content or the complete new one. The path overload builds a one-use
 * target, while a caller that keeps its target reuses the names and sweeps for leftovers once.
 * Failures return false or nullopt, with the errno text in the optional error string.
 */
#include "engine/core/private_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

// Reads errno, so cleanup between the failing call and this one must save and restore it. The
// constant false lets callers return the result directly.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

bool WriteAll(int fd, std::string_view data) {
    size_t off = 0;
    while (off < data.size()) {
        // A write may take fewer bytes than asked, so the loop resumes at the offset reached; an
        // interrupted call is repeated.
        const ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<size_t>(n);
    }
    return true;
}

// Temporary files of processes that died before their rename: nobody will finish them.
void SweepDeadTemps(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string prefix = p.filename().string() + ".tmp.";
    const std::string dir = p.parent_path().empty() ? "." : p.parent_path().string();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most keep the number within a 32-bit pid_t and stol from throwing; other
        // suffixes are not ours to delete.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 delivers nothing and only probes. ESRCH alone means the process is gone; EPERM
        // would mean it lives under another user, so its file stays.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) ::unlink((dir + "/" + name).c_str());
    }
    ::closedir(d);
}

}  // namespace

bool PrivateFiles::MakeFolder(const std::string& dir, std::string* error) {
    if (dir.empty()) {
        if (error) *error = "no folder given";
        return false;
    }
    std::string part;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash: "/a/b" yields "/a", then "/a/b" once
        // no slash is left.
        pos = dir.find('/', pos + 1);
        part = dir.substr(0, pos);
        if (part.empty() || part == "/") continue;
        if (::mkdir(part.c_str(), 0700) == 0) continue;
        if (errno != EEXIST) return Fail(error, "cannot create the folder " + part);
        struct stat st {};
        // stat follows links, so a link to a folder is accepted as a folder.
        if (::stat(part.c_str(), &st) != 0) return Fail(error, "cannot reach the folder " + part);
        if (!S_ISDIR(st.st_mode)) {
            if (error) *error = part + " is not a folder";
            return false;
        }
    }
    return true;
}

std::string PrivateFiles::TempName(const std::string& path) {
    return path + ".tmp." + std::to_string(::getpid());
}

PrivateFiles::Target::Target(const std::string& p)
    : path(p), temp(TempName(p)), folder(std::filesystem::path(p).parent_path().string()) {
    if (folder.empty()) folder = ".";
}

bool PrivateFiles::Replace(const std::string& path, std::string_view data, std::string* error) {
    Target target(path);
    return Replace(target, data, error);
}

bool PrivateFiles::Replace(Target& target, std::string_view data, std::string* error) {
    const std::string& path = target.path;
    const std::string& tmp = target.temp;
    // A file of this name can only be left by a dead process with our number; a link planted
    // here is removed, never followed, and O_EXCL refuses anything that appears again.
    ::unlink(tmp.c_str());
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Fail(error, "cannot create " + tmp);
    // The data must be on disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    int saved = errno;
    // close comes first in the expression so the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        if (saved == 0) saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, "cannot write " + tmp);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return Fail(error, "cannot replace " + path);
    }
    // The new file is already in place here, so failing to open or sync the folder does not fail
    // the replacement.
    if (const int dfd = ::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (!target.swept) SweepDeadTemps(path);
    target.swept = true;
    return true;
}

std::optional<std::string> PrivateFiles::MoveAside(const std::string& path, const std::string& suffix,
                                                   std::string* error) {
    // Tries the bare suffix, then ".1" to ".99"; when all are taken, the last EEXIST becomes the
    // reported error.
    for (int i = 0; i < 100; ++i) {
        const std::string aside = path + suffix + (i ? "." + std::to_string(i) : "");
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) break;
        // A file system without no-replace renames: a hard link fails on a taken name too.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno != EEXIST) break;
    }
    Fail(error, "cannot move " + path + " aside");
    return std::nullopt;
}

}  // namespace engine
