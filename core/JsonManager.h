#pragma once

#include <string>

#include "platform/content/Json.h"
#include "platform/engine/Result.h"

// A whole reply of the older backend.
struct JsonData {
    int id = 0;
    int code = 0;
    bool sucess = false;
    platform::Json data;

    const platform::Json& GetData() const { return data; }

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("code", code);
        v("sucess", sucess);
        v("data", data);
    }
};

// Reading helpers for the older backend's replies.
class JsonManager {
public:
    // True when the text is not empty and its member "sucess" is true; text that is not a JSON
    // object is false.
    static bool Sucess(const std::string& text);
    // The reply read as a record; an error says what could not be read.
    static platform::Result<JsonData> GetJsonData(const std::string& text);
};
