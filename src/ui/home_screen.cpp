/*
 * Shows the start prompt with a pulsing opacity and starts the game once. A touch goes through the
 * camera's GameScreenSetup, which is given CallBack to run; StartPlayNow snaps the camera and
 * calls it directly. Both paths test and lower homeScreenOn first, so whichever comes first shuts
 * out the other.
 */
#include "ui/home_screen.h"

#include "game/ai_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/text_label.h"
#include "ui/smooth_follow.h"
#include "ui/ui_manager.h"

namespace fc {

void HomeScreen::OnEnable() {
  homeScreenOn = true;
  if (startText == nullptr) return;
  TextLabel* prompt = startText;
  pulse_ = scene().tweens().NewSequence();
  pulse_.Append(scene().tweens().To([prompt] { return prompt->color.a; }, [prompt](float a) { prompt->color.a = a; },
                                    0.25f, 0.5f));
  // A count of -1 repeats without end, to and fro, so the pulse runs until CallBack kills it.
  pulse_.SetLoops(-1, LoopType::Yoyo);
}

void HomeScreen::Update() {
  const Input* input = scene().system<Input>();
  if (!homeScreenOn || input == nullptr || !input->pointerHeld()) return;
  homeScreenOn = false;
  if (smoothFollow != nullptr)
    smoothFollow->GameScreenSetup([this] { CallBack(); });
  else
    CallBack();
}

void HomeScreen::StartPlayNow() {
  if (!homeScreenOn) return;
  homeScreenOn = false;
  if (smoothFollow != nullptr) smoothFollow->SnapToGamePose();
  CallBack();
}

void HomeScreen::CallBack() {
  LogError("tween call back");
  if (AIManager* director = AIManager::Instance()) director->StartGame();
  // OnEnable makes no sequence without a start text, hence the test.
  if (pulse_.IsActive()) pulse_.Kill(false);
  gameObject().SetActive(false);
  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->gamePlayScreen != nullptr)
    ui->gamePlayScreen->SetActive(true);
}

}  // namespace fc
