/*
 * Reads a window's pixels from the X server into a tightly packed RGBA picture. Each capture opens
 * its own connection, looks the window up by name, fetches its image in one request and converts
 * it pixel by pixel through the visual's colour masks. The small deleters hand Xlib's resources to
 * unique_ptr, so that the early returns release them too.
 */
#include "tests/app/window_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <memory>

namespace qvr1::testing {
namespace {

struct DisplayClose {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ImageDestroy {
  void operator()(XImage* image) const { XDestroyImage(image); }
};
struct XFreeCall {
  void operator()(void* data) const { XFree(data); }
};

// The mapped child of the root window with the name; 0 when there is none.
// Without a window manager a program's window is a child of the root itself.
Window NamedWindow(Display* display, const std::string& name) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
  const std::unique_ptr<Window, XFreeCall> owned(children);
  for (unsigned int i = 0; i < count; ++i) {
    char* window_name = nullptr;
    if (XFetchName(display, children[i], &window_name) == 0 || window_name == nullptr) continue;
    const std::unique_ptr<char, XFreeCall> owned_name(window_name);
    XWindowAttributes attributes;
    // A window of the same name that is not viewable is passed over and the search goes on.
    if (name == window_name && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      return children[i];
    }
  }
  return 0;
}

// A pixel's channel from its bits under the visual's mask, as eight bits.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  // The mask must not be zero, or the shift would be as wide as the type; CaptureWindow turns such
  // visuals away first.
  const unsigned long bits = (pixel & mask) >> std::countr_zero(mask);
  const int width = std::popcount(mask);
  // Wide channels drop their low bits, narrow ones are stretched to the full range: five bits of
  // 16 give 16 * 255 / 31 = 131, and 31 gives 255.
  return static_cast<uint8_t>(width >= 8 ? bits >> (width - 8) : bits * 255 / ((1ul << width) - 1));
}

}  // namespace

rex::ui::FrameImage CaptureWindow(const std::string& display_name, const std::string& name, std::string* error) {
  const std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(display_name.c_str()));
  if (!display) {
    *error = "the X display " + display_name + " cannot be opened";
    return {};
  }
  const Window window = NamedWindow(display.get(), name);
  XWindowAttributes attributes;
  // The test for 0 comes first, since asking the server about window 0 would raise an X error.
  if (window == 0 || XGetWindowAttributes(display.get(), window, &attributes) == 0) {
    *error = "no window named \"" + name + "\" is shown on " + display_name;
    return {};
  }
  const std::unique_ptr<XImage, ImageDestroy> image(
      XGetImage(display.get(), window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap));
  // The visual belongs to the display connection, which stays open until the return.
  const Visual* visual = attributes.visual;
  if (!image || visual->red_mask == 0 || visual->green_mask == 0 || visual->blue_mask == 0) {
    *error = "the picture of the window \"" + name + "\" cannot be read as a true-colour image";
    return {};
  }
  rex::ui::FrameImage picture{attributes.width, attributes.height,
                              std::vector<uint8_t>(static_cast<size_t>(attributes.width) * attributes.height * 4)};
  uint8_t* out = picture.rgba.data();
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x, out += 4) {
      // XGetPixel deals with the image's own row padding and byte order.
      const unsigned long pixel = XGetPixel(image.get(), x, y);
      out[0] = Channel(pixel, visual->red_mask);
      out[1] = Channel(pixel, visual->green_mask);
      out[2] = Channel(pixel, visual->blue_mask);
      out[3] = 255;
    }
  }
  return picture;
}

}  // namespace qvr1::testing
