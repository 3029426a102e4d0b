#pragma once
// The joke login queue of a newly opened online game: every advertisement
// watched shortens the queue (and costs five game minutes) until it runs out,
// then the unit drops below one person, and after the last unit one more
// advertisement plays before the window blacks out.
//
// The component sits on a holder that stays active while the window itself is
// shown and hidden, so that its timed steps outlive the black screen.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

class BattlefieldQueueSystem : public engine::Component {
public:
    static constexpr int AdGameMinutes = 5;
    static constexpr int AdWatcherCount = 5;

    engine::Ref<engine::Node> queueWindow;
    engine::Ref<engine::Text> queueNumberText;
    engine::Ref<engine::Text> queueStatusText;
    engine::Ref<engine::Button> watchAdButton;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Image> adPreviewImage;
    engine::Ref<engine::VideoPlayer> adVideoPlayer;

    int initialQueueNumber = 10086;
    std::vector<int> reductionSteps = {10000, 1000, 100, 10, 1};
    std::vector<std::string> microOrganisms = {"0.8个人", "0.05个人", "4个微生物"};
    float adVideoDuration = 20;

    engine::Event<> OnQueueFinished;
    engine::Event<> OnMicroStageReached;

    void OpenQueueWindow();
    void CloseQueueWindow();
    // One step of the queue without an advertisement, game time or count.
    void ManualReduceQueue();
    // Back to the full queue; the advertisement count is kept.
    void ResetQueueSystem();
    std::string GetQueueStatus() const;
    int GetCurrentQueueNumber() const { return currentQueueNumber_; }
    bool IsInMicroStage() const { return isInMicroStage_; }
    bool IsPlayingAd() const { return isPlayingAd_; }
    // The last unit is reached; the closing advertisement may still be playing.
    bool HasTransitioned() const { return hasTransitioned_; }
    int GetAdWatchCount() const { return adWatchCount_; }

    void Start() override;

private:
    void InitializeQueueSystem();
    void UpdateQueueDisplay();
    void OnWatchAdButtonClick();
    engine::Sequence PlayAdAndReduceQueue();
    void ReduceQueueNumber();
    void CheckForTransition();
    engine::Sequence TransitionToSecondAct();
    void TriggerBlackScreen();
    engine::Sequence AnnounceSecondActLater();
    void SetButtonInteractable(bool on);
    void ShowVideo();
    void HideAd();

    int currentQueueNumber_ = 0;
    int currentReductionStep_ = 0;
    int currentMicroStep_ = 0;
    bool isInMicroStage_ = false;
    bool isPlayingAd_ = false;
    bool hasTransitioned_ = false;
    int adWatchCount_ = 0;   // kept by a reset
    std::string countLine_;  // the count line as last shown, also without a label
    engine::SequenceHandle ad_;
    engine::SequenceHandle transition_;
};
