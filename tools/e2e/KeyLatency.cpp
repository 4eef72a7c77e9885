// kavrit-key-latency WINDOW TEXT [--pace MS] [--warmup N] [--each FILE]: types TEXT into the X window WINDOW
// (an id) one key at a time through XTest, PACE ms apart (default 150), and times each press to
// the first changed pixels of the window, as a person sees the letter appear: XDamage on the root
// window reports every drawing request (there is no compositor), and a reported rectangle counts
// only when reading its pixels back shows a change at least 3 pixels wide (a caret blink, or a
// repaint of the same pixels, is not one). The first N keys (default 1) are typed but not timed.
// Prints "p50 MS p95 MS keys N missed M"; a key with no change within 1 s is missed. --each writes
// a line a timed key to FILE: its index, code point, milliseconds ("missed" for a missed one) and
// the bounds of the changed pixels that were first seen. Letters of
// every loaded layout group are typed in their group (Hebrew and Arabic with us,il,ara loaded).

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kavrit {
namespace {

using Clock = std::chrono::steady_clock;

struct Key {
    KeyCode code = 0;
    int group = 0;
    bool shift = false;
};

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += std::size_t(length);
    }
    return out;
}

// The keysyms that may stand for the character: Latin-1 and the legacy Hebrew and Arabic ranges,
// and the Unicode keysym.
std::vector<KeySym> keysymsFor(char32_t cp) {
    std::vector<KeySym> result;
    if (cp < 0x100) result.push_back(cp);
    if (cp >= 0x5D0 && cp <= 0x5EA) result.push_back(0xCE0 + (cp - 0x5D0));
    if (cp >= 0x621 && cp <= 0x63A) result.push_back(0x5C1 + (cp - 0x621));
    if (cp >= 0x640 && cp <= 0x652) result.push_back(0x5E0 + (cp - 0x640));
    result.push_back(0x01000000 | cp);
    return result;
}

std::optional<Key> findKey(Display* display, char32_t cp) {
    int minimum = 0;
    int maximum = 0;
    XDisplayKeycodes(display, &minimum, &maximum);
    for (const KeySym wanted : keysymsFor(cp))
        for (int group = 0; group < 4; ++group)
            for (int level = 0; level < 2; ++level)
                for (int code = minimum; code <= maximum; ++code)
                    if (XkbKeycodeToKeysym(display, KeyCode(code), group, level) == wanted)
                        return Key{KeyCode(code), group, level == 1};
    return std::nullopt;
}

struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Watcher {
public:
    Watcher(Display* display, Window window) : display_(display), root_(DefaultRootWindow(display)) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, window, &attributes);
        Window child;
        XTranslateCoordinates(display_, window, root_, 0, 0, &region_.x, &region_.y, &child);
        region_.width = attributes.width;
        region_.height = attributes.height;
        damage_ = XDamageCreate(display_, root_, XDamageReportRawRectangles);
    }

    // The window's pixels now, and no damage pending.
    void snapshot() {
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
        }
        XImage* image = XGetImage(display_, root_, region_.x, region_.y, unsigned(region_.width),
                                  unsigned(region_.height), AllPlanes, ZPixmap);
        pixels_.assign(std::size_t(region_.width) * std::size_t(region_.height), 0);
        for (int y = 0; y < region_.height; ++y)
            for (int x = 0; x < region_.width; ++x)
                pixels_[std::size_t(y) * std::size_t(region_.width) + std::size_t(x)] = pixel(image, x, y);
        XDestroyImage(image);
    }

    // Waits for a drawing that changes the window's pixels; the time it was seen, or nothing.
    // seen() is then the window's rectangle whose pixels it changed.
    std::optional<Clock::time_point> waitForChange(int eventBase, Clock::time_point deadline) {
        while (Clock::now() < deadline) {
            if (!XPending(display_)) {
                pollfd descriptor{ConnectionNumber(display_), POLLIN, 0};
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                poll(&descriptor, 1, int(std::max<long long>(1, left.count())));
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != eventBase + XDamageNotify) continue;
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (changed(notify.area)) return Clock::now();
        }
        return std::nullopt;
    }

    const Region& seen() const { return seen_; }

private:
    // 32-bit images (the server's 24-bit depth) are read directly.
    static std::uint32_t pixel(XImage* image, int x, int y) {
        if (image->bits_per_pixel == 32) {
            std::uint32_t value;
            std::memcpy(&value, image->data + std::ptrdiff_t(y) * image->bytes_per_line + std::ptrdiff_t(x) * 4, 4);
            return value;
        }
        return std::uint32_t(XGetPixel(image, x, y));
    }

    bool changed(const XRectangle& area) {
        const int left = std::max(int(area.x), region_.x);
        const int top = std::max(int(area.y), region_.y);
        const int right = std::min(int(area.x) + int(area.width), region_.x + region_.width);
        const int bottom = std::min(int(area.y) + int(area.height), region_.y + region_.height);
        if (left >= right || top >= bottom) return false;
        XImage* image =
            XGetImage(display_, root_, left, top, unsigned(right - left), unsigned(bottom - top), AllPlanes, ZPixmap);
        if (!image) return false;
        int changedLeft = right;
        int changedRight = left - 1;
        int changedTop = bottom;
        int changedBottom = top - 1;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const std::uint32_t now = pixel(image, x - left, y - top);
                std::uint32_t& kept =
                    pixels_[std::size_t(y - region_.y) * std::size_t(region_.width) + std::size_t(x - region_.x)];
                if (now == kept) continue;
                kept = now;
                changedLeft = std::min(changedLeft, x);
                changedRight = std::max(changedRight, x);
                changedTop = std::min(changedTop, y);
                changedBottom = std::max(changedBottom, y);
            }
        XDestroyImage(image);
        seen_ = {changedLeft - region_.x, changedTop - region_.y, changedRight - changedLeft + 1,
                 changedBottom - changedTop + 1};
        return changedRight - changedLeft + 1 >= 3;
    }

    Display* display_;
    Window root_;
    Region region_;
    Damage damage_ = 0;
    std::vector<std::uint32_t> pixels_;
    Region seen_;
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t rank = std::size_t(std::ceil(fraction * double(values.size())));
    return values[std::min(values.size() - 1, rank == 0 ? 0 : rank - 1)];
}

int usage() {
    std::fputs("usage: kavrit-key-latency WINDOW TEXT [--pace MS] [--warmup N] [--each FILE]\n", stderr);
    return 2;
}

}  // namespace

int runKeyLatency(int argc, char** argv) {
    if (argc < 3) return usage();
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const std::vector<char32_t> text = decodeUtf8(argv[2]);
    int pace = 150;
    int warmup = 1;
    const char* eachPath = nullptr;
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--pace") == 0)
            pace = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--warmup") == 0)
            warmup = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--each") == 0)
            eachPath = argv[i + 1];
        else
            return usage();
    }
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* display = connection.get();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> each(eachPath ? std::fopen(eachPath, "w") : nullptr,
                                                               [](std::FILE* f) { return f ? std::fclose(f) : 0; });
    if (eachPath && !each) {
        std::fprintf(stderr, "kavrit-key-latency: cannot write %s\n", eachPath);
        return 1;
    }
    if (!display) {
        std::fputs("kavrit-key-latency: no X display\n", stderr);
        return 1;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    int testEventBase = 0;
    int testErrorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase) ||
        !XTestQueryExtension(display, &testEventBase, &testErrorBase, &major, &minor)) {
        std::fputs("kavrit-key-latency: the X server has no DAMAGE or XTEST extension\n", stderr);
        return 1;
    }
    XkbStateRec state;
    XkbGetState(display, XkbUseCoreKbd, &state);
    const int originalGroup = state.group;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    Watcher watcher(display, window);
    std::vector<double> latencies;
    int missed = 0;
    int index = 0;
    for (const char32_t cp : text) {
        const std::optional<Key> key = findKey(display, cp);
        if (!key) {
            std::fprintf(stderr, "kavrit-key-latency: no key types U+%04X\n", unsigned(cp));
            return 1;
        }
        XkbLockGroup(display, XkbUseCoreKbd, unsigned(key->group));
        XSync(display, False);
        const Clock::time_point next = Clock::now() + std::chrono::milliseconds(pace);
        watcher.snapshot();
        if (key->shift) XTestFakeKeyEvent(display, shift, True, 0);
        const Clock::time_point pressed = Clock::now();
        XTestFakeKeyEvent(display, key->code, True, 0);
        XTestFakeKeyEvent(display, key->code, False, 0);
        if (key->shift) XTestFakeKeyEvent(display, shift, False, 0);
        XFlush(display);
        const auto seen = watcher.waitForChange(eventBase, pressed + std::chrono::seconds(1));
        if (index++ >= warmup) {
            if (seen)
                latencies.push_back(std::chrono::duration<double, std::milli>(*seen - pressed).count());
            else
                ++missed;
            if (each && seen) {
                const Region& r = watcher.seen();
                std::fprintf(each.get(), "%d U+%04X %.2f %dx%d+%d+%d\n", index - 1, unsigned(cp), latencies.back(),
                             r.width, r.height, r.x, r.y);
            } else if (each) {
                std::fprintf(each.get(), "%d U+%04X missed\n", index - 1, unsigned(cp));
            }
        }
        std::this_thread::sleep_until(std::max(next, Clock::now()));
    }
    XkbLockGroup(display, XkbUseCoreKbd, unsigned(originalGroup));
    XSync(display, False);
    std::printf("p50 %.2f p95 %.2f keys %zu missed %d\n", percentile(latencies, 0.5), percentile(latencies, 0.95),
                latencies.size(), missed);
    return 0;
}

}  // namespace kavrit

int main(int argc, char** argv) { return kavrit::runKeyLatency(argc, argv); }
