#pragma once
// The room a label gives its text: width, height, font size and whether it
// wraps. The desktop builder lays its labels out from these, and the content
// checker asks the same boxes whether a writer's text fits.
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Node.h"
#include "platform/ui/Alignment.h"

namespace engine {
class Text;
}

namespace scenes {

class TextBox {
public:
    float width = 0;
    float height = 0;
    float fontSize = 14;
    bool wrap = true;

    // Whether every line of `text` (rich tags applied) shows inside the box,
    // measured by the installed text metrics.
    bool Fits(std::string_view text) const;

    // A label of this box's size and font at (x, y) of `parent`.
    engine::Text* Place(const std::string& name, engine::Node* parent, float x, float y, const std::string& text,
                        engine::Color color, engine::Alignment alignment = engine::Alignment::UpperLeft) const;
};

namespace text_boxes {
// Desktop windows: a title bar label beside the close button.
inline constexpr TextBox kMailSubject{740, 40, 28, false};
inline constexpr TextBox kMailHeader{772, 32, 22, false};
inline constexpr TextBox kMailBody{772, 340, 26};
inline constexpr TextBox kMailBodyWithPicture{772, 190, 26};
inline constexpr TextBox kInboxEntry{520, 64, 22};
inline constexpr TextBox kInboxTime{164, 64, 20, false};
inline constexpr TextBox kLinkCaption{184, 56, 24, false};
inline constexpr TextBox kAdHeadline{522, 40, 28, false};
inline constexpr TextBox kAdSlogan{552, 160, 28};
inline constexpr TextBox kCollectionTitle{642, 40, 28, false};
inline constexpr TextBox kTabCaption{132, 48, 24, false};
inline constexpr TextBox kPageText{640, 320, 26};
inline constexpr TextBox kIconCaption{104, 40, 20, false};
inline constexpr TextBox kShopTitle{622, 40, 28, false};
inline constexpr TextBox kShopBalance{652, 32, 24, false};
inline constexpr TextBox kShopTip{652, 40, 22, false};
inline constexpr TextBox kShopName{236, 36, 26, false};
inline constexpr TextBox kShopNote{236, 28, 20, false};
inline constexpr TextBox kShopPrice{140, 40, 26, false};
inline constexpr TextBox kPopupTitle{712, 48, 36, false};
inline constexpr TextBox kPopupMessage{712, 160, 28};
inline constexpr TextBox kTrackName{410, 40, 28, false};
inline constexpr TextBox kDialogTitle{700, 40, 28, false};
inline constexpr TextBox kDialogMessage{800, 260, 28};
// The chat's reply buttons and the work log's question and answer buttons.
inline constexpr TextBox kChatReply{732, 44, 22};
inline constexpr TextBox kWorkLogQuestion{968, 80, 26};
inline constexpr TextBox kWorkLogOption{464, 68, 24};
// Most tabs a collection window has room for.
inline constexpr int kMaxTabs = 4;
}  // namespace text_boxes

}  // namespace scenes
