/*
 * Keeps the state of a screen on which the player picks from offers. Offers are stored as vectors
 * and a pick as an index into them, with -1 as the starting value of each index. Beside every
 * refresh counter, which starts at 0, stands its own limit, so the player, recruit and direction
 * offers are budgeted separately. The public methods are the player's actions; the private ones
 * react to round and team changes or rebuild lists and labels.
 */
#pragma once
// The screen of the three preparation rounds: profession and player profile,
// engine and recruits, then the game's direction. Each kind of offer can be
// refreshed a limited number of times, and a round ends only once its choices
// are made. Refusals are written to the diagnostic log as tips.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Jam/JamDirectionConfig.h"
#include "Jam/JamGameDirection.h"
#include "Jam/JamPlayerData.h"
#include "Jam/JamTeammateData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Jam {

// As a SingleInstance the screen can be reached without a reference to it, which relies on one
// copy being alive at a time.
class JamPreparationUIManager : public engine::Component, public engine::SingleInstance<JamPreparationUIManager> {
public:
    // Also sizes the two profession arrays below, so valid indexes run from 0 to 4.
    static constexpr int kProfessionCount = 5;
    static constexpr int kEngineCount = 3;
    static constexpr int kOfferSize = 5;

    // -1 lies outside 0 to 4, so the first profession is not taken as chosen by default.
    int currentProfession = -1;
    int maxPlayerAttrRefresh = 3;
    int currentPlayerAttrRefresh = 0;
    std::vector<JamPlayerData> currentPlayerAttrOptions;
    std::vector<engine::Ref<engine::Node>> playerAttrItems;
    int selectedPlayerAttrIndex = -1;
    int currentEngine = -1;
    int maxRecruitRefresh = 5;
    int currentRecruitRefresh = 0;
    // Shared pointers, so a candidate can be in this batch and in another list as one and the same
    // object; the player profiles above are held by value.
    std::vector<std::shared_ptr<JamTeammateData>> currentRecruitBatch;
    int maxDirectionRefresh = 5;
    int currentDirectionRefresh = 0;
    std::vector<JamGameDirection> currentDirections;
    int selectedDirectionIndex = -1;
    // Empty until a table is put in; it must be tested before use, since dereferencing an empty
    // optional is undefined.
    std::optional<JamDirectionConfig> directionConfig;
    std::string directionConfigPath{JamDirectionConfig::kResourcePath};

    // Screen elements (configured).
    engine::Ref<engine::Node> page_ProfessionAndAttr, page_RecruitAndEngine, page_Direction, page_TeamList;
    engine::Ref<engine::Text> dayText, roundText;
    engine::Ref<engine::Button> endRoundButton;
    // Each profession has two elements at the same index, and only the unselected one is a button.
    std::array<engine::Ref<engine::Button>, kProfessionCount> professionUnselected;
    std::array<engine::Ref<engine::Node>, kProfessionCount> professionSelected;
    engine::Ref<engine::Node> playerAttrContainer;
    engine::Template playerAttrItemTemplate;
    engine::Ref<engine::Button> playerAttrRefreshButton;
    engine::Ref<engine::Text> playerAttrRefreshText;
    std::array<engine::Ref<engine::Button>, kEngineCount> engineUnselected;
    std::array<engine::Ref<engine::Node>, kEngineCount> engineSelected;
    engine::Ref<engine::Node> recruitContainer;
    engine::Template recruitCardTemplate;
    engine::Ref<engine::Button> recruitRefreshButton;
    engine::Ref<engine::Text> recruitRefreshText;
    engine::Ref<engine::Button> myTeamButton;
    engine::Ref<engine::Text> teamCountText;
    engine::Ref<engine::Node> directionContainer;
    engine::Template directionCardTemplate;
    engine::Ref<engine::Button> directionRefreshButton;
    engine::Ref<engine::Text> directionRefreshText;
    engine::Ref<engine::Text> passRequirementText, excellentRequirementText;
    engine::Ref<engine::Node> teamListContainer;
    engine::Template teamListItemTemplate;
    engine::Ref<engine::Button> teamListCloseButton;
    engine::Ref<engine::Text> teamListCountText;

    void ChooseProfession(int index);
    void RefreshPlayerAttr();
    void SelectPlayerAttr(int index);
    void ChooseEngine(int index);
    void RefreshRecruit();
    void RecruitCandidate(int index);
    void ShowTeamList();
    void HideTeamList();
    void RemoveFromTeam(int index);
    void RefreshDirections();
    void SelectDirection(int index);
    void EndRound();
    // Written to the diagnostic log; this screen shows none.
    void ShowTip(const std::string& message);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnRoundChanged(int round);
    void OnTeamChanged();
    void ShowPageOfRound(int round);
    void UpdateTeamCountLabels();
    void UpdateProfessionMarks();
    void RebuildPlayerAttrItems();
    void RebuildRecruitCards();
    void RebuildTeamList();
    void RebuildDirectionCards();
    // Static, so it can read no member of the screen: what it shows comes from its two arguments.
    static void FillPersonItem(engine::Node* item, const JamTeammateData& t);

    // A token names one subscription and is what its removal needs, so it has to be kept for as
    // long as the handler is attached.
    engine::EventToken roundToken_, phaseToken_, teamToken_;
};

}  // namespace Jam
