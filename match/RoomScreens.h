/*
 * Holds settings as plain structs that a visitor fills or reads: each Fields passes a JSON key
 * together with a reference to its member. The outer struct passes its four sections, and each
 * section lists its own keys. AddRoomScreens copies the browser, form and picker sections onto
 * components, so a changed value shows in screens built afterwards.
 */
#pragma once

#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "records/ConnectRoomSettings.h"

// rooms.json: the room rules of the lobby's "Rooms" and the settings of the room browser, the
// creation form and the map picker.
struct RoomScreens {
    struct Handler {
        bool ignoreLocalData = false;
        // CheckRoomData accepts a rule here when its mapId is in the map catalogue and its
        // requiredCurrentDimension is -1.
        std::vector<ConnectRoomSettings> data;

        template <class V>
        void Fields(V& v) {
            v("ignoreLocalData", ignoreLocalData);
            v("data", data);
        }
    };
    struct Browser {
        bool showAdsBeforeJoinRoom = false;
        // RoomManager has the same 300 by 300 defaults, but AddRoomScreens overwrites them with
        // these two values.
        float targetWidth = 300;
        float targetHeight = 300;
        platform::Vector2 screenOffset{};
        platform::Sprite blueButtonSprite;

        template <class V>
        void Fields(V& v) {
            v("showAdsBeforeJoinRoom", showAdsBeforeJoinRoom);
            v("targetWidth", targetWidth);
            v("targetHeight", targetHeight);
            v("screenOffset", screenOffset);
            v("blueButtonSprite", blueButtonSprite);
        }
    };
    struct Form {
        bool showAdsBeforeCreateRoom = false;

        template <class V>
        void Fields(V& v) {
            v("showAdsBeforeCreateRoom", showAdsBeforeCreateRoom);
        }
    };
    struct Picker {
        float windowHeight = 260;

        template <class V>
        void Fields(V& v) {
            v("windowHeight", windowHeight);
        }
    };

    Handler lobbyRooms;
    Browser roomManager;
    Form createRoom;
    Picker mapSelection;

    template <class V>
    void Fields(V& v) {
        v("lobbyRooms", lobbyRooms);
        v("roomManager", roomManager);
        v("createRoom", createRoom);
        v("mapSelection", mapSelection);
    }
};
