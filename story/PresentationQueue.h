#pragma once
// The story's presentations, one at a time and in story order. A dialog on
// screen (or the main-god popup) holds the queue: what a story step asks for
// meanwhile (the popup a dialog leads in to, the window a hint announces, the
// scene that ends the evening) waits until the player has dismissed it, and
// a window then comes to the front. With nothing on screen a step takes
// effect at once, inside the call, as it would without the queue.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"

class PresentationQueue : public engine::Component, public engine::SingleInstance<PresentationQueue> {
public:
    enum class Kind { Dialog, Window, Scene };
    struct Item {
        Kind kind = Kind::Dialog;
        std::string text;  // the message, the window's registry name or the scene's name
        bool operator==(const Item&) const = default;
    };

    // How long a scene change waits for a mail the story opened to be read (closed), in seconds:
    // the evening's end never covers the mail it follows, nor waits for ever on one left open.
    float mailReadSeconds = 20;

    void ShowDialog(const std::string& message);
    void OpenWindow(const std::string& windowName);
    void ChangeScene(const std::string& sceneName);
    // A moment staged on the desktop (the screen tearing) holds the queue while it plays.
    void HoldWhileShown(engine::Node* moment);
    // A story step closing a window also drops an opening of it still waiting.
    void ForgetWindow(const std::string& windowName);

    // Presents what may be presented now; the dialog's confirm button calls it, so the next
    // message replaces the last in the same frame.
    void Advance();
    // Something on screen holds the queue.
    bool ScreenHeld() const;
    const std::deque<Item>& Pending() const { return pending_; }
    // A load starts from what the save holds, not from the fresh desk's start-up.
    void Clear();
    // What a save keeps: the dialog or popup on screen, then what waits behind it, in order.
    std::vector<Item> Snapshot() const;
    // After a load: the saved presentations in place of the fresh desk's, the first shown at once.
    void Restore(const std::vector<Item>& items);
    // As a story variable's text (a JSON array of [kind, text] pairs), and back; unreadable: none.
    static std::string ToText(const std::vector<Item>& items);
    static std::vector<Item> FromText(const std::string& text);
    static constexpr const char* kSaveVariable = "presentationQueue";

    void Awake() override;
    void Update() override;

private:
    void Present(const Item& item);
    // The first mail the story opened that is still on screen.
    engine::Node* OpenMail();

    std::deque<Item> pending_;
    std::vector<engine::Ref<engine::Node>> mails_;
    std::vector<engine::Ref<engine::Node>> holders_;
    float sceneWaited_ = 0;
    bool mailRaised_ = false;
    bool advancing_ = false;
};
