/*
 * Plays an ending as a chain of sequences over the nodes built for it. Start runs PlayVirus or
 * PlayMidnight, and each of them hands over to ShowCard when it is done or when a node it needs is
 * missing. running_ holds the current sequence so that a click can stop it, and phase_ decides
 * whether a click skips the moment, is ignored or leaves for the next scene. Timings add up
 * unscaled frame time, so a changed time scale does not slow or freeze an ending.
 */
#include "scenes/EndingStage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"
#include "scenes/SoundCues.h"
#include "scenes/UiKit.h"
#include "shell/AudioManager.h"
#include "shell/SceneLoader.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {
namespace {

// The staging's own scatter: the shared generator belongs to the game's rules (and to replays).
class Scatter {
public:
    // Zero is replaced because the shifts and xors in Next would turn it into zero for good.
    explicit Scatter(std::uint32_t seed) : s_(seed ? seed : 1) {}
    float Next() {  // 0..1
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Gives steps of 1/10000 from 0 to 0.9999; 1 itself is not reached.
        return static_cast<float>(s_ % 10000) / 10000.0f;
    }

private:
    std::uint32_t s_;
};

Sequence Wait(float seconds) {
    for (float t = 0; t < seconds; t += Time::unscaledDeltaTime()) co_await NextFrame();
}

// Smooth start and stop: 0.25 gives about 0.16 and 0.5 gives 0.5. Values outside 0..1 are clamped,
// so callers may pass a time before the start or after the end.
float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void SetColor(Node* n, Color c) {
    if (Image* i = n ? n->GetComponent<Image>() : nullptr) i->color = c;
}

Text* TextOf(Node* parent, const char* path) {
    Node* n = parent ? parent->FindChild(path) : nullptr;
    return n ? n->GetComponent<Text>() : nullptr;
}

// A falling glyph of the blue screen's text.
struct Drop {
    Ref<Node> node;
    // Seconds to wait from the start of the fall, canvas units per second, and the current height,
    // where larger is lower.
    float delay = 0, speed = 0, y = 0;
};

// Splits a label into one label per character, each where it was drawn, so the text can fall apart.
void Shatter(Text* label, Node* into, Scatter& scatter, float delayScale, std::vector<Drop>& drops) {
    // Labels that are not on show are skipped, or hidden text would suddenly appear as falling
    // glyphs.
    if (!label || !label->node()->activeInHierarchy()) return;
    Node* source = label->node();
    const RectTransform& r = source->rect;
    const FontStyle style = label->Style();
    const TextMetrics& metrics = TextMetrics::Current();
    float x = r.anchoredPosition.x;
    for (char32_t cp : Utf8::Decode(label->text())) {
        const float advance = metrics.Advance(cp, style);
        // Spaces get no label but still move x on, which keeps the gaps between words.
        if (cp != U' ' && cp != U'\u3000') {
            std::string glyph = Utf8::Encode(std::u32string(1, cp));
            RectTransform place = r;
            place.anchoredPosition.x = x;
            place.sizeDelta = {advance + 4, style.size * 1.5f};
            Text* t = Label("Glyph", into, place, glyph, style.size, label->color);
            t->wordWrap = false;
            Drop d;
            d.node = t->node();
            // A random part plus 0.0004 s per unit from the left edge, so the text tends to
            // crumble from left to right. With a scale of 1.2, a draw of 0.5 at 500 units waits
            // 0.6 + 0.2 = 0.8 s.
            d.delay = scatter.Next() * delayScale + (x - r.anchoredPosition.x) * 0.0004f;
            d.speed = 40 + scatter.Next() * 160;
            d.y = place.anchoredPosition.y;
            drops.push_back(std::move(d));
        }
        x += advance;
    }
    // The glyphs now stand in for the label; left visible, it would stay behind them as they fall.
    source->SetActive(false);
}

}  // namespace

void EndingStage::Start() {
    running_ = StartSequence(kind == Kind::Virus ? PlayVirus() : PlayMidnight());
}

void EndingStage::Play(const char* sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

void EndingStage::Update() {
    if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space)) Click();
    // The hint breathes once the card is ready, so the player knows the game waits for them.
    if (phase_ == Phase::CardReady)
        if (Text* hint = continueHint.get()) {
            hintClock_ += Time::unscaledDeltaTime();
            Color c = hint->color;
            // Swings between 0.10 and 1.00, about once in 2.1 seconds.
            c.a = 0.55f + 0.45f * std::cos(hintClock_ * 3.0f);
            hint->color = c;
        }
}

void EndingStage::Click() {
    switch (phase_) {
        case Phase::Moment:
            SkipToCard();
            return;
        case Phase::Card:
            return;  // the card is still coming in
        case Phase::CardReady:
            Leave();
            return;
        case Phase::Leaving:
            return;
    }
}

void EndingStage::SkipToCard() {
    // The moment has to stop first; if it ran on, it would start a second card at its end.
    StopSequence(running_);
    running_ = StartSequence(ShowCard());
}

void EndingStage::Leave() {
    // Set before loading, so further clicks and key presses are ignored while the next scene comes
    // in.
    phase_ = Phase::Leaving;
    Log::Info("结局演出结束，进入: " + nextScene);
    if (SceneLoader* loader = SceneLoader::Instance())
        loader->LoadScene(nextScene);
    else if (SceneManager::SceneExists(nextScene))
        static_cast<void>(SceneManager::LoadScene(nextScene));
}

Sequence EndingStage::PlayVirus() {
    Node* root = moment.get();
    Node* blue = root ? root->FindChild("Blue") : nullptr;
    Node* bars = root ? root->FindChild("Bars") : nullptr;
    Node* screen = root ? root->FindChild("Blue/Screen") : nullptr;
    Node* falling = root ? root->FindChild("Falling") : nullptr;
    Node* rain = root ? root->FindChild("Rain") : nullptr;
    if (!blue || !bars || !screen || !falling || !rain) {
        running_ = StartSequence(ShowCard());
        co_return;
    }
    // The seed is fixed, but the tearing draws numbers on each frame, so what is thrown later
    // depends on the frame rate.
    Scatter scatter(20231214);
    const Color blueColor = Color::FromBytes(18, 58, 150);
    // The take-over: the signal tears before the blue comes.
    Play(sfx::kGlitch);
    screen->SetActive(false);
    for (float t = 0; t < 0.9f; t += Time::unscaledDeltaTime()) {
        for (const auto& bar : bars->children()) {
            Node* b = bar.get();
            // About six bars in ten are visible on a frame, up to 100 units off to the side, up to
            // 550 above or below the centre and 6 to 76 high.
            b->SetActive(scatter.Next() < 0.6f);
            b->rect.anchoredPosition = {(scatter.Next() - 0.5f) * 200, (scatter.Next() - 0.5f) * 1100};
            b->rect.sizeDelta = {2200, 6 + scatter.Next() * 70};
        }
        SetColor(blue, scatter.Next() < 0.5f ? blueColor : Color::FromBytes(4, 6, 12));
        co_await NextFrame();
    }
    bars->SetActive(false);
    SetColor(blue, blueColor);
    screen->SetActive(true);

    // The machine "collects" the evening.
    Text* progress = TextOf(screen, "Progress");
    const std::string pattern = content.virus.progress;
    for (float t = 0; t < 3.2f; t += Time::unscaledDeltaTime()) {
        // Stalls at the end like every progress bar tonight.
        const int percent = std::min(100, static_cast<int>(std::pow(std::min(t / 2.6f, 1.0f), 0.7f) * 100));
        if (progress) {
            std::string text;
            // The pattern comes from the content file, so a malformed placeholder throws here; the
            // plain number is shown instead.
            try {
                text = fmt::format(fmt::runtime(pattern), percent);
            } catch (const fmt::format_error&) {
                text = std::to_string(percent) + "%";
            }
            progress->SetText(text);
        }
        co_await NextFrame();
    }

    // The text comes apart and rains down, and the files' names rain with it.
    Play(sfx::kTextRain);
    std::vector<Drop> drops;
    // The glyphs go into Falling and not into Screen, so the list walked here does not change
    // under the loop.
    for (const auto& child : screen->children())
        if (Text* t = child->GetComponent<Text>()) Shatter(t, falling, scatter, 1.2f, drops);
    std::vector<Drop> rainDrops;
    const std::u32string rainText = Utf8::Decode(content.virus.rain);
    for (int i = 0; i < 64 && !rainText.empty(); ++i) {
        // Steps of seven scatter neighbouring characters: a text of ten gives 0, 7, 4, 1, 8 and so
        // on. A space uses up its turn, so fewer than 64 drops may fall.
        const char32_t cp = rainText[static_cast<std::size_t>(i * 7) % rainText.size()];
        if (cp == U' ') continue;
        // Starts above the top edge, which lies at -540 on a 1080 high canvas, so drops enter from
        // out of sight.
        RectTransform place = RectTransform::Centered(40, 40, (scatter.Next() - 0.5f) * 1840, -620);
        Text* t = Label("Drop", rain, place, Utf8::Encode(std::u32string(1, cp)), 30, Color{0.7f, 0.85f, 1, 0.75f},
                        Alignment::MiddleCenter);
        t->wordWrap = false;
        Drop d;
        d.node = t->node();
        d.delay = scatter.Next() * 2.4f;
        d.speed = 300 + scatter.Next() * 300;
        d.y = place.anchoredPosition.y;
        rainDrops.push_back(std::move(d));
    }
    for (float t = 0; t < 4.2f; t += Time::unscaledDeltaTime()) {
        const float dt = Time::unscaledDeltaTime();
        for (Drop& d : drops) {
            Node* n = d.node.get();
            if (!n || t < d.delay) continue;
            // The screen's own glyphs speed up as if by gravity, while the rain below keeps the
            // speed it was given.
            d.speed += 1400 * dt;
            d.y += d.speed * dt;
            n->rect.anchoredPosition.y = d.y;
        }
        for (Drop& d : rainDrops) {
            Node* n = d.node.get();
            if (!n || t < d.delay) continue;
            d.y += d.speed * dt;
            n->rect.anchoredPosition.y = d.y;
        }
        // The blue drains away behind the falling text.
        const float fade = Ease((t - 2.4f) / 1.6f);
        SetColor(blue, Color{blueColor.r * (1 - fade), blueColor.g * (1 - fade), blueColor.b * (1 - fade), 1});
        co_await NextFrame();
    }
    co_await Wait(0.4f);
    running_ = StartSequence(ShowCard());
}

Sequence EndingStage::PlayMidnight() {
    Node* root = moment.get();
    Node* upload = root ? root->FindChild("Upload") : nullptr;
    Node* fill = upload ? upload->FindChild("Bar/Fill") : nullptr;
    Node* lines = root ? root->FindChild("Lines") : nullptr;
    Text* clock = TextOf(root, "Clock");
    Text* percent = TextOf(upload, "Percent");
    Text* status = TextOf(upload, "Status");
    // Only these three are required; the clock, percent and status texts are checked where they
    // are used.
    if (!upload || !fill || !lines) {
        running_ = StartSequence(ShowCard());
        co_return;
    }
    // Read before the first call to show, which overwrites the width it is measured from.
    const float fullWidth = fill->rect.sizeDelta.x;
    const auto show = [&](float p) {
        fill->rect.sizeDelta.x = fullWidth * p;
        if (percent) percent->SetText(fmt::format("{0}%", static_cast<int>(p * 100)));
    };
    // The last percents of the evening, the one before the last taking its time.
    for (float t = 0; t < 1.6f; t += Time::unscaledDeltaTime()) {
        // Climbs from 93% towards 99%, passing 96% halfway, and then hangs there during the wait
        // below.
        show(0.93f + 0.06f * Ease(t / 1.6f));
        co_await NextFrame();
    }
    co_await Wait(1.1f);
    show(1.0f);
    if (clock) clock->SetText(content.midnight.after);
    if (status) {
        status->SetText(content.midnight.done);
        status->color = Color::FromBytes(96, 214, 132);
    }
    SetColor(fill, Color::FromBytes(96, 214, 132));
    Play(sfx::kUploadDone);
    co_await Wait(1.4f);
    // Each row holds for 1.5 s before the next. With no rows the loop is skipped and the card
    // follows after the closing wait.
    for (const auto& child : lines->children()) {
        child->SetActive(true);
        Play(sfx::kMessageIn);
        co_await Wait(1.5f);
    }
    co_await Wait(1.2f);
    running_ = StartSequence(ShowCard());
}

// Reached both by a skip and by the moment's own end, so it hides the moment itself and relies on
// nothing the moment has finished.
Sequence EndingStage::ShowCard() {
    phase_ = Phase::Card;
    if (Node* m = moment.get()) m->SetActive(false);
    Node* c = card.get();
    if (!c) {
        // Without a card there is nothing to wait for, but a click must still be able to leave.
        phase_ = Phase::CardReady;
        co_return;
    }
    // What the evening was, read now: the achievement of this very ending is in it.
    recap_ = content.RecapFor();
    Node* into = cardLines.get();
    std::vector<Node*> shown;
    if (into) {
        const float step = 44;
        float y = 0;
        for (const std::string& line : recap_) {
            Text* t = Label("Line", into, RectTransform::TopLeft(0, y, 1400, step), line, 26,
                            Color::FromBytes(226, 230, 240), Alignment::UpperCenter);
            // The rows are made hidden and revealed after the fade. shown keeps plain pointers
            // across the waits, so the rows must not be destroyed while this runs.
            t->node()->SetActive(false);
            shown.push_back(t->node());
            y += step;
        }
    }
    c->SetActive(true);
    Play(sfx::kTitleSting);
    OpacityGroup* fade = cardFade.get();
    for (float t = 0; t < 1.0f; t += Time::unscaledDeltaTime()) {
        if (fade) fade->alpha = Ease(t);
        co_await NextFrame();
    }
    // The loop ends before Ease reaches 1, so the last step is set by hand.
    if (fade) fade->alpha = 1;
    for (Node* n : shown) {
        n->SetActive(true);
        co_await Wait(0.25f);
    }
    if (Text* hint = continueHint.get()) hint->node()->SetActive(true);
    // Set last: until then the phase is Card and clicks are ignored, so the recap cannot be left
    // half shown. It also starts the hint's breathing in Update.
    phase_ = Phase::CardReady;
}

}  // namespace scenes
