/*
 * Registers the configured windows with the UIManager under their names at Start.
 */
#include "shell/ExtraWindows.h"

#include "shell/UIManager.h"

void ExtraWindows::Start() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    for (const auto& [name, window] : windows) ui->RegisterWindow(name, window.get());
}
