/*
 * Builds the screen shown between scenes: plain black on the way into an ending, otherwise a dark
 * background with an optional picture, a title and a hint.
 */
#include "scenes/LoadingScene.h"

#include "platform/io/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/EndingScene.h"
#include "scenes/UiKit.h"
#include "shell/SceneLoader.h"

using namespace engine;
using namespace ui_kit;

namespace scenes {

void BuildLoadingScene() {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // On the way into an ending the screen just goes dark: the moment is the ending's own.
    if (const SceneLoader* loader = SceneLoader::Instance(); loader && IsEnding(loader->targetSceneName.c_str())) {
        // Returns before any picture or text is made, so nothing but black covers the change.
        Panel("Background", canvas, RectTransform::Stretch(), Color::FromBytes(0, 0, 0));
        return;
    }
    Panel("Background", canvas, RectTransform::Stretch(), Color::FromBytes(16, 18, 26));
    // The picture's panel is made only once the sprite has loaded. Without it the title and hint
    // still appear, and no bare white rectangle is left in its place.
    if (auto art = Resources::LoadSprite("Images/UI/Loading")) {
        Image* picture =
            PanelImage(Panel("Picture", canvas, RectTransform::Centered(720, 450, 0, -150), Color::White()));
        picture->sprite = art;
        picture->preserveAspect = true;
    }
    Label("Title", canvas, RectTransform::Centered(1200, 80, 0, 140), "加载中……", 48, Color::White(),
          Alignment::MiddleCenter);
    Label("Hint", canvas, RectTransform::Centered(1200, 50, 0, 220), "三天后，Game Jam 开幕", 28,
          Color::FromBytes(170, 176, 196), Alignment::MiddleCenter);
}

}  // namespace scenes
