/*
 * Gathers the data of one map variant: texts, icons, background, sounds, map template, camera and
 * placement values, techniques and limits. Many members have getters; others, such as cameraSize
 * and playerQuantity, are read directly. Fields hands the whole record to a visitor, and MapSound
 * has a Fields of its own for its two sounds.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "records/Background.h"
#include "records/SoundSettings.h"

// A declaration is enough for the vector member below, which may name an incomplete element type.
// Code that creates, copies or destroys a Map, or touches the list's elements, needs the full
// definition of UserTechnique first.
struct UserTechnique;

struct MapSound {
    AudioData themeSound;
    AudioData ambienceSound;

    const AudioData& ThemeSound() const { return themeSound; }
    const AudioData& AmbienceSound() const { return ambienceSound; }

    template <class V>
    void Fields(V& v) {
        v("themeSound", themeSound);
        v("ambienceSound", ambienceSound);
    }
};

// The authored record of one map variant.
struct Map {
    int id = 0;
    bool useTranslate = false;
    std::string tittleHash;
    std::string themeHash;
    std::string descriptionHash;
    platform::Sprite icon;
    platform::Sprite roomListIcon;
    ::Background background;
    platform::TemplateRef mapObject;
    bool isSelectable = true;
    MapSound mapSound;
    bool showMessageOnStart = false;
    std::string messageHash;
    platform::Vector2 offset{0, -0.6f};
    float cameraSize = 2.5f;
    platform::Vector3 cameraStartPos{0, 0, -10};
    platform::Vector3 instantiateMapPos{-36.62f, 15.6f, 0};
    std::vector<UserTechnique> techniqueData;
    int playerQuantity = 10;
    bool isOpenMap = true;
    int mapCoinRate = 1;
    // These four start at 0, so each Max equals its Min until values are set. The x pair lists Max
    // first and the y pair lists Min first.
    float Max_x = 0;
    float Min_x = 0;
    float Min_y = 0;
    float Max_y = 0;

    int Id() const { return id; }
    const std::string& TittleHash() const { return tittleHash; }
    const std::string& ThemeHash() const { return themeHash; }
    const std::string& DescriptionHash() const { return descriptionHash; }
    const platform::Sprite& Icon() const { return icon; }
    const platform::Sprite& RoomListIcon() const { return roomListIcon; }
    // The getter shares its name with the type, so inside the struct the leading :: is needed to
    // reach the type.
    const ::Background& Background() const { return background; }
    const platform::TemplateRef& MapObject() const { return mapObject; }
    bool IsSelectable() const { return isSelectable; }
    const MapSound& Sound() const { return mapSound; }
    bool ShowMessageOnStart() const { return showMessageOnStart; }
    const std::string& MessageHash() const { return messageHash; }
    platform::Vector2 Offset() const { return offset; }
    const std::vector<UserTechnique>& TechniqueData() const { return techniqueData; }

    template <class V>
    void Fields(V& v) {
        // Members are passed as modifiable lvalues, so a visitor can fill the record as well as
        // read it, and a const Map cannot be visited. The string is the key and does not follow a
        // renamed member.
        v("id", id);
        v("useTranslate", useTranslate);
        v("tittleHash", tittleHash);
        v("themeHash", themeHash);
        v("descriptionHash", descriptionHash);
        v("icon", icon);
        v("roomListIcon", roomListIcon);
        v("background", background);
        v("mapObject", mapObject);
        v("isSelectable", isSelectable);
        v("mapSound", mapSound);
        v("showMessageOnStart", showMessageOnStart);
        v("messageHash", messageHash);
        v("offset", offset);
        v("cameraSize", cameraSize);
        v("cameraStartPos", cameraStartPos);
        v("instantiateMapPos", instantiateMapPos);
        v("techniqueData", techniqueData);
        v("playerQuantity", playerQuantity);
        v("isOpenMap", isOpenMap);
        v("mapCoinRate", mapCoinRate);
        v("Max_x", Max_x);
        v("Min_x", Min_x);
        v("Min_y", Min_y);
        v("Max_y", Max_y);
    }
};
