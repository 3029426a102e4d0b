#pragma once
// The production board: one card per teammate in the five work columns and
// the rest column, the player's own actions paid from a per-round budget of
// operations, the project's progress against its targets, random events, the
// jam log, recruiting, overtime, the shop and the incense lottery.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Jam/IJamTipScreen.h"
#include "Jam/JamAbilityArray.h"
#include "Jam/JamAbilityType.h"
#include "Jam/JamEconomyConfig.h"
#include "Jam/JamEventData.h"
#include "Jam/JamGamePhase.h"
#include "Jam/JamTeammateArea.h"
#include "Jam/JamTeammateData.h"
#include "Jam/JamTextConfig.h"
#include "Jam/LuckResult.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Jam {

class JamDraggableCard;
class JamGameStateManager;
class JamTeamManager;
class JamTeammateDetailPanel;

class JamProductionUIManager : public engine::Component,
                               public engine::SingleInstance<JamProductionUIManager>,
                               public IJamTipScreen {
public:
    static constexpr float kTipSeconds = 3.0f;

    // The shop's purchases are the economy table's items, by their index there (and in `shopButtons`).
    int PriceOf(int item) const;
    int AmountOf(int item) const;
    // The item that improves `what` of `who`, if the shop sells one.
    std::optional<int> FindShopItem(ShopTarget who, ShopAttribute what,
                                    JamAbilityType ability = JamAbilityType::Planning) const;
    // The shop's items and the round's income. Left unset by the configuration,
    // read from `economyConfigPath` when the board is created.
    std::shared_ptr<const JamEconomyConfig> economy;
    std::string economyConfigPath{JamEconomyConfig::kResourcePath};

    std::map<int, engine::Ref<JamDraggableCard>> teammateCards;
    engine::Ref<JamDraggableCard> draggingCard;
    int draggingIndex = -1;
    int remainingOperations = 0;
    std::vector<std::shared_ptr<JamTeammateData>> currentRecruitOptions;
    float sliderWidth = 0;

    // Screen elements (configured). The board's own panel is shown exactly in production.
    engine::Ref<engine::Node> boardRoot;
    engine::Ref<engine::Text> roundText, operationsText, operationsText2;
    engine::Ref<engine::Text> playerProfessionText, playerManagementText, playerEfficiencyText;
    std::array<engine::Ref<engine::Text>, kJamAbilityTypeCount> playerAbilityTexts;
    std::array<engine::Ref<engine::Text>, kJamAbilityTypeCount> projectAttributeTexts;
    engine::Ref<engine::Text> passRequirementText, excellentRequirementText, currencyText;
    // Optional: the chosen direction's name and genre picture by the project's attributes.
    engine::Ref<engine::Text> directionText;
    engine::Ref<engine::Image> directionImage;
    engine::Ref<engine::Node> planningArea, artArea, programmingArea, musicArea, operationArea, restArea;
    engine::Template cardTemplate;
    engine::Ref<engine::Button> doWorkButton, relaxButton, recruitButton, endRoundButton;
    engine::Ref<engine::Node> doWorkPanel;
    std::array<engine::Ref<engine::Button>, kJamAbilityTypeCount> abilityButtons;
    engine::Ref<engine::Button> cancelDoWorkButton;
    engine::Ref<engine::Node> recruitPanel, recruitContainer;
    engine::Template recruitCardTemplate;
    engine::Ref<engine::Button> recruitRefreshButton, recruitCloseButton;
    engine::Ref<engine::Text> recruitCountText;
    engine::Ref<engine::Node> eventPanel;
    engine::Ref<engine::Text> eventTitleText, eventDescriptionText, eventEffectText;
    engine::Ref<engine::Button> eventConfirmButton;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Node> passMark, excellentMark;
    engine::Ref<engine::Text> tipText;
    engine::Ref<JamTeammateDetailPanel> detailPanel;
    engine::Ref<engine::Button> incenseButton, incenseConfirmButton;
    engine::Ref<engine::Node> incensePanel;
    engine::Ref<engine::Text> incenseResultText;
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Node> shopPanel;
    // One per economy item, in its order (a missing one is not offered).
    std::vector<engine::Ref<engine::Button>> shopButtons;
    // Optional: the rules page (opened by the ？ button), the rest column's rule caption, and the
    // jam's save and load buttons (the slot the preparation screen uses).
    engine::Ref<engine::Button> rulesButton, rulesCloseButton, saveButton, loadButton;
    engine::Ref<engine::Node> rulesPanel;
    engine::Ref<engine::Text> rulesText, restRuleText;

    void ShowTip(const std::string& message, float duration) override;
    void AddLog(const std::string& message);
    // The log line of a round's work: what each discipline gained, or that nobody worked.
    static std::string RoundLine(int round, const JamAbilityArray& before, const JamAbilityArray& after);
    // Whether a log line would reach anyone (the jam log, or a diagnostic sink): headless jams skip formatting.
    static bool LogWanted();
    bool ConsumeOperation();
    void Overtime(int teammateIndex);
    void ShowRecruitPanel();
    void RefreshRecruitOptions();
    void RecruitCandidate(int index);
    void OnBeginDragCard(JamDraggableCard* card);
    void OnEndDragCard(JamDraggableCard* card, engine::Vector2 screenPoint);
    // Pressure, encouragement (one operation each) and dismissal from a card's panels: done, logged and
    // shown. False when refused.
    bool PressureTeammate(int index);
    bool EncourageTeammate(int index);
    bool KickTeammate(int index);
    // Writes every number the board shows from the managers again: the captain, the project, the
    // currency, the operations, each card and any open teammate panel. Run after every action and
    // each frame, since events, the shop and the lottery change records without a notification.
    void RefreshShownNumbers();
    void ShowRules();
    // While a card is dragged: what it would add in the column under the pointer.
    void OnDragCard(JamDraggableCard* card, engine::Vector2 screenPoint);
    void UpdatePlayerUI();
    void UpdateCurrencyUI();
    void UpdateProjectAttributesUI();
    void RefreshTeammateCards();
    std::shared_ptr<JamTeammateData> GetRandomTeammate() const;
    // Whether one of the board's panels (do work, recruit, event, shop, incense, detail) is open:
    // a card's pop-up then stays closed, as it would sit beside or under the panel.
    bool AnyPanelShown() const;

    void ShowDoWorkOptions();
    void DoWork(int ability);
    void Relax();
    void EndRound();
    void Buy(int item);
    void BurnIncense();
    // The fortune for a draw r in 0..99 with L luck upgrades.
    static LuckResult FortuneFor(int r, int luckUpgrades);
    void ApplyFortune(LuckResult fortune);

    void InitializeProductionUI();
    static JamTeammateArea AreaFromName(const std::string& name);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What an event just did, as it rolled ("林小满心情-2，现在3"), from the event manager.
    static std::string EventOutcome(const JamEventData& e);
    static JamTextConfig::RuleNumbers RuleNumbers(const JamTeamManager& team);

private:
    // The economy item of that index, or null.
    const JamEconomyConfig::ShopItem* ItemOf(int item) const;
    void UpdateCardNotes();
    void UpdateDoWorkCaptions();
    static JamTeammateArea AreaUnder(engine::Vector2 screenPoint);
    void ReportHere(const std::function<void()>& action);
    void OnPhaseChanged(JamGamePhase phase);
    void OnRoundChanged(int round);
    void OnEventTriggered(const JamEventData& e);
    void UpdateOperationUI();
    static int RoundBudget(const JamGameStateManager& state);
    void UpdateProgressBar();
    void UpdateRequirementTexts();
    void CreateCard(int index);
    void ClearCards();
    void RelocateAllCards();
    engine::Node* ContainerOf(int index) const;
    void RebuildRecruitPanel();
    void UpdateRecruitCount();
    void ShowPanel(const engine::Ref<engine::Node>& panel);

    engine::SequenceHandle tip_;
    engine::EventToken phaseToken_, roundToken_, teamToken_, attributeToken_, eventToken_;
    engine::EventToken saveToken_, loadToken_;
    std::optional<std::string> dragPreview_;  // the dragged card's note while it is over a column
    engine::Ref<engine::Component> gameManager_;
};

}  // namespace Jam
