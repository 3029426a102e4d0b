/*
 * Runs the three preparation rounds of a jam: profession and profile, then engine and recruits,
 * then the game's direction. StartRound opens a round's groups and makes its offer; the Refresh
 * methods pay one operation for a new offer, the Rebuild methods redraw cards from stored data,
 * and the Choose methods pass the pick to the player or project manager. EndRound tests the
 * round's choices before it asks the state manager to advance. Round, phase and team changes come
 * back through events subscribed in Start, and a save made in preparation carries the page's
 * state.
 */
#include "Jam/screens/JamUIManager.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"
#include "Jam/JamDirectionConfig.h"
#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTextConfig.h"
#include "Jam/screens/JamUi.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"

using engine::Log;
using engine::Node;

namespace Jam {
namespace {

constexpr const char* kNoOperation = "操作次数不足";
constexpr const char* kAbilityLabels[kJamAbilityTypeCount] = {"策划_text", "美术_text", "程序_text", "音乐_text",
                                                              "运营_text"};

// Buttons are configured references and may be unset; an unset one is skipped.
void ShowButton(const engine::Ref<engine::Button>& b, bool shown) {
    if (b) b->node()->SetActive(shown);
}

// A direction as the player reads it: 2D/剧情（策划）.
std::string DirectionText(const JamGameDirection& d) {
    return fmt::format("{0}/{1}（{2}）", d.dimension, d.genre, JamRules::GetAbilityName(d.keyAbility));
}

// The direction table's row for an offered direction: its description and picture.
const JamDirectionConfig::DirectionData* DirectionRow(const JamGameDirection& d) {
    auto table = JamConfigLoader::LoadShared<JamDirectionConfig>(JamDirectionConfig::kResourcePath);
    // The key is dimension and genre, such as 2D/剧情, without the ability that DirectionText adds.
    // The result is null when the table does not load or has no such row, so a caller needs a
    // fallback for both the description and the picture.
    return table ? table.value()->GetDirectionByDisplayName(d.dimension + "/" + d.genre) : nullptr;
}

}  // namespace

void JamUIManager::Awake() {
    // An instance that does not get the claim stops here and does not register as a tip screen.
    if (!ClaimInstance(false)) return;
    IJamTipScreen::Register(this, this);
}

// Groups are hidden and buttons bound before the current round is opened at the end, because
// StartRound shows that round's groups and may already spend an operation and draw cards.
void JamUIManager::Start() {
    JamUi::Show(professionGroup, false);
    JamUi::Show(profileGroup, false);
    JamUi::Show(engineGroup, false);
    JamUi::Show(recruitGroup, false);
    JamUi::Show(directionGroup, false);
    JamUi::Show(teamListPanel, false);
    for (int i = 0; i < kProfessionCount; ++i) JamUi::Bind(professionButtons[i], [this, i] { ChooseProfession(i); });
    for (int i = 0; i < kEngineCount; ++i) JamUi::Bind(engineButtons[i], [this, i] { ChooseEngine(i); });
    JamUi::Bind(profileRefreshButton, [this] { RefreshProfiles(); });
    JamUi::Bind(candidateRefreshButton, [this] { RefreshCandidates(); });
    JamUi::Bind(teamListOpenButton, [this] { ShowTeamList(); });
    JamUi::Bind(teamListCloseButton, [this] { JamUi::Show(teamListPanel, false); });
    JamUi::Bind(directionRefreshButton, [this] { RefreshDirections(); });
    JamUi::Bind(directionConfirmButton, [this] { ConfirmDirection(); });
    JamUi::Bind(endRoundButton, [this] { EndRound(); });
    JamUi::Bind(saveButton, [] {
        if (JamGameManager* jam = JamGameManager::Instance()) jam->SaveGame(JamGameManager::kAutoSlot);
    });
    JamUi::Bind(loadButton, [] {
        if (JamGameManager* jam = JamGameManager::Instance()) jam->LoadGame(JamGameManager::kAutoSlot);
    });
    if (tipText) tipText->node()->SetActive(false);
    if (JamGameManager* game = JamGameManager::Instance()) {
        gameManager_ = game;
        // The page is part of a jam saved in preparation: a load shows the same offers and choices.
        saveToken_ = game->OnSaveCollecting.Add([this](JamGameSaveData& data) {
            const JamGameStateManager* s = JamGameStateManager::Instance();
            // The page is stored in preparation only. The load handler below tests the optional to
            // tell a file with a page from one without.
            if (s && s->GetCurrentPhase() == JamGamePhase::Preparation) data.preparation = GetPageData();
        });
        loadToken_ = game->OnLoadApplied.Add([this](const JamGameSaveData& data) {
            const JamGameStateManager* s = JamGameStateManager::Instance();
            if (!s || s->GetCurrentPhase() != JamGamePhase::Preparation) return;
            if (data.preparation) {
                RestorePage(*data.preparation);
            } else {
                // A file from before pages were saved: its round is offered afresh, free.
                ResetPreparationOperations();
                // StartRound charges one operation for the round's offer. The reset before it
                // makes sure there is one to take, and the reset after it gives that one back:
                // with a maximum of 5 the count goes 5, 4, 5.
                StartRound(s->GetCurrentRound());
                ResetPreparationOperations();
            }
        });
    }

    JamGameStateManager* state = JamGameStateManager::Instance();
    if (state) {
        phaseToken_ = state->OnPhaseChanged.Add([this](JamGamePhase p) { OnPhaseChanged(p); });
        roundToken_ = state->OnRoundChanged.Add([this](int r) { OnRoundChanged(r); });
    }
    if (JamTeamManager* team = JamTeamManager::Instance())
        teamToken_ = team->OnTeamChanged.Add([this](const std::string&, int) {
            UpdateRecruitCount();
            RebuildTeamList();
        });
    // Without a state manager the page acts as round 1 of preparation.
    const bool preparation = !state || state->GetCurrentPhase() == JamGamePhase::Preparation;
    JamUi::Show(preparationPage, preparation);
    if (preparation) {
        StartRound(state ? state->GetCurrentRound() : 1);
        ResetPreparationOperations();
    }
    UpdateTopLabels();
    UpdateRecruitCount();
}

void JamUIManager::OnDestroy() {
    if (JamGameStateManager* state = JamGameStateManager::Instance()) {
        state->OnPhaseChanged.Remove(phaseToken_);
        state->OnRoundChanged.Remove(roundToken_);
    }
    if (JamTeamManager* team = JamTeamManager::Instance()) team->OnTeamChanged.Remove(teamToken_);
    // A token belongs to the manager that issued it, so both are handed back only when the current
    // instance is still the one subscribed to in Start.
    if (JamGameManager* game = JamGameManager::Instance(); game && game == gameManager_.get()) {
        game->OnSaveCollecting.Remove(saveToken_);
        game->OnLoadApplied.Remove(loadToken_);
    }
}

void JamUIManager::OnPhaseChanged(JamGamePhase phase) {
    JamUi::Show(preparationPage, phase == JamGamePhase::Preparation);
    // The tip's fade stops with the hidden page; left shown, it would hang over the board.
    if (engine::Text* tip = tipText.get(); tip && phase != JamGamePhase::Preparation) tip->node()->SetActive(false);
}

void JamUIManager::OnRoundChanged(int round) {
    const JamGameStateManager* state = JamGameStateManager::Instance();
    // Rounds of other phases raise the same event; without this test they would reopen groups and
    // draw new offers here.
    if (state && state->GetCurrentPhase() != JamGamePhase::Preparation) return;
    // A loaded jam gets its page back once the whole file is applied (or a fresh one for an older file).
    if (JamGameManager::IsLoading()) {
        ShowRoundGroups(round);
        UpdateTopLabels();
        return;
    }
    // The new offer is paid from the old round's remainder and the count is refilled afterwards.
    // In the opposite order the player would start the round one operation short.
    StartRound(round);
    ResetPreparationOperations();
}

// A round outside 1 to 3 hides all the groups. The team list is closed in each case and has to be
// opened again by its button.
void JamUIManager::ShowRoundGroups(int round) {
    JamUi::Show(professionGroup, round == 1);
    JamUi::Show(profileGroup, round == 1);
    JamUi::Show(engineGroup, round == 2);
    JamUi::Show(recruitGroup, round == 2);
    JamUi::Show(directionGroup, round == 3);
    JamUi::Show(teamListPanel, false);
}

void JamUIManager::StartRound(int round) {
    ShowRoundGroups(round);
    // Each offer is paid from what the previous round left over.
    if (round == 1) {
        ResetProfessionButtons();
        // Cleared here as well as in RefreshProfiles, since that returns before its own clearing
        // when no operation is left.
        playerAttrSelected = false;
        chosenProfile = -1;
        RefreshProfiles();
    } else if (round == 2) {
        // Comes before the loaded engine is chosen, because it puts selectedEngine back to -1 and
        // takes the marks away.
        ResetEngineButtons();
        // A loaded jam keeps the engine its save chose.
        if (const JamProjectManager* project = JamProjectManager::Instance(); project && JamGameManager::IsLoading())
            ChooseEngine(static_cast<int>(project->GetCurrentEngine()));
        RefreshCandidates();
    } else if (round == 3) {
        selectedDirection = -1;
        RefreshDirections();
    }
    UpdateTopLabels();
}

void JamUIManager::UpdateTopLabels() {
    const JamGameStateManager* state = JamGameStateManager::Instance();
    const int round = state ? state->GetCurrentRound() : 1;
    JamUi::SetText(currentRoundText, std::to_string(round));
    // The current round counts as remaining: of 3 rounds, round 1 shows 3 and round 3 shows 1.
    // Without a state manager the label shows 0.
    JamUi::SetText(remainingRoundsText, std::to_string(state ? state->GetTotalRoundsForCurrentPhase() - round + 1 : 0));
    JamUi::SetText(remainingOperationsText, std::to_string(currentPreparationOperations));
}

void JamUIManager::ResetPreparationOperations() {
    currentPreparationOperations = maxPreparationOperations;
    UpdateTopLabels();
}

// The paid refreshes call this before they change anything, so a refusal leaves the present offer
// and choice as they are. The count does not go below zero.
bool JamUIManager::ConsumeOperation() {
    if (currentPreparationOperations <= 0) {
        ShowTip(kNoOperation, kTipSeconds);
        return false;
    }
    --currentPreparationOperations;
    UpdateTopLabels();
    return true;
}

// --- Round 1: profession and profile ---

void JamUIManager::ResetProfessionButtons() {
    for (int i = 0; i < kProfessionCount; ++i) {
        ShowButton(professionButtons[i], true);
        JamUi::Show(professionSelected[i], false);
    }
}

// Costs no operation and can be repeated. The player stores the profession as the ability's name,
// and the profiles are redrawn afterwards because the +2 moves to another ability.
void JamUIManager::ChooseProfession(int index) {
    JamPlayerManager* player = JamPlayerManager::Instance();
    if (!player || index < 0 || index >= kProfessionCount) return;
    for (int i = 0; i < kProfessionCount; ++i) {
        // The button gives way to its selected mark. Where no mark is configured the button stays,
        // so the choice does not vanish from the page.
        ShowButton(professionButtons[i], i != index || !professionSelected[i]);
        JamUi::Show(professionSelected[i], i == index);
    }
    player->SetProfession(JamRules::GetAbilityName(index));
    RebuildProfiles();
}

void JamUIManager::RefreshProfiles() {
    if (!ConsumeOperation()) return;
    currentPlayerAttrOptions.clear();
    if (const JamPlayerManager* player = JamPlayerManager::Instance())
        for (int i = 0; i < kOfferSize; ++i) currentPlayerAttrOptions.push_back(player->GenerateRandomPlayerData());
    // An earlier pick belonged to the old offer, so it is dropped and EndRound asks for a profile
    // again.
    playerAttrSelected = false;
    chosenProfile = -1;
    RebuildProfiles();
}

// Draws the stored options without generating new ones, so it costs nothing and can follow a
// change of profession or a load.
void JamUIManager::RebuildProfiles() {
    Node* container = profileContainer.get();
    if (!container || !profileTemplate) return;
    JamUi::ClearChildren(container);
    const JamPlayerManager* player = JamPlayerManager::Instance();
    const std::string profession = player ? player->GetPlayerData()->profession : std::string();
    for (int i = 0; i < static_cast<int>(currentPlayerAttrOptions.size()); ++i) {
        const JamPlayerData& p = currentPlayerAttrOptions[static_cast<std::size_t>(i)];
        Node* item = profileTemplate.Instantiate(container);
        if (!item) continue;
        JamUi::SetChildText(item, "职业_text", profession.empty() ? "未选职业" : profession);
        for (int a = 0; a < kJamAbilityTypeCount; ++a) {
            std::string value = std::to_string(p.abilities[static_cast<std::size_t>(a)]);
            // Text only: the bonus is appended, not added, so an ability of 5 reads 5+2 and the
            // stored option keeps its 5. Before a profession is chosen the plain values are shown.
            if (JamRules::GetAbilityName(a) == profession) value += "+2";
            JamUi::SetChildText(item, kAbilityLabels[a], value);
        }
        JamUi::SetChildText(item, "管理_text", std::to_string(p.management));
        JamUi::SetChildText(item, "效率_text", std::to_string(p.efficiency));
        // Rebuilt for a new profession, the offer still shows which profile is chosen.
        const bool chosen = playerAttrSelected && i == chosenProfile;
        JamUi::ShowChild(item, "已选择_Button", chosen);
        JamUi::ShowChild(item, "确定_Button", !chosen);
        // The handler remembers a position in currentPlayerAttrOptions, so the cards must be
        // rebuilt whenever that list is replaced.
        if (Node* choose = item->FindChild("确定_Button"))
            if (auto* b = choose->GetComponent<engine::Button>()) b->onClick.Add([this, i] { ChooseProfile(i); });
    }
}

void JamUIManager::ChooseProfile(int index) {
    JamPlayerManager* player = JamPlayerManager::Instance();
    if (!player || index < 0 || index >= static_cast<int>(currentPlayerAttrOptions.size())) return;
    // Taken as a copy before SelectPlayerData, which may change the player's record, so that the
    // profession can be set again after it.
    const std::string profession = player->GetPlayerData()->profession;
    player->SelectPlayerData(&currentPlayerAttrOptions[static_cast<std::size_t>(index)]);
    // A profile carries no profession: the one already chosen stays chosen, with its +2 on the new profile.
    if (!profession.empty()) player->SetProfession(profession);
    playerAttrSelected = true;
    chosenProfile = index;
    // The limit shown there is the player's management, which comes with the profile.
    UpdateRecruitCount();
    if (Node* container = profileContainer.get()) {
        int i = 0;
        // The marks are switched on the existing cards instead of redrawing them. Children already
        // destroyed but still in the list are skipped without counting, which keeps i equal to the
        // option's index.
        for (const auto& child : container->children()) {
            if (child->IsDestroyed()) continue;
            JamUi::ShowChild(child.get(), "确定_Button", i != index);
            JamUi::ShowChild(child.get(), "已选择_Button", i == index);
            ++i;
        }
    }
}

// --- Round 2: engine and recruits ---

void JamUIManager::ResetEngineButtons() {
    selectedEngine = -1;
    for (int i = 0; i < kEngineCount; ++i) {
        ShowButton(engineButtons[i], true);
        JamUi::Show(engineSelected[i], false);
    }
}

// The project gets the engine at once, and a later click replaces it. selectedEngine is what
// EndRound tests, so setting the project's engine elsewhere does not satisfy round 2.
void JamUIManager::ChooseEngine(int index) {
    if (index < 0 || index >= kEngineCount) return;
    selectedEngine = index;
    for (int i = 0; i < kEngineCount; ++i) {
        ShowButton(engineButtons[i], i != index || !engineSelected[i]);
        JamUi::Show(engineSelected[i], i == index);
    }
    if (JamProjectManager* project = JamProjectManager::Instance())
        project->SetEngine(static_cast<JamEngineType>(index));
}

void JamUIManager::RefreshCandidates() {
    if (!ConsumeOperation()) return;
    // The batch is replaced as a whole, so candidates not recruited by now are gone from the
    // offer.
    if (const JamTeamManager* team = JamTeamManager::Instance())
        currentTeammateOptions = team->GenerateTeammateBatch(kOfferSize);
    RebuildCandidates();
    UpdateRecruitCount();
}

// Candidate cards and team list items are both filled by these child names, so a child renamed in
// one template has to be renamed in the other and here.
void JamUIManager::FillPerson(Node* item, const JamTeammateData& t) {
    JamUi::SetChildText(item, "名称_text", t.name);
    JamUi::SetChildPortrait(item, "Portrait", t.name);
    for (int a = 0; a < kJamAbilityTypeCount; ++a)
        JamUi::SetChildText(item, kAbilityLabels[a], std::to_string(t.abilities[static_cast<std::size_t>(a)]));
    JamUi::SetChildText(item, "心情_text", std::to_string(t.mood));
    JamUi::SetChildText(item, "效率_text", std::to_string(t.efficiency));
    JamUi::SetChildText(item, "职业_text", JamRules::GetAbilityName(static_cast<int>(t.profession)));
}

void JamUIManager::RebuildCandidates() {
    Node* container = candidateContainer.get();
    if (!container || !candidateTemplate) return;
    JamUi::ClearChildren(container);
    for (int i = 0; i < static_cast<int>(currentTeammateOptions.size()); ++i) {
        Node* card = candidateTemplate.Instantiate(container);
        if (!card) continue;
        FillPerson(card, *currentTeammateOptions[static_cast<std::size_t>(i)]);
        if (engine::Button* b = JamUi::ItemButton(card)) b->onClick.Add([this, i] { RecruitCandidate(i); });
    }
}

// Two teammates under a management of 5 read 2/5; while management is still 0 they read 2/—. If
// either manager is absent the text is left alone.
void JamUIManager::UpdateRecruitCount() {
    const JamTeamManager* team = JamTeamManager::Instance();
    const JamPlayerManager* player = JamPlayerManager::Instance();
    // Before a profile is chosen there is no management to lead by yet.
    if (team && player)
        JamUi::SetText(recruitCountText, player->GetManagement() > 0
                                             ? fmt::format("{0}/{1}", team->GetTeamCount(), player->GetManagement())
                                             : fmt::format("{0}/—", team->GetTeamCount()));
}

// Recruiting costs no operation. The fixed team size is tested before the player's management, so
// a full team gets its own message. With a management of 3, a recruit passes at a team count of 2
// and the next is refused at 3.
void JamUIManager::RecruitCandidate(int index) {
    JamTeamManager* team = JamTeamManager::Instance();
    if (!team || index < 0 || index >= static_cast<int>(currentTeammateOptions.size())) return;
    if (team->GetTeamCount() >= JamTeamManager::kMaxTeamSize) return ShowTip("队伍已满，无法招募", kTipSeconds);
    if (const JamPlayerManager* player = JamPlayerManager::Instance();
        player && team->GetTeamCount() >= player->GetManagement())
        return ShowTip("超过管理属性上限，无法招募", kTipSeconds);
    if (team->AddTeammate(currentTeammateOptions[static_cast<std::size_t>(index)])) {
        // A recruit leaves the offer and cannot be taken twice. Erasing moves the later candidates
        // down by one, so the cards are rebuilt to give their buttons the new indices.
        currentTeammateOptions.erase(currentTeammateOptions.begin() + index);
        RebuildCandidates();
    }
    UpdateRecruitCount();
}

void JamUIManager::ShowTeamList() {
    JamUi::Show(teamListPanel, true);
    RebuildTeamList();
}

// Runs from the team event too, even while the list is hidden. Each button remembers a position in
// the team, so the items have to be redrawn after a change moves the others.
void JamUIManager::RebuildTeamList() {
    Node* container = teamListContainer.get();
    const JamTeamManager* team = JamTeamManager::Instance();
    if (!container || !teamListItemTemplate || !team) return;
    JamUi::ClearChildren(container);
    for (int i = 0; i < team->GetTeamCount(); ++i) {
        Node* item = teamListItemTemplate.Instantiate(container);
        if (!item) continue;
        FillPerson(item, *team->GetAllTeammates()[static_cast<std::size_t>(i)]);
        if (engine::Button* b = JamUi::ItemButton(item)) b->onClick.Add([this, i] { RemoveFromTeam(i); });
    }
}

void JamUIManager::RemoveFromTeam(int index) {
    JamTeamManager* team = JamTeamManager::Instance();
    if (!team) return;
    // Tested before the removal, so a refused dismissal leaves the team untouched and only shows
    // the tip.
    if (team->RemovalStrandsTheJam()) return ShowTip(JamTextConfig::Get().dismissStrandsTheJam, kTipSeconds);
    // No redraw follows here: the list and the count are left to the OnTeamChanged handler from
    // Start.
    team->RemoveTeammate(index);
}

// --- Round 3: direction ---

void JamUIManager::RefreshDirections() {
    if (!ConsumeOperation()) return;
    if (const JamProjectManager* project = JamProjectManager::Instance())
        currentDirectionOptions = project->GetRandomDirections(kOfferSize);
    // The old index would mark an unrelated card of the new offer, so the choice is dropped before
    // the redraw.
    selectedDirection = -1;
    RebuildDirections();
}

void JamUIManager::RebuildDirections() {
    Node* container = directionContainer.get();
    if (!container || !directionTemplate) return;
    JamUi::ClearChildren(container);
    for (int i = 0; i < static_cast<int>(currentDirectionOptions.size()); ++i) {
        const JamGameDirection& d = currentDirectionOptions[static_cast<std::size_t>(i)];
        Node* card = directionTemplate.Instantiate(container);
        if (!card) continue;
        JamUi::SetChildText(card, "方向_Text", DirectionText(d));
        const JamDirectionConfig::DirectionData* row = DirectionRow(d);
        JamUi::SetChildText(card, "描述_Text", row ? row->description : std::string());
        // The direction's own icon comes first, then the one from its table row. With neither, the
        // empty image hides the icon node.
        const JamImage icon = d.icon ? d.icon : row ? row->icon : JamImage{};
        if (Node* iconNode = card->FindChild("图标_Image"))
            if (auto* image = iconNode->GetComponent<engine::Image>()) {
                image->sprite = icon.sprite;
                iconNode->SetActive(static_cast<bool>(icon));
            }
        JamUi::ShowChild(card, "选中_Image", i == selectedDirection);
        if (engine::Button* b = JamUi::ItemButton(card)) b->onClick.Add([this, i] { ChooseDirection(i); });
    }
}

void JamUIManager::ChooseDirection(int index) {
    JamProjectManager* project = JamProjectManager::Instance();
    if (!project || index < 0 || index >= static_cast<int>(currentDirectionOptions.size())) return;
    // Targets need a team the target table knows; with fewer the jam would have none to meet.
    const JamTeamManager* team = JamTeamManager::Instance();
    const int size = team ? team->GetTeamCount() : 0;
    if (size < 2) return ShowTip("队伍至少要有2人，才能确定游戏方向", kTipSeconds);
    // Set only after the team check, so a refused click leaves the earlier choice and its targets
    // standing.
    selectedDirection = index;
    // The direction has to be in the project before the requirement texts are written, because
    // those read the key ability and the targets back from there. The redraw moves the selected
    // mark.
    project->SetDirection(currentDirectionOptions[static_cast<std::size_t>(index)]);
    project->CalculateTargets(size);
    RebuildDirections();
    UpdateRequirementTexts();
}

void JamUIManager::UpdateRequirementTexts() {
    const JamProjectManager* project = JamProjectManager::Instance();
    if (!project) return;
    // In order: the single-ability and total targets for a pass, then the same pair for excellent.
    // The single target is labelled with the direction's key ability.
    const auto [sp, tp, se, te] = project->GetTargets();
    const std::string key = JamRules::GetAbilityName(project->GetCurrentDirection().keyAbility);
    JamUi::SetText(passRequirementText, fmt::format("及格\n单属性（{0}）{1}/总属性{2}", key, sp, tp));
    JamUi::SetText(excellentRequirementText, fmt::format("优秀\n单属性（{0}）{1}/总属性{2}", key, se, te));
}

// Only announces the choice. ChooseDirection has already stored it, and EndRound tests the
// selection and not this button, so confirming is no condition for going on.
void JamUIManager::ConfirmDirection() {
    const JamProjectManager* project = JamProjectManager::Instance();
    if (!project || selectedDirection < 0 || selectedDirection >= static_cast<int>(currentDirectionOptions.size()))
        return ShowTip("先点选一个方向，再点「就做这个」", kTipSeconds);
    const JamGameDirection& d = project->GetCurrentDirection();
    Log::Info("Direction confirmed.");
    ShowTip(fmt::format("就做「{0}」！重点是{1}，结束回合就开工", d.dimension + "/" + d.genre,
                        JamRules::GetAbilityName(d.keyAbility)),
            kTipSeconds);
}

// --- The page in a save ---

JamPreparationSaveData JamUIManager::GetPageData() const {
    JamPreparationSaveData page;
    page.operationsLeft = currentPreparationOperations;
    page.profiles = currentPlayerAttrOptions;
    // -1 stands for no choice, the same value RestorePage falls back to when an index does not
    // fit.
    page.chosenProfile = playerAttrSelected ? chosenProfile : -1;
    page.chosenEngine = selectedEngine;
    // The records are copied by value, so later changes to a candidate on the page do not reach
    // the save.
    for (const auto& t : currentTeammateOptions)
        if (t) page.candidates.push_back(*t);
    page.directions = currentDirectionOptions;
    page.chosenDirection = selectedDirection;
    return page;
}

// Sets the page's fields directly instead of going through StartRound or the Refresh and Choose
// methods. Those would spend operations, replace the saved offers or write to the player and
// project managers; here the managers are only read. Fields come first, redraws last.
void JamUIManager::RestorePage(const JamPreparationSaveData& page) {
    const JamGameStateManager* state = JamGameStateManager::Instance();
    const int round = state ? state->GetCurrentRound() : 1;
    ShowRoundGroups(round);
    // Holds the count within the page's own limits: with a maximum of 5, a stored 8 becomes 5 and
    // a stored -1 becomes 0.
    currentPreparationOperations = std::clamp(page.operationsLeft, 0, maxPreparationOperations);
    currentPlayerAttrOptions = page.profiles;
    // A choice counts only if the stored offer has that entry: three profiles allow 0 to 2.
    // Otherwise the page shows no choice and EndRound asks for one. The direction below is tested
    // the same way.
    const bool profileShown = page.chosenProfile >= 0 && page.chosenProfile < static_cast<int>(page.profiles.size());
    playerAttrSelected = profileShown;
    chosenProfile = profileShown ? page.chosenProfile : -1;
    // The profession on the buttons is the player's (a save keeps it with the player).
    ResetProfessionButtons();
    if (const JamPlayerManager* player = JamPlayerManager::Instance())
        for (int i = 0; i < kProfessionCount; ++i)
            if (JamRules::GetAbilityName(i) == player->GetPlayerData()->profession) {
                ShowButton(professionButtons[i], !professionSelected[i]);
                JamUi::Show(professionSelected[i], true);
            }
    ResetEngineButtons();
    // The engine is marked without ChooseEngine, so the project's engine is not overwritten from
    // the page. An index out of range leaves the round without a choice.
    if (page.chosenEngine >= 0 && page.chosenEngine < kEngineCount) {
        selectedEngine = page.chosenEngine;
        for (int i = 0; i < kEngineCount; ++i) {
            ShowButton(engineButtons[i], i != selectedEngine || !engineSelected[i]);
            JamUi::Show(engineSelected[i], i == selectedEngine);
        }
    }
    currentTeammateOptions.clear();
    for (const JamTeammateData& t : page.candidates)
        currentTeammateOptions.push_back(std::make_shared<JamTeammateData>(t));
    currentDirectionOptions = page.directions;
    selectedDirection = page.chosenDirection >= 0 && page.chosenDirection < static_cast<int>(page.directions.size())
                            ? page.chosenDirection
                            : -1;
    // These read the options and the selected indices, so they come after all of them have been
    // restored and tested.
    RebuildProfiles();
    RebuildCandidates();
    RebuildDirections();
    // Without a direction the texts are overwritten as well, so targets shown before the load do
    // not stay on the page.
    if (selectedDirection >= 0)
        UpdateRequirementTexts();
    else {
        JamUi::SetText(passRequirementText, "及格\n选定方向后揭晓");
        JamUi::SetText(excellentRequirementText, "优秀\n选定方向后揭晓");
    }
    UpdateTopLabels();
    UpdateRecruitCount();
}

// --- End of round ---

void JamUIManager::EndRound() {
    JamGameStateManager* state = JamGameStateManager::Instance();
    if (!state) return;
    const JamPlayerManager* player = JamPlayerManager::Instance();
    JamTeamManager* team = JamTeamManager::Instance();
    JamProjectManager* project = JamProjectManager::Instance();
    const int size = team ? team->GetTeamCount() : 0;
    // Only preparation has conditions; in another phase the call goes straight to TryAdvanceRound.
    // The first unmet condition shows its tip and returns, which leaves the round as it is.
    if (state->GetCurrentPhase() == JamGamePhase::Preparation) {
        switch (state->GetCurrentRound()) {
            case 1:
                if (player && player->GetPlayerData()->profession.empty()) return ShowTip("请先选择职业", kTipSeconds);
                if (!playerAttrSelected) return ShowTip("请先选择玩家属性", kTipSeconds);
                break;
            case 2:
                if (selectedEngine < 0) return ShowTip("请先选择游戏引擎", kTipSeconds);
                // ChooseDirection asks for two people as well, and the recruit group is hidden in
                // round 3, so a smaller team would have no way to pick a direction there.
                if (team && size <= 1) return ShowTip("队伍人数至少需要2人", kTipSeconds);
                break;
            case 3:
                if (!project || selectedDirection < 0) return ShowTip("请先选择游戏方向", kTipSeconds);
                // Tested again, because the team can shrink between the choice of a direction and
                // the end of the round.
                if (size < 2) return ShowTip("队伍人数至少需要2人", kTipSeconds);
                // The team that enters production sets the targets, also after a teammate left in this round.
                project->CalculateTargets(size);
                break;
            default:
                break;
        }
    }
    // The page is not redrawn here: a new round or phase comes back through OnRoundChanged and
    // OnPhaseChanged.
    state->TryAdvanceRound();
}

// --- Tip ---

void JamUIManager::ShowTip(const std::string& message, float duration) {
    // Logged before the text is tested, so a message is recorded even on a page without a tip
    // element.
    Log::Info("[Tip] " + message);
    if (!tipText) return;
    // A new tip replaces the running one. With both sequences alive, the older fade would go on
    // changing the text that the newer one has just set.
    if (tip_) StopSequence(tip_);
    tip_ = StartSequence(JamUi::FadingTip(tipText, message, duration));
}

}  // namespace Jam
