#pragma once
// A folder on a file system that is full after a few kilobytes, for testing what a full disk
// does: a small tmpfs of its own where the tests may mount one (they run as root in CI),
// else an ordinary temporary folder with this process's file-size limit (RLIMIT_FSIZE) set
// to the same size, so that a write past it fails with EFBIG instead of ENOSPC. Either way
// the write fails part-way, as on a real full disk.
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>

class SmallDisk {
public:
    explicit SmallDisk(std::size_t bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "cone-small-disk-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        path_ = pattern;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
        mounted_ = mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        if (mounted_) return;
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit small = before_;
        small.rlim_cur = bytes;
        limited_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
        // A write past the limit is EFBIG, not the end of the process.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~SmallDisk() {
        if (limited_) setrlimit(RLIMIT_FSIZE, &before_);
        if (!mounted_ && oldHandler_ != SIG_ERR) signal(SIGXFSZ, oldHandler_);
        if (mounted_) umount2(path_.c_str(), MNT_DETACH);
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A real full file system (ENOSPC) rather than the size limit (EFBIG).
    bool isFileSystem() const { return mounted_; }
    bool ready() const { return mounted_ || limited_; }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit before_{};
    sighandler_t oldHandler_ = SIG_ERR;
};
