/*
 * Keeps two process-wide callbacks, one that takes the picture and one that hears about
 * screenshots, and forwards calls to them. Both start empty: a capture without a backend fails
 * with a message, while a notification without a listener is dropped.
 */
#include "platform/io/ScreenCapture.h"

#include <utility>

namespace engine {
namespace {

ScreenCapture::Backend& BackendSlot() {
    static ScreenCapture::Backend backend;
    return backend;
}

ScreenCapture::ScreenshotListener& ListenerSlot() {
    static ScreenCapture::ScreenshotListener listener;
    return listener;
}

}  // namespace

void ScreenCapture::SetBackend(Backend backend) {
    BackendSlot() = std::move(backend);
}

Result<std::vector<std::uint8_t>> ScreenCapture::CapturePng(int maxWidth) {
    if (!BackendSlot()) return Result<std::vector<std::uint8_t>>::Fail("no screen to capture");
    return BackendSlot()(maxWidth);
}

void ScreenCapture::SetScreenshotListener(ScreenshotListener listener) {
    ListenerSlot() = std::move(listener);
}

void ScreenCapture::NotifyScreenshot(const std::string& file, bool ok) {
    if (ListenerSlot()) ListenerSlot()(file, ok);
}

}  // namespace engine
