#include "scenes/BattlefieldQueueWindow.h"

#include <algorithm>

#include "apps/BattlefieldQueueSystem.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/StoryFacts.h"
#include "scenes/UiKit.h"
#include "shell/WindowFrame.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

constexpr const char* kAdFrames = "Images/Ads/Trailer";
// The trailer's own speed; a longer one is sped up so it always ends within the ad.
constexpr float kTrailerFrameRate = 10;
constexpr Color kNight = Color::FromBytes(18, 22, 34);
constexpr Color kGameRed = Color::FromBytes(150, 32, 36);
constexpr Color kGameRedUnfocused = Color::FromBytes(110, 62, 66);

// The queue window's boxes, in its body's units.
struct QueueLayout {
    CenteredBox window{720, 600, 0, -30};
    Box adScreen{120, 16, 480, 270};
    CenteredBox idleBand{480, 52};  // the line shown while no ad plays
    float captionHeight = 40;       // the ad's caption band along its top
    Box number{20, 300, 680, 56};
    Box status{20, 360, 680, 36};
    Box progress{80, 410, 560, 20};
    Box watchAd{210, 450, 300, 64};
};
constexpr QueueLayout kQueue{};

}  // namespace

Node* BuildBattlefieldQueueWindow(Node* canvas) {
    Node* body = nullptr;
    Node* window = Window("BattlefieldQueueWindow", canvas, At(kQueue.window), "战地 · 新服排队中", &body);
    // The status colours are white, yellow and green: they need a dark window.
    if (Image* background = WindowBackground(window)) background->color = kNight;
    if (auto* frame = window->GetComponent<WindowFrame>()) {
        frame->focusedColor = kGameRed;
        frame->unfocusedColor = kGameRedUnfocused;
    }

    Node* screen = Panel("AdScreen", body, At(kQueue.adScreen), Color::FromBytes(6, 8, 14));
    Node* notice = Panel("IdleBand", screen, At(kQueue.idleBand), Color{0, 0, 0, 0});
    Text* idle = Label("Idle", notice, RectTransform::Stretch(), "服务器火爆，排队人数过多", 26, Color{1, 1, 1, 0.35f},
                       Alignment::MiddleCenter);
    Node* videoNode = Node::Create("AdVideo", screen);
    videoNode->rect = RectTransform::Stretch();
    videoNode->AddComponent<Image>();
    auto* video = videoNode->AddComponent<VideoPlayer>();
    RectTransform band = RectTransform::Stretch();
    band.anchorMin = {0, 1};
    band.pivot = {0.5f, 1};
    band.sizeDelta = {0, kQueue.captionHeight};
    Node* caption = Panel("Caption", videoNode, band, Color{0, 0, 0, 0.6f});
    Label("Text", caption, RectTransform::Stretch(), "《屠龙战地》全新开服！一刀999，看广告加速排队！", 20,
          Color::White(), Alignment::MiddleCenter);

    Text* number = Label("QueueNumber", body, At(kQueue.number), "", 40, Color::White(), Alignment::MiddleCenter);
    Text* status = Label("QueueStatus", body, At(kQueue.status), "", 26, Color::White(), Alignment::MiddleCenter);

    Node* track = Panel("Progress", body, At(kQueue.progress), Color::FromBytes(48, 54, 70));
    Node* fill = Panel("Fill", track, RectTransform::Stretch(), Color::FromBytes(255, 196, 40));
    auto* progress = track->AddComponent<Slider>();
    progress->fillRect = fill;
    progress->interactable = false;  // it shows the queue; the player cannot move it
    progress->transition = Transition::None;

    Button* watch =
        TextButton("WatchAd", body, At(kQueue.watchAd), "看广告加速排队", 28, Color::FromBytes(255, 196, 40));

    auto* queue = Node::Create("BattlefieldQueue")->AddComponent<BattlefieldQueueSystem>();
    queue->queueWindow = window;
    story_facts::WatchQueue(*queue);
    queue->queueNumberText = number;
    queue->queueStatusText = status;
    queue->watchAdButton = watch;
    queue->progressSlider = progress;
    queue->adVideoPlayer = video;
    // Every advertisement is the animated one: no still picture is set. The trailer ends on its
    // end card, which stays up until the ad is over.
    if (video->LoadFrames(kAdFrames)) {
        video->frameRate =
            std::max(kTrailerFrameRate, static_cast<float>(video->frames.size()) / queue->adVideoDuration);
        // Between ads the screen shows the trailer's end card, darkened, as a poster behind the notice.
        if (Image* poster = PanelImage(screen)) {
            poster->sprite = video->frames.back();
            poster->color = Color::FromBytes(96, 98, 112);
            if (Image* shade = PanelImage(notice)) shade->color = Color{0.02f, 0.03f, 0.06f, 0.78f};
            idle->color = Color{1, 1, 1, 0.9f};
        }
    }

    window->SetActive(false);
    return window;
}

}  // namespace scenes
