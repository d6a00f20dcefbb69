#pragma once

#include <functional>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"
#include "records/CustomRectData.h"
#include "records/FighterEnums.h"
#include "records/ItemEnums.h"

class BaseHUD;
class ButtonConfiguration;
class GameplayButton;
class GameplayComponents;
class GameplayHUD;
class InputTechnique;
class JoystickController;
class LobbyHUD;
class OpponentHUD;
struct LocalTechniqueData;
struct Theme;

namespace platform {
class CanvasScaler;
class GameObject;
class RectTransform;
class Text;
}  // namespace platform

// The in-match interface the window's player sees: the local fighter's bars, the control
// buttons with their input bridge, the technique buttons, the combo counter and the chat panel.
class GameplayUI : public platform::Behaviour {
public:
    // The HUD the hotspots fill: the fight HUD, or the walkable lobby's.
    platform::Handle<::BaseHUD> BaseHUD;
    platform::Handle<GameplayHUD> HUDComponent;
    // The opponent's bar and face, shown in a ranked match.
    platform::Handle<::OpponentHUD> OpponentHUD;
    platform::Handle<::LobbyHUD> LobbyHUD;
    platform::Handle<GameplayButton> gameplayButton;
    // The window holding the controls; the arena shows and hides it.
    platform::Handle<platform::GameObject> gameplayWindow;
    // By slot index.
    std::vector<platform::Handle<InputTechnique>> techniqueButtons;
    // Every control button, for the stored opacity.
    std::vector<platform::Handle<ButtonConfiguration>> buttons;
    platform::Handle<platform::Text> combo_text;
    platform::Handle<platform::CanvasScaler> canvasScaler;
    // The on-screen joystick, when the master configuration asks for one.
    platform::Handle<JoystickController> joystick;
    // The combo text stays this long after the last hit, then fades out.
    float comboShowTime = 1;
    float comboFadeTime = 0.5f;
    // The stored "buttonsOpacity", read by Initialize.
    float buttonsOpacity = 0.5f;
    // The technique catalogue's in-match icon of a technique id (`gameplayIcon`); unconnected, the
    // buttons stay without icons.
    platform::Seam<platform::Sprite(int techniqueId)> techniqueIcon{"GameplayUI.techniqueIcon"};
    // The two faces of the auxiliary (dash and teleport) button.
    IconData additionalLockedIcon;
    IconData additionalUnlockedIcon;
    // The transformation button's faces: transform up, revert, and the one no level offers.
    IconData transformationUpIcon;
    IconData transformationRevertIcon;
    IconData transformationNoneIcon;
    // The chat panel is shown; the chat button's two faces.
    bool chatEnabled = true;
    platform::Sprite chatEnabledIcon;
    platform::Sprite chatDisabledIcon;
    // The theme was applied (once an arena).
    bool initialized = false;

    GameplayUI() : Behaviour(kUpdate) {}

    // Builds the interface on its own canvas and enters it in the arena's registry (and its
    // set-up's HUD step and control window, when the registry has a set-up).
    static GameplayUI* Create(GameplayComponents& registry);

    // Applies the stored opacity and canvas size, makes the HUD's bridge the one in use, and
    // makes the on-screen joystick (once) when the master configuration asks for one: fixed when
    // the stored option "useFixedJoystick" is set, floating otherwise.
    void Initialize(bool isRankedMatch);
    // Skins the buttons for the slot's vocation, once an arena, when the master configuration
    // asks for themes: its default theme, else the first of that vocation (none: no change).
    void InitializeGameplay(Vocation vocation);
    // Every button whose tag has an icon in the theme takes its backgrounds and that icon; the
    // joystick's handle and every technique button take the backgrounds.
    void ConfigureTheme(const Theme& theme);
    // Shows the stand button when the slot's companion is equipped.
    void InitializeStand();
    // The chat button: hides the chat panel, or shows it again.
    void ShowHideChat();
    // A new local fighter: full bars and the auxiliary button unlocked.
    void ResetHUD();
    // The mission panel's text, made on first use.
    platform::Text* MissionText();
    // Puts each technique on the button of its slot and empties the others; does nothing in the
    // walkable lobby outside a hunt area.
    void ConfigureTechnique(const std::vector<LocalTechniqueData>& techniques);
    // Puts the local fighter's technique of slot 4 (the walkable lobby's own) on the first
    // button, when it has one.
    void ConfigureTechnique();
    // The local fighter entered (true) or left a training area: shows or hides every technique
    // button; the first entry configures the first button once.
    void EnableTechniques(bool enable);
    // The local fighter entered (true) or left a combat zone: shows or hides the melee button.
    void EnableCombat(bool enable);
    // The auxiliary button shows its unlocked face (true) or its locked one while a dash or a
    // teleport locks the input; it stays pressable either way.
    void EnableAdditionalButton(bool unlocked);
    bool AdditionalUnlocked() const { return additionalUnlocked_; }
    // The transformation button shows what a press does; it is pressable unless it does nothing.
    void ConfigureTransformationButton(Alternative alternative);
    Alternative TransformationButton() const { return transformationButton_; }
    bool IsTechniquesConfigured = false;
    // Screen pixels along the top that a layer over the HUD takes (the window's status line):
    // the bars and the combo counter move below them.
    void SetReservedTop(float pixels);
    float ReservedTop() const { return reservedTop_; }
    // One more melee hit in the combo counter; the text shows until its fade-out ends.
    void OnMelee();
    int ComboCount() const { return comboCount_; }

protected:
    void Update() override;

private:
    void EndCombo();
    void CreateJoystick(bool fixed);

    platform::Handle<platform::RectTransform> hudRect_;
    platform::Handle<platform::RectTransform> comboRect_;
    platform::Handle<platform::RectTransform> opponentRect_;
    platform::Handle<platform::Text> missionText_;
    platform::Handle<ButtonConfiguration> chatButton_;
    float reservedTop_ = 0;
    bool additionalUnlocked_ = true;
    Alternative transformationButton_ = Alternative::Default;
    int comboCount_ = 0;
    bool faceFollowsMovement_ = false;
    bool chatMoved_ = false;
    bool fading_ = false;
    float fadeElapsed_ = 0;
    platform::WaitHandle comboWait_;
};
