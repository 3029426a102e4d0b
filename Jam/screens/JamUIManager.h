#pragma once
// The preparation screen the game plays: the three preparation rounds paid
// from one budget of operations a round (profession and profile, engine and
// recruits, direction), an on-screen tip, and the jam's save and load buttons.
// The jam save reports through its tip.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Jam/IJamTipScreen.h"
#include "Jam/JamGameDirection.h"
#include "Jam/JamGamePhase.h"
#include "Jam/JamGameSaveData.h"
#include "Jam/JamPlayerData.h"
#include "Jam/JamTeammateData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Jam {

class JamUIManager : public engine::Component, public engine::SingleInstance<JamUIManager>, public IJamTipScreen {
public:
    // Button positions double as ability numbers, so this must not exceed the number of ability
    // types.
    static constexpr int kProfessionCount = 5;
    static constexpr int kEngineCount = 3;
    // One size serves the profile, candidate and direction offers alike.
    static constexpr int kOfferSize = 5;
    static constexpr float kTipSeconds = 3.0f;

    // Refreshes left in this round, kept at 0 or above by ConsumeOperation and refilled from the
    // maximum by ResetPreparationOperations.
    int currentPreparationOperations = 5;
    int maxPreparationOperations = 5;
    std::vector<JamPlayerData> currentPlayerAttrOptions;
    // Shared pointers, because a recruited candidate is handed to the team and then erased from
    // this list.
    std::vector<std::shared_ptr<JamTeammateData>> currentTeammateOptions;
    std::vector<JamGameDirection> currentDirectionOptions;
    // Goes together with chosenProfile: true exactly when an index is set, and EndRound tests this
    // flag.
    bool playerAttrSelected = false;
    int chosenProfile = -1;      // index into currentPlayerAttrOptions of the one chosen, -1 none
    int selectedEngine = -1;     // JamEngineType value, -1 none
    int selectedDirection = -1;  // index into currentDirectionOptions, -1 none

    // Screen elements (configured).
    engine::Ref<engine::Node> preparationPage;
    engine::Ref<engine::Text> currentRoundText, remainingRoundsText, remainingOperationsText;
    engine::Ref<engine::Node> professionGroup, profileGroup, engineGroup, recruitGroup, directionGroup;
    std::array<engine::Ref<engine::Button>, kProfessionCount> professionButtons;
    // Where an entry is unset, the matching button stays visible when chosen instead of giving way
    // to the mark.
    std::array<engine::Ref<engine::Node>, kProfessionCount> professionSelected;  // optional looks
    std::array<engine::Ref<engine::Button>, kEngineCount> engineButtons;         // Unity, Unreal, Godot
    std::array<engine::Ref<engine::Node>, kEngineCount> engineSelected;
    engine::Ref<engine::Node> profileContainer;
    engine::Template profileTemplate;
    engine::Ref<engine::Button> profileRefreshButton;
    engine::Ref<engine::Node> candidateContainer;
    engine::Template candidateTemplate;
    engine::Ref<engine::Button> candidateRefreshButton;
    engine::Ref<engine::Text> recruitCountText;
    engine::Ref<engine::Node> teamListPanel, teamListContainer;
    engine::Template teamListItemTemplate;
    engine::Ref<engine::Button> teamListOpenButton, teamListCloseButton;
    engine::Ref<engine::Node> directionContainer;
    engine::Template directionTemplate;
    engine::Ref<engine::Button> directionRefreshButton, directionConfirmButton;
    engine::Ref<engine::Text> passRequirementText, excellentRequirementText;
    engine::Ref<engine::Button> endRoundButton, saveButton, loadButton;
    engine::Ref<engine::Text> tipText;

    void ShowTip(const std::string& message, float duration) override;
    void ResetPreparationOperations();
    bool ConsumeOperation();

    void ChooseProfession(int index);
    void RefreshProfiles();
    void ChooseProfile(int index);
    void ChooseEngine(int index);
    void RefreshCandidates();
    void RecruitCandidate(int index);
    void ShowTeamList();
    void RemoveFromTeam(int index);
    void RefreshDirections();
    void ChooseDirection(int index);
    void EndRound();
    // 就做这个: says which direction the jam will make, or that none is chosen yet.
    void ConfirmDirection();
    // The page's offers and choices, for a jam save, and back from one.
    JamPreparationSaveData GetPageData() const;
    void RestorePage(const JamPreparationSaveData& page);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnPhaseChanged(JamGamePhase phase);
    void OnRoundChanged(int round);
    void StartRound(int round);
    void UpdateTopLabels();
    void UpdateRecruitCount();
    void UpdateRequirementTexts();
    void RebuildProfiles();
    void RebuildCandidates();
    void RebuildTeamList();
    void RebuildDirections();
    void ResetProfessionButtons();
    void ResetEngineButtons();
    static void FillPerson(engine::Node* item, const JamTeammateData& t);

    void ShowRoundGroups(int round);

    engine::SequenceHandle tip_;
    engine::EventToken phaseToken_, roundToken_, teamToken_, saveToken_, loadToken_;
    engine::Ref<engine::Component> gameManager_;
};

}  // namespace Jam
