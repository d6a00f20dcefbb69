/*
 * Checks the calls between a fighter and the game server in both directions, with one fighter the
 * client owns and one copy, each under its own view id on a loopback connection. What fighters
 * send is read from the server's records. What the server sends shows up either in a fighter's
 * seen list, where stubbed reactions write their names and arguments, or in the real parts, which
 * State turns into one line of text. Deliver sends a marker behind each call, so tests can also
 * assert that a call did nothing. Tables hold the cases, and the loops clear the records or the
 * state between entries when each is judged by itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "appearance/CharacterOutfit.h"
#include "appearance/OutfitComponent.h"
#include "appearance/RaceObject.h"
#include "core/StaticComponents.h"
#include "core/UserInventory.h"
#include "fighters/ComboDatabase.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerCharging.h"
#include "fighters/ControllerDeath.h"
#include "fighters/ControllerHealth.h"
#include "fighters/ControllerRenderer.h"
#include "fighters/ControllerRigidbody.h"
#include "fighters/ControllerTransform.h"
#include "fighters/OpponentController.h"
#include "fighters/OpponentInstance.h"
#include "fighters/PlayerConfiguration.h"
#include "fighters/PlayerInstance.h"
#include "match/NetworkClient.h"
#include "match/NetworkSync.h"
#include "match/RPCS.h"
#include "platform/engine/GameObject.h"
#include "platform/net/GameNetwork.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "records/InventoryElement.h"
#include "records/UserTechnique.h"
#include "tests/support/GameTest.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/ShippedFighter.h"

using namespace platform;
using testing_support::GameTest;
using testing_support::LoopbackGameServer;

namespace {

// The server addresses a fighter by these ids. They must differ from each other and from 1, the
// view the connection itself answers on.
constexpr uint32_t kOwnerView = 50;
constexpr uint32_t kCopyView = 51;

// Gives arguments a readable form for the recorded calls and for failure messages: {6, -1} becomes
// "6,-1" and Vector2{2, 3} becomes "(2, 3)". The expected strings in the handler table depend on
// this format.
std::string Show(const NetArgs& args) {
    std::ostringstream out;
    // Makes a bool print as "true", so that it cannot be mistaken for the number 1.
    out << std::boolalpha;
    bool first = true;
    for (const NetValue& value : args) {
        if (!first) out << ",";
        first = false;
        std::visit(
            [&out](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The type is chosen at compile time. Numbers and bools share one branch, so 90.0f
                // prints as "90"; a type without a branch prints "?" instead of failing to
                // compile.
                if constexpr (std::is_same_v<T, Vector2>)
                    out << "(" << v.x << ", " << v.y << ")";
                else if constexpr (std::is_same_v<T, std::string> || std::is_arithmetic_v<T>)
                    out << v;
                else
                    out << "?";
            },
            value.Raw());
    }
    return out.str();
}

// One fighter with the parts the calls reach today; every other part's entry records what it was
// asked to do as "name(args)".
struct Fighter {
    // The fields up to the aura pieces are filled for both kinds of fighter. After those, player
    // is set only on the owner, controller and hitBox only on the copy; State and ResetState use
    // the null ones to tell the kinds apart.
    GameObject* object = nullptr;
    BasePlayerInstance* root = nullptr;
    RPCS* rpcs = nullptr;
    Transform* animationObject = nullptr;
    Transform* rendererObject = nullptr;
    // The outfit's aura, aura floor and dash aura pieces, hidden at first.
    OutfitComponent* aura = nullptr;
    OutfitComponent* floor = nullptr;
    OutfitComponent* dash = nullptr;
    // Only on the owner.
    PlayerInstance* player = nullptr;
    // Only on copies: the replay and its melee hit box.
    OpponentController* controller = nullptr;
    BoxCollider2D* hitBox = nullptr;
    // Filled in the order the reactions run, and compared as a whole, so order and repetition
    // count. The tests empty it between cases.
    std::vector<std::string> seen;

    // Builds a stand-alone recorder whose parameter types must fit the reaction it is assigned to.
    // It keeps a pointer to this Fighter, so the object must stay where it is; owner and copy are
    // members of the fixture for that reason too.
    template <class... A>
    std::function<void(A...)> Record(const char* name) {
        // The inner parentheses make a std::string first. Without them the name and "(" would be
        // two character pointers, which cannot be added.
        return [this, name](A... args) { seen.push_back(name + ("(" + Show({args...}) + ")")); };
    }
};

class FighterCallsTest : public GameTest {
public:
    // The order matters: the scene supplies the network client, and the connection stands before
    // the fighters are given their view ids. The check is an EXPECT because ASSERT cannot be used
    // in a constructor.
    FighterCallsTest() {
        server = AddGameServer();
        LoadScene("Main");
        client = StaticComponents::instance.Get()->networkClient;
        EXPECT_TRUE(ConnectHub(server->Port()));
        MakeFighter(owner, true, kOwnerView);
        MakeFighter(copy, false, kCopyView);
    }

    // Makes the owner or the copy, links the parts a test looks at into f, and sets the state both
    // start from.
    void MakeFighter(Fighter& f, bool mine, uint32_t viewId) {
        BasePlayerInstance* root;
        if (mine)
            root = testing_support::MakeOwnFighter("owner");
        else
            root = testing_support::MakeCopyFighter("copy");
        f.object = root->gameObject;
        f.root = root;
        // Where the server's calls find it.
        f.object->GetComponent<NetworkView>()->SetStaticViewId(viewId);
        // The flip tests read the scale of these two: OnFlipNetwork acts on the first and
        // OnFlipRenderer on the second.
        f.animationObject = root->_controllerTransform->animationObject;
        f.rendererObject = root->_controllerTransform->rendererObject;
        // The outfit's aura pieces, which a spawn's outfit would bring.
        auto piece = [&f](const char* name) {
            // Made as a child of the fighter and switched off before the component is added, so
            // each piece starts hidden, as State expects at rest.
            GameObject* object = GameObject::Create(name, &f.object->transform);
            object->SetActive(false);
            return object->AddComponent<OutfitComponent>();
        };
        f.aura = piece("aura");
        f.floor = piece("aura floor");
        f.dash = piece("dash aura");
        root->_characterOutfit->auraComponent = Handle<OutfitComponent>(f.aura);
        root->_characterOutfit->auraFloorComponent = Handle<OutfitComponent>(f.floor);
        root->_characterOutfit->auraDashComponent = Handle<OutfitComponent>(f.dash);
        // Both fighters share the fixture's race. It is a member with an initializer, so it is
        // ready before the constructor body gets here.
        root->attributes->raceObject = &race;
        f.rpcs = root->_networkPlayer;
        // The same flag chose the kind of fighter above, so the casts below fit the object that
        // was made.
        if (mine) {
            f.player = static_cast<PlayerInstance*>(root);
            // It stands where the calls put it: no fall moves it between them.
            f.player->ControllerRigidbody()->ForceKinemactic();
        } else {
            f.controller = static_cast<OpponentInstance*>(root)->_controller;
            f.hitBox = f.controller->damageCollider.Get();
        }
        // The fighter starts as one whose spawn is not complete. The tests of OnSpawnComplete and
        // of ignored damage rely on this.
        root->ignoreDamage = true;
        // Comes last, so that from here on the listed reactions only write down what they are
        // asked.
        RecordEverything(f);
    }

    void RecordEverything(Fighter& f) {
        // The recorded name is what the handler table lists. It is not always the field's name:
        // playTeleportFadeIn writes "TeleportFadeIn" and requestDefeatWindow writes
        // "DefeatWindow". The template arguments repeat each reaction's parameter types.
        RPCSReactions& r = f.rpcs->reactions;
        r.requestStand = f.Record<int>("RequestStand");
        r.disposeStand = f.Record<>("DisposeStand");
        r.onPipeTeleportComplete = f.Record<>("OnPipeTeleportComplete");
        r.configureOnTransformation = f.Record<int, std::string>("ConfigureOnTransformation");
        r.transformationByProperty = f.Record<int>("TransformationByProperty");
        r.setStandPos = f.Record<Vector2>("SetStandPos");
        r.placeCamera = f.Record<Vector2>("PlaceCamera");
        r.playTeleportFadeIn = f.Record<int>("TeleportFadeIn");
        r.disablePivot = f.Record<>("DisablePivot");
        r.overrideTechniqueDirection = f.Record<int, int>("OverrideTechniqueDirection");
        r.rotate = f.Record<Vector2, float, int>("Rotate");
        r.disposeHelper = f.Record<>("DisposeHelper");
        r.finishTechniqueImmediatly = f.Record<bool, int>("FinishTechniqueImmediatly");
        r.syncAnimation = f.Record<std::string, int, bool, std::string, int>("SyncAnimation");
        r.requestCancelTechnique = f.Record<>("RequestCancelTechnique");
        r.requestTechnique =
            f.Record<int, int, Vector2, Vector2, int, int, int, float, std::string, int>(
                "RequestTechnique");
        r.disableTechniques = f.Record<>("DisableTechniques");
        r.directProxyTransformation = f.Record<bool, int>("DirectProxyTransformation");
        r.resetTransformation = f.Record<>("ResetTransformation");
        r.requestDefeatWindow = f.Record<int>("DefeatWindow");
    }

    // What the charging and replay parts show: the owner's gauges and pieces, the copy's
    // pieces, replay flags, hit box and animation.
    static std::string State(const Fighter& f) {
        // No boolalpha here, so switches print as 0 or 1. The field order and the spaces must
        // match kOwnerAtRest, kCopyAtRest and the strings in AppliedCalls.
        std::ostringstream out;
        if (f.player)
            out << "energy=" << f.player->ChargeEnergy << " soul=" << f.player->ChargeSP << " ";
        out << "aura=" << f.aura->Active() << " floor=" << f.floor->Active()
            << " dash=" << f.dash->Active();
        // A copy's animation appears twice, first as the replay holds it and then as the animation
        // part last played it. "anim=Hit/Hit" therefore shows that the call went all the way
        // through.
        if (f.controller)
            out << " auraOn=" << f.controller->auraEnabled
                << " dashOn=" << f.controller->auraDashEnabled << " box=" << f.hitBox->Enabled()
                << " anim=" << f.controller->Animation << "/"
                << f.root->Animation()->LastAnimation() << " dead=" << f.controller->IsDead;
        return out.str();
    }

    // Everything State shows back to its start.
    void ResetState() {
        // A value that State prints has to be cleared here as well, or one table entry would show
        // up in the next.
        for (Fighter* f : {&owner, &copy}) {
            for (OutfitComponent* piece : {f->aura, f->floor, f->dash}) piece->Active(false);
            if (f->player) f->player->ChargeEnergy = f->player->ChargeSP = 0;
            if (f->controller) {
                f->controller->auraEnabled = f->controller->auraDashEnabled = false;
                f->controller->IsDead = false;
                f->controller->Animation.clear();
                f->root->Animation()->lastAnimation.clear();
                f->hitBox->SetEnabled(false);
            }
        }
    }

    bool RunUntil(const std::function<bool()>& done) { return engine().RunUntil(done, 5.0); }

    // Sends the call to the view, then a marker call to the connection, and waits for the
    // marker: everything sent before it has been handled.
    void Deliver(uint32_t view, const std::string& method, const NetArgs& args) {
        // Relies on calls being handled in the order they are sent. The marker is logged even when
        // the call before it is dropped, so this works for calls that should have no effect.
        server->SendCall(view, method, args);
        // The number rises with each delivery, so a line logged for an earlier marker cannot
        // satisfy the wait for this one.
        server->SendCall(1, "ObjectCount", {++markers});
        LogCapture log;
        ASSERT_TRUE(
            RunUntil([&] { return log.Contains("Object Count: " + std::to_string(markers)); }));
    }

    // Sends the call and stops at the frame that handled it, before any timer of its own runs.
    void DeliverUntil(uint32_t view, const std::string& method, const NetArgs& args,
                      const std::function<bool()>& handled) {
        // For calls that start a timer: Deliver may let further frames run while it waits for its
        // marker, which could use up the time the test wants to look at. The condition has to
        // become true through the call itself.
        server->SendCall(view, method, args);
        ASSERT_TRUE(RunUntil(handled));
    }

    // Lets a round trip through the server happen, to check that a call did not arrive.
    void Settle() {
        // Counts from what is already recorded, so a marker from an earlier round does not end the
        // wait: with 2 on record it waits for a third.
        size_t marker = server->CountCalls("Marker") + 1;
        // Sent straight through the network layer and not through RPCS, so the game's connection
        // flag cannot hold it back. Whatever a fighter sent before it has reached the server by
        // the time it is counted.
        GameNetwork::Instance().Send(1, "Marker", {});
        ASSERT_TRUE(RunUntil([&] { return server->CountCalls("Marker") >= marker; }));
    }

    // The copies' melee moves: "CO1" drops its hit box soon, "CO2" keeps it.
    RaceObject race = [] {
        // Run once to build the member. The entries are told apart by animationHash, the name that
        // OnEnableCollider carries; the first keeps the default for keepEnableCollider and only
        // the second sets it.
        RaceObject r;
        auto melee = std::make_shared<ComboDatabase>();
        melee->database.resize(2);
        melee->database[0].animationHash = "CO1";
        melee->database[1].animationHash = "CO2";
        melee->database[1].proxyVariables.keepEnableCollider = true;
        r.meleeDatabase = melee;
        return r;
    }();
    LoopbackGameServer* server = nullptr;
    NetworkClient* client = nullptr;
    Fighter owner;
    Fighter copy;
    int markers = 0;
};

// Returns the first entry of the type, or null. The callers read through the result at once, so
// the type has to be among the fighter's attributes. The pointer leads into the live data, not to
// a copy.
const AttributeFactor* FindAttribute(const ControllerAttributes& attributes, AttributeType type) {
    for (const auto& entry : attributes.attributeData)
        if (entry.Type == type) return &entry;
    return nullptr;
}

// ---- senders ------------------------------------------------------------------------------------

struct Sent {
    // The name is that of the RPCS method and call is what the server receives. Some differ:
    // UseInventoryItem goes out as "UseItem", OnFlip as "Flip" and PlayerDeath as "OnDead".
    const char* name;
    std::function<void(RPCS&)> send;
    const char* call;
    NetArgs args;
    // True for calls that go out only while the client's isConnected flag is set.
    bool onlyWhileConnected;
};

// Each call name occurs once in this table. The disconnected test depends on it, since it sends
// all entries first and counts them by name afterwards.
std::vector<Sent> Senders() {
    // The lambdas take these by value because they run after this function has returned.
    const Vector2 p{1.5f, -2};
    const Vector2 q{0, 1};
    // A method without parameters still sends one fixed argument, and the table pins it: false for
    // DisposeStand, true for ResetRotation, 0 for DisableCollider.
    return {
        {"RequestStand", [](RPCS& r) { r.RequestStand(7); }, "RequestStand", {7}, false},
        {"DisposeStand", [](RPCS& r) { r.DisposeStand(); }, "DisposeStand", {false}, false},
        {"SetStandPos", [p](RPCS& r) { r.SetStandPos(p); }, "SetStandPos", {p}, false},
        {"PipeTeleport", [p](RPCS& r) { r.PipeTeleport(p); }, "PipeTeleport", {p}, false},
        {"UseInventoryItem", [](RPCS& r) { r.UseInventoryItem(85); }, "UseItem", {85}, false},
        {"ResetRotation", [](RPCS& r) { r.ResetRotation(); }, "ResetRotation", {true}, false},
        {"OverrireTechniqueDirection",
         [](RPCS& r) { r.OverrireTechniqueDirection(4, -1); },
         "OverrireTechniqueDirection",
         {4, -1},
         false},
        {"SyncRotation",
         [p](RPCS& r) { r.SyncRotation(p, 45.5f, 1); },
         "SyncRotation",
         {p, 45.5f, 1},
         false},
        {"ForceDisposeHelper",
         [](RPCS& r) { r.ForceDisposeHelper(); },
         "ForceDisposeHelper",
         {true},
         false},
        {"FinishTechniqueImmediatly",
         [](RPCS& r) { r.FinishTechniqueImmediatly(true, 3); },
         "FinishTechniqueImmediatly",
         {true, 3},
         false},
        {"SyncTeleportEffect",
         [](RPCS& r) { r.SyncTeleportEffect(2, true); },
         "SyncTeleportEffect",
         {2, true},
         false},
        {"EnableCollider",
         [](RPCS& r) { r.EnableCollider("combo-1"); },
         "EnableCollider",
         {"combo-1"},
         true},
        {"DisableCollider", [](RPCS& r) { r.DisableCollider(); }, "DisableCollider", {0}, true},
        {"SynchronizeAnimation",
         [](RPCS& r) { r.SynchronizeAnimation("Hit"); },
         "SynchronizeAnimation",
         {"Hit"},
         true},
        {"SyncAnimation",
         [](RPCS& r) { r.SyncAnimation("Wind", 5, true, "[3,0,7]", 2); },
         "SyncAnimation",
         {"Wind", 5, true, "[3,0,7]", 2},
         true},
        {"CancelTechnique", [](RPCS& r) { r.CancelTechnique(); }, "CancelTechnique", {true}, false},
        {"SyncTechnique",
         [p, q](RPCS& r) { r.SyncTechnique(12, 9, p, q, 1, 2, -1, 30.0f, "[1,2]", 0); },
         "SyncTechnique",
         {12, 9, p, q, 1, 2, -1, 30.0f, "[1,2]", 0},
         false},
        {"OnFlip", [](RPCS& r) { r.OnFlip(-1); }, "Flip", {-1}, true},
        {"FlipRenderer", [](RPCS& r) { r.FlipRenderer(1); }, "FlipRenderer", {1}, true},
        {"SyncHealth", [](RPCS& r) { r.SyncHealth(0.75f); }, "SyncHealth", {0.75f}, false},
        {"PlayerDeath", [](RPCS& r) { r.PlayerDeath(); }, "OnDead", {0}, false},
        {"OnEnableAura", [](RPCS& r) { r.OnEnableAura(true); }, "EnableAura", {true}, false},
        {"EnableAuraOnly",
         [](RPCS& r) { r.EnableAuraOnly(false); },
         "EnableAuraOnly",
         {false},
         false},
        {"EnableFloorFX", [](RPCS& r) { r.EnableFloorFX(true); }, "EnableFloorFX", {true}, false},
        {"OnEnableDashAura",
         [](RPCS& r) { r.OnEnableDashAura(true); },
         "EnableDashAura",
         {true},
         false},
        {"RequestTransformation",
         [](RPCS& r) { r.RequestTransformation(true); },
         "UpdateTransformation",
         {true},
         true},
        {"RequestPropertyTransformation",
         [](RPCS& r) { r.RequestPropertyTransformation(0); },
         "RequestPropertyTransformation",
         {0},
         false},
        {"ResetPropertyTransformation",
         [](RPCS& r) { r.ResetPropertyTransformation(); },
         "ResetPropertyTransformation",
         {true},
         false},
        {"TeleportToPosition",
         [p](RPCS& r) { r.TeleportToPosition(p); },
         "TeleportToPosition",
         {p},
         true},
    };
}

TEST_F(FighterCallsTest, EverySenderReachesTheServerWithItsArguments) {
    for (const Sent& s : Senders()) {
        SCOPED_TRACE(s.name);
        // Clears the previous entry's calls, so the count of one and the first record belong to
        // this entry.
        server->ClearRecords();
        s.send(*owner.rpcs);
        ASSERT_TRUE(RunUntil([&] { return server->CountCalls(s.call) == 1; }));
        const auto call = server->CallsNamed(s.call)[0];
        // The view id tells the server which fighter spoke; here it has to be the owner's.
        EXPECT_EQ(call.viewId, kOwnerView);
        EXPECT_EQ(call.args, s.args) << Show(call.args);
    }
}

TEST_F(FighterCallsTest, WhileTheGameConnectionIsDownOnlyTheUngatedCallsGoOut) {
    // The transport stays up; the game's own flag is what the gate reads.
    client->isConnected = false;
    server->ClearRecords();
    // All entries go out before a single round trip, after which everything that was let through
    // has been counted.
    for (const Sent& s : Senders()) s.send(*owner.rpcs);
    Settle();
    for (const Sent& s : Senders()) {
        SCOPED_TRACE(s.name);
        // A gated call such as EnableCollider must be missing, while one without the gate, such as
        // SyncHealth, must still arrive exactly once.
        EXPECT_EQ(server->CountCalls(s.call), s.onlyWhileConnected ? 0u : 1u);
    }
}

// ---- handlers -----------------------------------------------------------------------------------

struct Received {
    const char* call;
    NetArgs args;
    // What each fighter's parts were asked, in order; the copy-only and owner-only calls leave
    // the other kind alone.
    std::vector<std::string> onOwner;
    // An empty list is an expectation as well: nothing may be recorded on that side.
    std::vector<std::string> onCopy;
};

// Each call is sent to both views, so a row also states which side ignores it. OnPipeTeleport asks
// the owner for two things in a fixed order and records nothing on the copy.
std::vector<Received> Handlers() {
    const Vector2 p{2, 3};
    const Vector2 q{-1, 0};
    // Two rows need care. OnSyncTeleportEffect with false asks neither side for the effect.
    // OnResetPropertyTransformation takes a different path on each side: the owner resets, while
    // the copy gets DirectProxyTransformation with false and -1.
    return {
        {"OnRequestStand", {4}, {"RequestStand(4)"}, {"RequestStand(4)"}},
        {"OnDisposeStand", {true}, {"DisposeStand()"}, {"DisposeStand()"}},
        {"OnSetStandPos", {p}, {"SetStandPos((2, 3))"}, {"SetStandPos((2, 3))"}},
        {"OnPipeTeleport", {p}, {"OnPipeTeleportComplete()", "PlaceCamera((2, 3))"}, {}},
        {"OnResetRotation", {true}, {}, {"DisablePivot()"}},
        {"OnOverrideTechniqueDirection", {6, -1}, {}, {"OverrideTechniqueDirection(6,-1)"}},
        {"OnSyncRotation", {p, 90.0f, 1}, {}, {"Rotate((2, 3),90,1)"}},
        {"OnForceDisposeHelper", {true}, {}, {"DisposeHelper()"}},
        {"OnFinishTechniqueImmediatly", {true, 8}, {}, {"FinishTechniqueImmediatly(true,8)"}},
        {"OnSyncTeleportEffect", {3, true}, {"TeleportFadeIn(3)"}, {"TeleportFadeIn(3)"}},
        {"OnSyncTeleportEffect", {3, false}, {}, {}},
        {"OnSyncAnimation",
         {"Wind", 5, true, "[3,0,7]", 2},
         {},
         {"SyncAnimation(Wind,5,true,[3,0,7],2)"}},
        {"OnCancelTechnique", {true}, {}, {"RequestCancelTechnique()"}},
        {"OnSyncTechnique",
         {12, 9, p, q, 1, 2, -1, 30.0f, "[1,2]", 0},
         {},
         {"RequestTechnique(12,9,(2, 3),(-1, 0),1,2,-1,30,[1,2],0)"}},
        {"OnStopTechnique", {}, {}, {"DisableTechniques()"}},
        {"OnRequestTransformation",
         {2, "[]"},
         {"ConfigureOnTransformation(2,[])"},
         {"ConfigureOnTransformation(2,[])"}},
        {"RequestPropertyTransformationOnClient",
         {5, "[]"},
         {"TransformationByProperty(5)"},
         {"TransformationByProperty(5)"}},
        {"OnRequestPropertyTransformation",
         {5, "[]"},
         {"DirectProxyTransformation(true,5)"},
         {"DirectProxyTransformation(true,5)"}},
        {"OnResetPropertyTransformation",
         {"[]"},
         {"ResetTransformation()"},
         {"DirectProxyTransformation(false,-1)"}},
        {"OnDefeatOpponent", {3}, {"DefeatWindow(3)"}, {}},
    };
}

TEST_F(FighterCallsTest, EachServerCallReachesThePartsOfTheFightersItActsOn) {
    for (const Received& r : Handlers()) {
        SCOPED_TRACE(r.call);
        // Without this the lists would grow from row to row and the exact comparison would fail.
        owner.seen.clear();
        copy.seen.clear();
        Deliver(kOwnerView, r.call, r.args);
        Deliver(kCopyView, r.call, r.args);
        EXPECT_EQ(owner.seen, r.onOwner);
        EXPECT_EQ(copy.seen, r.onCopy);
    }
}

TEST_F(FighterCallsTest, TheCallsOfPartsOnTheFighterChangeThem) {
    // Facing and sprite root.
    Deliver(kCopyView, "OnFlipNetwork", {-1});
    // The facing and the scale of the animation object change together: -1 mirrors the object
    // along x.
    EXPECT_EQ(copy.root->ControllerTransform()->Direction(), -1);
    EXPECT_FLOAT_EQ(copy.animationObject->LocalScale().x, -1);
    Deliver(kCopyView, "OnFlipRenderer", {-1});
    EXPECT_FLOAT_EQ(copy.rendererObject->LocalScale().x, -1);
    // Flipping the sprite root must leave the facing as the call before it set it.
    EXPECT_EQ(copy.root->ControllerTransform()->Direction(), -1);

    // Attributes: the listed types take the listed values, the others stay.
    const float defense = FindAttribute(*owner.root->Attributes(), AttributeType::Defense)->value;
    // The assertions show how the types map: Type 1 lands on Power and Type 2 on Defense. Defense
    // was read beforehand as a plain value, so it can be compared after the update.
    Deliver(kOwnerView, "UpdateAttributes", {R"([{"Type":1,"value":9.5}])"});
    EXPECT_FLOAT_EQ(FindAttribute(*owner.root->Attributes(), AttributeType::Power)->value, 9.5f);
    EXPECT_FLOAT_EQ(FindAttribute(*owner.root->Attributes(), AttributeType::Defense)->value,
                    defense);
    // A transformation's attributes are applied before the transformation.
    Deliver(kCopyView, "OnRequestPropertyTransformation", {2, R"([{"Type":2,"value":3}])"});
    // The transformation itself is only recorded in this fixture, so the new Defense comes from
    // the attribute list in the call.
    EXPECT_FLOAT_EQ(FindAttribute(*copy.root->Attributes(), AttributeType::Defense)->value, 3.0f);

    // Spawn completion: the fighter can be hurt and counts as spawned.
    ASSERT_TRUE(owner.root->IgnoreDamage());
    Deliver(kOwnerView, "OnSpawnComplete", {true});
    EXPECT_FALSE(owner.root->IgnoreDamage());
    EXPECT_TRUE(owner.root->Configuration()->SpawnComplete);
    // The completion was addressed to the owner's view, so the copy must still ignore damage.
    EXPECT_TRUE(copy.root->IgnoreDamage());

    // The server's destruction takes the position stream away.
    Deliver(kOwnerView, "ResetInstance", {true});
    // ResetInstance removes the sync component on the owner's side; the copy was not addressed and
    // keeps its own.
    EXPECT_EQ(owner.root->NetworkSync(), nullptr);
    EXPECT_NE(copy.root->NetworkSync(), nullptr);
}

TEST_F(FighterCallsTest, TheServersDamageAndLifeReachTheHealthOfTheFightersTheyActOn) {
    ControllerHealth* mine = owner.root->Health();
    ControllerHealth* theirs = copy.root->Health();
    // Before the spawn is complete the fighter takes nothing.
    Deliver(kOwnerView, "OnMobDamage", {0.2f});
    // ignoreDamage is still set from the fixture, so the hit is dropped and life stays full.
    EXPECT_FLOAT_EQ(mine->Life(), 1.0f);
    Deliver(kOwnerView, "OnSpawnComplete", {true});
    Deliver(kOwnerView, "OnMobDamage", {0.2f});
    // 1.0 less 0.2 gives 0.8. Results of float arithmetic are compared with a small tolerance here
    // and below.
    EXPECT_NEAR(mine->Life(), 0.8f, 1e-5);
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("SyncHealth") == 1; }));
    // The first report holds 0.8, which shows that the ignored hit before it reported nothing.
    EXPECT_EQ(server->CallsNamed("SyncHealth")[0].args, (NetArgs{0.8f}));
    Deliver(kOwnerView, "OnDamage", {0.3f, 17});
    // Damage subtracts, 0.8 - 0.3 = 0.5. ExternalLife then adds 0.25 to reach 0.75, and
    // OverrideLife replaces the value with 0.4 whatever it was.
    EXPECT_NEAR(mine->Life(), 0.5f, 1e-5);
    Deliver(kOwnerView, "ExternalLife", {0.25f});
    EXPECT_NEAR(mine->Life(), 0.75f, 1e-5);
    Deliver(kOwnerView, "OverrideLife", {0.4f});
    EXPECT_NEAR(mine->Life(), 0.4f, 1e-5);
    // The owner's decisions are not a copy's to apply; its shown health comes from the owner.
    Deliver(kCopyView, "ExternalLife", {0.25f});
    Deliver(kCopyView, "OverrideLife", {0.1f});
    EXPECT_FLOAT_EQ(theirs->Life(), 1.0f);
    Deliver(kCopyView, "OnSyncHealth", {0.6f});
    // A copy's shown health is kept apart from its Life, which stayed at 1 above. OnSyncHealth is
    // what moves the shown value.
    EXPECT_FLOAT_EQ(theirs->HealthReference(), 0.6f);

    // The server ends the owner's fighter: it stops and reports its death, the stream goes.
    Deliver(kOwnerView, "RequestDestroyInstance", {true});
    EXPECT_TRUE(owner.root->Dead);
    EXPECT_EQ(owner.root->NetworkSync(), nullptr);
    // The owner's death report goes out under the name "OnDead". It has to travel to the server,
    // hence the wait.
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("OnDead") == 1; }));
    Deliver(kCopyView, "ResetInstance", {true});
    EXPECT_FALSE(copy.root->Dead);
    // The same ResetInstance that takes the stream from an owner leaves a copy's in place.
    EXPECT_NE(copy.root->NetworkSync(), nullptr);
}

// ---- calls whose parts are on the fighter: charging and the copy's replay -----------------------

struct Applied {
    // Unlike Received, these calls act on real parts of the test fighters, so the result is judged
    // by the State text and not by recorded requests.
    const char* call;
    NetArgs args;
    // State() of each fighter after the call, from the reset state.
    std::string owner;
    std::string copy;
};

// The two rest lines are what State gives right after ResetState, and also for newly made
// fighters. They must change together with State.
constexpr const char* kOwnerAtRest = "energy=0 soul=0 aura=0 floor=0 dash=0";
constexpr const char* kCopyAtRest = "aura=0 floor=0 dash=0 auraOn=0 dashOn=0 box=0 anim=/ dead=0";

// Energy and NetworkEnergy look alike from a zero gauge; the steps after the loop that uses this
// table tell setting from adding.
std::vector<Applied> AppliedCalls() {
    // The aura calls differ in what they touch: EnableAura shows aura and floor and sets auraOn,
    // while OnEnableAuraOnly shows the aura alone. The collider row uses "CO2" because its box
    // stays on; that of "CO1" could be off again before State is read.
    return {
        // The server's energy decisions: the owner's gauges only.
        {"Energy", {4.0f}, "energy=4 soul=0 aura=0 floor=0 dash=0", kCopyAtRest},
        {"NetworkEnergy", {0.5f}, "energy=0.5 soul=0 aura=0 floor=0 dash=0", kCopyAtRest},
        {"ExternalST", {1.5f}, "energy=0 soul=1.5 aura=0 floor=0 dash=0", kCopyAtRest},
        // The owner's looks replayed on its copies.
        {"EnableAura",
         {true},
         kOwnerAtRest,
         "aura=1 floor=1 dash=0 auraOn=1 dashOn=0 box=0 anim=/ dead=0"},
        {"OnEnableAuraOnly",
         {true},
         kOwnerAtRest,
         "aura=1 floor=0 dash=0 auraOn=0 dashOn=0 box=0 anim=/ dead=0"},
        {"OnEnableFloorFX",
         {true},
         kOwnerAtRest,
         "aura=0 floor=1 dash=0 auraOn=0 dashOn=0 box=0 anim=/ dead=0"},
        {"EnableDashAura",
         {true},
         kOwnerAtRest,
         "aura=0 floor=0 dash=1 auraOn=0 dashOn=1 box=0 anim=/ dead=0"},
        {"OnSynchronizeAnimation",
         {"Hit"},
         kOwnerAtRest,
         "aura=0 floor=0 dash=0 auraOn=0 dashOn=0 box=0 anim=Hit/Hit dead=0"},
        {"OnEnableCollider",
         {"CO2"},
         kOwnerAtRest,
         "aura=0 floor=0 dash=0 auraOn=0 dashOn=0 box=1 anim=CO2/CO2 dead=0"},
        {"OnEnableLegacyCollider",
         {true},
         kOwnerAtRest,
         "aura=0 floor=0 dash=0 auraOn=0 dashOn=0 box=1 anim=/ dead=0"},
        {"OnDead",
         {0},
         kOwnerAtRest,
         "aura=0 floor=0 dash=0 auraOn=0 dashOn=0 box=0 anim=/ dead=1"},
    };
}

TEST_F(FighterCallsTest, ChargingAndReplayCallsReachTheirPartsOnTheSideTheyAreMeantFor) {
    for (const Applied& c : AppliedCalls()) {
        SCOPED_TRACE(c.call);
        // Each expected line is written from the rest state, so the effects of the previous call
        // have to go first.
        ResetState();
        // Both views get the call, so that the side it is not meant for is seen to stay at rest.
        Deliver(kOwnerView, c.call, c.args);
        Deliver(kCopyView, c.call, c.args);
        EXPECT_EQ(State(owner), c.owner);
        EXPECT_EQ(State(copy), c.copy);
    }
    // Energy set by the server is kept as sent; energy added stops at the top.
    ResetState();
    // 12 is stored as sent. Adding 0.5 then goes through the limit, so the gauge ends at
    // kMaxEnergy and not at 12.5.
    Deliver(kOwnerView, "Energy", {12.0f});
    Deliver(kOwnerView, "NetworkEnergy", {0.5f});
    EXPECT_FLOAT_EQ(owner.player->ChargeEnergy, ControllerCharging::kMaxEnergy);
}

TEST_F(FighterCallsTest, TeleportsSnapThePositionStreamOfEveryFighterAtTheServersTime) {
    for (const char* call : {"OnPipeTeleport", "TeleportToPos"}) {
        SCOPED_TRACE(call);
        for (Fighter* f : {&owner, &copy}) {
            // Taken before the call, so that the check below shows the stream's time moving
            // forward along with the position.
            const double before = f->root->NetworkSync()->serverLastTimestamp;
            Deliver(f == &owner ? kOwnerView : kCopyView, call, {Vector2{2, 3}});
            EXPECT_EQ(f->object->transform.Position(), (Vector3{2, 3, 0}));
            EXPECT_GT(f->root->NetworkSync()->serverLastTimestamp, before);
            // Back to the origin, so the next call in the outer loop has to move the fighter
            // itself and cannot pass on the old position.
            f->object->transform.SetPosition({});
        }
    }
}

TEST_F(FighterCallsTest, AnItemUseSetsTheOwnedAmountOnTheOwnersClientOnly) {
    UserInventory* inventory = StaticComponents::instance.Get()->UserInventory();
    // One owned item, id 85 with amount 5, is all that the three calls below can act on.
    inventory->itemInventory.resize(1);
    inventory->itemInventory[0].itemId = 85;
    inventory->itemInventory[0].amount = 5;
    Deliver(kCopyView, "OnUseInventoryItem", {85, 2});
    // The copy's view belongs to another player's fighter, so its item use must not touch this
    // client's inventory.
    EXPECT_EQ(inventory->itemInventory[0].amount, 5);
    Deliver(kOwnerView, "OnUseInventoryItem", {85, 2});
    // The number sent is the amount left, not the amount used: 5 becomes 2, not 3.
    EXPECT_EQ(inventory->itemInventory[0].amount, 2);
    // An item not owned is not added.
    Deliver(kOwnerView, "OnUseInventoryItem", {86, 1});
    EXPECT_EQ(inventory->itemInventory.size(), 1u);
}

TEST_F(FighterCallsTest, ACopysMeleeHitBoxIsOnForAMomentUnlessItsMoveKeepsIt) {
    // A move that does not keep its box: off again 0.1 s later.
    DeliverUntil(kCopyView, "OnEnableCollider", {"CO1"},
                 [&] { return copy.controller->Animation == "CO1"; });
    // Read right after the frame that handled the call, while the box's short time is still
    // running.
    EXPECT_TRUE(copy.hitBox->Enabled());
    // A little more than the 0.1 s after which the box goes off.
    engine().RunFor(0.15);
    EXPECT_FALSE(copy.hitBox->Enabled());
    // One that keeps it: on until the owner drops it.
    Deliver(kCopyView, "OnEnableCollider", {"CO2"});
    // The same wait that switched off the first move's box has to leave this one on.
    engine().RunFor(0.15);
    EXPECT_TRUE(copy.hitBox->Enabled());
    Deliver(kCopyView, "OnDisableCollider", {0});
    EXPECT_FALSE(copy.hitBox->Enabled());

    // In the walkable lobby a move replays only its animation, and a box that is on stays on.
    client->OnLobby = true;
    // The box is off at this point, so it staying off shows that the lobby skips the box and not
    // the animation.
    Deliver(kCopyView, "OnEnableCollider", {"CO1"});
    EXPECT_FALSE(copy.hitBox->Enabled());
    EXPECT_EQ(copy.controller->Animation, "CO1");
    // The legacy call switches the box on even in the lobby, which gives the OnDisableCollider
    // after it something to leave alone.
    Deliver(kCopyView, "OnEnableLegacyCollider", {true});
    Deliver(kCopyView, "OnDisableCollider", {0});
    EXPECT_TRUE(copy.hitBox->Enabled());
}

TEST_F(FighterCallsTest, ADeadCopyLosesItsAuraAndGoesToTheDeadLayerAMomentLater) {
    // Both auras are switched on first so that the death has something to take away.
    Deliver(kCopyView, "EnableAura", {true});
    Deliver(kCopyView, "EnableDashAura", {true});
    const int layer = copy.object->Layer();
    // Stops as soon as the copy counts as dead, before the delayed layer change can run.
    DeliverUntil(kCopyView, "OnDead", {0}, [&] { return copy.controller->IsDead; });
    EXPECT_FALSE(copy.aura->Active());
    EXPECT_FALSE(copy.dash->Active());
    // The auras go at once but the layer does not; the 0.25 that follows is enough for the change
    // to happen.
    EXPECT_EQ(copy.object->Layer(), layer);
    engine().RunFor(0.25);
    EXPECT_EQ(copy.object->Layer(), ControllerDeath::kDeadLayer);
}

TEST_F(FighterCallsTest, TheOwnersChargingSendsItsAuraToTheServer) {
    engine().Tick();  // the call table's start
    ControllerCharging* charging = owner.player->ControllerCharging();
    // The three steps together have to produce an on and an off of EnableAura and an on and an off
    // of EnableAuraOnly, each pair in that order.
    charging->Charge();
    charging->ExternalStopCharge();
    charging->EnablePlayerAura(0.5f, true);
    // Waits for the second EnableAuraOnly alone. The EnableAura pair is read without a wait of its
    // own, so it has to be in by then.
    ASSERT_TRUE(RunUntil([&] { return server->CountCalls("EnableAuraOnly") == 2; }));
    std::vector<NetArgs> aura, auraOnly;
    for (const auto& call : server->CallsNamed("EnableAura")) aura.push_back(call.args);
    for (const auto& call : server->CallsNamed("EnableAuraOnly")) auraOnly.push_back(call.args);
    EXPECT_EQ(aura, (std::vector<NetArgs>{{true}, {false}}));
    EXPECT_EQ(auraOnly, (std::vector<NetArgs>{{true}, {false}}));
    EXPECT_EQ(server->CallsNamed("EnableAura")[0].viewId, kOwnerView);
}

TEST_F(FighterCallsTest, ADefeatIndexBelowOneShowsNoEmblem) {
    LogCapture log;
    // Sent without Deliver, because the wait is for the log line of the call itself and the
    // capture has to be running by then. An index of 0 would otherwise lead to emblem -1, which
    // must not appear in the log.
    server->SendCall(kCopyView, "OnDefeatOpponent", {0});
    EXPECT_TRUE(RunUntil([&] { return log.Contains("defeat index 0 has no emblem"); }));
    EXPECT_FALSE(log.Contains("defeat emblem -1"));
}

// ---- dropped calls ------------------------------------------------------------------------------

TEST_F(FighterCallsTest, CallsWhileDisconnectedOrForARemovedViewAreDropped) {
    // The game's connection flag is down (the server lost the session): fighters ignore what
    // still arrives for them.
    client->isConnected = false;
    // The markers inside Deliver are still handled with the flag down, so each wait here ends
    // although the fighter ignores the call.
    for (const Received& r : Handlers()) {
        SCOPED_TRACE(r.call);
        Deliver(kOwnerView, r.call, r.args);
        Deliver(kCopyView, r.call, r.args);
    }
    for (const Applied& c : AppliedCalls()) {
        SCOPED_TRACE(c.call);
        Deliver(kOwnerView, c.call, c.args);
        Deliver(kCopyView, c.call, c.args);
    }
    // Nothing is cleared between the calls above, so one that got through would still show in the
    // lists, the state or the positions. The teleports among them would have moved a fighter to
    // (2, 3).
    EXPECT_TRUE(owner.seen.empty());
    EXPECT_TRUE(copy.seen.empty());
    EXPECT_EQ(State(owner), kOwnerAtRest);
    EXPECT_EQ(State(copy), kCopyAtRest);
    EXPECT_EQ(owner.object->transform.Position(), Vector3{});
    EXPECT_EQ(copy.object->transform.Position(), Vector3{});
    Deliver(kCopyView, "OnFlipNetwork", {-1});
    EXPECT_EQ(copy.root->ControllerTransform()->Direction(), 1);
    EXPECT_TRUE(owner.root->IgnoreDamage());
    // Lifted by hand, so that the damage below can be refused only because of the connection and
    // not because the spawn is incomplete.
    owner.root->ignoreDamage = false;
    Deliver(kOwnerView, "OnDamage", {0.3f, 17});
    Deliver(kOwnerView, "OverrideLife", {0.1f});
    Deliver(kOwnerView, "RequestDestroyInstance", {true});
    // Untouched by the hit of 0.3, the override to 0.1 and the request to destroy.
    EXPECT_FLOAT_EQ(owner.root->Health()->Life(), 1.0f);
    EXPECT_FALSE(owner.root->Dead);

    // The copy is gone: its calls find no view.
    client->isConnected = true;
    // The list belongs to the fixture and not to the game object, so it can still be read after
    // the copy is destroyed.
    std::vector<std::string>* copySeen = &copy.seen;
    // The connection flag is up again, so from here only the missing view can keep the calls from
    // being handled. The frame after the destruction lets the removal take effect.
    GameObject::Destroy(copy.object);
    engine().Tick();
    for (const Received& r : Handlers()) {
        SCOPED_TRACE(r.call);
        Deliver(kCopyView, r.call, r.args);
    }
    EXPECT_TRUE(copySeen->empty());
    // A call for the removed view must not end up at the other fighter either.
    EXPECT_TRUE(owner.seen.empty());
}

}  // namespace
