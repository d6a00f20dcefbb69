/*
 * Spawns fighters from lists of network values and checks what their configuration, attributes,
 * animation, outfit and name plate take from them. The tests that need a fighter start from one
 * sample record, change a few fields, write it to values and let the fixture read it back into a
 * local fighter or a copy. Configuration and spawn completion are separate steps: pieces are
 * dressed but faded after the first, and OnSpawnComplete makes them opaque and settles layer and
 * tag. Outfit pieces come from a shared pool, so several tests follow them off one fighter and
 * onto the next. The last test needs no engine and pins the order of the values themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "appearance/CharacterOutfit.h"
#include "appearance/OutfitComponent.h"
#include "appearance/OutfitPiece.h"
#include "appearance/RaceObject.h"
#include "core/GameContent.h"
#include "core/GameMasterHandler.h"
#include "core/StaticComponents.h"
#include "core/WebRecords.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerTransform.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "fighters/PlayerManager.h"
#include "fighters/PlayerSpawnData.h"
#include "game/Content.h"
#include "match/GameplayDatabase.h"
#include "match/NetworkClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "records/BaseCharacter.h"
#include "records/ColorObject.h"
#include "records/InventoryElement.h"
#include "records/PhysicsLayer.h"
#include "records/UserTechnique.h"
#include "tests/support/ShippedFighter.h"
#include "tests/support/TestEngine.h"
#include "ui/BaseHUDBar.h"

using platform::Color;
using platform::GameObject;
using platform::NetArgs;
using platform::NetValue;

namespace {

using testing_support::LogCapture;

// The sample's first preset character, in its stored form.
const char* kPresetOutfit = R"([{"ItemId":1,"Type":2,"Layer":0,"ColorData":[0],"originType":1},)"
                            R"({"ItemId":1,"Type":0,"Layer":0,"ColorData":[1],"originType":1},)"
                            R"({"ItemId":1,"Type":17,"Layer":0,"ColorData":[3],"originType":1},)"
                            R"({"ItemId":2,"Type":1,"Layer":0,"ColorData":[2,1],"originType":1},)"
                            R"({"ItemId":1,"Type":3,"Layer":0,"ColorData":[1],"originType":1},)"
                            R"({"ItemId":1,"Type":4,"Layer":0,"ColorData":[1],"originType":1},)"
                            R"({"ItemId":1,"Type":6,"Layer":0,"ColorData":[],"originType":1}])";

// Two pieces only, against the seven of the preset, so the piece count alone shows which of the
// two outfits a fighter wears.
const char* kTigermanOutfit = R"([{"ItemId":1,"Type":2,"Layer":0,"ColorData":[4],"originType":1},)"
                              R"({"ItemId":1,"Type":5,"Layer":0,"ColorData":[4],"originType":1}])";

// Gives each test its own copy of a valid record, so a test changes just the fields it is about.
// Many expectations rest on these numbers, such as idle animation 2 giving "I2", so a change here
// has to be followed through the tests.
PlayerSpawnData SampleSpawn() {
    PlayerSpawnData d;
    d.userName = "ana";
    d.networkId = 1001;
    d.userTeam = "";
    d.upgradeData = R"([{"upgrade_id":1,"index":2}])";
    d.rendererLayer = 5;
    d.outfitData = kPresetOutfit;
    // The second technique leaves out its colours, which keeps an entry with missing keys in the
    // sample.
    d.techniqueData = R"([{"slotIndex":0,"Id":1,"colorData":[2]},{"slotIndex":1,"Id":3}])";
    d.transformationData = "[1,2]";
    d.idleAnimation = 2;
    d.chargeAnimation = 1;
    d.runAnimation = 3;
    // The points in here are deliberately different from those in characterAttribute below: the
    // tests expect jumpData and canDash to take effect, but not the value 3.
    d.attributeData = R"({"attributeData":[{"Type":1,"value":3}],"jumpData":[7,6],"canDash":true})";
    d.characterAttribute = R"([{"Type":5,"value":1.5}])";
    d.raceId = 1;
    d.alignmentId = 1;
    d.vocationId = 2;
    d.slotName = "Hero";
    d.clanName = "";
    return d;
}

// Holds the running game content, the piece pool and the helpers that spawn a fighter and look at
// its pieces.
class PlayerConfigurationTest : public testing_support::EngineTest {
protected:
    // Content is loaded and registered first, because the palette, race and character lookups in
    // the tests go through StaticComponents. A failed ASSERT here ends the set-up and the test
    // body is not run, so the bodies can use the instance without checking it.
    void SetUp() override {
        auto loaded = LoadGameContent(testing_support::SourceDataDir());
        ASSERT_TRUE(loaded) << loaded.ErrorMessage();
        ASSERT_TRUE(RegisterGameContent(loaded.Value()));
        ASSERT_NE(StaticComponents::Instance(), nullptr);
        GameObject::Instantiate(*platform::Resources::Load(GameMasterHandler::kTemplateName));
        pool = OutfitPooling::Create();
        auto* database = GameObject::Create("arena database")->AddComponent<GameplayDatabase>();
        // Variants are found by their id and not by their place in the list: the run entry has a
        // single variant, yet run animation 3 must give "R3".
        database->animationDatabase = {
            {AnimationType::idle, "I", {{1, "I1"}, {2, "I2"}}},
            {AnimationType::energy, "E", {{1, "E1"}}},
            {AnimationType::run, "R", {{3, "R3"}}},
        };
        manager = GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
    }

    // Passes the values through PlayerSpawnData::Read, so a test covers reading as well as
    // configuring. It stops before OnSpawnComplete; a test that wants the finished fighter calls
    // that itself.
    BasePlayerInstance* Spawn(bool local, const NetArgs& values) {
        BasePlayerInstance* root = nullptr;
        if (local)
            root = testing_support::MakeOwnFighter("fighter");
        else
            root = testing_support::MakeCopyFighter("fighter");
        root->configuration->ConfigureFromSpawn(PlayerSpawnData::Read(values));
        return root;
    }

    // Skips empty handles, so the size of the result is the number of pieces really worn and not
    // the length of the list.
    static std::vector<OutfitComponent*> Pieces(const BasePlayerInstance& root) {
        std::vector<OutfitComponent*> pieces;
        for (const auto& piece : root._characterOutfit->outfitComponent)
            if (piece) pieces.push_back(piece.Get());
        return pieces;
    }

    // Returns the first piece of the type, or null when none is worn. Tests also use the null to
    // prove that a piece is gone.
    static OutfitComponent* PieceOf(const BasePlayerInstance& root, ItemType type) {
        for (auto* piece : Pieces(root))
            if (piece->OutfitType() == type) return piece;
        return nullptr;
    }

    // Expected colours are read from the loaded database, so the tests state palette positions and
    // stay valid if a colour itself is changed.
    static Color Palette(int position, ItemLayer layer) {
        return StaticComponents::instance->colorDatabase[position].GetColorByIndex(layer);
    }

    // Works on a copy of the colour, so the palette entry it came from is not altered.
    static Color WithAlpha(Color c, float a) {
        c.a = a;
        return c;
    }

    OutfitPooling* pool = nullptr;
    PlayerManager* manager = nullptr;
};

// Runs fighters that differ in ownership, team, race, alignment and rank through both steps,
// comparing the state before OnSpawnComplete with the state after it.
TEST_F(PlayerConfigurationTest, FightersFromTheirSpawnValues) {
    struct Case {
        bool local;
        std::string team;
        int race;
        // The kind depends on the race as well as on this id: id 1 gives Good for race 1 but
        // Neutral for race 2, and id 7 gives Good for race 2.
        int alignment;
        int vocation;
        std::string levels;
        // Ranks 1, 2 and 3 put GM, MOD and DEV on the plate. Both 0 and 9 must add nothing, so a
        // number without a rank is not shown.
        int privilege;
        std::string guild;
        // Expected:
        Transformation alignmentKind;
        // The layer of the game object once the spawn has completed, not the value sent with the
        // spawn.
        int layer;
        std::string tag;
        // Only the bits that completion adds to the probe's mask. It is 0 for the copies and for
        // the local fighter in the lobby, whose masks must stay as they were.
        uint32_t combatLayer;
        size_t pieces;
        std::string plate;
    };
    const std::string nameLine = "<color=yellow>-<size=1>ana</size>-</color> \n";
    const Case cases[] = {
        {true, "T1", 1, 1, 1, "[]", 0, "", Transformation::Good, LayerNumber(Layer::T1), "team 1",
         LayerBit(Layer::T2), 7, nameLine + "Hero"},
        {false, "T1", 1, 2, 2, "[1]", 1, "Clan", Transformation::Malignant, LayerNumber(Layer::T1),
         "team 1", 0, 7,
         "<color=#FFD700>[<size=1>GM</size>]</color> \n" + nameLine +
             "<color=#00FF00>[<size=1>Clan</size>]</color> Hero"},
        {true, "T2", 2, 1, 3, "[1,2,3]", 9, "", Transformation::Neutral, LayerNumber(Layer::T2),
         "team 2", LayerBit(Layer::T1), 2, nameLine + "Hero"},
        {false, "T2", 2, 1, 4, "[]", 3, "", Transformation::Neutral, LayerNumber(Layer::T2),
         "team 2", 0, 2, "<color=#FF4500>[<size=1>DEV</size>]</color> \n" + nameLine + "Hero"},
        {true, "lobby", 1, 2, 2, "[2]", 0, "G", Transformation::Malignant,
         LayerNumber(Layer::Fighter), "Untagged", 0, 7,
         nameLine + "<color=#00FF00>[<size=1>G</size>]</color> Hero"},
        // Without a team a copy keeps its template's tag, which the melee probe looks for.
        {false, "", 2, 7, 1, "[]", 2, "", Transformation::Good, LayerNumber(Layer::Copy), "Proxy",
         0, 2, "<color=#00BFFF>[<size=1>MOD</size>]</color> \n" + nameLine + "Hero"},
    };
    // Raised before each use, so the cases get 501, 502 and so on. Fighters of earlier cases are
    // not destroyed in this loop, and each needs an id of its own.
    int networkId = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.team + " race " + std::to_string(c.race) + (c.local ? " local" : " copy"));
        PlayerSpawnData d = SampleSpawn();
        d.networkId = ++networkId;
        d.userTeam = c.team;
        d.raceId = c.race;
        d.alignmentId = c.alignment;
        d.vocationId = c.vocation;
        d.transformationData = c.levels;
        d.privilege = c.privilege;
        d.clanName = c.guild;
        // The outfit has to follow the race, because item ids are looked up per race.
        d.outfitData = c.race == 1 ? kPresetOutfit : kTigermanOutfit;
        // Made before the spawn so that messages logged during configuration are caught; the last
        // check of the case reads them.
        LogCapture log;
        BasePlayerInstance* root = Spawn(c.local, d.Write());
        PlayerConfiguration& config = *root->configuration;

        EXPECT_EQ(root->gameObject->Name(), "ana");
        EXPECT_EQ(root->networkId, networkId);
        EXPECT_EQ(root->_userBar->username_text->text, c.plate);
        EXPECT_EQ(config.raceId, c.race);
        EXPECT_EQ(config.alignmentId, c.alignment);
        EXPECT_EQ(config.vocationId, c.vocation);
        // The inventory is written back and compared as text, so key order, zero layers and empty
        // colour lists must all survive the round trip unchanged.
        EXPECT_EQ(WriteInventoryElements(config.outfitInventory), d.outfitData);
        ASSERT_EQ(config.upgradeReference.size(), 1u);
        // The sample's upgrade_id 1 is read as Power, and its index 2 becomes the current upgrade.
        EXPECT_EQ(config.upgradeReference[0].UpgradeType(), AttributeType::Power);
        EXPECT_EQ(config.upgradeReference[0].CurrentUpgrade(), 2);
        ASSERT_EQ(config.technique.size(), 2u);
        EXPECT_EQ(config.technique[1].Id, 3);
        // The stored text has no helper id for this technique, so the field must keep -1.
        EXPECT_EQ(config.technique[1].helperId, -1);
        EXPECT_EQ(config.baseAttribute.jumpData, (std::vector<float>{7, 6}));
        EXPECT_TRUE(config.baseAttribute.canDash);
        ASSERT_EQ(config.characterAttributeData.size(), 1u);
        EXPECT_EQ(config.characterAttributeData[0].Type, AttributeType::Speed);

        // What the attributes and the animation parts took.
        const ControllerAttributes& attributes = *root->attributes;
        ASSERT_NE(attributes.RaceObject(), nullptr);
        EXPECT_EQ(attributes.RaceObject()->id, c.race);
        EXPECT_EQ(attributes.Alignment(), c.alignmentKind);
        ASSERT_EQ(attributes.UpgradeData().size(), 1u);
        EXPECT_EQ(attributes.LocalTechniqueData().size(), 2u);
        // Only the sample race's table knows the techniques.
        EXPECT_EQ(attributes.TechniqueData().size(), c.race == 1 ? 2u : 0u);
        EXPECT_EQ(attributes.JumpSpeed, (std::vector<float>{7, 6}));
        EXPECT_TRUE(attributes.CanDash());
        EXPECT_FALSE(attributes.CanFly());
        // The base data's own factors are not applied; the attribute points are.
        EXPECT_EQ(attributes.AttributePower(), 0);
        // The 1.5 comes from characterAttribute, whose Type 5 is Speed. The power of 0 above shows
        // that the 3 in the base data was not added.
        EXPECT_EQ(attributes.AttributeSpeed(), 1.5f);
        EXPECT_EQ(attributes.MovementSpeed(), 1.5f);
        EXPECT_EQ(root->_animation->IdleAnimation(), "I2");
        EXPECT_EQ(root->_animation->EnergyAnimation(), "E1");
        EXPECT_EQ(root->_animation->RunAnimation(), "R3");
        // Configuring already starts the idle animation, so the fighter is never left without a
        // current one.
        EXPECT_EQ(root->_animation->LastAnimation(), "I2");
        // Every piece that follows the fighter's animation is registered once.
        EXPECT_EQ(root->_animation->animatorData.size(), c.pieces);
        // Rebuilds the list as text to compare it with the case. The size test puts a comma before
        // each level but the first: for levels 1, 2 and 3 the text grows from "[" to "[1", "[1,2"
        // and "[1,2,3".
        std::string levels = "[";
        for (int level : config.transformationData)
            levels += (levels.size() > 1 ? "," : "") + std::to_string(level);
        EXPECT_EQ(levels + "]", c.levels);

        // Before the spawn completes: the layer value stands, pieces are faded.
        EXPECT_EQ(config.Layer, 5);
        EXPECT_EQ(Pieces(*root).size(), c.pieces);
        auto* body = PieceOf(*root, ItemType::Body);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->componentData[0]->spriteRenderer->color.a, 0.4f);
        // The pieces hang from the template's folder of drawn pieces.
        EXPECT_EQ(body->transform->Parent(), root->_characterOutfit->parent);

        // The melee probe's layers as the template set them; a team adds the other team's.
        const uint32_t shippedCombat = root->combatLayer;
        config.OnSpawnComplete();
        EXPECT_TRUE(config.SpawnComplete);
        EXPECT_EQ(root->gameObject->Layer(), c.layer);
        // Only a team changes this value. In the lobby, and for a copy without a team, the 5 from
        // the spawn values stays, although the game object has its own layer.
        EXPECT_EQ(config.Layer,
                  c.layer == LayerNumber(Layer::Fighter) || c.layer == LayerNumber(Layer::Copy)
                      ? 5
                      : c.layer);
        EXPECT_EQ(root->gameObject->Tag(), c.tag);
        EXPECT_EQ(root->combatLayer, shippedCombat | c.combatLayer);
        EXPECT_EQ(body->componentData[0]->spriteRenderer->color.a, 1.0f);
        // Confirms that each stored item was found in its race's table, since a missing one would
        // be logged.
        EXPECT_FALSE(log.Has("item not found")) << log.All();
    }
}

TEST_F(PlayerConfigurationTest, PiecesTakeTheirColoursAndDrawOrder) {
    PlayerSpawnData d = SampleSpawn();
    // Differs from the sample's alignment, so the arm band's colour below can only be right if it
    // follows the record that was sent.
    d.alignmentId = 2;
    BasePlayerInstance* root = Spawn(true, d.Write());

    // A shirt covers the torso and both arms, with its trim on the torso: relevance + base
    // index x 1000 (the band of the body part), on "Character".
    auto* cloth = PieceOf(*root, ItemType::Cloth);
    ASSERT_NE(cloth, nullptr);
    ASSERT_EQ(cloth->componentData.size(), 4u);
    // The thousands are the body part's band and the rest is the relevance: the torso is 4 x 1000
    // + 3 = 4003, and its trim, one step higher at 4004, is drawn over it.
    const int orders[] = {4003, 1003, 6003, 4004};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cloth->componentData[i]->spriteRenderer->sortingOrder, orders[i]) << i;
    EXPECT_EQ(cloth->componentData[3]->spriteRenderer->SortingLayerName(), "Character");
    // While the spawn is incomplete the renderer shows the faded colour, and targetColor keeps the
    // unfaded one that the next checks compare.
    EXPECT_EQ(cloth->componentData[0]->spriteRenderer->color,
              WithAlpha(Palette(2, ItemLayer::Layer1), 0.4f));
    EXPECT_EQ(cloth->componentData[2]->targetColor, Palette(2, ItemLayer::Layer1));
    // The shirt is stored with colours 2 and 1. Its torso and arm fragments use the first colour
    // slot and the trim uses the second.
    EXPECT_EQ(cloth->componentData[3]->targetColor, Palette(1, ItemLayer::Layer1));

    // A fragment that ignores colours keeps the child's own; order still set.
    auto* eye = PieceOf(*root, ItemType::Eye);
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->componentData[0]->targetColor, Palette(3, ItemLayer::Layer1));
    EXPECT_EQ(eye->componentData[1]->spriteRenderer->color, Color::White());
    EXPECT_EQ(eye->componentData[1]->spriteRenderer->sortingOrder, 5005);
    // Each child shows its fragment's image.
    EXPECT_EQ(eye->componentData[0]->spriteRenderer->sprite.name, "outfit/human-eye-1-head");
    EXPECT_EQ(eye->componentData[1]->spriteRenderer->sprite.name, "outfit/human-eye-1-white-head");

    // Coloured by the alignment record (id 2: palette position 2).
    auto* band = PieceOf(*root, ItemType::Arm_Band);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->componentData[0]->targetColor, Palette(2, ItemLayer::Layer1));

    // Returned pieces go back to the pool and come out clean for the next fighter.
    root->configuration->OnSpawnComplete();
    // Counted before Disable, which empties the fighter's list; the same number must then turn up
    // in the pool.
    size_t built = Pieces(*root).size();
    root->_characterOutfit->Disable();
    EXPECT_TRUE(root->_characterOutfit->outfitComponent.empty());
    EXPECT_TRUE(root->_characterOutfit->CurrentCharacterOutfit().empty());
    EXPECT_EQ(root->_characterOutfit->AuraComponent(), nullptr);
    EXPECT_EQ(pool->componentDatabase.size(), built);
    for (const auto& piece : pool->componentDatabase) {
        ASSERT_TRUE(piece);
        // A pooled piece must carry nothing over: it is uninitialised, inactive, parented to the
        // pool and white, so the next fighter does not inherit a colour or a parent.
        EXPECT_FALSE(piece->Initialized);
        EXPECT_FALSE(piece->Active());
        EXPECT_EQ(piece->transform->Parent(), &pool->gameObject->transform);
        for (auto* child : piece->componentData)
            EXPECT_EQ(child->spriteRenderer->color, Color::White());
    }
    BasePlayerInstance* next = Spawn(false, SampleSpawn().Write());
    EXPECT_EQ(Pieces(*next).size(), built);
    // The new fighter wears as many pieces as were returned, so an empty pool means that each
    // returned piece was used again.
    EXPECT_TRUE(pool->componentDatabase.empty());

    // Pieces under a destroyed fighter go with it; the pool makes new ones.
    GameObject::Destroy(next->gameObject);
    engine().Tick(0.02);
    // The pool is already empty here and the destroyed fighter returned nothing, so a full outfit
    // can only come from newly made pieces.
    BasePlayerInstance* third = Spawn(true, SampleSpawn().Write());
    EXPECT_EQ(Pieces(*third).size(), built);
}

// The lobby technique goes to the attributes alone and must be there exactly once however often
// the techniques are configured, while the fighter's own list never contains it.
TEST_F(PlayerConfigurationTest, TheWalkableLobbyAddsItsTechniqueEveryTime) {
    // Set before the spawn, because configuring the fighter is what reads the flag.
    StaticComponents::instance->networkClient->OnLobby = true;
    BasePlayerInstance* root = Spawn(true, SampleSpawn().Write());
    // Counts the matches instead of stopping at the first, so a technique added twice would fail
    // the test as well as one left out.
    auto lobbyTechniques = [&] {
        int found = 0;
        for (const auto& t : root->attributes->LocalTechniqueData())
            if (t.slotIndex == 4 && t.Id == 53 && t.colorData == std::vector<int>{7, 5}) ++found;
        return found;
    };
    EXPECT_EQ(lobbyTechniques(), 1);
    EXPECT_EQ(root->configuration->technique.size(), 2u);
    // A given list takes the place of the spawn's techniques: one gadget technique plus the
    // lobby's makes two on the attributes.
    std::vector<LocalTechniqueData> gadget = {LocalTechniqueData(0, 2, {1})};
    root->configuration->ConfigureTechnique(&gadget);
    EXPECT_EQ(root->configuration->technique.size(), 1u);
    EXPECT_EQ(lobbyTechniques(), 1);
    EXPECT_EQ(root->attributes->LocalTechniqueData().size(), 2u);
    // Null brings back the two techniques of the spawn values, so the list given before must not
    // have overwritten them. With the lobby's the attributes hold three.
    root->configuration->ConfigureTechnique(nullptr);
    EXPECT_EQ(root->configuration->technique.size(), 2u);
    EXPECT_EQ(lobbyTechniques(), 1);
    EXPECT_EQ(root->attributes->LocalTechniqueData().size(), 3u);
}

// The plate is rich text, so markup typed by a player must be shown and not obeyed. Each "<"
// becomes "&lt;" and each "&" becomes "&amp;", while ">" stays. The ampersand must not be replaced
// after the bracket, or "&lt;" would turn into "&amp;lt;".
TEST_F(PlayerConfigurationTest, NamePlateShowsPlayerTextAsWritten) {
    EXPECT_EQ(PlayerConfiguration::GetNickname("<b>x</b>", "<color=red>C", "S&<size=90>", 0),
              "<color=yellow>-<size=1>&lt;b>x&lt;/b></size>-</color> \n"
              "<color=#00FF00>[<size=1>&lt;color=red>C</size>]</color> S&amp;&lt;size=90>");
}

// Each bad value is logged, naming it, and the fighter still stands dressed on its layer.
TEST_F(PlayerConfigurationTest, BadSpawnValuesLeaveAUsableFighter) {
    struct Case {
        const char* what;
        // Edits the written values and not the record, because a wrong type or a short list cannot
        // be expressed in PlayerSpawnData.
        std::function<void(NetArgs&)> spoil;
        const char* logged;
        size_t pieces;
    };
    // Positions count from 1, as in the logged messages, so set(6, ...) changes v[5], the outfit.
    // The inner function captures by copy because both parameters are gone by the time it runs.
    auto set = [](size_t position, NetValue value) {
        return [position, value](NetArgs& v) { v[position - 1] = value; };
    };
    // The piece count tells how much was lost. Six is the race's default outfit, worn when the
    // whole value is unusable; one means that a single piece is left, either because a bad entry
    // was dropped or because only one was sent; seven means that the outfit was not touched.
    // Cutting the list to 10 values still leaves the outfit, which is the sixth.
    const Case cases[] = {
        {"outfit of the wrong type", set(6, NetValue(int32_t{3})),
         "value 6 (outfit) has type i, expected s", 6},
        {"outfit that does not parse", set(6, NetValue("[{\"ItemId\":")),
         "outfit unreadable; the race's default outfit is worn", 6},
        {"outfit that is not a list", set(6, NetValue("{\"ItemId\":1}")),
         "$: expected an array, found an object", 6},
        {"unknown piece id", set(6, NetValue(R"([{"ItemId":99,"Type":0},{"ItemId":1,"Type":2}])")),
         "item not found: Hair 99 of race 1", 1},
        {"unknown type", set(6, NetValue(R"([{"ItemId":1,"Type":77},{"ItemId":1,"Type":2}])")),
         "$[0].Type: 77 is not a value of its enumeration", 1},
        {"palette position out of range",
         set(6, NetValue(R"([{"ItemId":1,"Type":2,"ColorData":[42]}])")),
         "outfit Body 1: palette position 42 of colour slot 0 is outside the palette", 1},
        {"too few colours", set(6, NetValue(R"([{"ItemId":2,"Type":1,"ColorData":[3]}])")),
         "outfit Cloth 2: 1 colours for 2 colour slots", 1},
        {"unknown race", set(18, NetValue(int32_t{7})), "race 7 is not a race", 7},
        {"network id as text", set(2, NetValue("12")), "value 2 (network id) has type s", 7},
        {"team as a number", set(3, NetValue(int32_t{1})), "value 3 (team) has type i", 7},
        {"upgrades malformed", set(4, NetValue("{")), "upgrades left empty", 7},
        {"techniques malformed", set(7, NetValue(R"([{"Id":"x"}])")),
         "fighter creation: techniques: $[0].Id: expected an integer", 7},
        {"levels malformed", set(8, NetValue("[1,")), "transformation levels left empty", 7},
        {"attributes of the wrong shape", set(15, NetValue("[]")),
         "base attributes: $: expected an object", 7},
        {"attribute points malformed", set(16, NetValue("nope")), "attribute points left empty", 7},
        {"a float where a name is", set(1, NetValue(2.5f)), "value 1 (user name) has type f", 7},
        {"values missing", [](NetArgs& v) { v.resize(10); },
         "10 of 25 values; the missing ones keep their defaults", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, so one spoiled value cannot reach the next.
        auto values = SampleSpawn().Write();
        c.spoil(values);
        LogCapture log;
        BasePlayerInstance* root = Spawn(false, values);
        EXPECT_TRUE(log.Has(c.logged)) << log.All();
        EXPECT_EQ(Pieces(*root).size(), c.pieces) << log.All();
        root->configuration->OnSpawnComplete();
        // The sample has no team, so the copy's layer is expected throughout, also when the team
        // value itself is of the wrong type.
        EXPECT_EQ(root->gameObject->Layer(), LayerNumber(Layer::Copy));
        // Holds even when the user name is the bad value, since the plate still has its other
        // parts.
        EXPECT_NE(root->_userBar->username_text->text, "");
        // A bad value must not keep completion from undoing the fade on any child of any piece.
        for (auto* piece : Pieces(*root))
            for (auto* child : piece->componentData)
                EXPECT_EQ(child->spriteRenderer->color.a, 1.0f);
        GameObject::Destroy(root->gameObject);
        engine().Tick(0.02);
    }
}

TEST_F(PlayerConfigurationTest, PresetCharacterOutfitReplacesTheSpawnLook) {
    BasePlayerInstance* root = Spawn(true, SampleSpawn().Write());
    const Character* preset = StaticComponents::instance->GetCharacterById(2);
    ASSERT_NE(preset, nullptr);
    // The worn pieces come off before each ConfigureOutfit call, so the counts and lookups that
    // follow see the new outfit alone.
    root->_characterOutfit->Disable();
    root->configuration->ConfigureOutfit(preset);
    EXPECT_EQ(Pieces(*root).size(), preset->GetOufit().size());
    EXPECT_NE(PieceOf(*root, ItemType::Cape), nullptr);
    root->_characterOutfit->Disable();
    // Null means the outfit from the spawn values. The cape came with the preset, so its absence
    // and the return of the arm band show the change back.
    root->configuration->ConfigureOutfit(nullptr);
    EXPECT_EQ(PieceOf(*root, ItemType::Cape), nullptr);
    EXPECT_NE(PieceOf(*root, ItemType::Arm_Band), nullptr);
}

// A cape has a different item for each facing, so a turn takes one piece off and builds another,
// which must take over everything from the first.
TEST_F(PlayerConfigurationTest, ATurnSwapsTheFacingDependentPieces) {
    PlayerSpawnData d = SampleSpawn();
    // Layer 1 in the stored form is ItemLayer::Layer2, which the checks after the turn expect on
    // the new cape too.
    d.outfitData =
        R"([{"ItemId":1,"Type":2,"ColorData":[0]},{"ItemId":1,"Type":11,"Layer":1,"ColorData":[3]}])";
    BasePlayerInstance* root = Spawn(true, d.Write());
    ASSERT_EQ(Pieces(*root).size(), 2u);
    // Looks the cape up again on each call, because a turn replaces the component and a kept
    // pointer would show the old one. It gives -1 when no cape is worn.
    auto capeId = [&] {
        OutfitComponent* cape = PieceOf(*root, ItemType::Cape);
        return cape ? cape->piece->id : -1;
    };
    EXPECT_EQ(capeId(), 1);
    EXPECT_EQ(root->_characterOutfit->reverseComponents.size(), 1u);

    root->_animation->UpdateAnimation("I2");
    root->_controllerTransform->Flip(-1);
    ASSERT_EQ(Pieces(*root).size(), 2u);
    EXPECT_EQ(capeId(), 2);
    OutfitComponent* left = PieceOf(*root, ItemType::Cape);
    // Same colours and layer, joined to the current animation, registered once.
    EXPECT_EQ(left->outfitLayer, ItemLayer::Layer2);
    EXPECT_EQ(left->componentData[0]->targetColor, Palette(3, ItemLayer::Layer2));
    // One entry for the body and one for the cape. A registration left behind by the old cape
    // would make three.
    EXPECT_EQ(root->_animation->animatorData.size(), 2u);
    // The piece taken off went back to the pool and was the one built again.
    EXPECT_TRUE(pool->componentDatabase.empty());
    EXPECT_EQ(left->gameObject->transform.Parent(), root->_characterOutfit->parent);

    // Turning back must restore the first cape without adding pieces or registrations.
    root->_controllerTransform->Flip(1);
    EXPECT_EQ(capeId(), 1);
    EXPECT_EQ(Pieces(*root).size(), 2u);
    EXPECT_EQ(root->_animation->animatorData.size(), 2u);
}

// The receiver knows a value only by its position, so the order is a contract between Write and
// Read. The index checks fix the order itself; the round trip alone would also pass if both sides
// had changed in the same way.
TEST(PlayerSpawnDataTest, ValuesTravelInStreamOrder) {
    PlayerSpawnData d = SampleSpawn();
    // These fields are not set by the sample, so they get values here that can be recognised at
    // their positions.
    d.targetTransformation = 3;
    d.transformationId = 4;
    d.privilege = 2;
    d.clanName = "Clan";
    auto values = d.Write();
    ASSERT_EQ(values.size(), 25u);
    EXPECT_EQ(values[0], NetValue("ana"));
    EXPECT_EQ(values[1], NetValue(int32_t{1001}));
    EXPECT_EQ(values[5], NetValue(kPresetOutfit));
    EXPECT_EQ(values[13], NetValue(""));
    EXPECT_EQ(values[16], NetValue(int32_t{3}));
    EXPECT_EQ(values[17], NetValue(int32_t{1}));
    EXPECT_EQ(values[19], NetValue(int32_t{2}));
    EXPECT_EQ(values[20], NetValue("Hero"));
    EXPECT_EQ(values[21], NetValue(int32_t{2}));
    EXPECT_EQ(values[22], NetValue(int32_t{4}));
    EXPECT_EQ(values[23], NetValue("Clan"));
    auto back = PlayerSpawnData::Read(values);
    EXPECT_EQ(back.Write(), values);
}

}  // namespace
