#include "rex/runtime/runtime.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "rex/cvar/registry.h"
#include "rex/kernel/kernel.h"
#include "rex/loader/aes_key_list.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_layout.h"
#include "rex/runtime/afs_mod_cache.h"

namespace rex {
namespace {

std::atomic<Runtime*> g_instance{nullptr};

constexpr std::string_view kGameDevice = "game:";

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

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

// The mods folder lies beside the game's "assets" folder; game data kept elsewhere
// holds its mods in a "mods" folder of its own.
std::filesystem::path DefaultModsRoot(const std::filesystem::path& game_data_root) {
  const std::filesystem::path root = game_data_root.lexically_normal();
  const std::filesystem::path folder = root.has_filename() ? root : root.parent_path();
  if (folder.filename() == "assets") return folder.parent_path() / "mods";
  return folder / "mods";
}

}  // namespace

Runtime* Runtime::instance() { return g_instance.load(); }

Runtime::Runtime(RuntimeRoots roots) : roots_(std::move(roots)) {
  Runtime* expected = nullptr;
  if (!g_instance.compare_exchange_strong(expected, this)) {
    log::Core().error("a second runtime was created while one exists; instance() keeps the first");
  }
  filesystem::AfsSetModsRoot(DefaultModsRoot(roots_.game_data));
}

Runtime::~Runtime() {
  TerminateTitle();
  Runtime* self = this;
  g_instance.compare_exchange_strong(self, nullptr);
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
  image_info_ = image_info;
  config_ = std::move(config);
  if (image_info_.function_table != nullptr) FunctionTable::Instance().Register(image_info_.function_table);
  if (config_.kernel_initializer) config_.kernel_initializer(*this);
  if (config_.audio_factory) audio_system_ = config_.audio_factory(*this);
  if (config_.input_factory) input_system_ = config_.input_factory(true);
  set_up_ = true;
  return kStatusSuccess;
}

std::filesystem::path Runtime::ResolveGamePath(std::string_view guest_path) const {
  if (guest_path.size() < kGameDevice.size() ||
      !std::equal(kGameDevice.begin(), kGameDevice.end(), guest_path.begin(),
                  [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
    return {};
  }
  std::filesystem::path relative;
  std::string_view rest = guest_path.substr(kGameDevice.size());
  while (!rest.empty()) {
    const size_t separator = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, separator);
    if (part == "..") return {};
    if (!part.empty() && part != ".") relative /= std::string(part);
    if (separator == std::string_view::npos) break;
    rest.remove_prefix(separator + 1);
  }
  if (relative.empty()) return {};
  return roots_.game_data / relative;
}

uint32_t Runtime::LoadEntryImage(std::string_view guest_path) {
  if (!set_up_) {
    log::Core().error("the entry image was loaded before the runtime was set up");
    return kStatusNotSetUp;
  }
  const std::filesystem::path host_path = ResolveGamePath(guest_path);
  std::optional<std::vector<uint8_t>> bytes;
  if (!host_path.empty()) bytes = ReadWholeFile(host_path);
  if (!bytes) {
    log::Core().error("Failed to load XEX ({}): {:08X} (cannot read {})", guest_path, kStatusNoSuchFile,
                      host_path.string());
    return kStatusNoSuchFile;
  }
  const std::vector<loader::AesKey> keys = ConfiguredKeys();
  loader::LoadedXex loaded;
  const loader::XexResult result = loader::LoadXexImage(
      *bytes, loader::ExpectedImage{image_info_.image_base, image_info_.image_size}, keys, loaded);
  if (!result.ok()) {
    log::Core().error("{} ({})", loader::LoadFailureMessage(guest_path, result.status), result.detail);
    return static_cast<uint32_t>(result.status);
  }
  entry_image_ = std::move(loaded);
  log::Core().info("entry image {} mapped at 0x{:08X} (+0x{:X}), entry point 0x{:08X}", guest_path,
                   entry_image_->load_address, entry_image_->image_size, entry_image_->entry_point);
  if (image_info_.image_init) image_info_.image_init();
  return kStatusSuccess;
}

kernel::Handle Runtime::PrepareModuleLaunch() {
  if (!entry_image_) {
    log::Core().error("the module cannot be launched: no entry image is loaded");
    return 0;
  }
  const uint32_t entry = entry_image_->entry_point;
  if (FunctionTable::Instance().Find(entry) == nullptr) {
    log::Core().error("the module cannot be launched: no guest function is registered at the entry point 0x{:08X}",
                      entry);
    return 0;
  }
  title_terminating_ = false;
  kernel::ThreadOptions options;
  options.suspended = true;
  if (entry_image_->default_stack_size != 0) options.stack_size = entry_image_->default_stack_size;
  return kernel::CreateThread(entry, 0, options);
}

kernel::Handle Runtime::LaunchModule() {
  const kernel::Handle thread = PrepareModuleLaunch();
  if (thread != 0) kernel::ResumeThread(thread);
  return thread;
}

void Runtime::TerminateTitle() { title_terminating_ = true; }

std::filesystem::path Runtime::game_data_root_absolute() const { return std::filesystem::absolute(roots_.game_data); }

void Runtime::set_graphics_system(std::shared_ptr<void> graphics_system, std::shared_ptr<void> presenter) {
  graphics_system_ = std::move(graphics_system);
  presenter_ = std::move(presenter);
}

}  // namespace rex
