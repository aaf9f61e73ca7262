/*
 * Holds the one registered runtime factory, empty until set; setting it again replaces the earlier
 * one.
 */
#include "rex/ui/app_runtime.h"

namespace rex {
namespace {

AppRuntimeFactory& Factory() {
  static AppRuntimeFactory factory;
  return factory;
}

}  // namespace

void SetAppRuntimeFactory(AppRuntimeFactory factory) { Factory() = std::move(factory); }
const AppRuntimeFactory& GetAppRuntimeFactory() { return Factory(); }

}  // namespace rex
