#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"

struct LayerData {
    int id = 0;
    std::string name;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
    }
};

struct NicknameProperty {
    std::string key;
    std::string value;

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("value", value);
    }
};

struct ColorProps {
    std::string name;
    platform::Color color;
    std::string hex;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("color", color);
        v("hex", hex);
    }
};

// Assorted lookup lists and the two damage formulas. Nothing reads it yet.
class Others {
public:
    std::vector<LayerData> layerData;
    std::vector<NicknameProperty> nicknameProperties;
    std::vector<ColorProps> colorProps;
    std::vector<platform::Sprite> rankSprite;
    std::vector<platform::Sprite> inGameRankSprite;
    std::vector<platform::Sprite> eloSprites;
    std::vector<int> rankValues;

    // The value of the first nickname property with that key, else the empty text.
    std::string ConfigureNickname(const std::string& value) const;
    // The name of the first layer with that id, else the first layer's name (empty without layers).
    std::string GetLayerName(int id) const;
    // By position. A position outside the list is a caller error: it is logged and gives white,
    // the empty text or no sprite.
    platform::Color GetColor(int colorID) const;
    std::string GetColorHex(int colorID) const;
    platform::Sprite GetInGameRankingSprite(int spriteID) const;
    platform::Sprite GetEloSprite(int eloID) const;
    // The last position whose value is at most killCount, or -1.
    int GetPlayerRanking(int killCount) const;
    // 21 for 12, 22 for 13, 23 for anything else.
    int GetEspecialTeam(int isTeam) const;
    float GetUpgradeExtra(float porcentagem, int currentUpgrade) const;
    float CalculeDamage(float danoEspecial, float danoInimigo, float defesa, bool isKiBlast,
                        bool isDefending) const;
    float CalculeMeleeDamage(float danoInimigo, float defesa, bool isDefending) const;

    template <class V>
    void Fields(V& v) {
        v("layerData", layerData);
        v("nicknameProperties", nicknameProperties);
        v("colorProps", colorProps);
        v("rankSprite", rankSprite);
        v("inGameRankSprite", inGameRankSprite);
        v("eloSprites", eloSprites);
        v("rankValues", rankValues);
    }
};
