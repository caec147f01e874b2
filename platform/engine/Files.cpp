#include "platform/engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <system_error>

#include "platform/engine/Engine.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string osMessage(int err) { return std::system_category().message(err); }

Error osError(const char* what, const fs::path& path, int err) {
    return Error{std::string(what) + " " + quoted(path) + ": " + osMessage(err)};
}

// Runs `fn`, turning anything it throws (allocation failures, in practice) into a failure.
template <typename R, typename Fn>
R guarded(const char* what, const fs::path& path, Fn&& fn) noexcept {
    try {
        return fn();
    } catch (const std::exception& e) {
        try {
            return Error{std::string(what) + " " + quoted(path) + ": " + e.what()};
        } catch (...) {
        }
    } catch (...) {
    }
    return Error{"out of memory"};  // short enough not to allocate
}

// Writes all of `data`, retrying interrupted and short writes. Answers 0 or an errno value.
int writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

std::string tooLarge(const fs::path& file, uint64_t maxBytes) {
    return "cannot read " + quoted(file) + ": it is larger than the " + std::to_string(maxBytes >> 20) +
           " MiB a file read may hold";
}

template <typename Buffer>
Result<Buffer> readWhole(const fs::path& file, uint64_t maxBytes) {
    if (file.empty()) return Error{"cannot read a file: no path given"};
    // Non-blocking, so that opening a pipe with no writer does not wait; a regular file ignores it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return osError("cannot read", file, errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int err = errno;
        ::close(fd);
        return osError("cannot read", file, err);
    }
    // Only regular files are read: a device or a pipe may never end, and reading it would fill memory.
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return Error{"cannot read " + quoted(file) + ": " +
                     (S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file (a device, pipe or socket)")};
    }
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return Error{tooLarge(file, maxBytes)};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Buffer out;
    // The size is only a hint: the file may change while it is read, so the cap is checked as it grows.
    if (info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return osError("cannot read", file, err);
        }
        if (n == 0) break;
        if (out.size() + static_cast<uint64_t>(n) > maxBytes) {
            ::close(fd);
            return Error{tooLarge(file, maxBytes)};
        }
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return out;
}

Result<Files::Temporary> createTemporaryFile(const fs::path& file) {
    if (file.empty()) return Error{"cannot write a file: no path given"};
    if (!file.has_filename()) return Error{"cannot write " + quoted(file) + ": it names a folder, not a file"};
    static std::atomic<unsigned long> counter{0};
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The pid and a counter make the name; a name left by an earlier process (killed mid-write, the same
    // pid again) is passed over for the next one.
    constexpr int kTries = 64;
    for (int attempt = 1;; ++attempt) {
        const fs::path temp = folder / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(counter.fetch_add(1, std::memory_order_relaxed)));
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return Files::Temporary{fd, temp};
        const int err = errno;
        if (err != EEXIST || attempt == kTries)
            return Error{"cannot write " + quoted(file) + ": cannot create the temporary file " + quoted(temp) + ": " +
                         osMessage(err)};
    }
}

// Writes `size` bytes to a fresh temporary file next to `file`, flushes it and renames it over `file`.
// On any failure the temporary file is removed and `file` is as it was.
Status writeAtomically(const fs::path& file, const char* data, size_t size) {
    auto created = createTemporaryFile(file);
    if (!created) return created.propagate();
    const int fd = created->fd;
    const fs::path temp = created->path;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // A replaced file keeps its permissions.
    struct stat old {};
    if (::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    auto fail = [&](const char* step, int err) -> Status {
        ::unlink(temp.c_str());
        return Error{"cannot write " + quoted(file) + ": " + step + ": " + osMessage(err)};
    };
    if (const int err = writeAll(fd, data, size); err != 0) {
        ::close(fd);
        return fail("writing the temporary file failed", err);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("flushing the temporary file failed", err);
    }
    if (::close(fd) != 0) return fail("closing the temporary file failed", errno);
    if (::rename(temp.c_str(), file.c_str()) != 0) return fail("replacing the file failed", errno);

    // Makes the rename itself durable; the data is already safe against a killed process without it.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Status::success();
}

}  // namespace

Result<std::string> Files::readText(const fs::path& file, uint64_t maxBytes) {
    return guarded<Result<std::string>>("cannot read", file, [&] { return readWhole<std::string>(file, maxBytes); });
}

Result<std::vector<uint8_t>> Files::readBytes(const fs::path& file, uint64_t maxBytes) {
    return guarded<Result<std::vector<uint8_t>>>("cannot read", file,
                                                 [&] { return readWhole<std::vector<uint8_t>>(file, maxBytes); });
}

Status Files::writeText(const fs::path& file, std::string_view text) {
    return guarded<Status>("cannot write", file, [&] { return writeAtomically(file, text.data(), text.size()); });
}

Status Files::writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    return guarded<Status>("cannot write", file, [&] {
        return writeAtomically(file, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    });
}

Result<Files::Temporary> Files::createTemporary(const fs::path& file) {
    return guarded<Result<Temporary>>("cannot write", file, [&] { return createTemporaryFile(file); });
}

Status Files::appendLine(const fs::path& file, std::string_view line) {
    return guarded<Status>("cannot append to", file, [&]() -> Status {
        if (file.empty()) return Error{"cannot append to a file: no path given"};
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) return osError("cannot append to", file, errno);
        struct stat before {};
        const bool sized = ::fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
        std::string text(line);
        text.push_back('\n');
        if (const int err = writeAll(fd, text.data(), text.size()); err != 0) {
            // Takes back a partly written line, so the file never ends in half of one.
            if (sized) (void)::ftruncate(fd, before.st_size);
            ::close(fd);
            return osError("cannot append to", file, err);
        }
        if (::close(fd) != 0) return osError("cannot append to", file, errno);
        return Status::success();
    });
}

bool Files::exists(const fs::path& path) {
    try {
        std::error_code ec;
        return !path.empty() && fs::exists(path, ec);
    } catch (...) {
        return false;
    }
}

Status Files::remove(const fs::path& path) {
    return guarded<Status>("cannot remove", path, [&]() -> Status {
        if (path.empty()) return Error{"cannot remove: no path given"};
        std::error_code ec;
        fs::remove(path, ec);
        if (ec) return Error{"cannot remove " + quoted(path) + ": " + ec.message()};
        return Status::success();
    });
}

Status Files::makeDirs(const fs::path& folder) {
    return guarded<Status>("cannot create the folder", folder, [&]() -> Status {
        if (folder.empty()) return Error{"cannot create a folder: no path given"};
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return Error{"cannot create the folder " + quoted(folder) + ": " + ec.message()};
        if (!fs::is_directory(folder, ec)) {
            return Error{"cannot create the folder " + quoted(folder) + ": something else is in the way"};
        }
        return Status::success();
    });
}

Result<std::vector<std::string>> Files::list(const fs::path& folder) {
    return guarded<Result<std::vector<std::string>>>("cannot list", folder, [&]() -> Result<std::vector<std::string>> {
        if (folder.empty()) return Error{"cannot list a folder: no path given"};
        std::error_code ec;
        std::vector<std::string> names;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            names.push_back(it->path().filename().string());
        }
        if (ec) return Error{"cannot list " + quoted(folder) + ": " + ec.message()};
        std::sort(names.begin(), names.end());
        return names;
    });
}


}  // namespace engine
