/*
 * Sends a button click and the Escape key to the same Quit; with no button set, the key still
 * works.
 */
#include "shell/SimpleQuit.h"

#include "platform/input/Input.h"
#include "platform/io/Application.h"
#include "platform/ui/Button.h"

void SimpleQuit::Quit() {
    engine::Application::Quit();
}

void SimpleQuit::Start() {
    if (quitButton) quitButton->onClick.Add([this] { Quit(); });
}

void SimpleQuit::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) Quit();
}
