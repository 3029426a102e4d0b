#include "scenes/MusicPlayerWindow.h"

#include <string>
#include "apps/MusicManager.h"
#include "apps/MusicPlayerUI.h"
#include "apps/SliderController.h"

#include "platform/core/World.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/DesktopContent.h"
#include "scenes/TextBox.h"
#include "scenes/UiKit.h"
#include "session/GameSession.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

constexpr float kTrackVolume = 0.8f;

// The music player's boxes, in its body's units (the window's own on the canvas).
struct PlayerLayout {
    Box window{1330, 680, 560, 320};
    float nameX = 24, nameY = 12;
    Box count{440, 12, 96, 40};
    Box progress{24, 64, 512, 16};
    Box position{24, 86, 120, 30};
    Box length{416, 86, 120, 30};
    Box previous{70, 128, 130, 56}, playPause{215, 128, 130, 56}, next{360, 128, 130, 56};
    Box volumeLabel{24, 206, 80, 32};
    Box volume{110, 216, 300, 12};
    float knobWidth = 20, knobOverhang = 6;  // the slider handle stands out above and below its track
};
constexpr PlayerLayout kPlayer{};

// A slider with a fill and a round-ish handle; `held` puts a SliderController
// in front of it so that a press on the track already seeks.
Slider* MakeSlider(const std::string& name, Node* parent, const RectTransform& r, bool held) {
    Node* track = Panel(name, parent, r, Color::FromBytes(196, 200, 214));
    if (held) track->AddComponent<SliderController>();
    Node* fill = Panel("Fill", track, RectTransform::Stretch(), colors::kAccent);
    RectTransform knob =
        RectTransform::TopLeft(0, -kPlayer.knobOverhang, kPlayer.knobWidth, r.sizeDelta.y + 2 * kPlayer.knobOverhang);
    knob.pivot = {0.5f, 0};
    Node* handle = Panel("Handle", track, knob, colors::kTitleBar);
    auto* s = track->AddComponent<Slider>();
    s->fillRect = fill;
    s->handleRect = handle;
    return s;
}

// One face of the play/pause button: a transparent image carrying its word.
Image* Face(const std::string& name, Node* button, const std::string& word) {
    RectTransform r = RectTransform::Stretch();
    Node* face = Panel(name, button, r, Color{1, 1, 1, 0});
    face->GetComponent<Image>()->raycastTarget = false;
    Label("Label", face, RectTransform::Stretch(), word, 26, colors::kInk, Alignment::MiddleCenter);
    return face->GetComponent<Image>();
}

// The player with the evening's playlist, kept across scenes and started by itself
// once no new game or load is being set up (a load restores the saved state first).
MusicManager* BuildPlayer() {
    Node* playerNode = Node::Create("MusicPlayer");
    auto* source = playerNode->AddComponent<AudioSource>();
    source->music = true;
    source->loop = false;
    auto* player = playerNode->AddComponent<MusicManager>();
    // The playlist is content: a writer adds a track without a rebuild.
    DesktopContent playlist;
    for (const DesktopContent::Track& t : DesktopContent::LoadPlaylist(playlist.findings))
        player->musicPlaylist.emplace_back(t.name, AudioClips::Load(t.music), t.artist, kTrackVolume);
    playlist.LogFindings();
    player->musicAudioSource = source;
    player->playOnStart = true;
    player->holdPlayOnStart = [] {
        const session::GameSession* s = session::GameSession::Instance();
        return s && s->IsBusy();
    };
    if (World* world = World::Current()) world->KeepAcrossScenes(playerNode);
    return player;
}

// Keeps the taskbar's note on the track that plays; quiet while the music is paused or hushed.
class NowPlaying : public Component {
public:
    Ref<Text> label;
    Ref<Image> hit;

    void Update() override {
        const MusicManager* player = MusicManager::Instance();
        std::string text;
        if (player && player->IsPlaying() && !player->IsHushed()) {
            const int entry = player->GetCurrentPlaylistIndex();
            if (entry >= 0 && entry < player->GetPlaylistLength())
                text = "♪ " + player->musicPlaylist[static_cast<std::size_t>(entry)].DisplayName();
        }
        if (Text* t = label.get(); t && t->text() != text) t->SetText(text);
        if (Image* i = hit.get()) i->raycastTarget = !text.empty();  // nothing shown, nothing to click
    }
};

}  // namespace

Node* BuildNowPlaying(Node* taskbar, const RectTransform& box, Node* musicWindow) {
    Node* note = Panel("NowPlaying", taskbar, box, Color{0, 0, 0, 0});
    auto* button = note->AddComponent<Button>();
    Text* text =
        Label("Label", note, RectTransform::Stretch(), "", 22, Color::FromBytes(214, 220, 236), Alignment::MiddleRight);
    text->raycastTarget = false;
    auto* watch = note->AddComponent<NowPlaying>();
    watch->label = text;
    watch->hit = note->GetComponent<Image>();
    MusicPlayerUI* ui = musicWindow ? musicWindow->GetComponent<MusicPlayerUI>() : nullptr;
    button->onClick.Add([ui = Ref<MusicPlayerUI>(ui)] {
        if (MusicPlayerUI* u = ui.get()) u->ToggleMusicPlayer();
    });
    return note;
}

void EnsureMusicPlayer() {
    if (!MusicManager::Instance()) BuildPlayer();
}

Node* BuildMusicPlayerWindow(Node* canvas) {
    Node* body = nullptr;
    Node* window = Window("MusicPlayerWindow", canvas, At(kPlayer.window), "音乐播放器", &body);
    Button* close = TitleBarCloseButton(window, kPlayer.window.w);

    Text* name = text_boxes::kTrackName.Place("TrackName", body, kPlayer.nameX, kPlayer.nameY, "", colors::kInk);
    Text* count = Label("Count", body, At(kPlayer.count), "", 24, colors::kMutedInk, Alignment::UpperRight);
    Slider* progress = MakeSlider("Progress", body, At(kPlayer.progress), true);
    Text* position = Label("CurrentTime", body, At(kPlayer.position), "00:00", 22, colors::kMutedInk);
    Text* length = Label("TotalTime", body, At(kPlayer.length), "00:00", 22, colors::kMutedInk, Alignment::UpperRight);

    Button* previous = TextButton("Previous", body, At(kPlayer.previous), "上一首", 26);
    // The play/pause button shows one of its two faces instead of a label of its own.
    Node* playPauseNode = Panel("PlayPause", body, At(kPlayer.playPause), colors::kButton);
    auto* playPause = playPauseNode->AddComponent<Button>();
    ButtonFace(playPause);
    Image* playFace = Face("PlayIcon", playPauseNode, "播放");
    Image* pauseFace = Face("PauseIcon", playPauseNode, "暂停");
    Button* next = TextButton("Next", body, At(kPlayer.next), "下一首", 26);

    Label("VolumeLabel", body, At(kPlayer.volumeLabel), "音量", 24, colors::kMutedInk);
    Slider* volume = MakeSlider("Volume", body, At(kPlayer.volume), false);

    MusicManager* live = MusicManager::Instance();
    MusicManager* player = live ? live : BuildPlayer();
    player->musicNameText = name;
    player->progressSlider = progress;
    player->currentTimeText = position;
    player->totalTimeText = length;
    player->playPauseButton = playPause;
    player->nextButton = next;
    player->previousButton = previous;
    player->playIcon = playFace;
    player->pauseIcon = pauseFace;
    if (live) live->BindControls();  // a new player wires them when it starts

    auto* ui = window->AddComponent<MusicPlayerUI>();
    ui->musicPlayerPanel = window;
    ui->volumeSlider = volume;
    ui->playlistCountText = count;
    ui->musicManager = player;
    close->onClick.Add([ui] { ui->CloseMusicPlayer(); });

    window->SetActive(false);
    return window;
}

}  // namespace scenes
