/*
 * Owns a scratch directory under the system temporary directory, named from a random number and a
 * process-wide counter. The constructor creates it and path() gives it out. The destructor removes
 * it with everything inside, ignoring errors. Copying is disabled, so one object removes it.
 */
#pragma once
// A fresh directory under the system temporary directory, removed with everything in it.

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

namespace quorin::test {

class TempDir {
public:
    TempDir() {
        static std::atomic<unsigned> counter{0};
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("quorin-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace quorin::test
