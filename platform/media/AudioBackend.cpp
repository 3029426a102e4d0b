/*
 * Keeps the current backend in a static slot that begins with the do-nothing base class;
 * installing null puts a new one back.
 */
#include "platform/media/AudioBackend.h"

namespace engine {
namespace {
std::shared_ptr<AudioBackend>& Slot() {
    static std::shared_ptr<AudioBackend> b = std::make_shared<AudioBackend>();
    return b;
}
}  // namespace

AudioBackend& AudioBackend::Current() {
    return *Slot();
}

void AudioBackend::Install(std::shared_ptr<AudioBackend> backend) {
    Slot() = backend ? std::move(backend) : std::make_shared<AudioBackend>();
}

}  // namespace engine
