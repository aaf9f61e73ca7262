// A file of the host file system, opened by a host-path device.
#pragma once

#include <filesystem>

#include "rex/filesystem/device.h"

namespace rex::filesystem {

// Converts between host file times and the console's 100 ns units since 1601.
uint64_t ToConsoleTime(std::filesystem::file_time_type time);
std::filesystem::file_time_type FromConsoleTime(uint64_t console_time);

class HostFile final : public File {
 public:
  HostFile(int descriptor, std::filesystem::path path);
  ~HostFile() override;

  std::optional<uint32_t> Read(uint64_t offset, void* buffer, uint32_t size) override;
  std::optional<uint32_t> Write(uint64_t offset, const void* data, uint32_t size) override;
  std::optional<uint64_t> Length() override;
  bool SetLength(uint64_t length) override;
  bool Flush() override;
  bool SetWriteTime(uint64_t write_time) override;
  std::optional<EntryInfo> Info() override;

 private:
  int descriptor_;
  std::filesystem::path path_;
};

// The entry of a host file or folder, named `name`.
std::optional<EntryInfo> HostEntryInfo(const std::filesystem::path& path, std::string name);

}  // namespace rex::filesystem
