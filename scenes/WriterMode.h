#pragma once
// Writer mode (nightjam --writer): the game watches its content folder and,
// when a file there is saved, reads the content again while it runs, keeping
// the evening where it is. Shift+R reloads on demand. A panel in the corner
// lists every finding of the content with its file and line, and says how
// the last reload went; a reload with errors keeps the content that was loaded.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/io/ContentFinding.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace scenes {

class WriterMode : public engine::Component, public engine::SingleInstance<WriterMode> {
public:
    // Real seconds between two looks at the folder; a change is taken once
    // one look later the folder is the same again (an editor saving in steps).
    float pollSeconds = 1.0f;
    // The most findings listed; the header still counts all of them.
    int maxListed = 200;

    // Raised after each reload asked for: true when the new content is in place.
    engine::Event<bool> OnReloaded;

    // The panel's elements (set by Install).
    engine::Ref<engine::Node> panel;
    engine::Ref<engine::Text> header;
    engine::Ref<engine::Text> status;
    engine::Ref<engine::Node> listView;
    engine::Ref<engine::Node> list;

    // Creates writer mode with its panel on a canvas of its own that lives across scenes.
    static WriterMode* Install();

    // Checks the content on disk and, when it has no error, puts it into the running game.
    bool Reload();
    const std::vector<engine::ContentFinding>& Findings() const { return findings_; }
    const std::string& StatusText() const { return statusText_; }
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The desk's windows as the writer left them (open or closed, where, in what order),
    // to be put back on the desk built again.
    struct KeptWindow {
        std::string name;
        bool open = false;
        engine::Vector2 position;
        int order = 0;
    };
    void KeepWindows();
    void PutWindowsBack();
    void Show(std::vector<engine::ContentFinding> findings);
    void Redraw();
    void SetStatus(std::string text);

    std::vector<engine::ContentFinding> findings_;
    std::string statusText_;
    std::uint64_t fingerprint_ = 0;
    std::uint64_t seenChange_ = 0;  // a fingerprint seen once, waiting to be seen again
    bool changeWaiting_ = false;
    float sinceLook_ = 0;
    bool awaitingTables_ = false;  // the reloaded chat tables still loading: their findings come later
    // The desk being replaced by one built on the new content; its time waited so far (< 0: none).
    engine::Ref<engine::Node> oldDesk_;
    float deskWait_ = -1;
    std::string appliedAt_;
    std::vector<KeptWindow> keptWindows_;
    bool expanded_ = true;
};

}  // namespace scenes
