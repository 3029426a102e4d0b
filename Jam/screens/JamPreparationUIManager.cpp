/*
 * Runs the three preparation rounds, one page each: profession and attribute profile, then
 * recruits and engine, then game direction. Start binds the buttons, subscribes to the state and
 * team managers and opens the first page; later pages follow from OnRoundChanged. The Refresh
 * methods deal offers into vectors, and the Rebuild methods turn those into items whose buttons
 * carry a position in the vector, so items must be rebuilt when their vector changes. Choices go
 * straight to the player, project and team managers, and EndRound checks them before asking the
 * state to advance.
 */
#include "Jam/screens/JamPreparationUIManager.h"

#include <fmt/format.h>

#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTextConfig.h"
#include "Jam/screens/JamUi.h"
#include "platform/core/Log.h"
#include "platform/media/Speech.h"
#include "platform/ui/Image.h"

using engine::Log;
using engine::Node;

namespace Jam {
namespace {

// Child paths inside the item templates, indexed by ability number, so their order must stay that
// of JamAbilityType. A template that names or nests its nodes differently would not match them.
constexpr const char* kAbilityLabels[kJamAbilityTypeCount] = {"数值区/策划数值_Text", "数值区/美术数值_Text",
                                                              "数值区/程序数值_Text", "数值区/音乐数值_Text",
                                                              "数值区/运营数值_Text"};
constexpr const char* kRefreshLimit = "已达到刷新次数上限";

std::string Count(int used, int maximum) {
    return fmt::format("{0}/{1}", used, maximum);
}

}  // namespace

void JamPreparationUIManager::Awake() {
    ClaimInstance(false);
}

void JamPreparationUIManager::Start() {
    // A failed load is logged and the screen carries on; without a config, RefreshDirections deals
    // no cards.
    if (auto config = JamDirectionConfig::Load(directionConfigPath))
        directionConfig = std::move(config.value());
    else
        Log::Error("Direction config could not be loaded: " + config.error());

    // The loop variable is captured by value: by reference, the handlers would read it after the
    // loop has ended.
    for (int i = 0; i < kProfessionCount; ++i) JamUi::Bind(professionUnselected[i], [this, i] { ChooseProfession(i); });
    JamUi::Bind(playerAttrRefreshButton, [this] { RefreshPlayerAttr(); });
    for (int i = 0; i < kEngineCount; ++i) JamUi::Bind(engineUnselected[i], [this, i] { ChooseEngine(i); });
    JamUi::Bind(recruitRefreshButton, [this] { RefreshRecruit(); });
    JamUi::Bind(myTeamButton, [this] { ShowTeamList(); });
    JamUi::Bind(teamListCloseButton, [this] { HideTeamList(); });
    JamUi::Bind(directionRefreshButton, [this] { RefreshDirections(); });
    JamUi::Bind(endRoundButton, [this] { EndRound(); });

    for (int i = 0; i < kProfessionCount; ++i) {
        JamUi::Show(professionUnselected[i] ? engine::Ref<Node>(professionUnselected[i]->node()) : nullptr, true);
        JamUi::Show(professionSelected[i], false);
    }
    for (int i = 0; i < kEngineCount; ++i) {
        JamUi::Show(engineUnselected[i] ? engine::Ref<Node>(engineUnselected[i]->node()) : nullptr, true);
        JamUi::Show(engineSelected[i], false);
    }
    currentProfession = -1;
    currentEngine = -1;
    // The counters start at 0 because ShowPageOfRound takes 0 to mean that a page has not had its
    // first offer yet.
    currentPlayerAttrRefresh = currentRecruitRefresh = currentDirectionRefresh = 0;
    JamUi::SetText(playerAttrRefreshText, Count(0, maxPlayerAttrRefresh));
    JamUi::SetText(recruitRefreshText, Count(0, maxRecruitRefresh));
    JamUi::SetText(directionRefreshText, Count(0, maxDirectionRefresh));
    UpdateTeamCountLabels();

    // The tokens are kept for OnDestroy, which needs them to unsubscribe. The round handler
    // captures this object and must not outlive it.
    if (JamGameStateManager* state = JamGameStateManager::Instance()) {
        roundToken_ = state->OnRoundChanged.Add([this](int round) { OnRoundChanged(round); });
        phaseToken_ = state->OnPhaseChanged.Add([](JamGamePhase) {});
    }
    if (JamTeamManager* team = JamTeamManager::Instance())
        teamToken_ = team->OnTeamChanged.Add([this](const std::string&, int) { OnTeamChanged(); });

    // The first page is opened directly and does not wait for a round notification.
    ShowPageOfRound(1);
}

void JamPreparationUIManager::OnDestroy() {
    if (JamGameStateManager* state = JamGameStateManager::Instance()) {
        state->OnRoundChanged.Remove(roundToken_);
        state->OnPhaseChanged.Remove(phaseToken_);
    }
    if (JamTeamManager* team = JamTeamManager::Instance()) team->OnTeamChanged.Remove(teamToken_);
}

void JamPreparationUIManager::OnRoundChanged(int round) {
    JamUi::SetText(dayText, fmt::format("DAY {0}/24", round));
    JamUi::SetText(roundText, fmt::format("当前回合 {0}", round));
    ShowPageOfRound(round);
}

void JamPreparationUIManager::OnTeamChanged() {
    UpdateTeamCountLabels();
    // The list's buttons hold positions in the team, so a member who joins or leaves makes them
    // stale until the list is rebuilt.
    RebuildTeamList();
}

void JamPreparationUIManager::ShowPageOfRound(int round) {
    const JamGameStateManager* state = JamGameStateManager::Instance();
    // In any phase but Preparation the pages are left as they are. Without a state manager they
    // still switch.
    if (state && state->GetCurrentPhase() != JamGamePhase::Preparation) return;
    JamUi::Show(page_ProfessionAndAttr, round == 1);
    JamUi::Show(page_RecruitAndEngine, round == 2);
    JamUi::Show(page_Direction, round == 3);
    JamUi::Show(page_TeamList, false);
    // The first visit to a page deals an offer unasked, and it counts as a refresh: with a maximum
    // of 3 the label then reads 1/3 and two are left. A second call for the same round finds the
    // counter above 0 and keeps the offer.
    if (round == 2 && currentRecruitRefresh == 0) RefreshRecruit();
    if (round == 3 && currentDirectionRefresh == 0) RefreshDirections();
}

void JamPreparationUIManager::UpdateTeamCountLabels() {
    const JamTeamManager* team = JamTeamManager::Instance();
    const JamPlayerManager* player = JamPlayerManager::Instance();
    // Without a player manager the limit falls back to 8, the same number RecruitCandidate uses.
    // The two must agree, or the label would promise places that are then refused.
    const std::string text = Count(team ? team->GetTeamCount() : 0, player ? player->GetManagement() : 8);
    JamUi::SetText(teamCountText, text);
    JamUi::SetText(teamListCountText, text);
}

void JamPreparationUIManager::ShowTip(const std::string& message) {
    Log::Info("[Tip] " + message);
    engine::Speech::Announce(message);
}

// --- Round 1 ---

void JamPreparationUIManager::ChooseProfession(int index) {
    if (index < 0 || index >= kProfessionCount) return;
    for (int i = 0; i < kProfessionCount; ++i) {
        const bool chosen = i == index;
        if (professionUnselected[i]) professionUnselected[i]->node()->SetActive(!chosen);
        JamUi::Show(professionSelected[i], chosen);
    }
    currentProfession = index;
    if (JamPlayerManager* player = JamPlayerManager::Instance()) player->SetProfession(JamRules::GetAbilityName(index));
    UpdateProfessionMarks();
}

void JamPreparationUIManager::UpdateProfessionMarks() {
    for (const auto& ref : playerAttrItems) {
        Node* item = ref.get();
        if (!item) continue;
        // All marks go off first, so a change of profession cannot leave two of them lit. While
        // nothing is chosen (-1) they all stay off.
        for (const std::string& name : JamRules::AbilityNames())
            JamUi::ShowChild(item, "职业标记区/" + name + "职业标记_Image", false);
        if (currentProfession >= 0)
            JamUi::ShowChild(item, "职业标记区/" + JamRules::GetAbilityName(currentProfession) + "职业标记_Image",
                             true);
    }
}

void JamPreparationUIManager::RefreshPlayerAttr() {
    // The test comes before the increment, so with a maximum of 3 the third call still deals and
    // the fourth gets the tip, leaving the shown offer untouched.
    if (currentPlayerAttrRefresh >= maxPlayerAttrRefresh) {
        ShowTip(kRefreshLimit);
        return;
    }
    ++currentPlayerAttrRefresh;
    JamUi::SetText(playerAttrRefreshText, Count(currentPlayerAttrRefresh, maxPlayerAttrRefresh));
    currentPlayerAttrOptions.clear();
    if (const JamPlayerManager* player = JamPlayerManager::Instance())
        for (int i = 0; i < kOfferSize; ++i) currentPlayerAttrOptions.push_back(player->GenerateRandomPlayerData());
    RebuildPlayerAttrItems();
}

void JamPreparationUIManager::RebuildPlayerAttrItems() {
    JamUi::ClearChildren(playerAttrContainer.get());
    playerAttrItems.clear();
    // The selection goes with the old items. Kept, it would point into the new offer and EndRound
    // would accept a profile nobody picked; so after a refresh the player has to choose again.
    selectedPlayerAttrIndex = -1;
    if (!playerAttrContainer || !playerAttrItemTemplate) return;
    for (int i = 0; i < static_cast<int>(currentPlayerAttrOptions.size()); ++i) {
        const JamPlayerData& profile = currentPlayerAttrOptions[static_cast<std::size_t>(i)];
        Node* item = playerAttrItemTemplate.Instantiate(playerAttrContainer.get());
        if (!item) continue;
        for (int a = 0; a < kJamAbilityTypeCount; ++a) {
            // The stored value already includes the bonus: a 7 is shown as "5+2" for the chosen
            // profession and as "7" for the others.
            const int value = profile.abilities[static_cast<std::size_t>(a)];
            // The chosen profession's +2 is shown apart from the profile's own value.
            JamUi::SetChildText(item, kAbilityLabels[a],
                                a == currentProfession ? fmt::format("{0}+2", value - 2) : std::to_string(value));
        }
        JamUi::SetChildText(item, "数值区/初始效率数值_text", std::to_string(profile.efficiency));
        JamUi::SetChildText(item, "数值区/管理数值_text", std::to_string(profile.management));
        JamUi::ShowChild(item, "玩家属性选中框_Image", false);
        if (engine::Button* b = JamUi::ItemButton(item)) b->onClick.Add([this, i] { SelectPlayerAttr(i); });
        playerAttrItems.emplace_back(item);
    }
    UpdateProfessionMarks();
}

void JamPreparationUIManager::SelectPlayerAttr(int index) {
    // A second click on the chosen profile changes nothing; it does not deselect it.
    if (index < 0 || index >= static_cast<int>(currentPlayerAttrOptions.size()) || index == selectedPlayerAttrIndex)
        return;
    // The old frame goes off before the index is overwritten, since that index is what tells which
    // item carries it.
    if (selectedPlayerAttrIndex >= 0 && selectedPlayerAttrIndex < static_cast<int>(playerAttrItems.size()))
        JamUi::ShowChild(playerAttrItems[static_cast<std::size_t>(selectedPlayerAttrIndex)].get(),
                         "玩家属性选中框_Image", false);
    if (index < static_cast<int>(playerAttrItems.size()))
        JamUi::ShowChild(playerAttrItems[static_cast<std::size_t>(index)].get(), "玩家属性选中框_Image", true);
    selectedPlayerAttrIndex = index;
    if (JamPlayerManager* player = JamPlayerManager::Instance())
        player->SelectPlayerData(&currentPlayerAttrOptions[static_cast<std::size_t>(index)]);
}

// --- Round 2 ---

void JamPreparationUIManager::ChooseEngine(int index) {
    if (index < 0 || index >= kEngineCount) return;
    for (int i = 0; i < kEngineCount; ++i) {
        const bool chosen = i == index;
        if (engineUnselected[i]) engineUnselected[i]->node()->SetActive(!chosen);
        JamUi::Show(engineSelected[i], chosen);
    }
    currentEngine = index;
    // The button's position is cast to the enum, so the engine buttons must be assigned in
    // JamEngineType order.
    if (JamProjectManager* project = JamProjectManager::Instance())
        project->SetEngine(static_cast<JamEngineType>(index));
}

void JamPreparationUIManager::RefreshRecruit() {
    if (currentRecruitRefresh >= maxRecruitRefresh) {
        ShowTip(kRefreshLimit);
        return;
    }
    ++currentRecruitRefresh;
    JamUi::SetText(recruitRefreshText, Count(currentRecruitRefresh, maxRecruitRefresh));
    // Emptied before the manager is asked, so that without a team manager the page shows no
    // candidates rather than the previous ones.
    currentRecruitBatch.clear();
    if (const JamTeamManager* team = JamTeamManager::Instance())
        currentRecruitBatch = team->GenerateTeammateBatch(kOfferSize);
    RebuildRecruitCards();
    UpdateTeamCountLabels();
}

// Fills both the recruit cards and the team list entries, so the two templates need the same child
// names.
void JamPreparationUIManager::FillPersonItem(Node* item, const JamTeammateData& t) {
    JamUi::SetChildText(item, "名称_text", t.name);
    JamUi::SetChildPortrait(item, "Portrait", t.name);
    for (int a = 0; a < kJamAbilityTypeCount; ++a)
        JamUi::SetChildText(item, kAbilityLabels[a], std::to_string(t.abilities[static_cast<std::size_t>(a)]));
    JamUi::SetChildText(item, "数值区/初始效率数值_text", std::to_string(t.efficiency));
    JamUi::SetChildText(item, "数值区/初始心情数值_text", std::to_string(t.mood));
    // One pass shows the mark of the person's own profession and hides the others, whatever the
    // template had switched on.
    for (int p = 0; p < kJamProfessionTypeCount; ++p)
        JamUi::ShowChild(item, "职业标记区/" + ToString(static_cast<JamProfessionType>(p)) + "职业标记_Image",
                         p == static_cast<int>(t.profession));
}

void JamPreparationUIManager::RebuildRecruitCards() {
    JamUi::ClearChildren(recruitContainer.get());
    if (!recruitContainer || !recruitCardTemplate) return;
    for (int i = 0; i < static_cast<int>(currentRecruitBatch.size()); ++i) {
        Node* card = recruitCardTemplate.Instantiate(recruitContainer.get());
        if (!card) continue;
        FillPersonItem(card, *currentRecruitBatch[static_cast<std::size_t>(i)]);
        if (engine::Button* b = JamUi::ItemButton(card)) b->onClick.Add([this, i] { RecruitCandidate(i); });
    }
}

void JamPreparationUIManager::RecruitCandidate(int index) {
    JamTeamManager* team = JamTeamManager::Instance();
    if (index < 0 || index >= static_cast<int>(currentRecruitBatch.size()) || !team) return;
    const JamPlayerManager* player = JamPlayerManager::Instance();
    const int limit = player ? player->GetManagement() : 8;
    // With a management of 5, a team of 4 can still take one more and a team of 5 cannot. The
    // refusal comes before AddTeammate is tried and leaves the offer alone.
    if (team->GetTeamCount() >= limit) {
        ShowTip("队伍已满，无法招募");
    } else if (team->AddTeammate(currentRecruitBatch[static_cast<std::size_t>(index)])) {
        // A candidate leaves the offer on having really joined. Those behind move up one place, so
        // the cards are rebuilt to give their buttons the new positions: once number 1 is taken,
        // the former number 2 answers to 1.
        currentRecruitBatch.erase(currentRecruitBatch.begin() + index);
        RebuildRecruitCards();
    }
    UpdateTeamCountLabels();
}

void JamPreparationUIManager::ShowTeamList() {
    JamUi::Show(page_TeamList, true);
    RebuildTeamList();
}

void JamPreparationUIManager::HideTeamList() {
    JamUi::Show(page_TeamList, false);
}

void JamPreparationUIManager::RebuildTeamList() {
    // Cleared ahead of the checks, so a missing team manager leaves an empty list instead of the
    // old entries.
    JamUi::ClearChildren(teamListContainer.get());
    const JamTeamManager* team = JamTeamManager::Instance();
    if (!teamListContainer || !teamListItemTemplate || !team) return;
    const auto& members = team->GetAllTeammates();
    for (int i = 0; i < static_cast<int>(members.size()); ++i) {
        Node* item = teamListItemTemplate.Instantiate(teamListContainer.get());
        if (!item) continue;
        FillPersonItem(item, *members[static_cast<std::size_t>(i)]);
        if (engine::Button* b = JamUi::ItemButton(item)) b->onClick.Add([this, i] { RemoveFromTeam(i); });
    }
}

void JamPreparationUIManager::RemoveFromTeam(int index) {
    JamTeamManager* team = JamTeamManager::Instance();
    // The team manager decides whether losing a member would strand the jam; if so, the dismissal
    // ends in a tip and the team stays as it is.
    if (team && team->RemovalStrandsTheJam()) return ShowTip(JamTextConfig::Get().dismissStrandsTheJam);
    if (team) team->RemoveTeammate(index);
    RebuildTeamList();
}

// --- Round 3 ---

void JamPreparationUIManager::RefreshDirections() {
    if (currentDirectionRefresh >= maxDirectionRefresh) {
        ShowTip(kRefreshLimit);
        return;
    }
    ++currentDirectionRefresh;
    JamUi::SetText(directionRefreshText, Count(currentDirectionRefresh, maxDirectionRefresh));
    if (!directionConfig) return;
    currentDirections.clear();
    for (const auto& row : directionConfig->GetRandomDirections(kOfferSize))
        currentDirections.push_back(JamGameDirection{row.dimension, row.genre, row.keyAbility, row.icon});
    RebuildDirectionCards();
}

void JamPreparationUIManager::RebuildDirectionCards() {
    JamUi::ClearChildren(directionContainer.get());
    if (!directionContainer || !directionCardTemplate) return;
    for (int i = 0; i < static_cast<int>(currentDirections.size()); ++i) {
        const JamGameDirection& d = currentDirections[static_cast<std::size_t>(i)];
        Node* card = directionCardTemplate.Instantiate(directionContainer.get());
        if (!card) continue;
        JamUi::SetChildText(card, "游戏类型_Text", d.dimension + "/" + d.genre);
        JamUi::SetChildText(card, "侧重方向_Text", ToString(d.keyAbility));
        if (Node* icon = card->FindChild("图标_Image"))
            if (auto* image = icon->GetComponent<engine::Image>()) {
                image->sprite = d.icon.sprite;
                // The icon node follows the picture: a direction without one switches it off.
                icon->SetActive(static_cast<bool>(d.icon));
            }
        JamUi::ShowChild(card, "选中_Image", false);
        if (engine::Button* b = JamUi::ItemButton(card)) b->onClick.Add([this, i] { SelectDirection(i); });
    }
}

void JamPreparationUIManager::SelectDirection(int index) {
    if (index < 0 || index >= static_cast<int>(currentDirections.size())) return;
    selectedDirectionIndex = index;
    // The chosen card carries a frame; the others lose theirs.
    if (Node* container = directionContainer.get()) {
        // Cards cleared by a refresh can still be among the children, so destroyed ones are passed
        // over and i counts the live ones. Counting them too would shift the frame: behind three
        // destroyed children, card 0 would be taken for number 3.
        int i = 0;
        for (const auto& child : container->children()) {
            if (child->IsDestroyed()) continue;
            JamUi::ShowChild(child.get(), "选中_Image", i == index);
            ++i;
        }
    }
    const JamGameDirection& d = currentDirections[static_cast<std::size_t>(index)];
    JamProjectManager* project = JamProjectManager::Instance();
    if (!project) return;
    project->SetDirection(d);
    const JamTeamManager* team = JamTeamManager::Instance();
    // The targets are worked out for the present team size and read back just below, so the
    // requirement texts have to be written after this call.
    project->CalculateTargets(team ? team->GetTeamCount() : 0);
    const auto [singlePass, totalPass, singleExcellent, totalExcellent] = project->GetTargets();
    const std::string key = JamRules::GetAbilityName(d.keyAbility);
    JamUi::SetText(passRequirementText, fmt::format("及格：{0}>{1}，总属性>{2}", key, singlePass, totalPass));
    JamUi::SetText(excellentRequirementText,
                   fmt::format("优秀：{0}>{1}，总属性>{2}", key, singleExcellent, totalExcellent));
}

// Rounds 1 to 3 test their own choices and stop with a tip at the first one missing. Any other
// round passes untested, and without a state manager (round 0) there is nothing to advance.
void JamPreparationUIManager::EndRound() {
    JamGameStateManager* state = JamGameStateManager::Instance();
    const int round = state ? state->GetCurrentRound() : 0;
    if (round == 1) {
        if (currentProfession < 0) return ShowTip("请先选择职业");
        if (selectedPlayerAttrIndex < 0) return ShowTip("请先选择玩家属性");
    } else if (round == 2) {
        if (currentEngine < 0) return ShowTip("请先选择引擎");
        const JamTeamManager* team = JamTeamManager::Instance();
        if (!team || team->GetTeamCount() < 2) return ShowTip("队伍人数至少需要2人");
    } else if (round == 3) {
        if (selectedDirectionIndex < 0) return ShowTip("请先选择游戏方向");
    }
    if (state) state->TryAdvanceRound();
}

}  // namespace Jam
