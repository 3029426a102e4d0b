/*
 * Shortens a queue by one step per advertisement. A click starts PlayAdAndReduceQueue, which waits
 * out the advertisement, calls ReduceQueueNumber and then CheckForTransition. The steps first
 * subtract fixed amounts, then one step zeroes the number and enters the micro stage, and later
 * ones walk the unit list; passing its end sets hasTransitioned_, which leads to the closing
 * sequence. Clicks and manual steps both check isPlayingAd_ and hasTransitioned_, so they cannot
 * overlap a pending step or follow the last one.
 */
#include "apps/BattlefieldQueueSystem.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "shell/TimeManager.h"
#include "story/AchievementSystem.h"

using engine::Color;
using engine::Log;

namespace {

constexpr Color kYellow = Color::FromBytes(255, 235, 4);
constexpr Color kGreen = Color::FromBytes(0, 255, 0);
constexpr Color kWhite = Color::White();

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

void Unlock(const char* achievementID) {
    if (AchievementSystem* a = AchievementSystem::Instance()) a->UnlockAchievement(achievementID);
}

// Switches the component's whole node, and accepts null so that callers can pass unset references
// directly.
void Show(engine::Component* c, bool on) {
    if (c && c->node()) c->node()->SetActive(on);
}

}  // namespace

void BattlefieldQueueSystem::Start() {
    InitializeQueueSystem();
}

void BattlefieldQueueSystem::InitializeQueueSystem() {
    currentQueueNumber_ = initialQueueNumber;
    UpdateQueueDisplay();
    if (engine::Button* b = watchAdButton.get()) {
        engine::Ref<BattlefieldQueueSystem> self(this);
        b->onClick.Add([self] {
            if (self) self->OnWatchAdButtonClick();
        });
    }
    if (engine::VideoPlayer* v = adVideoPlayer.get()) {
        Show(v, false);
        v->isLooping = false;
    }
    Show(adPreviewImage.get(), false);
    Log::Info("战地排队系统初始化完成，初始排队人数：{0}", initialQueueNumber);
}

void BattlefieldQueueSystem::OpenQueueWindow() {
    if (engine::Node* w = queueWindow.get()) w->SetActive(true);
    UpdateQueueDisplay();
    Log::Info("打开战地排队窗口");
}

void BattlefieldQueueSystem::CloseQueueWindow() {
    if (engine::Node* w = queueWindow.get()) w->SetActive(false);
    Log::Info("关闭战地排队窗口");
}

// Rebuilds the texts and the slider from the state fields. countLine_ is also what
// ReduceQueueNumber logs, so it is filled before the labels are checked.
void BattlefieldQueueSystem::UpdateQueueDisplay() {
    std::string status;
    Color countColor = kWhite, statusColor = kWhite;
    if (isInMicroStage_) {
        // An empty unit list ends the stage at its first step; show no unit meanwhile.
        const std::size_t i = static_cast<std::size_t>(std::max(0, currentMicroStep_));
        countLine_ = "排队人数剩余" + (i < microOrganisms.size() ? microOrganisms[i] : std::string());
        countColor = kYellow;
        status = "加油，马上就可以游玩了！";
        statusColor = kGreen;
    } else {
        countLine_ = fmt::format("排队人数：{0}", currentQueueNumber_);
        if (currentQueueNumber_ <= 10) {
            status = "即将进入游戏...";
            statusColor = kYellow;
        } else {
            status = "排队中，请耐心等待...";
        }
    }
    if (engine::Text* t = queueNumberText.get()) {
        t->SetText(countLine_);
        t->color = countColor;
    }
    if (engine::Text* t = queueStatusText.get()) {
        t->SetText(status);
        t->color = statusColor;
    }
    if (engine::Slider* s = progressSlider.get()) {
        // A queue configured to start empty is simply done.
        const float done =
            isInMicroStage_ || initialQueueNumber <= 0
                ? 1.0f
                : 1.0f - static_cast<float>(currentQueueNumber_) / static_cast<float>(initialQueueNumber);
        // With 86 left of 10086 this is 1 - 86/10086, about 0.99.
        s->SetValue(done);
    }
}

void BattlefieldQueueSystem::OnWatchAdButtonClick() {
    if (isPlayingAd_ || hasTransitioned_) return;
    // The handle is kept so that ResetQueueSystem can stop the advertisement halfway.
    ad_ = StartSequence(PlayAdAndReduceQueue());
}

engine::Sequence BattlefieldQueueSystem::PlayAdAndReduceQueue() {
    isPlayingAd_ = true;
    // The viewing and its game minutes are booked before the wait, so an advertisement cut short
    // by a reset still counts for both.
    adWatchCount_ += 1;
    if (adWatchCount_ >= AdWatcherCount) Unlock("ad_watcher");
    if (TimeManager* clock = TimeManager::Instance()) clock->AddTime(AdGameMinutes);
    Log::Info("开始播放广告，加速排队...");
    // The preview image takes precedence; the video is shown here only when no image is set.
    if (adPreviewImage)
        Show(adPreviewImage.get(), true);
    else
        ShowVideo();
    SetButtonInteractable(false);

    // The wait follows adVideoDuration, not the length of the video itself.
    co_await engine::WaitSeconds(adVideoDuration);

    HideAd();
    ReduceQueueNumber();
    if (!hasTransitioned_) SetButtonInteractable(true);
    // This has to be cleared before CheckForTransition, which starts nothing while an
    // advertisement is marked as playing.
    isPlayingAd_ = false;
    CheckForTransition();
}

void BattlefieldQueueSystem::ReduceQueueNumber() {
    if (isInMicroStage_) {
        // Tested before the increment, so the unlock falls on the step that leaves the first unit.
        if (currentMicroStep_ == 0) Unlock("battlefield_pdd");
        currentMicroStep_ += 1;
        // With the three default units the first two steps show units 1 and 2, and the third
        // reaches 3 and ends the queue. The display is not refreshed then, so the last unit stays
        // on screen.
        if (currentMicroStep_ >= static_cast<int>(microOrganisms.size())) {
            hasTransitioned_ = true;
            Log::Info("达到最终微生物阶段，准备转场");
        } else {
            UpdateQueueDisplay();
        }
        Log::Info("排队人数更新：" + countLine_);
        return;
    }
    if (currentReductionStep_ >= 0 && currentReductionStep_ < static_cast<int>(reductionSteps.size())) {
        // The subtraction is done in 64 bits so that extreme configured values cannot overflow int
        // before the clamp. With the defaults, 10086 becomes 86, and 86 - 1000 is clamped to 0.
        const std::int64_t next = static_cast<std::int64_t>(currentQueueNumber_) -
                                  reductionSteps[static_cast<std::size_t>(currentReductionStep_)];
        currentQueueNumber_ = static_cast<int>(std::clamp<std::int64_t>(next, 0, INT_MAX));
        currentReductionStep_ += 1;
    } else {
        // Reached once the reduction steps are used up: with the five defaults, on the sixth call.
        currentQueueNumber_ = 0;
        isInMicroStage_ = true;
        currentMicroStep_ = 0;
        OnMicroStageReached.Invoke();
        Log::Info("进入微生物阶段！");
    }
    UpdateQueueDisplay();
    Log::Info("排队人数更新：" + countLine_);
}

void BattlefieldQueueSystem::CheckForTransition() {
    if (hasTransitioned_ && !isPlayingAd_ && !transition_) transition_ = StartSequence(TransitionToSecondAct());
}

// The closing advertisement goes straight to the video, without the preview image, and adds
// neither a viewing nor game time. OnQueueFinished is raised after the window has been hidden.
engine::Sequence BattlefieldQueueSystem::TransitionToSecondAct() {
    Log::Info("开始转场到第二幕...");
    SetButtonInteractable(false);
    ShowVideo();

    co_await engine::WaitSeconds(adVideoDuration);

    TriggerBlackScreen();
    OnQueueFinished.Invoke();
    Log::Info("战地排队完成，进入第二幕");
}

void BattlefieldQueueSystem::TriggerBlackScreen() {
    if (engine::Node* w = queueWindow.get()) w->SetActive(false);
    Log::Info("屏幕黑屏，准备进入第二幕...");
    StartSequence(AnnounceSecondActLater());
}

engine::Sequence BattlefieldQueueSystem::AnnounceSecondActLater() {
    co_await engine::WaitSeconds(2.0f);
    Log::Info("正式转场到第二幕！");
}

void BattlefieldQueueSystem::ManualReduceQueue() {
    if (isPlayingAd_ || hasTransitioned_) return;
    ReduceQueueNumber();
    CheckForTransition();
}

void BattlefieldQueueSystem::ResetQueueSystem() {
    // A running advertisement or transition belongs to the old queue: left
    // running it would reduce the new one, or black it out.
    StopSequence(ad_);
    StopSequence(transition_);
    // The stopped sequences no longer reach their own clean-up, so the picture, the playing flag
    // and the button are restored here. The window is not reopened if the ending had hidden it;
    // OpenQueueWindow does that.
    HideAd();
    currentReductionStep_ = 0;
    currentMicroStep_ = 0;
    isInMicroStage_ = false;
    isPlayingAd_ = false;
    hasTransitioned_ = false;
    currentQueueNumber_ = initialQueueNumber;
    UpdateQueueDisplay();
    SetButtonInteractable(true);
    Log::Info("战地排队系统已重置");
}

std::string BattlefieldQueueSystem::GetQueueStatus() const {
    return fmt::format("当前人数: {0}, 递减阶段: {1}, 微生物阶段: {2} ({3}), 已转场: {4}", currentQueueNumber_,
                       currentReductionStep_, TrueFalse(isInMicroStage_), currentMicroStep_,
                       TrueFalse(hasTransitioned_));
}

void BattlefieldQueueSystem::SetButtonInteractable(bool on) {
    if (engine::Button* b = watchAdButton.get()) b->interactable = on;
}

void BattlefieldQueueSystem::ShowVideo() {
    if (engine::VideoPlayer* v = adVideoPlayer.get()) {
        Show(v, true);
        v->Play();
    }
}

void BattlefieldQueueSystem::HideAd() {
    Show(adPreviewImage.get(), false);
    if (engine::VideoPlayer* v = adVideoPlayer.get()) {
        v->Stop();
        Show(v, false);
    }
}
