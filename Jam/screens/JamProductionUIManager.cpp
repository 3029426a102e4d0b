/*
 * Runs the production board, where the captain spends a limited number of operations each round
 * and the teammates work in the columns their cards are dragged to. Start subscribes to the
 * managers and sets up the buttons; a round change refills the operations and brings an event and
 * pay. Actions take their operation through ConsumeOperation, change a manager's data, write a log
 * line and end in RefreshShownNumbers, which Update also calls each frame while the board is
 * visible. Cards are keyed by position in the team, so they are rebuilt when it changes. EndRound
 * settles the team, then production, then advances the state.
 */
#include "Jam/screens/JamProductionUIManager.h"

#include <algorithm>
#include <array>
#include <iterator>

#include <fmt/format.h>

#include "Jam/JamConfigLoader.h"
#include "Jam/JamDirectionConfig.h"
#include "Jam/JamEventEffectType.h"
#include "Jam/JamEventManager.h"
#include "Jam/JamForecast.h"
#include "Jam/JamGameManager.h"
#include "Jam/JamGameStateManager.h"
#include "Jam/JamPlayerManager.h"
#include "Jam/JamProjectManager.h"
#include "Jam/JamRules.h"
#include "Jam/JamStanding.h"
#include "Jam/JamTeamManager.h"
#include "Jam/JamTextConfig.h"
#include "Jam/screens/JamDraggableCard.h"
#include "Jam/screens/JamLogManager.h"
#include "Jam/screens/JamTeammateDetailPanel.h"
#include "Jam/screens/JamTeammateHoverPanel.h"
#include "Jam/screens/JamUIManager.h"
#include "Jam/screens/JamUi.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"
#include "platform/media/Speech.h"
#include "platform/ui/Image.h"
#include "platform/ui/OpacityGroup.h"
#include "platform/ui/UiLayout.h"

using engine::Log;
using engine::Node;

namespace Jam {
namespace {

// Shown wherever an action finds no operations left in the round.
constexpr const char* kNoOperation = "操作次数不足";
// Cards the rest column holds above its rule caption.
constexpr int kRestCardsWithRule = 7;

// Badge colour of each discipline, in JamAbilityType order: one glance tells the team apart.
constexpr engine::Color kProfessionColors[] = {
    engine::Color::FromBytes(138, 90, 208),  // planning
    engine::Color::FromBytes(212, 76, 148),  // art
    engine::Color::FromBytes(45, 98, 200),   // programming
    engine::Color::FromBytes(26, 140, 96),   // music
    engine::Color::FromBytes(216, 128, 32),  // operation
};

// A line of the jam texts with its numbers; "" when the texts have none.
template <class... A>
std::string PickLine(const std::vector<std::string>& lines, A&&... args) {
    // An empty list has no valid index, so it leaves first. The pick relies on Range leaving out
    // its upper bound: three lines give 0, 1 or 2. The chosen line is a format string known only
    // at run time, so its placeholders must fit the arguments the caller passes.
    if (lines.empty()) return {};
    const std::string& line = lines[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(lines.size())))];
    return fmt::format(fmt::runtime(line), std::forward<A>(args)...);
}

// The separator goes in front of each name but the first, so one name stands alone and an empty
// list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "、" : "") + names[i];
    return out;
}

// Raised by `amount` up to 9; a value already above 9 is left alone rather than lowered.
void RaiseToNine(int& value, int amount = 1) {
    // With an amount of 3, a 5 becomes 8, an 8 stops at 9 and a 12 stays 12.
    if (value < 9) value = std::min(9, value + amount);
}

void SetRunningTimeText(const engine::Ref<engine::Text>& label, int value) {
    if (label) JamUi::SetText(label, std::to_string(value));
}

}  // namespace

// Turns a button's position into a shop entry, or null when no shop is loaded or the position lies
// outside it. PriceOf and AmountOf turn that null into 0, and Buy does nothing with it. The
// pointer looks into the economy's own list, so it must not be kept beyond the economy.
const JamEconomyConfig::ShopItem* JamProductionUIManager::ItemOf(int item) const {
    if (!economy || item < 0 || item >= static_cast<int>(economy->shopItems.size())) return nullptr;
    return &economy->shopItems[static_cast<std::size_t>(item)];
}

int JamProductionUIManager::PriceOf(int item) const {
    const JamEconomyConfig::ShopItem* i = ItemOf(item);
    return i ? i->price : 0;
}

int JamProductionUIManager::AmountOf(int item) const {
    const JamEconomyConfig::ShopItem* i = ItemOf(item);
    return i ? i->amount : 0;
}

std::optional<int> JamProductionUIManager::FindShopItem(ShopTarget who, ShopAttribute what,
                                                        JamAbilityType ability) const {
    // No loaded shop and no matching entry look alike to the caller: both give an empty optional,
    // which is distinct from entry 0.
    return economy ? economy->Find(who, what, ability) : std::nullopt;
}

void JamProductionUIManager::Awake() {
    // An instance that does not get the claim stops here and loads no shop.
    if (!ClaimInstance(false)) return;
    // An economy that was set beforehand is kept. If loading fails the pointer stays null and the
    // board runs on with a shop that sells nothing.
    if (!economy && !economyConfigPath.empty()) {
        auto loaded = JamEconomyConfig::Shared(economyConfigPath);
        if (loaded)
            economy = loaded.value();
        else
            Log::Error("Jam shop could not be loaded, it sells nothing: " + loaded.error());
    }
}

// --- Set-up ---

void JamProductionUIManager::Start() {
    // Handlers are attached before the board's first display, and their tokens are kept so that
    // OnDestroy can detach them; they capture this object and must not outlive it.
    if (JamGameStateManager* state = JamGameStateManager::Instance()) {
        phaseToken_ = state->OnPhaseChanged.Add([this](JamGamePhase p) { OnPhaseChanged(p); });
        roundToken_ = state->OnRoundChanged.Add([this](int r) { OnRoundChanged(r); });
    }
    if (JamTeamManager* team = JamTeamManager::Instance())
        teamToken_ = team->OnTeamChanged.Add([this](const std::string&, int) {
            // A card stands for a position in the team, and one departure shifts everybody behind
            // it, so the cards are made anew instead of being patched.
            RefreshTeammateCards();
            UpdatePlayerUI();
            UpdateRecruitCount();
        });
    if (JamProjectManager* project = JamProjectManager::Instance())
        attributeToken_ = project->OnAttributeChanged.Add([this](JamAbilityType, int) { UpdateProjectAttributesUI(); });
    if (JamEventManager* events = JamEventManager::Instance())
        eventToken_ = events->OnEventTriggered.Add([this](const JamEventData& e) { OnEventTriggered(e); });

    JamUi::Bind(doWorkButton, [this] { ShowDoWorkOptions(); });
    JamUi::Bind(relaxButton, [this] { Relax(); });
    JamUi::Bind(recruitButton, [this] { ShowRecruitPanel(); });
    JamUi::Bind(endRoundButton, [this] { EndRound(); });
    JamUi::Bind(eventConfirmButton, [this] { JamUi::Show(eventPanel, false); });
    // Cancelling hides the panel before refreshing the buttons, since the work button stays
    // disabled for as long as its panel is active.
    JamUi::Bind(cancelDoWorkButton, [this] {
        JamUi::Show(doWorkPanel, false);
        UpdateOperationUI();
    });
    JamUi::Bind(recruitRefreshButton, [this] { RefreshRecruitOptions(); });
    JamUi::Bind(recruitCloseButton, [this] { JamUi::Show(recruitPanel, false); });
    for (int i = 0; i < kJamAbilityTypeCount; ++i) JamUi::Bind(abilityButtons[i], [this, i] { DoWork(i); });
    JamUi::Bind(incenseButton, [this] { BurnIncense(); });
    JamUi::Bind(incenseConfirmButton, [this] { JamUi::Show(incensePanel, false); });
    // The same button opens and closes the shop. Opening goes through ShowPanel, which also closes
    // the other panels.
    JamUi::Bind(shopButton, [this] {
        if (shopPanel && shopPanel->activeSelf())
            shopPanel->SetActive(false);
        else
            ShowPanel(shopPanel);
    });
    for (std::size_t i = 0; i < shopButtons.size(); ++i)
        JamUi::Bind(shopButtons[i], [this, i] { Buy(static_cast<int>(i)); });
    // A toggle like the shop's, but opening goes through ShowRules because the text has to be
    // filled in first.
    JamUi::Bind(rulesButton, [this] {
        if (rulesPanel && rulesPanel->activeSelf())
            rulesPanel->SetActive(false);
        else
            ShowRules();
    });
    JamUi::Bind(rulesCloseButton, [this] { JamUi::Show(rulesPanel, false); });
    // Saving and loading run inside ReportHere, so that the tips they give appear on this board.
    JamUi::Bind(saveButton, [this] {
        ReportHere([] {
            if (JamGameManager* jam = JamGameManager::Instance()) jam->SaveGame(JamGameManager::kAutoSlot);
        });
    });
    JamUi::Bind(loadButton, [this] {
        ReportHere([] {
            if (JamGameManager* jam = JamGameManager::Instance()) jam->LoadGame(JamGameManager::kAutoSlot);
        });
    });
    if (JamGameManager* game = JamGameManager::Instance()) {
        // Remembered so that OnDestroy removes the tokens from the very manager that issued them
        // and not from another that has since taken its place.
        gameManager_ = game;
        // The log is part of the jam: a loaded jam shows the lines it had, an older file none.
        saveToken_ = game->OnSaveCollecting.Add([](JamGameSaveData& data) {
            if (const JamLogManager* log = JamLogManager::Instance()) data.log = log->GetLines();
        });
        // A save without a log is read as an empty list, which clears the lines of the jam played
        // before it. The numbers are refreshed afterwards to show the loaded values.
        loadToken_ = game->OnLoadApplied.Add([this](const JamGameSaveData& data) {
            if (JamLogManager* log = JamLogManager::Instance())
                log->RestoreLines(data.log.value_or(std::vector<std::string>{}));
            RefreshShownNumbers();
        });
    }
    // The rule texts quote the team manager's own settings, so without it they are left unfilled.
    // They are written once here; the rules page is put together again at each opening.
    if (const JamTeamManager* team = JamTeamManager::Instance()) {
        const JamTextConfig& texts = JamTextConfig::Get();
        const JamTextConfig::RuleNumbers numbers = RuleNumbers(*team);
        JamUi::SetText(restRuleText, JamTextConfig::FormatRule(texts.restAreaRule, numbers));
        if (JamTeammateDetailPanel* detail = detailPanel.get())
            JamUi::SetText(detail->rulesText, JamTextConfig::FormatRule(texts.moodRule, numbers) + "\n\n" +
                                                  JamTextConfig::FormatRule(texts.efficiencyRule, numbers));
    }

    // The panels start hidden whatever state the scene left them in, because AnyPanelShown and the
    // toggle buttons read their active flags.
    JamUi::Show(doWorkPanel, false);
    JamUi::Show(recruitPanel, false);
    JamUi::Show(eventPanel, false);
    JamUi::Show(incensePanel, false);
    JamUi::Show(shopPanel, false);
    JamUi::Show(rulesPanel, false);
    if (detailPanel) detailPanel->node()->SetActive(false);
    if (tipText) tipText->node()->SetActive(false);

    // Measured before the first UpdateProgressBar, which leaves the pass and excellent marks alone
    // while this width is 0.
    if (progressSlider) sliderWidth = engine::UiLayout::LocalSize(progressSlider->node()).x;
    UpdateProgressBar();

    // Production may already be running when this board starts, and then no phase notification
    // would come to set it up, so the current phase is read directly.
    const JamGameStateManager* state = JamGameStateManager::Instance();
    const bool production = state && state->GetCurrentPhase() == JamGamePhase::Production;
    JamUi::Show(boardRoot, production);
    if (production) InitializeProductionUI();
}

void JamProductionUIManager::ReportHere(const std::function<void()>& action) {
    // Only the board's own buttons report on the board: the game's auto-save on each new day saves the
    // jam too, and its tip would cover the round's own news.
    IJamTipScreen::Register(this, this);
    // Tips go to whichever screen is registered, so the action has to run between the two
    // registrations. Afterwards the preparation screen's manager gets the place back if it exists;
    // if not, this board keeps it.
    action();
    if (JamUIManager* preparation = JamUIManager::Instance()) IJamTipScreen::Register(preparation, preparation);
}

void JamProductionUIManager::Update() {
    // Some values change without a notification this board listens to, such as the captain's
    // efficiency or a teammate's mood, so they are read again every frame. The hierarchy test
    // stops this when a parent is hidden too.
    if (boardRoot && boardRoot->activeInHierarchy()) RefreshShownNumbers();
}

void JamProductionUIManager::OnDestroy() {
    if (JamGameStateManager* state = JamGameStateManager::Instance()) {
        state->OnPhaseChanged.Remove(phaseToken_);
        state->OnRoundChanged.Remove(roundToken_);
    }
    if (JamTeamManager* team = JamTeamManager::Instance()) team->OnTeamChanged.Remove(teamToken_);
    if (JamProjectManager* project = JamProjectManager::Instance()) project->OnAttributeChanged.Remove(attributeToken_);
    if (JamEventManager* events = JamEventManager::Instance()) events->OnEventTriggered.Remove(eventToken_);
    // The tokens mean something to the manager that gave them and to no other, hence the
    // comparison with the remembered one.
    if (JamGameManager* game = JamGameManager::Instance(); game && game == gameManager_.get()) {
        game->OnSaveCollecting.Remove(saveToken_);
        game->OnLoadApplied.Remove(loadToken_);
    }
}

void JamProductionUIManager::InitializeProductionUI() {
    // The jam's other entries are drawn from a seed fixed once production begins (kept by a save).
    if (JamProjectManager* project = JamProjectManager::Instance(); project && project->GetSaveData())
        JamStanding::EnsureSeed(*project->GetSaveData());
    // The old cards must go first: CreateCard leaves a position alone when it still has a live
    // card, and would keep cards of an earlier team.
    ClearCards();
    if (const JamTeamManager* team = JamTeamManager::Instance())
        for (int i = 0; i < team->GetTeamCount(); ++i) CreateCard(i);
    UpdatePlayerUI();
    UpdateProjectAttributesUI();
    UpdateRequirementTexts();
    UpdateCurrencyUI();
    // The budget is read before UpdateOperationUI writes to the state record. During a load both
    // use the same saved field, and the other order would overwrite the loaded number.
    if (const JamGameStateManager* state = JamGameStateManager::Instance()) remainingOperations = RoundBudget(*state);
    UpdateOperationUI();
}

// --- Notifications ---

void JamProductionUIManager::OnPhaseChanged(JamGamePhase phase) {
    JamUi::Show(boardRoot, phase == JamGamePhase::Production);
    if (engine::Text* tip = tipText.get(); tip && phase != JamGamePhase::Production) {
        // The running tip is stopped before its label is hidden, so it no longer drives the label
        // once the wrap-up is on screen.
        if (tip_) StopSequence(tip_);
        tip->node()->SetActive(false);  // not over the wrap-up
    }
    if (phase == JamGamePhase::Production) InitializeProductionUI();
}

void JamProductionUIManager::OnRoundChanged(int round) {
    SetRunningTimeText(roundText, round);
    const JamGameStateManager* state = JamGameStateManager::Instance();
    // The count is replaced, not added to: two operations left over from the last round are gone
    // in the next.
    if (state) remainingOperations = RoundBudget(*state);
    UpdateOperationUI();
    // Only a production round brings an event and pay: none pops up over the preparation or the
    // wrap-up, and a loaded jam is announced again without being played on.
    const bool production = state && state->GetCurrentPhase() == JamGamePhase::Production;
    if (!production || JamGameManager::IsLoading()) return;
    // The event comes before the pay, so its effect is settled on what the jam had at the start of
    // the round.
    if (JamEventManager* events = JamEventManager::Instance()) events->TriggerRandomEvent();
    if (JamProjectManager* project = JamProjectManager::Instance()) project->AddCurrencyPerRound();
    UpdateCurrencyUI();
}

// Compares the attributes from before and after a round's production and names those that rose. If
// one goes from 10 to 16 and another from 4 to 9, the line lists them with +6 and +5, separated by
// "、"; unchanged or lowered ones are left out.
std::string JamProductionUIManager::RoundLine(int round, const JamAbilityArray& before, const JamAbilityArray& after) {
    const JamTextConfig& texts = JamTextConfig::Get();
    std::string gains;
    for (int a = 0; a < kJamAbilityTypeCount; ++a) {
        const auto i = static_cast<std::size_t>(a);
        if (after[i] <= before[i]) continue;
        // Subtracted as long long, so that even a far apart pair of values cannot overflow an int.
        gains += fmt::format("{0}{1}+{2}", gains.empty() ? "" : "、", JamRules::GetAbilityName(a),
                             static_cast<long long>(after[i]) - before[i]);
    }
    // With no gain at all the idle line is used, so the round still leaves a trace in the log.
    return gains.empty() ? fmt::format(fmt::runtime(texts.roundIdle), round)
                         : fmt::format(fmt::runtime(texts.roundProduced), round, gains);
}

void JamProductionUIManager::OnEventTriggered(const JamEventData& e) {
    // Built once and used for the log, the panel and the speech, so that all three tell the same
    // result. It reads the manager's last outcome, which has to be recorded before this
    // notification goes out.
    const std::string outcome = EventOutcome(e);
    if (LogWanted()) AddLog(fmt::format(fmt::runtime(JamTextConfig::Get().eventHappened), e.eventName, outcome));
    JamUi::SetText(eventTitleText, e.eventName);
    JamUi::SetText(eventDescriptionText, e.description);
    JamUi::SetText(eventEffectText, outcome);
    engine::Speech::Announce(e.eventName + "。" + e.description + " " + outcome);
    ShowPanel(eventPanel);
    RefreshShownNumbers();
}

// Puts into words what the event really did, from the recorded outcome, and not just what its
// description announces. An event without effect, or a missing event manager, falls back on the
// event's own text.
std::string JamProductionUIManager::EventOutcome(const JamEventData& e) {
    const JamEventManager* events = JamEventManager::Instance();
    if (!events || e.effectType == JamEventEffectType::Nothing) return e.effectDescription;
    const JamTextConfig& texts = JamTextConfig::Get();
    const JamEventManager::Outcome& o = events->GetLastOutcome();
    std::string what;
    // Pieces are joined with "；", so an event that touched three teammates gives one line with
    // three parts.
    const auto add = [&what](const std::string& piece) { what += (what.empty() ? "" : "；") + piece; };
    switch (e.effectType) {
        case JamEventEffectType::MoodChange:
            for (const auto& t : o.teammates)
                add(fmt::format(fmt::runtime(texts.eventMood), t->name, o.amount, t->mood));
            break;
        case JamEventEffectType::EfficiencyChange:
            // As with mood, each part gives the name, the change and the value the teammate has
            // now, after the change.
            for (const auto& t : o.teammates)
                add(fmt::format(fmt::runtime(texts.eventEfficiency), t->name, o.amount, t->efficiency));
            break;
        case JamEventEffectType::ForceRest:
            // A forced rest names the first teammate of the outcome; an empty outcome adds nothing
            // and ends in the text for no target.
            if (!o.teammates.empty()) add(fmt::format(fmt::runtime(texts.eventRest), o.teammates.front()->name));
            break;
        case JamEventEffectType::AttributeDecrease:
            // The amount is negated for the sentence, which speaks of a loss: -20 is passed on as
            // 20, followed by the value that remains.
            if (const JamProjectManager* project = JamProjectManager::Instance())
                add(fmt::format(fmt::runtime(texts.eventAttribute), JamRules::GetAbilityName(o.ability), -o.amount,
                                project->GetAttribute(o.ability)));
            break;
        case JamEventEffectType::PlayerEfficiencyChange:
            if (const JamPlayerManager* player = JamPlayerManager::Instance())
                add(fmt::format(fmt::runtime(texts.eventPlayer), o.amount, player->GetCurrentEfficiency()));
            break;
        case JamEventEffectType::Nothing:
            break;
    }
    // Nothing was collected, for instance because there was no teammate to hit, so the player is
    // told that instead of seeing an empty line.
    return what.empty() ? texts.eventNoTarget : what;
}

// --- Operations ---

int JamProductionUIManager::RoundBudget(const JamGameStateManager& state) {
    // A loaded jam goes on with the operations its round had left when it was saved.
    if (JamGameManager::IsLoading() && state.GetCurrentPhase() == JamGamePhase::Production)
        return std::max(0, state.GetSaveData()->remainingOperations);
    return state.CalculateOperationsForCurrentRound();
}

// --- Teammate actions ---

bool JamProductionUIManager::PressureTeammate(int index) {
    JamTeamManager* team = JamTeamManager::Instance();
    // The order of the tests matters: the operation is taken last, so a wrong index costs nothing.
    // With none left, ConsumeOperation shows the tip and the teammate stays untouched.
    if (!team || index < 0 || index >= team->GetTeamCount() || !ConsumeOperation()) return false;
    team->PressureTeammate(index);
    // Read after the pressure was applied, so the log line carries the new efficiency.
    const JamTeammateData& t = *team->GetAllTeammates()[static_cast<std::size_t>(index)];
    if (LogWanted()) AddLog(fmt::format(fmt::runtime(JamTextConfig::Get().pressureLine), t.name, t.efficiency));
    RefreshShownNumbers();
    return true;
}

bool JamProductionUIManager::EncourageTeammate(int index) {
    JamTeamManager* team = JamTeamManager::Instance();
    // As in PressureTeammate, the index is checked before an operation is spent.
    if (!team || index < 0 || index >= team->GetTeamCount() || !ConsumeOperation()) return false;
    team->EncourageTeammate(index);
    const JamTeammateData& t = *team->GetAllTeammates()[static_cast<std::size_t>(index)];
    if (LogWanted()) AddLog(fmt::format(fmt::runtime(JamTextConfig::Get().encourageLine), t.name, t.mood));
    RefreshShownNumbers();
    return true;
}

bool JamProductionUIManager::KickTeammate(int index) {
    JamTeamManager* team = JamTeamManager::Instance();
    if (!team || index < 0 || index >= team->GetTeamCount()) return false;
    // The name is copied beforehand, because after a successful kick this position may belong to
    // someone else or to nobody. Kicking costs no operation.
    const std::string name = team->GetAllTeammates()[static_cast<std::size_t>(index)]->name;
    // The team manager may refuse; then nothing is logged and the caller learns it from the false.
    if (!team->KickTeammate(index)) return false;
    if (LogWanted()) AddLog(fmt::format(fmt::runtime(JamTextConfig::Get().kickLine), name));
    RefreshShownNumbers();
    return true;
}

// --- Previews ---

void JamProductionUIManager::UpdateCardNotes() {
    const JamTeamManager* team = JamTeamManager::Instance();
    if (!team) return;
    const JamTextConfig& texts = JamTextConfig::Get();
    const JamForecast forecast;
    for (auto& [index, card] : teammateCards) {
        JamDraggableCard* c = card.get();
        if (!c || index < 0 || index >= team->GetTeamCount()) continue;
        std::string note;
        bool warning = false;
        // The card in hand tells what dropping it here would do. The others, and this one before
        // its first preview, carry a warning if their teammate is about to leave and an empty note
        // if not.
        if (c == draggingCard.get() && dragPreview_) {
            note = *dragPreview_;
        } else {
            switch (forecast.Departure(index)) {
                case JamDeparture::Mood:
                    note = texts.leavesForMood;
                    warning = true;
                    break;
                case JamDeparture::Rest:
                    note = texts.leavesForRest;
                    warning = true;
                    break;
                case JamDeparture::Stays:
                    break;
            }
        }
        c->SetNote(note, warning);
    }
    // The rest column's rule sits at its foot: a crowded column would cover it, so it gives way.
    if (engine::Text* rule = restRuleText.get()) {
        int resting = 0;
        // Seven resting teammates still leave room for the rule; the eighth hides it.
        for (const auto& t : team->GetAllTeammates()) resting += JamRules::IsWorkArea(t->currentArea) ? 0 : 1;
        const bool room = resting <= kRestCardsWithRule;
        // Switched on a change alone, since this runs every frame while the board is visible.
        if (rule->node()->activeSelf() != room) rule->node()->SetActive(room);
    }
}

// Writes under each discipline what the captain would add to it now. The gain comes from the
// forecast, and RefreshShownNumbers repeats this while the panel is open, so the captions follow a
// change in efficiency.
void JamProductionUIManager::UpdateDoWorkCaptions() {
    const JamForecast forecast;
    for (int a = 0; a < kJamAbilityTypeCount; ++a) {
        engine::Button* b = abilityButtons[static_cast<std::size_t>(a)].get();
        if (!b) continue;
        const int gain = forecast.CaptainWorkGain(static_cast<JamAbilityType>(a));
        JamUi::SetChildText(b->node(), "Label", fmt::format("{0}\n+{1}", JamRules::GetAbilityName(a), gain));
    }
}

JamTeammateArea JamProductionUIManager::AreaUnder(engine::Vector2 screenPoint) {
    // The hits are searched for the first node tagged as a work area, so the dragged card or a
    // label lying in front does not get in the way. No such node under the pointer means the rest
    // area.
    for (const engine::RaycastHit& hit : engine::EventSystem::RaycastAll(screenPoint))
        if (hit.node && hit.node->tag == "WorkArea") return AreaFromName(hit.node->name);
    return JamTeammateArea::Rest;
}

void JamProductionUIManager::OnDragCard(JamDraggableCard* card, engine::Vector2 screenPoint) {
    const JamTeamManager* team = JamTeamManager::Instance();
    // Ignores a card that is not the one in hand, as well as a drag whose teammate has meanwhile
    // dropped out of the team's range.
    if (!card || card != draggingCard.get() || !team || draggingIndex < 0 || draggingIndex >= team->GetTeamCount())
        return;
    const JamTeammateArea area = AreaUnder(screenPoint);
    const JamTextConfig& texts = JamTextConfig::Get();
    const JamForecast forecast;
    const JamDeparture leaving = forecast.Departure(draggingIndex, area);
    // A departure outranks the rest: if the teammate would leave from the area under the pointer,
    // that is shown in place of the gain. Otherwise a work area shows its gain and the rest area
    // its own text.
    if (leaving != JamDeparture::Stays)
        dragPreview_ = leaving == JamDeparture::Rest ? texts.leavesForRest : texts.leavesForMood;
    else if (JamRules::IsWorkArea(area))
        dragPreview_ =
            fmt::format(fmt::runtime(texts.dragPreviewWork), JamRules::GetAbilityName(JamRules::AreaToAbility(area)),
                        forecast.TeammateGain(draggingIndex, area));
    else
        dragPreview_ = texts.dragPreviewRest;
    // Shown at once and not left to the next frame's refresh.
    UpdateCardNotes();
}

// --- Shown numbers ---

void JamProductionUIManager::RefreshShownNumbers() {
    // Brings the visible numbers in line with the managers' data without rebuilding cards, which
    // makes it cheap enough to run each frame. A change in who is on the team needs
    // RefreshTeammateCards instead.
    UpdatePlayerUI();
    UpdateCurrencyUI();
    if (const JamProjectManager* project = JamProjectManager::Instance())
        for (int a = 0; a < kJamAbilityTypeCount; ++a)
            SetRunningTimeText(projectAttributeTexts[a], project->GetAttribute(static_cast<JamAbilityType>(a)));
    UpdateProgressBar();
    SetRunningTimeText(operationsText, remainingOperations);
    SetRunningTimeText(operationsText2, remainingOperations);
    // The index is tested against the present team because a card may outlast its teammate for a
    // moment; such a card is skipped.
    if (const JamTeamManager* team = JamTeamManager::Instance())
        for (auto& [index, card] : teammateCards)
            if (JamDraggableCard* c = card.get(); c && index >= 0 && index < team->GetTeamCount()) {
                const JamTeammateData& t = *team->GetAllTeammates()[static_cast<std::size_t>(index)];
                c->UpdateDisplay(t.efficiency, t.mood);
            }
    UpdateCardNotes();
    // The captions need a forecast for every discipline, so they are worked out just while the
    // panel is open.
    if (doWorkPanel && doWorkPanel->activeSelf()) UpdateDoWorkCaptions();
    JamTeammateHoverPanel::RefreshShownPanel();
    if (JamTeammateDetailPanel* detail = detailPanel.get(); detail && detail->node()->activeSelf()) detail->Refresh();
}

// Collects the values the team manager works with, so that a changed setting changes the rule
// texts too and they need no numbers of their own.
JamTextConfig::RuleNumbers JamProductionUIManager::RuleNumbers(const JamTeamManager& team) {
    JamTextConfig::RuleNumbers n;
    n.workMood = team.workMoodDecrease;
    n.restMood = team.restMoodIncrease;
    n.restEfficiency = team.restEfficiencyIncrease;
    n.bonus2 = team.consecutiveWorkBonus2;
    n.bonus5 = team.consecutiveWorkBonus5;
    n.penalty = team.consecutiveWorkMoodPenalty;
    n.maxRest = team.maxRestRounds;
    return n;
}

void JamProductionUIManager::ShowRules() {
    if (!rulesPanel) return;
    const JamTextConfig& texts = JamTextConfig::Get();
    const JamTeamManager* team = JamTeamManager::Instance();
    // Without a team manager the page is still shown, with the default numbers of RuleNumbers.
    const JamTextConfig::RuleNumbers numbers = team ? RuleNumbers(*team) : JamTextConfig::RuleNumbers{};
    std::string page;
    // Each rule becomes a paragraph, with a blank line between two and none before the first.
    for (const std::string& line : texts.rulesPage)
        page += (page.empty() ? "" : "\n\n") + JamTextConfig::FormatRule(line, numbers);
    JamUi::SetText(rulesText, page);
    ShowPanel(rulesPanel);
}

void JamProductionUIManager::UpdateOperationUI() {
    // Kept in the state record, so a jam save holds what this round has left.
    if (JamGameStateManager* state = JamGameStateManager::Instance();
        state && state->GetCurrentPhase() == JamGamePhase::Production)
        state->GetSaveData()->remainingOperations = remainingOperations;
    // Both labels show the same count and are written together so that they cannot differ.
    SetRunningTimeText(operationsText, remainingOperations);
    SetRunningTimeText(operationsText2, remainingOperations);
    const bool any = remainingOperations > 0;
    // The work button has a second condition: it stays off while its own panel is open. Code that
    // opens or closes that panel therefore has to refresh this state.
    JamUi::SetInteractable(doWorkButton, any && !(doWorkPanel && doWorkPanel->activeSelf()));
    JamUi::SetInteractable(relaxButton, any);
    JamUi::SetInteractable(recruitButton, any);
    JamUi::SetInteractable(incenseButton, any);
}

bool JamProductionUIManager::ConsumeOperation() {
    // The count stops at 0. A false result means that nothing was taken and the player has been
    // told, so a caller can simply return.
    if (remainingOperations <= 0) {
        ShowTip(kNoOperation, kTipSeconds);
        return false;
    }
    --remainingOperations;
    UpdateOperationUI();
    return true;
}

// Opening the choice is free; the operation is taken in DoWork once a discipline has been worked
// on.
void JamProductionUIManager::ShowDoWorkOptions() {
    if (remainingOperations <= 0) return ShowTip(kNoOperation, kTipSeconds);
    UpdateDoWorkCaptions();
    ShowPanel(doWorkPanel);
    // Needed although ShowPanel has just updated the buttons: it does so before activating this
    // panel, when the work button still counts as available.
    JamUi::SetInteractable(doWorkButton, false);
}

void JamProductionUIManager::DoWork(int ability) {
    if (remainingOperations <= 0) {
        ShowTip(kNoOperation, kTipSeconds);
    } else if (JamPlayerManager* player = JamPlayerManager::Instance()) {
        const auto a = static_cast<JamAbilityType>(ability);
        const JamProjectManager* project = JamProjectManager::Instance();
        // The gain is measured as a difference and not calculated again: 30 before and 42 after is
        // logged as 12.
        const int before = project ? project->GetAttribute(a) : 0;
        // The operation is taken after the player manager has accepted the work, so a refusal is
        // free. The count was found above 0 just before, so taking it succeeds.
        if (player->DoWork(a)) {
            ConsumeOperation();
            UpdatePlayerUI();
            // What really went in: efficiency times ability, which can be 0.
            const int added = project ? project->GetAttribute(a) - before : 0;
            if (LogWanted()) AddLog(PickLine(JamTextConfig::Get().doWorkLines, JamRules::GetAbilityName(a), added));
        }
    }
    // The panel closes whether or not work was done, and it does so before UpdateOperationUI,
    // which would otherwise keep the work button disabled.
    JamUi::Show(doWorkPanel, false);
    UpdateOperationUI();
    RefreshShownNumbers();
}

void JamProductionUIManager::Relax() {
    if (remainingOperations <= 0) return ShowTip(kNoOperation, kTipSeconds);
    JamPlayerManager* player = JamPlayerManager::Instance();
    if (!player) return;
    const int before = player->GetCurrentEfficiency();
    // A refusal has two possible reasons. At an efficiency of 8 or less, having relaxed already
    // this round is the one given; at 9 the captain is said to need no rest, even after relaxing
    // in the same round.
    if (!player->Relax())
        return ShowTip(player->RelaxedThisRound() && player->GetCurrentEfficiency() <= 8
                           ? JamTextConfig::Get().relaxedThisRound
                           : "队长精神饱满，不用再休息了",
                       kTipSeconds);
    // Taken after the rest has succeeded, so a refused one costs nothing.
    ConsumeOperation();
    UpdatePlayerUI();
    // The log gives the gain: from 5 to 7 it says 2.
    if (LogWanted()) AddLog(PickLine(JamTextConfig::Get().relaxLines, player->GetCurrentEfficiency() - before));
    RefreshShownNumbers();
}

// Settles a production round in a fixed order: the team first, so that those who leave are gone
// before production is added, then the round's production, then the step to the next round. In
// another phase it just asks the state to advance.
void JamProductionUIManager::EndRound() {
    JamGameStateManager* state = JamGameStateManager::Instance();
    if (state && state->GetCurrentPhase() == JamGamePhase::Production) {
        if (JamTeamManager* team = JamTeamManager::Instance()) {
            // Who leaves, and why, is told on screen: their cards simply vanishing would look like a fault.
            const std::vector<std::shared_ptr<JamTeammateData>> before = team->GetAllTeammates();
            // The list copied above shares ownership of the teammates, so those removed by this
            // call still exist afterwards and can be named.
            team->UpdateAllTeammatesAtRoundEnd();
            std::vector<std::string> rested, upset;
            // Whoever was there before and is not found now has left; the comparison is by object,
            // so two teammates of the same name are kept apart. A rest count that has reached the
            // limit explains the departure, and anyone else left over mood.
            for (const auto& t : before)
                if (std::find(team->GetAllTeammates().begin(), team->GetAllTeammates().end(), t) ==
                    team->GetAllTeammates().end())
                    (t->consecutiveRestCount >= team->maxRestRounds ? rested : upset).push_back(t->name);
            std::string tip;
            const JamTextConfig& texts = JamTextConfig::Get();
            if (!rested.empty()) tip = fmt::format(fmt::runtime(texts.leftAfterRest), JoinNames(rested));
            if (!upset.empty())
                tip += (tip.empty() ? "" : "\n") + fmt::format(fmt::runtime(texts.leftInBadMood), JoinNames(upset));
            // Told twice on purpose: the tip fades after a few seconds, while the log keeps the
            // line.
            if (!tip.empty()) {
                AddLog(tip);
                ShowTip(tip, kTipSeconds);
            }
        }
        if (JamProjectManager* project = JamProjectManager::Instance()) {
            // What the round's work added is told in the log, not only in the totals.
            const JamAbilityArray before = project->GetAllAttributes();
            // The attributes were copied just before, so RoundLine can tell this round's gain from
            // the running totals.
            project->AddRoundProduction();
            if (LogWanted()) AddLog(RoundLine(state->GetCurrentRound(), before, project->GetAllAttributes()));
        }
    }
    // Comes last because a new round replaces the operation count and may bring an event, which
    // must not mix with the numbers of the round being closed.
    if (state) state->TryAdvanceRound();
    RefreshShownNumbers();
}

// --- Recruiting ---

void JamProductionUIManager::ShowRecruitPanel() {
    // Tested here so that the panel does not open just to show a tip; the operation itself is
    // taken by RefreshRecruitOptions.
    if (remainingOperations <= 0) return ShowTip(kNoOperation, kTipSeconds);
    ShowPanel(recruitPanel);
    RefreshRecruitOptions();
}

void JamProductionUIManager::RefreshRecruitOptions() {
    // Each batch costs one operation, the one dealt on opening included. With three left, opening
    // the panel leaves two, a refresh one, and recruiting somebody none. If none is left the
    // present candidates stay.
    if (!ConsumeOperation()) return;
    currentRecruitOptions.clear();
    if (const JamTeamManager* team = JamTeamManager::Instance()) currentRecruitOptions = team->GenerateTeammateBatch(5);
    RebuildRecruitPanel();
    UpdateRecruitCount();
}

void JamProductionUIManager::RebuildRecruitPanel() {
    // The buttons carry positions in currentRecruitOptions, so this has to run after any change to
    // that list. Clearing comes first, and the old cards go even if no template is assigned.
    JamUi::ClearChildren(recruitContainer.get());
    if (!recruitContainer || !recruitCardTemplate) return;
    for (int i = 0; i < static_cast<int>(currentRecruitOptions.size()); ++i) {
        const JamTeammateData& t = *currentRecruitOptions[static_cast<std::size_t>(i)];
        Node* card = recruitCardTemplate.Instantiate(recruitContainer.get());
        if (!card) continue;
        JamUi::SetChildText(card, "名称_text", t.name);
        JamUi::SetChildPortrait(card, "Portrait", t.name);
        for (int a = 0; a < kJamAbilityTypeCount; ++a)
            JamUi::SetChildText(card, JamRules::GetAbilityName(a) + "_text",
                                std::to_string(t.abilities[static_cast<std::size_t>(a)]));
        JamUi::SetChildText(card, "心情_text", std::to_string(t.mood));
        JamUi::SetChildText(card, "效率_text", std::to_string(t.efficiency));
        if (engine::Button* b = JamUi::ItemButton(card)) b->onClick.Add([this, i] { RecruitCandidate(i); });
    }
}

void JamProductionUIManager::UpdateRecruitCount() {
    const JamTeamManager* team = JamTeamManager::Instance();
    const JamPlayerManager* player = JamPlayerManager::Instance();
    // The label reads team size against the captain's management, the limit RecruitCandidate
    // enforces; with either manager missing it keeps its text.
    if (team && player && recruitCountText)
        JamUi::SetText(recruitCountText, fmt::format("{0}/{1}", team->GetTeamCount(), player->GetManagement()));
}

void JamProductionUIManager::RecruitCandidate(int index) {
    if (remainingOperations <= 0) return ShowTip(kNoOperation, kTipSeconds);
    if (index < 0 || index >= static_cast<int>(currentRecruitOptions.size())) return;
    JamTeamManager* team = JamTeamManager::Instance();
    if (!team) return;
    // Two limits hold at once, the fixed team size and the captain's management, and the lower one
    // decides. With a management of 4, a fifth teammate is refused even though the team size would
    // allow more.
    if (team->GetTeamCount() >= JamTeamManager::kMaxTeamSize) return ShowTip("队伍已满", kTipSeconds);
    if (const JamPlayerManager* player = JamPlayerManager::Instance();
        player && team->GetTeamCount() >= player->GetManagement())
        return ShowTip("超过管理属性上限", kTipSeconds);
    // Taken after the checks above, so a refusal for lack of room costs no operation.
    if (!ConsumeOperation()) return;
    std::shared_ptr<JamTeammateData> candidate = currentRecruitOptions[static_cast<std::size_t>(index)];
    // Set before joining, so that a card made as soon as the team reports the change is put in the
    // rest column.
    candidate->currentArea = JamTeammateArea::Rest;
    if (team->AddTeammate(candidate)) {
        // The candidates behind move up by one, so the cards are rebuilt and their buttons get the
        // new positions.
        currentRecruitOptions.erase(currentRecruitOptions.begin() + index);
        RebuildRecruitPanel();
        AddLog("招募队友：" + candidate->name);
    }
    UpdateRecruitCount();
}

// --- Cards ---

Node* JamProductionUIManager::ContainerOf(int index) const {
    // Finds the column from the teammate's recorded area, not from where the card happens to be.
    // An index outside the team gives the rest column, and a column that was not assigned gives
    // null, for which CreateCard makes no card.
    const JamTeamManager* team = JamTeamManager::Instance();
    JamTeammateArea area = JamTeammateArea::Rest;
    if (team && index >= 0 && index < team->GetTeamCount())
        area = team->GetAllTeammates()[static_cast<std::size_t>(index)]->currentArea;
    switch (area) {
        case JamTeammateArea::WorkPlanning:
            return planningArea.get();
        case JamTeammateArea::WorkArt:
            return artArea.get();
        case JamTeammateArea::WorkProgramming:
            return programmingArea.get();
        case JamTeammateArea::WorkMusic:
            return musicArea.get();
        case JamTeammateArea::WorkOperation:
            return operationArea.get();
        default:
            return restArea.get();
    }
}

void JamProductionUIManager::CreateCard(int index) {
    // At most one live card per position: a second call does nothing, while an entry whose card is
    // gone is filled again.
    if (teammateCards.count(index) && teammateCards[index]) return;
    Node* container = ContainerOf(index);
    const JamTeamManager* team = JamTeamManager::Instance();
    if (!container || !cardTemplate || !team || index < 0 || index >= team->GetTeamCount()) return;
    const JamTeammateData& t = *team->GetAllTeammates()[static_cast<std::size_t>(index)];
    Node* node = cardTemplate.Instantiate(container);
    if (!node) return;
    JamDraggableCard* card = node->GetComponent<JamDraggableCard>();
    // A template without the component gets one added, so dragging does not depend on how the
    // template was built.
    if (!card) card = node->AddComponent<JamDraggableCard>();
    card->TeammateIndex = index;
    card->UpdateDisplay(t.efficiency, t.mood);
    JamUi::SetChildText(node, "Name", t.name);
    JamUi::SetChildPortrait(node, "Portrait", t.name);
    // The profession's number serves as an ability index here and as an index into the badge
    // colours below, so both enums must keep the same order.
    JamUi::SetChildText(node, "ProfessionBadge/Profession", JamRules::GetAbilityName(static_cast<int>(t.profession)));
    if (Node* badge = node->FindChild("ProfessionBadge")) {
        // Cast to an unsigned type, so a negative value becomes a huge one and the single upper
        // bound test covers both ends of the colour table.
        const auto p = static_cast<std::size_t>(t.profession);
        if (auto* image = badge->GetComponent<engine::Image>(); image && p < std::size(kProfessionColors))
            image->color = kProfessionColors[p];
    }
    // The hover panel and the click handler get the position, not the teammate, and so hold good
    // just until the team changes and the cards are made anew.
    if (auto* hover = node->GetComponent<JamTeammateHoverPanel>()) hover->SetTeammateIndex(index);
    node->rect.anchoredPosition = {0, 0};
    teammateCards[index] = card;
    if (engine::Button* b = node->GetComponent<engine::Button>())
        b->onClick.Add([this, index] {
            if (detailPanel) detailPanel->ShowTeammate(index);
        });
}

void JamProductionUIManager::ClearCards() {
    for (auto& [index, card] : teammateCards)
        if (JamDraggableCard* c = card.get()) {
            // Hidden before being destroyed, so a discarded card does not stay in view beside its
            // replacement, however long its removal takes.
            c->node()->SetActive(false);
            engine::Destroy(c->node());
        }
    teammateCards.clear();
}

void JamProductionUIManager::RefreshTeammateCards() {
    ClearCards();
    if (const JamTeamManager* team = JamTeamManager::Instance())
        for (int i = 0; i < team->GetTeamCount(); ++i) CreateCard(i);
}

// Puts cards under the column of their teammate's area and leaves those already there alone, so
// that their order in the column is not disturbed.
void JamProductionUIManager::RelocateAllCards() {
    for (auto& [index, card] : teammateCards) {
        JamDraggableCard* c = card.get();
        Node* container = ContainerOf(index);
        // A card that a drag left under any other parent goes back to its column as well, even if
        // the teammate's area did not change.
        if (c && container && c->node()->parent() != container) {
            c->node()->SetParent(container);
            c->node()->rect.anchoredPosition = {0, 0};
        }
    }
}

void JamProductionUIManager::OnBeginDragCard(JamDraggableCard* card) {
    // The position is noted next to the card, and both are cleared together at the end of the
    // drag; -1 stands for no drag.
    draggingCard = card;
    draggingIndex = card ? card->TeammateIndex : -1;
}

// The link between a column and its area is the column node's name, which has to contain the
// discipline. The first match decides, and a name with none of them counts as rest, so renaming a
// column node in the scene changes where its cards land.
JamTeammateArea JamProductionUIManager::AreaFromName(const std::string& name) {
    if (name.find("策划") != std::string::npos) return JamTeammateArea::WorkPlanning;
    if (name.find("美术") != std::string::npos) return JamTeammateArea::WorkArt;
    if (name.find("程序") != std::string::npos) return JamTeammateArea::WorkProgramming;
    if (name.find("音乐") != std::string::npos) return JamTeammateArea::WorkMusic;
    if (name.find("运营") != std::string::npos) return JamTeammateArea::WorkOperation;
    return JamTeammateArea::Rest;
}

void JamProductionUIManager::OnEndDragCard(JamDraggableCard*, engine::Vector2 screenPoint) {
    if (!draggingCard) return;
    // With the preview gone, the card's note returns to the departure forecast at the refresh
    // below.
    dragPreview_.reset();
    const JamTeammateArea area = AreaUnder(screenPoint);
    if (JamTeamManager* team = JamTeamManager::Instance(); team && draggingIndex >= 0)
        team->SetTeammateArea(draggingIndex, area);
    // Cards follow the area the team has on record, not the pointer. If SetTeammateArea left the
    // area unchanged, the card returns to its old column.
    RelocateAllCards();
    draggingCard = nullptr;
    draggingIndex = -1;
    RefreshShownNumbers();
}

std::shared_ptr<JamTeammateData> JamProductionUIManager::GetRandomTeammate() const {
    const JamTeamManager* team = JamTeamManager::Instance();
    // An empty team has nobody to draw, so the caller must be ready for null, as ApplyFortune is.
    if (!team || team->GetTeamCount() == 0) return nullptr;
    // Relies on Range leaving out its upper bound: a team of three gives 0, 1 or 2.
    return team->GetAllTeammates()[static_cast<std::size_t>(engine::Random::Range(0, team->GetTeamCount()))];
}

void JamProductionUIManager::Overtime(int teammateIndex) {
    if (!ConsumeOperation()) return;
    JamTeamManager* team = JamTeamManager::Instance();
    if (!team || teammateIndex < 0 || teammateIndex >= team->GetTeamCount()) return;
    JamTeammateData& t = *team->GetAllTeammates()[static_cast<std::size_t>(teammateIndex)];
    if (!JamRules::IsWorkArea(t.currentArea)) return ShowTip("只有工作区队友可以加班", kTipSeconds);
    const auto ability = static_cast<JamAbilityType>(JamRules::AreaToAbility(t.currentArea));
    // The extra yield is total efficiency times the ability that the teammate's column uses, not
    // the one of their profession: efficiency 5 and ability 7 add 35.
    const int amount = t.GetTotalEfficiency() * t.GetAbility(ability);
    if (JamProjectManager* project = JamProjectManager::Instance()) project->AddAttribute(ability, amount);
    // The price of overtime is two points of mood, with 0 as the floor: from 1 it falls to 0, not
    // to -1.
    t.mood = std::max(0, t.mood - 2);
    team->UpdateAllTeammatesExtraBonus();
    if (LogWanted())
        AddLog(fmt::format("加班队友：{0}，{1}+{2}，心情-2", t.name, JamRules::GetAbilityName(ability), amount));
    RefreshShownNumbers();
}

// --- Labels and progress ---

void JamProductionUIManager::UpdatePlayerUI() {
    const JamPlayerManager* player = JamPlayerManager::Instance();
    if (!player) return;
    const JamPlayerData& p = *player->GetPlayerData();
    JamUi::SetText(playerProfessionText, p.profession);
    for (int a = 0; a < kJamAbilityTypeCount; ++a)
        SetRunningTimeText(playerAbilityTexts[a], p.abilities[static_cast<std::size_t>(a)]);
    SetRunningTimeText(playerManagementText, p.management);
    SetRunningTimeText(playerEfficiencyText, p.efficiency);
}

void JamProductionUIManager::UpdateCurrencyUI() {
    if (const JamProjectManager* project = JamProjectManager::Instance())
        SetRunningTimeText(currencyText, project->GetCurrency());
}

void JamProductionUIManager::UpdateProjectAttributesUI() {
    if (const JamProjectManager* project = JamProjectManager::Instance())
        for (int a = 0; a < kJamAbilityTypeCount; ++a)
            SetRunningTimeText(projectAttributeTexts[a], project->GetAttribute(static_cast<JamAbilityType>(a)));
    UpdateProgressBar();
}

void JamProductionUIManager::UpdateRequirementTexts() {
    const JamProjectManager* project = JamProjectManager::Instance();
    if (!project) return;
    const auto [singlePass, totalPass, singleExcellent, totalExcellent] = project->GetTargets();
    const std::string key = JamRules::GetAbilityName(project->GetCurrentDirection().keyAbility);
    JamUi::SetText(passRequirementText, fmt::format("及格\n单属性({0}){1}/总属性{2}", key, singlePass, totalPass));
    JamUi::SetText(excellentRequirementText,
                   fmt::format("优秀\n单属性({0}){1}/总属性{2}", key, singleExcellent, totalExcellent));
    const JamGameDirection& direction = project->GetCurrentDirection();
    // The name has the form dimension/genre, which is also the key for looking up the picture.
    // Without a genre it stays empty and no lookup takes place.
    const std::string name = direction.genre.empty() ? std::string() : direction.dimension + "/" + direction.genre;
    JamUi::SetText(directionText, name);
    if (engine::Image* picture = directionImage.get()) {
        // The built-in directions carry no picture: the direction table's row of that name has it.
        JamImage icon = direction.icon;
        if (!icon && !name.empty())
            if (auto table = JamConfigLoader::LoadShared<JamDirectionConfig>(JamDirectionConfig::kResourcePath))
                if (const auto* row = table.value()->GetDirectionByDisplayName(name)) icon = row->icon;
        // If neither the direction nor the table has a picture, the image is hidden.
        picture->sprite = icon.sprite;
        picture->node()->SetActive(static_cast<bool>(icon));
    }
}

void JamProductionUIManager::UpdateProgressBar() {
    const JamProjectManager* project = JamProjectManager::Instance();
    engine::Slider* bar = progressSlider.get();
    if (!project || !bar) return;
    const auto [singlePass, totalPass, singleExcellent, totalExcellent] = project->GetTargets();
    // The bar ends at the higher of the two total targets. With 200 to pass and 400 for excellent
    // it runs from 0 to 400.
    const int maximum = std::max(totalPass, totalExcellent);
    bar->minValue = 0;
    // Targets of 0 would give a bar without length, so its end is never below 1.
    bar->maxValue = static_cast<float>(std::max(maximum, 1));
    // Set without notifying, because this is a display update and must not look like the player
    // moving the slider.
    bar->SetValueWithoutNotify(static_cast<float>(project->GetTotalAttribute()));
    bar->UpdateVisuals();
    // Leaves before the marks are placed, which divides by the maximum.
    if (sliderWidth <= 0 || maximum <= 0) return;
    // Anchored at their share of the bar, so they stay in place when the window, and the bar with it, is resized.
    const auto place = [maximum](Node* mark, int total) {
        if (!mark) return;
        // With targets of 200 and 400, the pass mark lands at 0.5, halfway along, and the
        // excellent mark at 1, the end of the bar.
        const float at = static_cast<float>(total) / static_cast<float>(maximum);
        mark->rect.anchorMin.x = mark->rect.anchorMax.x = at;
        mark->rect.anchoredPosition.x = 0;
    };
    place(passMark.get(), totalPass);
    place(excellentMark.get(), totalExcellent);
}

// --- Shop and incense ---

void JamProductionUIManager::Buy(int index) {
    JamProjectManager* project = JamProjectManager::Instance();
    const JamEconomyConfig::ShopItem* item = ItemOf(index);
    if (!project || !item) return;
    // A purchase that cannot be paid ends here, before anything has changed. An amount equal to
    // the price is enough.
    if (project->GetCurrency() < item->price) return ShowTip("货币不足", kTipSeconds);
    project->SpendCurrency(item->price);
    const int amount = item->amount;
    JamPlayerManager* playerManager = JamPlayerManager::Instance();
    JamPlayerData* player = playerManager ? playerManager->GetPlayerData() : nullptr;
    const JamTeamManager* team = JamTeamManager::Instance();
    const auto ability = static_cast<std::size_t>(item->ability);
    // Whom it went to, as the log says it.
    const char* whom = item->who == ShopTarget::Project  ? "作品"
                       : item->who == ShopTarget::Player ? "队长"
                                                         : "全体队友";
    std::string what;
    switch (item->what) {
        case ShopAttribute::Ability:
            what = JamRules::GetAbilityName(item->ability);
            // The project takes the amount in full, while the captain's and the teammates'
            // abilities are raised through RaiseToNine and stop at 9.
            if (item->who == ShopTarget::Project) {
                project->AddAttribute(item->ability, amount);
            } else if (item->who == ShopTarget::Player) {
                if (player) RaiseToNine(player->abilities[ability], amount);
            } else if (team) {
                for (const auto& t : team->GetAllTeammates()) RaiseToNine(t->abilities[ability], amount);
            }
            break;
        case ShopAttribute::Mood:
            what = "心情";
            if (team)
                for (const auto& t : team->GetAllTeammates()) RaiseToNine(t->mood, amount);
            break;
        case ShopAttribute::Efficiency:
            what = "效率";
            if (item->who == ShopTarget::Player) {
                if (player) RaiseToNine(player->efficiency, amount);
            } else if (team) {
                for (const auto& t : team->GetAllTeammates()) RaiseToNine(t->efficiency, amount);
            }
            break;
        case ShopAttribute::Operations:
            // Added to the captain's record and not to remainingOperations, so the present round
            // gains nothing; this is why the log line speaks of the next round.
            if (player) player->shopOperationUpgrade += amount;
            break;
        case ShopAttribute::Luck:
            // Collected in the captain's record, where BurnIncense reads it to shift the weights
            // of the draw.
            if (player) player->shopLuckUpgrade += amount;
            break;
    }
    if (item->what == ShopAttribute::Luck)
        AddLog("购买：赛博烧香大吉几率增加");
    else if (LogWanted())
        AddLog(item->what == ShopAttribute::Operations ? fmt::format("购买：每回合操作次数+{0}（下回合起）", amount)
                                                       : fmt::format("购买：{0}{1}+{2}", whom, what, amount));
    if (item->who == ShopTarget::Player && item->what != ShopAttribute::Operations && item->what != ShopAttribute::Luck)
        UpdatePlayerUI();
    if (item->who == ShopTarget::Team) RefreshTeammateCards();
    RefreshShownNumbers();
}

// Picks a result by running total. With 5 upgrades the weights are 25, 30, 30 and 15: r from 0 to
// 24 gives the first result, 25 to 54 the second, 55 to 84 the third and 85 to 99 the last. The
// position is cast to LuckResult, so the enum must keep the order of the weights.
LuckResult JamProductionUIManager::FortuneFor(int r, int luckUpgrades) {
    const std::array<int, 4> weights = {20 + luckUpgrades, 30, 30, 20 - luckUpgrades};
    int running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (r < running) return static_cast<LuckResult>(i);
    }
    // Not reached for r below 100, since the weights add up to 100. From 20 upgrades on the last
    // weight is 0 or less and the first three results cover the whole range.
    return LuckResult::DaJi;
}

void JamProductionUIManager::BurnIncense() {
    if (remainingOperations <= 0) return ShowTip(kNoOperation, kTipSeconds);
    // The operation is spent before the draw, so a bad result cannot be taken back.
    if (!ConsumeOperation()) return;
    const JamPlayerManager* player = JamPlayerManager::Instance();
    const int luck = player ? player->GetPlayerData()->shopLuckUpgrade : 0;
    // The four weights always sum to 100.
    ApplyFortune(FortuneFor(engine::Random::Range(0, 100), luck));
}

void JamProductionUIManager::ApplyFortune(LuckResult fortune) {
    const JamTeamManager* team = JamTeamManager::Instance();
    std::string result;
    switch (fortune) {
        case LuckResult::DaJi:
            if (team)
                for (const auto& t : team->GetAllTeammates()) RaiseToNine(t->efficiency);
            AddLog("赛博烧香：大吉！全体队友效率+1");
            result = "大吉：全体队友效率+1";
            break;
        case LuckResult::XiaoJi: {
            // One draw serves the effect and the log line, so the discipline named is the one that
            // got the points.
            const auto ability = static_cast<JamAbilityType>(engine::Random::Range(0, kJamAbilityTypeCount));
            if (JamProjectManager* project = JamProjectManager::Instance()) project->AddAttribute(ability, 50);
            if (LogWanted()) AddLog(fmt::format("赛博烧香：小吉！作品{0}+50", JamRules::GetAbilityName(ability)));
            result = "小吉：随机作品属性+50";
            break;
        }
        case LuckResult::XiaoXiong:
            // With an empty team nobody loses mood and no log line is written, but the result is
            // still shown.
            if (const auto t = GetRandomTeammate()) {
                t->mood = std::max(0, t->mood - 2);
                AddLog("赛博烧香：小凶！" + t->name + "心情-2");
            }
            result = "小凶：随机队友心情-2";
            break;
        case LuckResult::DaXiong:
            if (team)
                for (const auto& t : team->GetAllTeammates()) t->mood = std::max(0, t->mood - 1);
            AddLog("赛博烧香：大凶！全体队友心情-1");
            result = "大凶：全体队友心情-1";
            break;
    }
    // The panel is optional; without it the effect still applies.
    if (incensePanel) {
        JamUi::SetText(incenseResultText, result);
        ShowPanel(incensePanel);
    }
    RefreshShownNumbers();
}

// --- Panels ---

void JamProductionUIManager::ShowPanel(const engine::Ref<engine::Node>& panel) {
    // A panel that is not assigned changes nothing: those already open stay open.
    if (!panel) return;
    // The hover panel goes first, so it does not remain beside or over the panel being opened.
    JamTeammateHoverPanel::HideShownPanel();
    // One of the player's panels at a time, each opened over the board's middle; a random event stays
    // until it is confirmed.
    if (panel != eventPanel) {
        for (const engine::Ref<engine::Node>* other :
             {&doWorkPanel, &recruitPanel, &shopPanel, &incensePanel, &rulesPanel})
            if (*other != panel) JamUi::Show(*other, false);
        // The detail panel is a component with its own way of closing, so it is handled apart from
        // the plain nodes in the list above.
        if (detailPanel && detailPanel->node()->activeSelf()) detailPanel->Hide();
        // The work panel may just have been closed, and its button becomes available again through
        // this call.
        UpdateOperationUI();
    }
    panel->SetActive(true);
}

// Counts the event panel too, unlike the list in ShowPanel. A panel left active under a hidden
// board does not count, because the test looks at the whole hierarchy.
bool JamProductionUIManager::AnyPanelShown() const {
    for (const engine::Ref<engine::Node>* p :
         {&doWorkPanel, &recruitPanel, &eventPanel, &shopPanel, &incensePanel, &rulesPanel})
        if (*p && (*p)->activeInHierarchy()) return true;
    return detailPanel && detailPanel->node()->activeInHierarchy();
}

// --- Tips and log ---

void JamProductionUIManager::ShowTip(const std::string& message, float duration) {
    if (!tipText) return;
    // The earlier tip is stopped first; two sequences fading the same label would work against
    // each other. A new tip therefore replaces the old one and does not wait for it.
    if (tip_) StopSequence(tip_);
    tip_ = StartSequence(JamUi::FadingTip(tipText, message, duration));
}

// Lets callers skip putting a line together when neither the on-screen log nor the engine's log
// would take it.
bool JamProductionUIManager::LogWanted() {
    return JamLogManager::Instance() || Log::HasSink();
}

void JamProductionUIManager::AddLog(const std::string& message) {
    if (message.empty()) return;  // a text table that could not be read has no line to give
    // With a log panel on the board the line goes there; otherwise it ends up in the engine's log.
    if (JamLogManager* log = JamLogManager::Instance())
        log->AddLog(message);
    else
        Log::Info("[Log] " + message);
}

}  // namespace Jam
