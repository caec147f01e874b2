#pragma once
// The JSON-lines file a recording stand-in (analytics, attribution) appends its records to in the host.
// Not locked: the service calls it under its own lock.
#include <cstdint>
#include <filesystem>
#include <string>

namespace vendor {

class RecordFile {
public:
    // `service` names the stand-in in the warning line ("analytics").
    explicit RecordFile(std::string service) : service_(std::move(service)) {}

    // Appends every later line to `file` (its folder must exist); an empty path stops the writing.
    void open(std::filesystem::path file);
    // Appends one line. The first failure is logged once and ends the writing until the next open.
    void append(const std::string& line);

private:
    std::string service_;
    std::filesystem::path file_;
    bool failed_ = false;
};

// The running engine's wall clock in Unix milliseconds, 0 without an engine: the time of a record.
int64_t recordTime();

}  // namespace vendor
