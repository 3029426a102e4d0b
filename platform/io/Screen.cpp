/*
 * Holds the one backend behind the static Screen calls in a slot that starts headless. Installing
 * a backend replaces the old one, so references from Backend() should not be kept across it.
 */
#include "platform/io/Screen.h"

#include "platform/io/HeadlessScreenBackend.h"

namespace engine {
namespace {

std::unique_ptr<IScreenBackend>& Installed() {
    static std::unique_ptr<IScreenBackend> backend = std::make_unique<HeadlessScreenBackend>();
    return backend;
}

}  // namespace

void Screen::SetBackend(std::unique_ptr<IScreenBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_unique<HeadlessScreenBackend>();
}

IScreenBackend& Screen::Backend() {
    return *Installed();
}

}  // namespace engine
