#include "rex/runtime/runtime.h"

#include <atomic>
#include <vector>

#include "rex/cvar/registry.h"
#include "rex/filesystem/host_path_device.h"
#include "rex/loader/aes_key_list.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_layout.h"
#include "rex/runtime/afs_mod_cache.h"
#include "rex/runtime/afs_mod_view.h"
#include "rex/ui/window.h"

namespace rex {
namespace {

std::atomic<Runtime*> g_instance{nullptr};

// The common keys the loader may try: the flag xex_keys when the program has it.
std::vector<loader::AesKey> ConfiguredKeys() {
  std::vector<loader::AesKey> keys;
  const std::optional<std::string> text = cvar::Query<std::string>("xex_keys");
  if (!text) return keys;
  std::string error;
  if (!loader::ParseAesKeyList(*text, keys, error)) {
    log::Core().error("flag xex_keys: {}", error);
    keys.clear();
  }
  return keys;
}

// Why the entry image file could not be opened.
const char* OpenFailureReason(filesystem::FsError error) {
  switch (error) {
    case filesystem::FsError::kNotAFile:
      return "not a regular file";
    case filesystem::FsError::kAccessDenied:
      return "cannot read it: permission denied";
    default:
      return "cannot open it";
  }
}

// The whole entry image file. Anything but a regular file, and a file larger than
// any container of the expected image, is refused before it is read.
uint32_t ReadEntryFile(const filesystem::VirtualFileSystem& file_system, std::string_view guest_path,
                       const loader::ExpectedImage& expected, std::vector<uint8_t>& bytes) {
  const filesystem::OpenResult opened =
      file_system.Open(guest_path, filesystem::FileAccess::kRead, filesystem::Disposition::kOpenExisting);
  if (!opened.file) {
    log::Core().error("Failed to load XEX ({}): {:08X} ({})", guest_path, kStatusNoSuchFile,
                      OpenFailureReason(opened.error));
    return kStatusNoSuchFile;
  }
  const std::optional<uint64_t> length = opened.file->Length();
  if (!length) {
    log::Core().error("Failed to load XEX ({}): {:08X} (cannot read its size)", guest_path, kStatusNoSuchFile);
    return kStatusNoSuchFile;
  }
  if (const loader::XexResult size = loader::CheckXexFileSize(*length, expected); !size.ok()) {
    log::Core().error("{} ({})", loader::LoadFailureMessage(guest_path, size.status), size.detail);
    return static_cast<uint32_t>(size.status);
  }
  bytes.resize(*length);
  const std::optional<uint32_t> read = opened.file->Read(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (read != bytes.size()) {
    log::Core().error("Failed to load XEX ({}): {:08X} (cannot read it)", guest_path, kStatusNoSuchFile);
    return kStatusNoSuchFile;
  }
  return kStatusSuccess;
}

}  // namespace

Runtime* Runtime::instance() { return g_instance.load(); }

Runtime::Runtime(PathConfig paths) : paths_(std::move(paths)) {
  Runtime* expected = nullptr;
  if (!g_instance.compare_exchange_strong(expected, this)) {
    log::Core().error("a second runtime was created while one exists; instance() keeps the first");
  }
  filesystem::AfsSetModsRoot(filesystem::ModsRootFor(paths_.game_data_root));
  file_system_.SetReadFilter(filesystem::ServeAfsModView);
  MountGameData();
}

Runtime::~Runtime() {
  if (kernel_state_) kernel_state_->TerminateTitle();
  set_display_window(nullptr);
  if (set_up_ && config_.leave) config_.leave(*this);
  Runtime* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
}

void Runtime::MountGameData() {
  auto device = std::make_unique<filesystem::HostPathDevice>(std::string(kGameDataDevicePath), paths_.game_data_root,
                                                             /*read_only=*/true);
  if (!device->Initialize()) {
    log::Core().error("the game data root {} is no folder; {} serves nothing", paths_.game_data_root.string(),
                      kGameDataLink);
    return;
  }
  file_system_.RegisterDevice(std::move(device));
  file_system_.RegisterSymbolicLink(kGameDataLink, kGameDataDevicePath);
  for (std::string_view drive : kTitleDriveLinks) file_system_.RegisterSymbolicLink(drive, kGameDataDevicePath);
}

uint32_t Runtime::Setup(const PPCImageInfo& image_info, RuntimeConfig config) {
  if (set_up_) {
    log::Core().error("the runtime is already set up");
    return kStatusAlreadySetUp;
  }
  if (image_info.image_base < memory::kImageBase || image_info.image_size == 0 ||
      uint64_t{image_info.image_base} + image_info.image_size > memory::kImageEnd) {
    log::Core().error("image 0x{:08X} (+0x{:X}) lies outside the guest image range", image_info.image_base,
                      image_info.image_size);
    return kStatusInvalidParameter;
  }
  if (image_info.init_crt_heap) {
    log::Core().error("a guest C-runtime heap set up by the runtime was asked for; the SDK's C runtime serves it");
    return kStatusInvalidParameter;
  }
  image_info_ = image_info;
  config_ = std::move(config);
  if (image_info_.function_table != nullptr) FunctionTable::Instance().Register(image_info_.function_table);
  if (config_.kernel_initializer) config_.kernel_initializer(*this);
  if (config_.join) config_.join(*this);
  if (config_.audio_factory) audio_system_ = config_.audio_factory(&FunctionTable::Instance());
  if (config_.input_factory) input_system_ = config_.input_factory(/*keyboard_mouse=*/true);
  if (input_system_ && display_window_) input_system_->AttachToWindow(display_window_);
  set_up_ = true;
  return kStatusSuccess;
}

uint32_t Runtime::LoadEntryImage(std::string_view guest_path) {
  if (!set_up_) {
    log::Core().error("the entry image was loaded before the runtime was set up");
    return kStatusNotSetUp;
  }
  const loader::ExpectedImage expected{image_info_.image_base, image_info_.image_size};
  std::vector<uint8_t> bytes;
  if (const uint32_t status = ReadEntryFile(file_system_, guest_path, expected, bytes); status != kStatusSuccess) {
    return status;
  }
  const std::vector<loader::AesKey> keys = ConfiguredKeys();
  loader::LoadedXex loaded;
  const loader::XexResult result = loader::LoadXexImage(bytes, expected, keys, loaded);
  if (!result.ok()) {
    log::Core().error("{} ({})", loader::LoadFailureMessage(guest_path, result.status), result.detail);
    return static_cast<uint32_t>(result.status);
  }
  entry_image_ = std::move(loaded);
  log::Core().info("entry image {} mapped at 0x{:08X} (+0x{:X}), entry point 0x{:08X}", guest_path,
                   entry_image_->load_address, entry_image_->image_size, entry_image_->entry_point);
  BindEntryFunction();
  if (image_info_.image_init_callback) image_info_.image_init_callback();
  return kStatusSuccess;
}

void Runtime::BindEntryFunction() {
  const char* name = image_info_.entry_function;
  const uint32_t entry = entry_image_->entry_point;
  FunctionTable& table = FunctionTable::Instance();
  if (name == nullptr || FunctionTable::Find(entry) != nullptr) return;
  const uint32_t function = table.AddressOfName(name);
  if (function == 0 || !table.Bind(entry, function)) {
    log::Core().error("the entry point 0x{:08X} cannot be bound: no guest function is registered as {}", entry, name);
    return;
  }
  log::Core().info("entry point 0x{:08X} bound to {}", entry, name);
}

system::object_ref<system::XThread> Runtime::PrepareModuleLaunch() {
  if (!entry_image_) {
    log::Core().error("the module cannot be launched: no entry image is loaded");
    return {};
  }
  const uint32_t entry = entry_image_->entry_point;
  if (FunctionTable::Find(entry) == nullptr) {
    log::Core().error("the module cannot be launched: no guest function is registered at the entry point 0x{:08X}",
                      entry);
    return {};
  }
  if (kernel_state_) kernel_state_->BeginTitle();
  kernel::ThreadOptions options;
  options.suspended = true;
  if (entry_image_->default_stack_size != 0) options.stack_size = entry_image_->default_stack_size;
  return system::XThread::Create(entry, 0, options);
}

system::object_ref<system::XThread> Runtime::LaunchModule() {
  system::object_ref<system::XThread> thread = PrepareModuleLaunch();
  if (thread) thread->Resume();
  return thread;
}

std::filesystem::path Runtime::game_data_root_absolute() const {
  return std::filesystem::absolute(paths_.game_data_root);
}

void Runtime::set_graphics_system(std::shared_ptr<void> graphics_system, std::shared_ptr<void> presenter) {
  graphics_system_ = std::move(graphics_system);
  presenter_ = std::move(presenter);
}

void Runtime::set_display_window(ui::Window* window) {
  display_window_ = window;
  if (input_system_) input_system_->AttachToWindow(window);
}

}  // namespace rex
