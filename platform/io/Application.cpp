/*
 * Passes the data path request on to DataFolder, and pause and quit notices to the current world,
 * dropping them when there is none.
 */
#include "platform/io/Application.h"

#include "platform/core/World.h"
#include "platform/io/DataFolder.h"

namespace engine {

const std::string& Application::persistentDataPath() {
    return DataFolder::Root();
}

void Application::NotifyPause(bool paused) {
    if (World* world = World::Current()) world->BroadcastApplicationPause(paused);
}

void Application::NotifyQuit() {
    if (World* world = World::Current()) world->BroadcastApplicationQuit();
}

}  // namespace engine
